target_sources(brevix_core PRIVATE printdevice.h)
target_sources(brevix_ui PRIVATE qtprintdevice.h qtprintdevice.cpp)
