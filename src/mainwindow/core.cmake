brevix_sources(core toolbarlayout.h toolbarlayout.cpp)
