# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# The documents against the code: the blocks that show the build's facts,
# written here as they must read, and the manual's synopsis, texts and
# flags. In the ARM tree of the shipped build, which knows the caller's
# flags and the cost, and has read the manual's sizes for the archive.
set(figures_line "Stack: ${passing_stack} bytes on the passing path, ${failing_stack} (ARM) or")
stated(failing_host "stack, failing check" host)
string(APPEND figures_line " ${failing_host} (host) bytes for a failing check plus the handler's own;"
  " ARM code ${code} bytes, read-only data ${rodata} bytes.\n")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/figures.md "${figures_line}")
set(board_table "| board | level | core | RAM at |\n|---|---|---|---|\n")
foreach(board IN LISTS boards)
  string(REGEX MATCH "${board_pattern}" _ "${board}")
  set(name ${CMAKE_MATCH_1})
  set(ram ${CMAKE_MATCH_5})
  string(REGEX MATCH "^([^,]*), (.*)$" _ "${CMAKE_MATCH_4}")
  string(APPEND board_table "| `${name}` | ${CMAKE_MATCH_1} | ${CMAKE_MATCH_2} | ${ram} |\n")
endforeach()
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/boards.md "${board_table}")
list(JOIN VESKNS_CALLER_FLAGS " " caller_flags)
add_test(NAME docs COMMAND ${tests_lib}/check-docs.sh ${PROJECT_SOURCE_DIR}
  ${CMAKE_CURRENT_BINARY_DIR}/figures.md ${CMAKE_CURRENT_BINARY_DIR}/boards.md
  ${CMAKE_CURRENT_BINARY_DIR}/trace/texts ${strcat_file} "${caller_flags}" ${cost})
set_tests_properties(docs PROPERTIES LABELS docs ENVIRONMENT "${tools_env}")
