# Writes the header OUT holding the database scripts of DATA_DIR as raw string constants,
# so the program needs no source tree at run time. A missing demo script embeds as empty.
file(READ "${DATA_DIR}/schema.sql" schema)
set(demo "")
if(EXISTS "${DATA_DIR}/demo.sql")
  file(READ "${DATA_DIR}/demo.sql" demo)
endif()
set(text "// Generated from data/schema.sql and data/demo.sql; do not edit.\n#pragma once\n\n")
string(APPEND text "inline constexpr const char* ModelSchemaSql = R\"zsql(${schema})zsql\";\n")
string(APPEND text "inline constexpr const char* DemoDataSql = R\"zsql(${demo})zsql\";\n")
file(WRITE "${OUT}.tmp" "${text}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${OUT}.tmp" "${OUT}")
file(REMOVE "${OUT}.tmp")
