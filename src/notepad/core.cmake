brevix_sources(core alarm.h alarm.cpp notepad.h notepad.cpp datafilecheck.h notepadfile.h notepadfile.cpp
               notepadkeys.h notepadkeys.cpp
               storage.h storage.cpp startup.h startup.cpp windowplaces.h windowplaces.cpp minutekey.h
               minutekey.cpp ordinal.h ordinal.cpp merge.h merge.cpp mergetext.cpp boxtext.h boxtext.cpp defaults.h defaults.cpp
               sidefiles.h sidefiles.cpp folderwatch.h folderwatch.cpp ring.h ring.cpp versions.h versions.cpp)
