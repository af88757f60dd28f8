target_sources(brevix_core PRIVATE datekeys.h datekeys.cpp)
