brevix_sources(ui optionsdialog.h optionsdialog.cpp)
