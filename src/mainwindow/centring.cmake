target_sources(brevix_core PRIVATE centring.h centring.cpp)
