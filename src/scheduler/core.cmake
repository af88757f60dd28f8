brevix_sources(core alarmline.h alarmline.cpp datekeys.h datekeys.cpp
               recurrence.h recurrence.cpp ringing.h ringing.cpp alarmcheck.h alarmcheck.cpp editorrepeat.h
               editorrepeat.cpp editorfields.h editorfields.cpp missedalarms.h missedalarms.cpp)
brevix_sources(core ringreminder.h ringreminder.cpp)
