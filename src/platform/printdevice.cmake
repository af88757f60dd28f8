target_sources(brevix_core PRIVATE printdevice.h)
