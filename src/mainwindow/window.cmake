target_sources(brevix_ui PRIVATE mainwindow.h mainwindow.cpp sheetbox.h sheetbox.cpp
    tabstrip.h tabstrip.cpp toolbarbutton.h toolbarbutton.cpp brevixapp.h brevixapp.cpp)
