# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# What every test folder registers its tests with: the facts the tests
# hold the code to, each read from its one home (the routine's source,
# cmake/facts.json), the tests' folders, and the writers of the
# documents' blocks. Functions only: a folder reads what it asks for.
set(_veskns_tests_src ${CMAKE_CURRENT_LIST_DIR}/..)
set(_veskns_tests_bin ${CMAKE_CURRENT_BINARY_DIR})
set(_veskns_routine common/lib/libc/string/strcat.cpp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${_veskns_routine})
file(READ ${PROJECT_SOURCE_DIR}/${_veskns_routine} _veskns_routine_source)

# veskns_path(VAR NAME): a folder or file the tests share. routine: the
# routine's source, relative to the top (the file its reports name); lib:
# tests/lib; facts: the folder of the build's facts.h; make_build: make's
# build folder, of which this tree is host/ or arm/; stage, prefix: the
# install fixture's DESTDIR and prefix, both trees installed; alone: this
# tree installed alone; multi: the ARM prefix with a second build beside;
# older: a prefix with an older install; callers: the callers' folders;
# readme, kernels, manual: the documents.
function(veskns_path var name)
  get_filename_component(make_build ${PROJECT_BINARY_DIR} DIRECTORY)
  set(routine ${_veskns_routine})
  set(lib ${_veskns_tests_src}/lib)
  set(facts ${_veskns_tests_bin}/facts)
  set(stage ${_veskns_tests_bin}/stage)
  set(prefix ${stage}/usr)
  set(alone ${_veskns_tests_bin}/stage-alone/usr)
  set(multi ${_veskns_tests_bin}/stage-multi)
  set(older ${_veskns_tests_bin}/older/usr)
  set(callers ${_veskns_tests_bin}/callers)
  set(readme ${PROJECT_SOURCE_DIR}/README.md)
  set(kernels ${PROJECT_SOURCE_DIR}/doc/kernels.md)
  set(manual ${PROJECT_SOURCE_DIR}/man/veskns_strcat.9)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "veskns_path: no path '${name}'")
  endif()
  set(${var} ${${name}} PARENT_SCOPE)
endfunction()

# veskns_source_line(VAR TEXT): the line of the routine's source that
# holds TEXT; veskns_source_lines(VAR): how many lines it has.
function(veskns_source_line var text)
  string(FIND "${_veskns_routine_source}" "${text}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${_veskns_routine} has no '${text}'")
  endif()
  string(SUBSTRING "${_veskns_routine_source}" 0 ${at} before)
  string(REGEX MATCHALL "\n" newlines "${before}")
  list(LENGTH newlines line)
  math(EXPR line "${line} + 1")
  set(${var} ${line} PARENT_SCOPE)
endfunction()
function(veskns_source_lines var)
  string(REGEX MATCHALL "\n" newlines "${_veskns_routine_source}")
  list(LENGTH newlines n)
  set(${var} ${n} PARENT_SCOPE)
endfunction()

# The boards that boot the kernel-mode checks and the caller kernels: a
# qemu machine, with a core of qemu's choosing where the machine's own is
# not the one wanted (veskns_boards and veskns_first_board, the facts'
# rule for the first board of a level, are cmake/vesknsFacts.cmake's).
# veskns_board(I): board_machine, _cpu (empty for the machine's own core),
# _rank, _core, _ram, _qemu (the qemu releases that must run it), its
# name _id (MACHINE or MACHINE-CPU), and its level's _level and _march.
function(veskns_board i)
  foreach(key machine rank core ram)
    veskns_fact(value boards ${i} ${key})
    set(board_${key} ${value} PARENT_SCOPE)
  endforeach()
  veskns_fact(machine boards ${i} machine)
  veskns_fact(rank boards ${i} rank)
  string(JSON cpu ERROR_VARIABLE no_cpu GET "${_veskns_facts}" boards ${i} cpu)
  if(no_cpu)
    set(board_cpu "" PARENT_SCOPE)
    set(board_id ${machine} PARENT_SCOPE)
  else()
    set(board_cpu ${cpu} PARENT_SCOPE)
    set(board_id ${machine}-${cpu} PARENT_SCOPE)
  endif()
  veskns_fact(qemu boards ${i} qemu)
  set(board_qemu ${qemu} PARENT_SCOPE)
  veskns_level(${rank})
  set(board_level ${VESKNS_LEVEL_NAME} PARENT_SCOPE)
  set(board_march ${VESKNS_LEVEL_MARCH} PARENT_SCOPE)
endfunction()

# veskns_second_build(NAME FLAGS LEVEL): the ARM build installed beside
# the default one in the prefix of two builds, as doc/kernels.md's second
# build: the oldest level a Thumb kernel can call an interworking archive
# from, interworking. Its name, its ARM_FLAGS and its level's name.
function(veskns_second_build name flags level)
  veskns_fact(rank interwork_rank)
  veskns_level(${rank})
  set(${name} ${VESKNS_LEVEL_MARCH}-interwork PARENT_SCOPE)
  set(${flags} "-march=${VESKNS_LEVEL_MARCH} -mthumb-interwork" PARENT_SCOPE)
  set(${level} ${VESKNS_LEVEL_NAME} PARENT_SCOPE)
endfunction()

# veskns_linux_gcc(VAR WHY): Debian's GCC for ARM Linux,
# arm-linux-gnueabi-gcc, which the documents' make and Meson lines and the
# installed toolchain file name; empty on a machine that has none (Debian
# armhf has no such cross compiler, and its own GCC, hard-float, takes its
# own C library's headers into a kernel). WHY: what a test that needs it
# says where it is not run.
function(veskns_linux_gcc var why)
  find_program(VESKNS_LINUX_GCC_PROGRAM arm-linux-gnueabi-gcc NO_CMAKE_FIND_ROOT_PATH)
  set(${var} PARENT_SCOPE)
  if(VESKNS_LINUX_GCC_PROGRAM)
    set(${var} ${VESKNS_LINUX_GCC_PROGRAM} PARENT_SCOPE)
  endif()
  set(${why} "this machine has no arm-linux-gnueabi-gcc, which the test builds the kernel with" PARENT_SCOPE)
endfunction()
# veskns_not_run(NAME WHY): the test NAME, which says in one line why it
# is not run here.
function(veskns_not_run name why)
  add_test(NAME ${name} COMMAND sh -c "echo 'not run: ${why}'; exit 77")
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
  set_property(GLOBAL APPEND PROPERTY VESKNS_NOT_RUN ${name})
endfunction()

# veskns_test_env(VAR): the environment of a test that runs this build's
# tools: them, and the build's facts for its scripts (lib.sh's
# read_facts); ARM_LINUX_GCC, veskns_linux_gcc's (empty: none).
function(veskns_test_env var)
  veskns_linux_gcc(linux_gcc why)
  find_program(QEMU_SYSTEM_ARM qemu-system-arm)
  veskns_level(${VESKNS_DEFAULT_RANK})
  veskns_path(make_build make_build)
  set(${var} "ARM_LINUX_GCC=${linux_gcc}" "READELF=${CMAKE_READELF}" "OBJDUMP=${CMAKE_OBJDUMP}" "NM=${CMAKE_NM}" "CC=${CMAKE_C_COMPILER}"
    "CXX=${CMAKE_CXX_COMPILER}" "AR=${CMAKE_AR}" "ADDR2LINE=${CMAKE_ADDR2LINE}" "QEMU_SYSTEM_ARM=${QEMU_SYSTEM_ARM}"
    "ARM_FLAGS=${VESKNS_ARM_FLAGS}" "ARM_DEFAULT_LEVEL=-march=${VESKNS_LEVEL_MARCH}"
    "VESKNS_FACTS=${_veskns_tests_bin}/facts/facts.sh" PARENT_SCOPE)
endfunction()

# veskns_writes(TEST FILE:BLOCK...): TEST, registered just before, is the
# one writer of those blocks of the documents (FILE from the top; a file
# of debian/ is written whole, and BLOCK names what it holds): it writes
# what it shows into this tree (lib.sh's written_dir), holds the
# document to it, and alone fails, naming make docs, when they differ;
# make docs runs it (the label docs) and copies what it wrote in.
# Configure fails on a test or a block there is not, and on a block
# another test of this tree writes (arm.docs.write holds both trees to
# one writer a block).
function(veskns_writes test)
  if(NOT TEST ${test})
    message(FATAL_ERROR "veskns_writes: no test '${test}' in ${CMAKE_CURRENT_LIST_FILE}")
  endif()
  get_property(writers GLOBAL PROPERTY VESKNS_WRITERS)
  foreach(entry IN LISTS ARGN)
    if(NOT entry MATCHES "^([^:]+):(.+)$")
      message(FATAL_ERROR "veskns_writes(${test}): '${entry}' is not FILE:BLOCK")
    endif()
    set(rel ${CMAKE_MATCH_1})
    set(name ${CMAKE_MATCH_2})
    set(doc ${PROJECT_SOURCE_DIR}/${rel})
    if(NOT EXISTS ${doc})
      message(FATAL_ERROR "veskns_writes(${test}): there is no ${rel}")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${doc})
    if(NOT rel MATCHES "^debian/")
      # Its marks counted by tests/lib/marks.awk, their spelling's home.
      execute_process(COMMAND awk -v count=1 -v "name=${name}" -f ${PROJECT_SOURCE_DIR}/tests/lib/marks.awk ${doc}
        OUTPUT_VARIABLE n OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(NOT n EQUAL 2)
        message(FATAL_ERROR "veskns_writes(${test}): ${rel} has no block '${name}' "
          "between its opening and end lines, as tests/lib/marks.awk spells them")
      endif()
    endif()
    foreach(writer IN LISTS writers)
      string(REPLACE "|" ";" writer "${writer}")
      list(POP_FRONT writer other)
      if(entry IN_LIST writer)
        message(FATAL_ERROR "veskns_writes(${test}): ${other} writes ${entry} already; a block has one writer, "
          "and every other test holds its output to the facts")
      endif()
    endforeach()
  endforeach()
  list(JOIN ARGN "|" writes)
  set_property(TEST ${test} APPEND PROPERTY LABELS docs)
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION
    "VESKNS_WRITES=set:${writes}" "VESKNS_WRITER=set:${test}" "VESKNS_WRITTEN=set:${_veskns_tests_bin}/written")
  set_property(GLOBAL APPEND PROPERTY VESKNS_WRITERS "${test}|${writes}")
endfunction()

# The C++ checks (the suite, the boards, the trace) get the facts as
# definitions in one header the build writes, facts.h.
function(_veskns_facts_header)
  function(c_string var text)
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    set(${var} "\"${text}\"" PARENT_SCOPE)
  endfunction()
  veskns_source_line(t_line "VESKNS_ASSERT(t ")
  veskns_source_line(append_line "VESKNS_ASSERT(append ")
  set(facts "VESKNS_STRCAT_FILE \"${_veskns_routine}\"" "VESKNS_T_LINE ${t_line}"
    "VESKNS_APPEND_LINE ${append_line}")
  foreach(pair format:FORMAT kind:KIND_TEXT t:T_CONDITION append:APPEND_CONDITION)
    string(REPLACE ":" ";" pair ${pair})
    list(GET pair 0 key)
    list(GET pair 1 macro)
    veskns_fact(text report ${key})
    c_string(text "${text}")
    list(APPEND facts "VESKNS_${macro} ${text}")
  endforeach()
  # The host's figures are those of this machine's processor; none stated
  # for it, the trace names the key it lacks.
  set(key figures ${VESKNS_KIND})
  if(NOT VESKNS_ARM)
    string(TOLOWER ${CMAKE_SYSTEM_PROCESSOR} machine)
    list(APPEND key ${machine})
  endif()
  string(JSON stated ERROR_VARIABLE none GET "${_veskns_facts}" ${key})
  if(none)
    set(passing -1)
    set(failing -1)
    set(kept)
  else()
    veskns_fact(passing ${key} stack_passing)
    veskns_fact(failing ${key} stack_failing)
    veskns_fact(kept ${key} kept)
  endif()
  list(TRANSFORM kept PREPEND "\"")
  list(TRANSFORM kept APPEND "\"")
  list(JOIN kept ", " kept)
  list(JOIN key "." key)
  list(APPEND facts "VESKNS_FIGURES_KEY \"${key}\"" "VESKNS_STACK_PASSING ${passing}" "VESKNS_STACK_FAILING ${failing}" "VESKNS_KEPT ${kept}")
  if(VESKNS_ARM)
    veskns_level(${VESKNS_RANK})
    list(APPEND facts "VESKNS_ARM 1" "VESKNS_RANK ${VESKNS_RANK}"
      "VESKNS_TRACE_CORE UC_CPU_ARM_${VESKNS_LEVEL_TRACE_CORE}"
      "VESKNS_TRACE_CORE_NAME \"${VESKNS_LEVEL_TRACE_NAME}, ${VESKNS_LEVEL_NAME}\"")
    foreach(part fixed scan copy)
      veskns_fact(cost figures arm cost ${part})
      string(TOUPPER ${part} part)
      list(APPEND facts "VESKNS_COST_${part} ${cost}")
    endforeach()
  else()
    list(APPEND facts "VESKNS_ARM 0")
  endif()
  list(TRANSFORM facts PREPEND "#define ")
  list(JOIN facts "\n" facts)
  veskns_path(dir facts)
  file(CONFIGURE OUTPUT ${dir}/facts.h CONTENT "// Written by the build from cmake/facts.json.\n${facts}\n" @ONLY)

  # The same facts for the scripts, as shell variables (lib.sh's
  # read_facts): the reports' file, lines and texts; the default level;
  # the caller's flags, this build's and each set; for the ARM tree, the
  # stated cost and the first board that runs its level.
  function(sh_word var text)
    string(REPLACE "'" "'\\''" text "${text}")
    set(${var} "'${text}'" PARENT_SCOPE)
  endfunction()
  set(words routine=${_veskns_routine} t_line=${t_line} append_line=${append_line})
  foreach(key format kind t append)
    veskns_fact(text report ${key})
    list(APPEND words "${key}_text=${text}")
  endforeach()
  veskns_fact(level default_level)
  list(JOIN VESKNS_CALLER_FLAGS " " flags)
  list(APPEND words default_level=${level} "caller_flags=${flags}")
  foreach(set arm interwork)
    veskns_fact(flags caller_flags ${set})
    list(JOIN flags " " flags)
    list(APPEND words "${set}_caller_flags=${flags}")
  endforeach()
  if(VESKNS_ARM)
    foreach(part fixed scan copy)
      veskns_fact(cost figures arm cost ${part})
      list(APPEND words cost_${part}=${cost})
    endforeach()
    veskns_first_board(i ${VESKNS_RANK})
    set(board_machine)
    set(board_cpu)
    set(board_ram)
    if(NOT i STREQUAL "")
      veskns_board(${i})
    endif()
    list(APPEND words "board_machine=${board_machine}" "board_cpu=${board_cpu}" "board_ram=${board_ram}")
  endif()
  set(lines)
  foreach(word IN LISTS words)
    string(FIND "${word}" "=" at)
    string(SUBSTRING "${word}" 0 ${at} name)
    math(EXPR at "${at} + 1")
    string(SUBSTRING "${word}" ${at} -1 value)
    sh_word(value "${value}")
    string(APPEND lines "${name}=${value}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${dir}/facts.sh CONTENT "# Written by the build from cmake/facts.json and ${_veskns_routine}.\n${lines}" @ONLY)
endfunction()
_veskns_facts_header()

# The trees built beside this one, this one among them (VESKNS_TREES_BUILT,
# which a test that needs the other tree reads). Configured by make, they
# are make's TREES. Configured by a preset or by hand (VESKNS_TREES empty),
# the tree knows itself, and the other where that tree's folder beside it
# holds its archive and its tests: what a test of the other's files needs.
# Written for the scripts into trees.txt (lib.sh's built_trees).
function(_veskns_trees_built)
  veskns_path(make_build make_build)
  set(other arm)
  if(VESKNS_ARM)
    set(other host)
  endif()
  set(built ${VESKNS_TREES_BUILT})
  if(VESKNS_TREES STREQUAL "")
    set(built ${VESKNS_KIND})
    if(EXISTS ${make_build}/${other}/libveskns.a AND EXISTS ${make_build}/${other}/tests/writers.txt)
      list(APPEND built ${other})
    endif()
  endif()
  list(JOIN built " " text)
  file(CONFIGURE OUTPUT ${_veskns_tests_bin}/trees.txt CONTENT "${text}\n" @ONLY)
  set(VESKNS_TREES_BUILT ${built} PARENT_SCOPE)
endfunction()
_veskns_trees_built()
# veskns_other_tree(BUILT WHY): BUILT, whether the other tree is built
# beside this one; WHY, for a test that needs it and is not run, where it
# is not: "the host tree, which ...", naming what builds it.
function(veskns_other_tree built why)
  veskns_path(make_build make_build)
  set(other arm)
  set(name ARM)
  if(VESKNS_ARM)
    set(other host)
    set(name host)
  endif()
  if(other IN_LIST VESKNS_TREES_BUILT)
    set(${built} ON PARENT_SCOPE)
  else()
    set(${built} OFF PARENT_SCOPE)
  endif()
  if(NOT VESKNS_TREES STREQUAL "")
    set(text "the ${name} tree, which TREES=${VESKNS_TREES} leaves out: make check builds both")
  elseif(make_build STREQUAL "${PROJECT_SOURCE_DIR}/build")
    set(text "the ${name} tree, which ${make_build}/${other} does not hold built with its tests: run \
cmake --workflow --preset ${other} first, or make check")
  else()
    set(text "the ${name} tree, which ${make_build}/${other} does not hold built with its tests: build it there \
with its tests first, or run make check")
  endif()
  set(${why} "${text}" PARENT_SCOPE)
endfunction()
