brevix_sources(core notepad.h notepad.cpp datafilecheck.h sidefiles.h sidefiles.cpp folderwatch.h folderwatch.cpp ring.h ring.cpp versions.h versions.cpp notepadfile.h notepadfile.cpp notepadkeys.h notepadkeys.cpp
               storage.h storage.cpp startup.h startup.cpp windowplaces.h windowplaces.cpp minutekey.h
               minutekey.cpp ordinal.h ordinal.cpp boxtext.h boxtext.cpp defaults.h defaults.cpp)
