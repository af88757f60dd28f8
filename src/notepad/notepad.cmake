target_sources(brevix_core PRIVATE notepad.h datafilecheck.h)
