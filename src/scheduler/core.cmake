brevix_sources(core alarmlist.h alarmlist.cpp datekeys.h datekeys.cpp
               recurrence.h recurrence.cpp ringing.h ringing.cpp alarmcheck.h alarmcheck.cpp editorrepeat.h
               editorrepeat.cpp editorfields.h editorfields.cpp missedalarms.h missedalarms.cpp
               alarmeditormodel.h alarmeditormodel.cpp)
brevix_sources(core ringreminder.h ringreminder.cpp)
