brevix_sources(ui qtplatform.h qtplatform.cpp qtprintdevice.h qtprintdevice.cpp)
