brevix_sources(core workingcopy.h workingcopy.cpp)
