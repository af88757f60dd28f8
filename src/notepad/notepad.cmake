target_sources(brevix_core PRIVATE notepad.h datafilecheck.h notepadfile.h notepadfile.cpp
    storage.h storage.cpp startup.h startup.cpp)
