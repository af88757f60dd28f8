brevix_sources(core capture.h capture.cpp focusnotice.h focusnotice.cpp)
