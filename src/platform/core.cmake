brevix_sources(core clock.h prompter.h prompter.cpp clipboard.h clipboard.cpp clipboardoffer.h
               clipboardoffer.cpp
               shell.h screen.h filesystem.h filesystem.cpp codepage.h codepage.cpp fonteffects.h
               printdevice.h notifier.h minutesleeper.h minutesleeper.cpp displaycheck.h
               displaycheck.cpp)
