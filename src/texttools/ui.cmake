brevix_sources(ui summationwindow.h summationwindow.cpp)
brevix_sources(ui findwindow.h findwindow.cpp)
