brevix_sources(ui summationwindow.h summationwindow.cpp)
