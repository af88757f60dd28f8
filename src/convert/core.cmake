brevix_sources(core converter.h converter.cpp)
