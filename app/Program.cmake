# The program zorvida, with its help page (hlp/index.htm) and the demo channel record of the
# calculation panel (Demo.csv) copied beside it.
add_executable(zorvida ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
target_link_libraries(zorvida PRIVATE zapp zresults)
add_custom_command(TARGET zorvida POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/resources/hlp
          $<TARGET_FILE_DIR:zorvida>/hlp
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/resources/Demo.csv
          $<TARGET_FILE_DIR:zorvida>/Demo.csv
  VERBATIM)
