target_sources(brevix_core PRIVATE toolbarlayout.h toolbarlayout.cpp boxtext.h boxtext.cpp
    datetext.h datetext.cpp)
