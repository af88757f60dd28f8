brevix_sources(ui commandline.h commandline.cpp runbrevix.h runbrevix.cpp singleinstance.h
               singleinstance.cpp)
if(NOT BREVIX_FUZZ)
  add_executable(Brevix ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
  target_link_libraries(Brevix PRIVATE brevix_ui)
endif()
