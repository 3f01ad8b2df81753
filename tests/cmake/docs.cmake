# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# The documents against the facts and the code: the blocks made of facts
# (the figures in the manual and the README, the boards), written here as
# they must read, and the manual's synopsis, texts and flags. In the ARM
# tree of the shipped build, whose figures the documents give.
foreach(kind arm host)
  foreach(key stack_passing stack_failing kept)
    veskns_fact(${kind}_${key} figures ${kind} ${key})
  endforeach()
endforeach()
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/figures.md "Stack: ${arm_stack_passing} bytes on the passing path, \
${arm_stack_failing} (ARM) or ${host_stack_failing} (host) bytes for a failing check plus the handler's own; \
ARM code ${code} bytes, read-only data ${rodata} bytes.\n")

# registers(VAR NAME...): the names as the manual writes them, three or
# more consecutive rN as a range.
function(registers var)
  set(out)
  set(run)
  foreach(name IN LISTS ARGN "")
    if(name MATCHES "^r([0-9]+)$" AND run)
      list(GET run -1 last)
      math(EXPR next "${last} + 1")
      if(CMAKE_MATCH_1 EQUAL next)
        list(APPEND run ${CMAKE_MATCH_1})
        continue()
      endif()
    endif()
    list(LENGTH run n)
    if(n GREATER 2)
      list(GET run 0 first)
      list(GET run -1 last)
      list(APPEND out "r${first}\\(enr${last}")
    else()
      list(TRANSFORM run PREPEND r)
      list(APPEND out ${run})
    endif()
    set(run)
    if(name MATCHES "^r([0-9]+)$")
      set(run ${CMAKE_MATCH_1})
    elseif(name)
      list(APPEND out ${name})
    endif()
  endforeach()
  list(JOIN out ", " out)
  set(${var} "${out}" PARENT_SCOPE)
endfunction()
registers(arm_regs ${arm_kept})
registers(host_regs ${host_kept})
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/figures.9 "\
.Bl -column \"stack, failing check\" \"${code} bytes\" \"${host_regs}\" -offset indent
.It Em need Ta Em ARM Ta Em host, x86-64
.It stack, passing path Ta ${arm_stack_passing} bytes Ta ${host_stack_passing} bytes
.It stack, failing check Ta ${arm_stack_failing} bytes Ta ${host_stack_failing} bytes
.It code Ta ${code} bytes Ta \\(em
.It read-only data Ta ${rodata} bytes Ta \\(em
.It registers kept Ta ${arm_regs} Ta ${host_regs}
.El
.Pp
A passing call of the ARM routine runs
.Sy ${fixed} + ${scan} per byte scanned + ${copy} per byte copied
instructions.
")

set(board_table "| board | level | core | RAM at | QEMU |\n|---|---|---|---|---|\n")
foreach(i RANGE ${board_last})
  board(${i})
  set(cpu)
  if(board_cpu)
    set(cpu " -cpu ${board_cpu}")
  endif()
  list(JOIN board_qemu ", " qemu)
  string(APPEND board_table "| `${board_machine}${cpu}` | ${board_level} | ${board_core} | ${board_ram} | ${qemu} |\n")
endforeach()
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/boards.md "${board_table}")

set(writers_table "| test | writes |\n|---|---|\n")
foreach(test IN LISTS writer_tests)
  string(REPLACE "|" ";" fields "${writes_${test}}")
  list(TRANSFORM fields REPLACE "^([^:]*):(.*)$" "`\\1` \\2")
  list(JOIN fields ", " fields)
  string(APPEND writers_table "| `${test}` | ${fields} |\n")
endforeach()
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/writers.md "${writers_table}")

veskns_fact(arm_flags caller_flags arm)
veskns_fact(interwork_flags caller_flags interwork)
list(JOIN VESKNS_CALLER_FLAGS " " caller_flags)
list(JOIN arm_flags " " arm_flags)
list(JOIN interwork_flags " " interwork_flags)
add_test(NAME docs COMMAND ${tests_lib}/check-docs.sh ${PROJECT_SOURCE_DIR} $<TARGET_FILE:veskns>
  ${CMAKE_CURRENT_BINARY_DIR}/figures.md ${CMAKE_CURRENT_BINARY_DIR}/figures.9 ${CMAKE_CURRENT_BINARY_DIR}/boards.md
  ${CMAKE_CURRENT_BINARY_DIR}/writers.md
  "${format}" "${kind_text}" "${t_text}" "${append_text}" ${strcat_file} "${caller_flags}" "${arm_flags}" "${interwork_flags}" ${fixed} ${scan} ${copy})
set_tests_properties(docs PROPERTIES ENVIRONMENT "${tools_env}")
