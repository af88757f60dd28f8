brevix_sources(core boxtext.h boxtext.cpp)
