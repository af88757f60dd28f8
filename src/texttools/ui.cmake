brevix_sources(ui summationwindow.h summationwindow.cpp)
brevix_sources(ui statisticswindow.h statisticswindow.cpp printdialog.h printdialog.cpp)
brevix_sources(ui findwindow.h findwindow.cpp)
