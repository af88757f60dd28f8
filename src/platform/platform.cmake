target_sources(brevix_core PRIVATE clock.h prompter.h prompter.cpp clipboard.h shell.h screen.h
    filesystem.h filesystem.cpp codepage.h codepage.cpp)
target_sources(brevix_ui PRIVATE qtplatform.h qtplatform.cpp)
