brevix_sources(ui mainwindow.h mainwindow.cpp commands.h commands.cpp menus.h menus.cpp
               sheets.h sheets.cpp editcommands.h editcommands.cpp trayicon.h trayicon.cpp
               otherwindows.h otherwindows.cpp shutdown.h shutdown.cpp optionslink.h optionslink.cpp alarmeditorlink.h
               dialogcommands.h dialogcommands.cpp ticker.h ticker.cpp ringeffects.h ringeffects.cpp
               earlykeys.h earlykeys.cpp windowlayout.h windowlayout.cpp
               sheetbox.h sheetbox.cpp sheetbinding.h sheetbinding.cpp sheetcaret.h sheetcaret.cpp
               tabstrip.h tabstrip.cpp
               toolbarbutton.h toolbarbutton.cpp findcommands.h findcommands.cpp
               noticebar.h noticebar.cpp)
