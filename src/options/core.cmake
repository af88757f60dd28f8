brevix_sources(core workingcopy.h workingcopy.cpp autostart.h autostart.cpp)
