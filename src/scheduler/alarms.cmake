target_sources(brevix_core PRIVATE alarmline.h alarmline.cpp recurrence.h recurrence.cpp
    ringing.h ringing.cpp alarmcheck.h alarmcheck.cpp editorrepeat.h editorrepeat.cpp)
