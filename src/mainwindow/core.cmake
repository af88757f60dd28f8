brevix_sources(core toolbarlayout.h toolbarlayout.cpp commandstates.h commandstates.cpp)
