if(NOT BREVIX_FUZZ)
  add_executable(convert ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
  target_link_libraries(convert PRIVATE brevix_ui)
endif()
