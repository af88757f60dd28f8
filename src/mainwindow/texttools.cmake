target_sources(brevix_core PRIVATE sortlines.h sortlines.cpp summation.h summation.cpp
    sheetops.h sheetops.cpp)
