brevix_sources(ui qtplatform.h qtplatform.cpp qtprintdevice.h qtprintdevice.cpp
               soundtheme.h soundtheme.cpp dbusnotifier.h dbusnotifier.cpp)
find_package(PkgConfig REQUIRED)
pkg_check_modules(CANBERRA REQUIRED IMPORTED_TARGET libcanberra)
target_link_libraries(brevix_ui PUBLIC PkgConfig::CANBERRA)
target_link_libraries(brevix_ui PUBLIC Qt6::DBus)
