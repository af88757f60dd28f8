brevix_sources(ui aboutbox.h aboutbox.cpp helpviewer.h helpviewer.cpp)
