brevix_sources(ui restoredialog.h restoredialog.cpp)
