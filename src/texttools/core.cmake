brevix_sources(core sortlines.h sortlines.cpp summation.h summation.cpp
               sheetops.h sheetops.cpp datetext.h datetext.cpp
               findmatcher.h findmatcher.cpp findsearch.h findsearch.cpp findreplace.h findreplace.cpp
               statistics.h statistics.cpp printlayout.h printlayout.cpp)
