brevix_sources(core toolbarlayout.h toolbarlayout.cpp boxtext.h boxtext.cpp)
