# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# The package's guards and defaults in each way a kernel reaches them, both
# ways: what must link and boot, and what must be stopped, with the
# message that names the fix. Included by the ARM part of this folder's
# CMakeLists.txt, whose prefixes, boards, toolchains and functions it uses.
set(guard ${CMAKE_CURRENT_SOURCE_DIR}/guard)
veskns_level(${VESKNS_RANK})
set(own_level ${VESKNS_LEVEL_NAME})
list(JOIN VESKNS_CALLER_FLAGS " " caller_flags)
# thumb_stopped: the Thumb guard's message.
set(thumb_stopped "veskns: Thumb code calls the ARM archive, which does not interwork: compile that code with -marm")
# below(VAR LOW AT): the level guard's message for code of the level LOW
# against an archive of AT (ranks), names from the facts.
function(below var low at)
  veskns_level(${at})
  set(at_name ${VESKNS_LEVEL_NAME})
  set(at_march ${VESKNS_LEVEL_MARCH})
  veskns_level(${low})
  set(${var} "veskns: code built for ${VESKNS_LEVEL_NAME} calls the ${at_name} archive, which its core may not \
run: compile it with -march=${at_march} or later.*pkg-config --list-all lists the builds" PARENT_SCOPE)
endfunction()
# later_below: its message for this build's level against the later board's.
if(later_board)
  below(later_below ${VESKNS_RANK} ${later_rank})
endif()
# make_refused(WAY BLOCKS MAKE_ARGS...): make in a folder of its own with
# doc/kernels.md's lines and BLOCKS (NAME|NAME...), MAKE_ARGS besides,
# refused saying make_refused.
function(make_refused way blocks)
  string(REPLACE "|" ";" blocks "${blocks}")
  list(TRANSFORM blocks PREPEND "--block;")
  refused(${way} "${make_refused}" --doc ${kernels} --lines ${callers}/${way}/veskns.mk --block "make lines"
    ${blocks} -- make -s -C ${callers}/${way} -f ${kernel}/Makefile VESKNS_LINES=veskns.mk ${ARGN})
endfunction()

# The installed toolchain file, as doc/kernels.md shows it: the kernel at
# the archive's level, booted on its board; with a later -march given in
# CMAKE_<LANG>_FLAGS, on a board of that level.
kernel_cmake(cmake-toolchain-shown -- -DCMAKE_TOOLCHAIN_FILE=${toolchain} -DRAM_BASE=${own_ram})
if(later_board)
  build_and_test(cmake-toolchain-later ${kernel} --boot ${later_board}
    -- -DCMAKE_TOOLCHAIN_FILE=${toolchain} -DRAM_BASE=${later_ram}
    -DCMAKE_C_FLAGS=${later_arch} -DCMAKE_CXX_FLAGS=${later_arch} -DCMAKE_ASM_FLAGS=${later_arch})
endif()

# The Thumb guard, against this archive where it does not interwork, in
# the ways the other tests leave: the make lines through pkg-config and
# with ld, the plain toolchain, the library in the kernel's tree.
set(vendor_options -DKERNEL_DIR=${kernel} -DRAM_BASE=${own_ram} -DONE_TARGET=ON)
if(NOT VESKNS_INTERWORK)
  set(make_refused "${thumb_stopped}")
  make_refused(thumb-make-pkg-config "make pkg-config" VESKNS=${prefix} ARCH=${thumb_arch} THUMB=1 ${named})
  make_refused(thumb-make-ld "make by hand" VESKNS=${prefix} ARCH=${thumb_arch} THUMB=1 LINK_WITH_LD=1 ${named})
  build_and_test(thumb-cmake-plain ${kernel} --refused "${thumb_stopped}"
    -- -DCMAKE_TOOLCHAIN_FILE=${plain} -DCMAKE_PREFIX_PATH=${prefix} ${named_option} -DKERNEL_ARCH=${thumb_arch}
    -DRAM_BASE=${own_ram} -DONE_TARGET=ON -DTHUMB_FILE=ON)
  vendor_test(thumb-vendor ${vendor} --refused "${thumb_stopped}"
    -- -DCMAKE_TOOLCHAIN_FILE=${plain} ${vendor_options} -DKERNEL_ARCH=${thumb_arch} -DVESKNS_ARM_FLAGS=${VESKNS_ARM_FLAGS}
    -DTHUMB_FILE=ON)
endif()

# The library as an external project of the kernel's superbuild: a Thumb
# file against it where it does not interwork, and a kernel older than
# the build of it that the kernel names, are stopped at the link.
set(external -DCMAKE_TOOLCHAIN_FILE=${plain} -DKERNEL_DIR=${kernel} -DRAM_BASE=${own_ram})
if(NOT VESKNS_INTERWORK)
  vendor_test(thumb-vendor-external ${vendor}/external --refused "${thumb_stopped}"
    -- ${external} -DKERNEL_ARCH=${thumb_arch} "-DVESKNS_ARM_FLAGS=${VESKNS_ARM_FLAGS}" -DTHUMB_FILE=ON)
endif()
if(later_board)
  vendor_test(level-vendor-external-older ${vendor}/external --refused "${later_below}"
    -- ${external} -DKERNEL_ARCH=${own_arch} -DVESKNS_ARM_FLAGS=${later_arch} -DVESKNS_BUILD=${later_march})
endif()

# The library in the kernel's tree, built for a later level than the
# kernel's: stopped at the link; at that level, the kernel boots, also
# with a Thumb file when the library interworks.
if(later_board)
  vendor_test(level-vendor-older ${vendor} --refused "${later_below}"
    -- -DCMAKE_TOOLCHAIN_FILE=${plain} ${vendor_options} -DKERNEL_ARCH=${own_arch} -DVESKNS_ARM_FLAGS=${later_arch})
  vendor_test(level-vendor ${vendor} --boot ${later_board}
    -- -DCMAKE_TOOLCHAIN_FILE=${plain} -DKERNEL_DIR=${kernel} -DRAM_BASE=${later_ram} -DONE_TARGET=ON
    -DKERNEL_ARCH=${later_arch} "-DVESKNS_ARM_FLAGS=${later_arch} -mthumb-interwork" -DTHUMB_FILE=ON)
endif()

# The level guard of an installed build of a later level than the kernel's,
# the second build beside the default one, in each way of linking the
# installed archive, against a kernel of the level below it; at its level,
# each boots. Also the marker itself: through ld -r, a thin archive and
# LTO, at no cost to the image.
if(VESKNS_SHIPPED)
  set(low_rank 0)
  foreach(rank IN LISTS VESKNS_LEVEL_RANKS)
    if(rank LESS interwork_rank AND rank GREATER low_rank)
      set(low_rank ${rank})
    endif()
  endforeach()
  veskns_level(${low_rank})
  set(low_march ${VESKNS_LEVEL_MARCH})
  set(low_name ${VESKNS_LEVEL_NAME})
  veskns_level(${interwork_rank})
  set(second_march ${VESKNS_LEVEL_MARCH})
  below(make_refused ${low_rank} ${interwork_rank})
  # The lines by hand give the default build's flags: with another, the
  # kernel gives that build's own.
  veskns_fact(second_caller_flags caller_flags interwork)
  list(JOIN second_caller_flags " " second_caller_flags)
  set(by_hand_second "VESKNS_CFLAGS=-I${multi}/usr/lib/arm-apcs-gnu/include ${second_caller_flags}")
  set(second_tests)
  foreach(way "make|make by hand|${by_hand_second}" "make-pkg-config|make pkg-config"
      "make-ld|make by hand|${by_hand_second}|LINK_WITH_LD=1")
    string(REPLACE "|" ";" way "${way}")
    list(POP_FRONT way name block)
    kernel_make(level-${name} ${multi}/usr later --block "${block}" -- VESKNS_BUILD=${second} ${way})
    make_refused(level-${name}-older "${block}" VESKNS=${multi}/usr VESKNS_BUILD=${second}
      ARCH=-march=${low_march} RAM_BASE=${own_ram} ${way})
    list(APPEND second_tests level-${name} level-${name}-older)
  endforeach()
  # CMake: the build's own toolchain file, which names the build and gives
  # its level (a Thumb file shows it is the build that interworks); the
  # kernel's targets at an older level; a plain toolchain; a project whose
  # flags give an older level is refused when it configures.
  set(second_toolchain ${multi}/usr/lib/cmake/veskns/arm-apcs-gnu-${second}.cmake)
  build_and_test(level-cmake-toolchain ${kernel} --boot ${later_board}
    -- -DCMAKE_TOOLCHAIN_FILE=${second_toolchain} -DRAM_BASE=${later_ram} -DTHUMB_FILE=ON)
  build_and_test(level-cmake-toolchain-older ${kernel} --refused "${make_refused}"
    -- -DCMAKE_TOOLCHAIN_FILE=${second_toolchain} -DRAM_BASE=${own_ram} -DKERNEL_ARCH=-march=${low_march})
  set(second_plain -DCMAKE_TOOLCHAIN_FILE=${plain} -DCMAKE_PREFIX_PATH=${multi}/usr -DVESKNS_BUILD=${second}
    -DONE_TARGET=ON)
  build_and_test(level-cmake-plain ${kernel} --boot ${later_board}
    -- ${second_plain} -DRAM_BASE=${later_ram} -DKERNEL_ARCH=-march=${second_march})
  build_and_test(level-cmake-plain-older ${kernel} --refused "${make_refused}"
    -- ${second_plain} -DRAM_BASE=${own_ram} -DKERNEL_ARCH=-march=${low_march})
  refused(level-cmake-flags-older "the project's flags build for ${low_name}, older than the archive's ${second_level}:"
    -- cmake --fresh -S ${kernel} -B ${callers}/level-cmake-flags-older -DCMAKE_TOOLCHAIN_FILE=${second_toolchain}
    -DRAM_BASE=${own_ram} -DCMAKE_C_FLAGS=-march=${low_march})
  list(APPEND second_tests level-cmake-toolchain level-cmake-toolchain-older level-cmake-plain
    level-cmake-plain-older level-cmake-flags-older)
  add_test(NAME arm.caller.level-marker COMMAND ${guard}/marker.sh ${multi}/usr
    ${multi}/usr/lib/${VESKNS_MACHINE}/${second} ${low_march} ${low_name} ${second_march} ${second_level}
    "${second_caller_flags}")
  set_tests_properties(arm.caller.level-marker PROPERTIES ENVIRONMENT "${env}")
  list(TRANSFORM second_tests PREPEND arm.caller.)
  set_property(TEST ${second_tests} arm.caller.level-marker APPEND PROPERTY FIXTURES_REQUIRED arm-two-builds)
endif()

# A kernel of C and assembly alone whose toolchain names no C++ compiler:
# the library takes the one beside its C compiler, by add_subdirectory or
# FetchContent, and the kernel boots; given the host's C++ compiler, or a C
# compiler with none beside it, configure stops naming CMAKE_CXX_COMPILER.
# c_toolchain(FILE COMPILER): a toolchain of COMPILER for C and assembly.
function(c_toolchain file compiler)
  file(CONFIGURE OUTPUT ${file} CONTENT [[
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_C_COMPILER @compiler@)
set(CMAKE_ASM_COMPILER @compiler@)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
]] @ONLY)
endfunction()
set(plain_c ${CMAKE_CURRENT_BINARY_DIR}/plain-c.cmake)
c_toolchain(${plain_c} ${plain_cc})
set(lone_c ${CMAKE_CURRENT_BINARY_DIR}/lone-c.cmake)
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/lone-compiler)
# A script that runs the C compiler, not a link to it: a launcher on PATH
# such as ccache's folder tells the compiler by the name it was run by.
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/lone-compiler/kernel-gcc CONTENT "#!/bin/sh\nexec '@plain_cc@' \"$@\"\n"
  @ONLY)
file(CHMOD ${CMAKE_CURRENT_BINARY_DIR}/lone-compiler/kernel-gcc PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
  GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
c_toolchain(${lone_c} ${CMAKE_CURRENT_BINARY_DIR}/lone-compiler/kernel-gcc)
set(c_kernel -DKERNEL_ARCH=${own_arch} -DRAM_BASE=${own_ram} -DVESKNS_ARM_FLAGS=${VESKNS_ARM_FLAGS})
# ... and Clang's C compiler with its target, beside which is clang++.
set(plain_c_clang ${CMAKE_CURRENT_BINARY_DIR}/plain-c-clang.cmake)
file(WRITE ${plain_c_clang} [[
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_C_COMPILER clang)
set(CMAKE_ASM_COMPILER clang)
set(CMAKE_C_COMPILER_TARGET arm-none-eabi)
set(CMAKE_ASM_COMPILER_TARGET arm-none-eabi)
set(CMAKE_EXE_LINKER_FLAGS_INIT -fuse-ld=lld)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
]])
vendor_test(vendor-c-clang ${guard} --run ${callers}/vendor-c-clang/build/kernel ${own_board} ${clang_allow}
  -- -DCMAKE_TOOLCHAIN_FILE=${plain_c_clang} ${c_kernel})
# WAY|OPTIONS...: add_subdirectory or FetchContent with the C toolchain,
# and the compilers given on the command line alone, where CMake would
# take the host's C++ compiler.
foreach(way "subdirectory|-DCMAKE_TOOLCHAIN_FILE=${plain_c}" "fetch|-DCMAKE_TOOLCHAIN_FILE=${plain_c}|-DHOW=fetch"
    "compilers|-DCMAKE_C_COMPILER=${plain_cc}|-DCMAKE_ASM_COMPILER=${plain_cc}|\
-DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY")
  string(REPLACE "|" ";" way "${way}")
  list(POP_FRONT way name)
  vendor_test(vendor-c-${name} ${guard} --run ${callers}/vendor-c-${name}/build/kernel ${own_board}
    -- ${way} ${c_kernel})
endforeach()
# CMake's messages break their lines: a blank matches any space.
set(no_cxx "CMAKE_CXX_COMPILER, e.g. -DCMAKE_CXX_COMPILER=")
find_program(HOST_CXX NAMES c++ g++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(dir ${callers}/vendor-c-host-cxx)
get_filename_component(beside "${plain_cxx}" NAME)
string(REPLACE "+" "\\+" beside "${beside}")
string(REPLACE " " "[[:space:]]+" said "its C\\+\\+ compiler, [^,]*, does not, so the library would be built for \
the host: give ${no_cxx}${beside}")
# On a 32-bit ARM machine the host's C++ compiler makes ARM code, which
# the archive's flags make the ARM archive's: nothing to refuse.
if(CMAKE_HOST_SYSTEM_PROCESSOR MATCHES "^arm")
  veskns_not_run(arm.caller.vendor-c-host-cxx "${HOST_CXX}, the C++ compiler of this machine, makes ARM code")
else()
  refused(vendor-c-host-cxx "${said}" --vendor ${dir}/veskns
    -- cmake --fresh -S ${guard} -B ${dir}/build -DCMAKE_TOOLCHAIN_FILE=${plain_c} -DVESKNS=${dir}/veskns ${c_kernel}
    -DCMAKE_CXX_COMPILER=${HOST_CXX})
endif()
set(dir ${callers}/vendor-c-lone)
string(REPLACE " " "[[:space:]]+" said "it has no C\\+\\+ compiler for the library: give ${no_cxx}kernel-g\\+\\+")
refused(vendor-c-lone "${said}" --vendor ${dir}/veskns
  -- cmake --fresh -S ${guard} -B ${dir}/build -DCMAKE_TOOLCHAIN_FILE=${lone_c} -DVESKNS=${dir}/veskns ${c_kernel})

# What the library in the kernel's tree sets for the kernel: no tests, no
# install, no flags of its own on the kernel's files but the shared ones;
# its install when asked for.
foreach(way "vendor-defaults" "vendor-install|-DVESKNS_INSTALL=ON")
  string(REPLACE "|" ";" way "${way}")
  list(POP_FRONT way name)
  add_test(NAME ${VESKNS_KIND}.caller.${name} COMMAND ${guard}/defaults.sh ${callers}/${name} "${caller_flags}"
    -- -DCMAKE_TOOLCHAIN_FILE=${plain_c} ${c_kernel} ${way})
  set_tests_properties(${VESKNS_KIND}.caller.${name} PROPERTIES ENVIRONMENT "${env}")
endforeach()

# Meson, through pkg-config: the kernel at this build's level boots; a
# Thumb file against this archive where it does not interwork, and a
# kernel older than the second build's level, are stopped at the link;
# the second build at its level boots, a Thumb file with it.
find_program(MESON meson REQUIRED)
# Its version, asked once a tree (Meson starts slowly): the cross file's
# key for pkg-config changed at 1.3.
if(NOT VESKNS_MESON_VERSION OR NOT VESKNS_MESON_OF STREQUAL MESON)
  execute_process(COMMAND ${MESON} --version OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(VESKNS_MESON_VERSION ${version} CACHE INTERNAL "the version of MESON")
  set(VESKNS_MESON_OF ${MESON} CACHE INTERNAL "the meson VESKNS_MESON_VERSION is of")
endif()
set(pkg_config_key pkg-config)
if(VESKNS_MESON_VERSION VERSION_LESS 1.3)
  set(pkg_config_key pkgconfig)
endif()
find_program(PKG_CONFIG pkg-config REQUIRED)
# meson_way(WAY PREFIX [caller.sh options] -- MESON OPTIONS...): the Meson
# kernel against PREFIX's ARM pkg-config folder, built in callers/WAY, by
# the plain toolchains' compilers, or by meson_c and meson_cpp where set.
set(meson_c "'${plain_cc}'")
set(meson_cpp "'${plain_cxx}'")
function(meson_way way meson_prefix)
  split_args(options meson_options ${ARGN})
  set(dir ${callers}/${way})
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${way}.cross "[binaries]
c = ${meson_c}
cpp = ${meson_cpp}
ar = '${CMAKE_AR}'
strip = '${CMAKE_STRIP}'
${pkg_config_key} = '${PKG_CONFIG}'
[properties]
pkg_config_libdir = '${meson_prefix}/lib/${VESKNS_MACHINE}/pkgconfig'
[host_machine]
system = 'none'
cpu_family = 'arm'
cpu = 'arm'
endian = 'little'
")
  list(JOIN meson_options " " meson_options)
  caller_test(${way} ${options} -- sh -c "${MESON} setup --cross-file ${CMAKE_CURRENT_BINARY_DIR}/${way}.cross \
${dir}/build ${CMAKE_CURRENT_SOURCE_DIR}/meson ${meson_options} && ${MESON} compile -C ${dir}/build")
endfunction()
set(own_package veskns-arm)
if(VESKNS_BUILD_NAME)
  set(own_package veskns-arm-${VESKNS_BUILD_NAME})
endif()
meson_way(meson ${prefix} --run ${callers}/meson/build/kernel ${own_board}
  -- -Dpackage=${own_package} -Darch=${own_arch} -Dram=${own_ram})
if(NOT VESKNS_INTERWORK)
  meson_way(thumb-meson ${prefix} --refused "${thumb_stopped}"
    -- -Dpackage=${own_package} -Darch=${thumb_arch} -Dram=${own_ram} -Dthumb=true)
endif()
if(VESKNS_SHIPPED)
  meson_way(level-meson ${multi}/usr --run ${callers}/level-meson/build/kernel ${later_board}
    -- -Dpackage=veskns-arm-${second} -Darch=-march=${second_march} -Dram=${later_ram} -Dthumb=true)
  meson_way(level-meson-older ${multi}/usr --refused "${make_refused}"
    -- -Dpackage=veskns-arm-${second} -Darch=-march=${low_march} -Dram=${own_ram})
  set_property(TEST arm.caller.level-meson arm.caller.level-meson-older APPEND PROPERTY FIXTURES_REQUIRED
    arm-two-builds)
endif()

# Each variable of the project's flags that the package reads, under a
# build type: a flag there that cannot link is named when it configures;
# sound flags in each, the kernel boots.
set(release -DCMAKE_BUILD_TYPE=Release)
foreach(lang C CXX ASM)
  foreach(var CMAKE_${lang}_FLAGS CMAKE_${lang}_FLAGS_RELEASE)
    string(TOLOWER ${var} name)
    string(REPLACE _ - name ${name})
    refused(${name} "${cannot}.*${var} has -mabi=aapcs-linux: use -mabi=apcs-gnu"
      -- cmake --fresh -S ${kernel} -B ${callers}/${name} ${plain_options} ${release} -D${var}=-mabi=aapcs-linux)
    list(APPEND release "-D${var}=-O2 -mabi=apcs-gnu")
  endforeach()
endforeach()
kernel_cmake(cmake-plain-release -- ${plain_options} -DONE_TARGET=ON ${release})

# The library in the kernel's tree under the build options a kernel may
# turn on, unity builds and LTO: the reports still name the routine's file
# and lines, as the README shows them.
foreach(way "unity|-DCMAKE_UNITY_BUILD=ON" "lto|-DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON")
  string(REPLACE "|" ";" way "${way}")
  list(POP_FRONT way name)
  vendor_test(vendor-${name} ${vendor} --boot ${own_board} -- -DCMAKE_TOOLCHAIN_FILE=${plain} ${vendor_options} -DKERNEL_ARCH=${own_arch} -DVESKNS_ARM_FLAGS=${VESKNS_ARM_FLAGS} ${way})
endforeach()

# The archive's one reference, the kernel's handler: a kernel without one
# fails to link, in each way of linking (with one, each way's own test
# links and boots).
set(no_handler "undefined reference to .veskns_kern_assert")
set(make_refused "${no_handler}")
make_refused(no-handler-make "make by hand" VESKNS=${prefix} ARCH=${own_arch} ${interwork} ${named} NO_HANDLER=1)
make_refused(no-handler-make-pkg-config "make pkg-config" VESKNS=${prefix} ARCH=${own_arch} ${named} NO_HANDLER=1)
make_refused(no-handler-make-ld "make by hand" VESKNS=${prefix} ARCH=${own_arch} ${interwork} ${named} NO_HANDLER=1
  LINK_WITH_LD=1)
set(dir ${callers}/no-handler-make-source)
refused(no-handler-make-source "${no_handler}" --vendor ${dir}/veskns --doc ${kernels} --lines ${dir}/veskns.mk
  --block "make lines" --block "make source" -- make -s -C ${dir} -f ${kernel}/Makefile VESKNS_LINES=veskns.mk
  VESKNS=${prefix} ARCH=${own_arch} VESKNS_SRC=${dir}/veskns NO_HANDLER=1)
build_and_test(no-handler-cmake-toolchain ${kernel} --refused "${no_handler}"
  -- -DCMAKE_TOOLCHAIN_FILE=${toolchain} -DRAM_BASE=${own_ram} -DNO_HANDLER=ON)
build_and_test(no-handler-cmake-plain ${kernel} --refused "${no_handler}"
  -- ${plain_options} -DONE_TARGET=ON -DNO_HANDLER=ON)
vendor_test(no-handler-vendor ${vendor} --refused "${no_handler}" -- -DCMAKE_TOOLCHAIN_FILE=${plain} ${vendor_options} -DKERNEL_ARCH=${own_arch} -DVESKNS_ARM_FLAGS=${VESKNS_ARM_FLAGS}
  -DNO_HANDLER=ON)
meson_way(no-handler-meson ${prefix} --refused "${no_handler}"
  -- -Dpackage=${own_package} -Darch=${own_arch} -Dram=${own_ram} -Dhandler=false)

# The guards and the handler's reference under each of the other
# toolchains' linkers, arm-none-eabi-gcc's GNU ld and Clang's ld.lld, which
# checks no ABI of its own, in each way of linking, both ways: the kernel
# at the archive's level through Meson, and at the second build's through
# pkg-config, ld itself, the build's toolchain file and Meson, each booted;
# Thumb code, a kernel of an older level and one without the handler,
# each stopped. EABI code that includes veskns.h is stopped under GNU ld
# by its own check (eabi-make) and under ld.lld by the guard (eabi-lld).
# toolchain_tests(NAME MAKE ARGS... BY_HAND BLOCKS... PKG_CONFIG BLOCKS...
#   SUFFIX S PC_SUFFIX P MESON_C C MESON_CPP C++ NO_HANDLER MESSAGE
#   [ALLOW CALLER.SH OPTIONS...]): NAME's tests; its make's arguments, the
#   blocks of doc/kernels.md by hand and through pkg-config, its toolchain
#   file's and pkg-config module's suffixes, its compilers for Meson, what
#   its linker says of a missing handler, what it may warn.
function(toolchain_tests name)
  cmake_parse_arguments(PARSE_ARGV 1 tc "" "SUFFIX;PC_SUFFIX;MESON_C;MESON_CPP;NO_HANDLER" "MAKE;BY_HAND;PKG_CONFIG;ALLOW")
  set(meson_c "${tc_MESON_C}")
  set(meson_cpp "${tc_MESON_CPP}")
  list(JOIN tc_BY_HAND "|" by_hand)
  list(JOIN tc_PKG_CONFIG "|" pc_blocks)
  set(pc_options)
  foreach(block IN LISTS tc_PKG_CONFIG)
    list(APPEND pc_options --block "${block}")
  endforeach()
  set(tc_toolchain ${prefix}/lib/cmake/veskns/${VESKNS_TOOLCHAIN}${tc_SUFFIX}.cmake)
  meson_way(meson-${name} ${prefix} --run ${callers}/meson-${name}/build/kernel ${own_board} ${tc_ALLOW}
    -- -Dpackage=${own_package}${tc_PC_SUFFIX} -Darch=${own_arch} -Dram=${own_ram})
  if(NOT VESKNS_INTERWORK)
    set(make_refused "${thumb_stopped}")
    make_refused(thumb-make-${name} "${by_hand}" VESKNS=${prefix} ARCH=${thumb_arch} THUMB=1 ${named} ${tc_MAKE})
    make_refused(thumb-make-pkg-config-${name} "${pc_blocks}" VESKNS=${prefix} ARCH=${thumb_arch} THUMB=1 ${named}
      ${tc_MAKE})
    build_and_test(thumb-cmake-toolchain-${name} ${kernel} --refused "${thumb_stopped}"
      -- -DCMAKE_TOOLCHAIN_FILE=${tc_toolchain} -DKERNEL_ARCH=${thumb_arch} -DRAM_BASE=${own_ram} -DTHUMB_FILE=ON)
    meson_way(thumb-meson-${name} ${prefix} --refused "${thumb_stopped}"
      -- -Dpackage=${own_package}${tc_PC_SUFFIX} -Darch=${thumb_arch} -Dram=${own_ram} -Dthumb=true)
  endif()
  set(make_refused "${tc_NO_HANDLER}")
  make_refused(no-handler-make-${name} "${by_hand}" VESKNS=${prefix} ARCH=${own_arch} ${named} NO_HANDLER=1 ${tc_MAKE})
  build_and_test(no-handler-cmake-toolchain-${name} ${kernel} --refused "${tc_NO_HANDLER}"
    -- -DCMAKE_TOOLCHAIN_FILE=${tc_toolchain} -DRAM_BASE=${own_ram} -DNO_HANDLER=ON)
  meson_way(no-handler-meson-${name} ${prefix} --refused "${tc_NO_HANDLER}"
    -- -Dpackage=${own_package}${tc_PC_SUFFIX} -Darch=${own_arch} -Dram=${own_ram} -Dhandler=false)
  if(NOT VESKNS_SHIPPED)
    return()
  endif()
  below(make_refused ${low_rank} ${interwork_rank})
  set(second_tc ${multi}/usr/lib/cmake/veskns/arm-apcs-gnu-${second}${tc_SUFFIX}.cmake)
  foreach(ld "" "-ld|LINK_WITH_LD=1")
    string(REPLACE "|" ";" ld "${ld}")
    list(POP_FRONT ld way)
    kernel_make(level-make${way}-${name} ${multi}/usr later ${pc_options} ${tc_ALLOW}
      -- VESKNS_BUILD=${second} ${tc_MAKE} ${ld})
    make_refused(level-make${way}-${name}-older "${pc_blocks}" VESKNS=${multi}/usr VESKNS_BUILD=${second}
      ARCH=-march=${low_march} RAM_BASE=${own_ram} ${tc_MAKE} ${ld})
  endforeach()
  build_and_test(level-cmake-toolchain-${name} ${kernel} --boot ${later_board} ${tc_ALLOW}
    -- -DCMAKE_TOOLCHAIN_FILE=${second_tc} -DRAM_BASE=${later_ram} -DTHUMB_FILE=ON)
  build_and_test(level-cmake-toolchain-${name}-older ${kernel} --refused "${make_refused}"
    -- -DCMAKE_TOOLCHAIN_FILE=${second_tc} -DRAM_BASE=${own_ram} -DKERNEL_ARCH=-march=${low_march})
  meson_way(level-meson-${name} ${multi}/usr --run ${callers}/level-meson-${name}/build/kernel ${later_board}
    ${tc_ALLOW} -- -Dpackage=veskns-arm-${second}${tc_PC_SUFFIX} -Darch=-march=${second_march} -Dram=${later_ram}
    -Dthumb=true)
  meson_way(level-meson-${name}-older ${multi}/usr --refused "${make_refused}"
    -- -Dpackage=veskns-arm-${second}${tc_PC_SUFFIX} -Darch=-march=${low_march} -Dram=${own_ram})
  set(tests)
  foreach(way make make-ld cmake-toolchain meson)
    list(APPEND tests arm.caller.level-${way}-${name} arm.caller.level-${way}-${name}-older)
  endforeach()
  set_property(TEST ${tests} APPEND PROPERTY FIXTURES_REQUIRED arm-two-builds)
endfunction()
toolchain_tests(none-eabi MAKE ${none_eabi} ${interwork} BY_HAND "make by hand" PKG_CONFIG "make pkg-config"
  SUFFIX -none-eabi MESON_C "'arm-none-eabi-gcc'" MESON_CPP "'arm-none-eabi-g++'" NO_HANDLER "${no_handler}")
toolchain_tests(clang MAKE ${clang_make} BY_HAND "make by hand" "make by hand clang"
  PKG_CONFIG "make pkg-config" "make pkg-config clang" SUFFIX -clang PC_SUFFIX -clang
  MESON_C "['clang', '--target=arm-none-eabi']" MESON_CPP "['clang++', '--target=arm-none-eabi']"
  NO_HANDLER "undefined symbol: veskns_kern_assert" ALLOW ${clang_allow})
set(make_refused "has EABI version 0, but target kernel has EABI version 5")
make_refused(eabi-make "make by hand" VESKNS=${prefix} ARCH=${own_arch} ${named} RAM_BASE=${own_ram}
  "VESKNS_CFLAGS=-I${prefix}/lib/arm-apcs-gnu/include -marm -mfloat-abi=soft")
# ARMv5T, which no build is for, is older than an ARMv5TE archive, though
# both are __ARM_ARCH 5.
if(VESKNS_SHIPPED AND NOT interwork_rank LESS 50)
  below(make_refused 50 ${interwork_rank})
  string(REPLACE "built for ARMv5TE" "built for ARMv5T" make_refused "${make_refused}")
  make_refused(level-make-armv5t-older "make pkg-config" VESKNS=${multi}/usr VESKNS_BUILD=${second}
    ARCH=-march=armv5t RAM_BASE=${own_ram})
  set_property(TEST arm.caller.level-make-armv5t-older APPEND PROPERTY FIXTURES_REQUIRED arm-two-builds)
endif()
