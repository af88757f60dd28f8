brevix_sources(ui mainwindow.h mainwindow.cpp menus.h menus.cpp sheets.h sheets.cpp
               editcommands.h editcommands.cpp trayicon.h trayicon.cpp
               otherwindows.h otherwindows.cpp shutdown.h shutdown.cpp optionslink.h optionslink.cpp alarmeditorlink.h
               sheetbox.h sheetbox.cpp sheetbinding.h sheetbinding.cpp sheetcaret.h sheetcaret.cpp
               tabstrip.h tabstrip.cpp
               toolbarbutton.h toolbarbutton.cpp findcommands.h findcommands.cpp)
