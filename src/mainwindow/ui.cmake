brevix_sources(ui mainwindow.h mainwindow.cpp sheetbox.h sheetbox.cpp
               tabstrip.h tabstrip.cpp toolbarbutton.h toolbarbutton.cpp)
