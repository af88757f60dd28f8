target_sources(brevix_core PRIVATE sortlines.h summation.h sheetops.h)
