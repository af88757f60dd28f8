brevix_sources(ui pictures.h pictures.cpp placedlabel.h storedcolour.h storedcolour.cpp
               centring.h centring.cpp screenfit.h dialogunits.h dialogunits.cpp accessiblename.h
               accessiblename.cpp textlook.h textlook.cpp waitcursor.h accessibletext.h
               accessibletext.cpp)

# The drawn pictures travel inside the program as a Qt resource.
file(GLOB brevix_picture_files RELATIVE ${CMAKE_SOURCE_DIR}/data/icons
    CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/icons/*.png)
set(brevix_picture_paths)
foreach(f ${brevix_picture_files})
  set_source_files_properties(${CMAKE_SOURCE_DIR}/data/icons/${f} PROPERTIES QT_RESOURCE_ALIAS ${f})
  list(APPEND brevix_picture_paths ${CMAKE_SOURCE_DIR}/data/icons/${f})
endforeach()
qt_add_resources(brevix_ui brevix_pictures PREFIX /pictures FILES ${brevix_picture_paths})
