target_sources(brevix_ui PRIVATE summationwindow.h summationwindow.cpp)
