target_sources(brevix_ui PRIVATE aboutbox.h aboutbox.cpp helpviewer.h helpviewer.cpp)
