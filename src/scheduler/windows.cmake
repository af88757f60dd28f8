target_sources(brevix_ui PRIVATE alarmwindow.h alarmwindow.cpp repeatdialog.h repeatdialog.cpp)
