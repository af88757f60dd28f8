target_sources(brevix_core PRIVATE findreplace.h statistics.h printlayout.h)
