brevix_sources(ui alarmwindow.h alarmwindow.cpp repeatdialog.h repeatdialog.cpp alarmeditor.h alarmeditor.cpp editorpictures.h editorpictures.cpp)
