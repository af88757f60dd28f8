brevix_sources(ui qtplatform.h qtplatform.cpp qtprintdevice.h qtprintdevice.cpp
               soundtheme.h soundtheme.cpp dbusnotifier.h dbusnotifier.cpp
               trayhostwatch.h trayhostwatch.cpp xdisplay.h xdisplay.cpp
               windowattention.h windowattention.cpp xselection.h xselection.cpp)
find_package(PkgConfig REQUIRED)
pkg_check_modules(CANBERRA REQUIRED IMPORTED_TARGET libcanberra)
target_link_libraries(brevix_ui PUBLIC PkgConfig::CANBERRA)
target_link_libraries(brevix_ui PUBLIC Qt6::DBus)
# The X tray's selection is watched on Qt's own connection to the X server,
# the X clipboard on a connection of its own.
pkg_check_modules(XCB_XFIXES REQUIRED IMPORTED_TARGET xcb xcb-xfixes)
target_link_libraries(brevix_ui PUBLIC PkgConfig::XCB_XFIXES)

# The Wayland clipboard, where libwayland-client and wayland-scanner are
# found: its protocol description is kept here and its code generated.
pkg_check_modules(WAYLAND_CLIENT QUIET IMPORTED_TARGET wayland-client)
pkg_get_variable(BREVIX_WAYLAND_SCANNER wayland-scanner wayland_scanner)
if(WAYLAND_CLIENT_FOUND AND BREVIX_WAYLAND_SCANNER)
  set(BREVIX_PROTOCOL_DIR ${CMAKE_CURRENT_BINARY_DIR}/generated/protocols)
  file(MAKE_DIRECTORY ${BREVIX_PROTOCOL_DIR})
  set(protocol ${CMAKE_CURRENT_LIST_DIR}/protocols/wlr-data-control-unstable-v1.xml)
  set(header ${BREVIX_PROTOCOL_DIR}/wlr-data-control-unstable-v1-client-protocol.h)
  set(code ${BREVIX_PROTOCOL_DIR}/wlr-data-control-unstable-v1-protocol.c)
  add_custom_command(OUTPUT ${header}
    COMMAND ${BREVIX_WAYLAND_SCANNER} client-header ${protocol} ${header}
    DEPENDS ${protocol} VERBATIM)
  add_custom_command(OUTPUT ${code}
    COMMAND ${BREVIX_WAYLAND_SCANNER} private-code ${protocol} ${code}
    DEPENDS ${protocol} VERBATIM)
  enable_language(C)
  add_library(brevix_wayland_protocols STATIC ${code} ${header})
  target_include_directories(brevix_wayland_protocols PUBLIC ${BREVIX_PROTOCOL_DIR})
  target_link_libraries(brevix_wayland_protocols PUBLIC PkgConfig::WAYLAND_CLIENT)
  brevix_sources(ui datacontrol.h datacontrol.cpp)
  target_link_libraries(brevix_ui PUBLIC brevix_wayland_protocols)
  target_compile_definitions(brevix_ui PUBLIC BREVIX_DATA_CONTROL)
  message(STATUS "Wayland clipboard: data-control")
else()
  message(STATUS "Wayland clipboard: not built (libwayland-client or wayland-scanner missing)")
endif()
