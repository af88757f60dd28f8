brevix_sources(core backupring.h backupring.cpp)
