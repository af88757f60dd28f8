target_sources(brevix_core PRIVATE findreplace.h findreplace.cpp statistics.h statistics.cpp
    printlayout.h printlayout.cpp)
