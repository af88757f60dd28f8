brevix_sources(core autostart.h autostart.cpp)
