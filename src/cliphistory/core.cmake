brevix_sources(core capture.h capture.cpp)
