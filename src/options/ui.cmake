brevix_sources(ui optionsdialog.h optionsdialog.cpp sheetlistframe.h sheetlistframe.cpp programpage.h
               programpage.cpp notepadpage.h notepadpage.cpp historypage.h historypage.cpp
               lookdialogs.h lookdialogs.cpp placedcontrols.h)
