target_sources(brevix_core PRIVATE capture.h capture.cpp)
