# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# The package's guards and defaults in each way a kernel reaches them, both
# ways: what must link and boot, and what must be stopped, with the
# message that names the fix (expected/). Included by the ARM part of this
# folder's CMakeLists.txt, whose prefixes, boards, levels, toolchains and
# caller() table it uses.
set(guard ${CMAKE_CURRENT_SOURCE_DIR}/guard)

# The installed toolchain file, as doc/kernels.md shows it: the kernel at
# the archive's level, booted on its board; with a later -march given in
# CMAKE_<LANG>_FLAGS, on a board of that level.
caller(cmake-toolchain-shown BY cmake BOARD own ARGS -DCMAKE_TOOLCHAIN_FILE=${toolchain} -DRAM_BASE=${own_ram})
caller(cmake-toolchain-later IF later_board BY cmake BOARD later
  ARGS -DCMAKE_TOOLCHAIN_FILE=${toolchain} -DRAM_BASE=${later_ram}
  -DCMAKE_C_FLAGS=${later_arch} -DCMAKE_CXX_FLAGS=${later_arch} -DCMAKE_ASM_FLAGS=${later_arch})

# The Thumb guard, against this archive where it does not interwork, in
# the ways the other tests leave: the make lines through pkg-config and
# with ld, the plain toolchain, the library in the kernel's tree.
set(vendor_options -DKERNEL_DIR=${kernel} -DRAM_BASE=${own_ram} -DONE_TARGET=ON)
set(thumbs IF NOT VESKNS_INTERWORK REFUSED thumb)
caller(thumb-make-pkg-config ${thumbs} BY make BLOCKS ${by_pkg_config}
  ARGS VESKNS=${prefix} ARCH=${thumb_arch} THUMB=1 ${named})
caller(thumb-make-ld ${thumbs} BY make BLOCKS ${by_hand}
  ARGS VESKNS=${prefix} ARCH=${thumb_arch} THUMB=1 LINK_WITH_LD=1 ${named})
caller(thumb-cmake-plain ${thumbs} BY cmake
  ARGS -DCMAKE_TOOLCHAIN_FILE=${plain} -DCMAKE_PREFIX_PATH=${prefix} ${named_option} -DKERNEL_ARCH=${thumb_arch}
  -DRAM_BASE=${own_ram} -DONE_TARGET=ON -DTHUMB_FILE=ON)
caller(thumb-vendor ${thumbs} BY vendor
  ARGS -DCMAKE_TOOLCHAIN_FILE=${plain} ${vendor_options} -DKERNEL_ARCH=${thumb_arch}
  -DVESKNS_ARM_FLAGS=${VESKNS_ARM_FLAGS} -DTHUMB_FILE=ON)

# The library as an external project of the kernel's superbuild: a Thumb
# file against it where it does not interwork, and a kernel older than
# the build of it that the kernel names, are stopped at the link.
set(external -DCMAKE_TOOLCHAIN_FILE=${plain} -DKERNEL_DIR=${kernel} -DRAM_BASE=${own_ram})
caller(thumb-vendor-external ${thumbs} BY vendor SOURCE ${vendor}/external
  ARGS ${external} -DKERNEL_ARCH=${thumb_arch} "-DVESKNS_ARM_FLAGS=${VESKNS_ARM_FLAGS}" -DTHUMB_FILE=ON)
caller(level-vendor-external-older IF later_board BY vendor SOURCE ${vendor}/external REFUSED level WITH ${later_below}
  ARGS ${external} -DKERNEL_ARCH=${own_arch} -DVESKNS_ARM_FLAGS=${later_arch} -DVESKNS_BUILD=${later_march})

# The library in the kernel's tree, built for a later level than the
# kernel's: stopped at the link; at that level, the kernel boots, also
# with a Thumb file when the library interworks.
caller(level-vendor-older IF later_board BY vendor REFUSED level WITH ${later_below}
  ARGS -DCMAKE_TOOLCHAIN_FILE=${plain} ${vendor_options} -DKERNEL_ARCH=${own_arch} -DVESKNS_ARM_FLAGS=${later_arch})
caller(level-vendor IF later_board BY vendor BOARD later
  ARGS -DCMAKE_TOOLCHAIN_FILE=${plain} -DKERNEL_DIR=${kernel} -DRAM_BASE=${later_ram} -DONE_TARGET=ON
  -DKERNEL_ARCH=${later_arch} "-DVESKNS_ARM_FLAGS=${later_arch} -mthumb-interwork" -DTHUMB_FILE=ON)

# The level guard of an installed build of a later level than the kernel's,
# the second build beside the default one, in each way of linking the
# installed archive, against a kernel of the level below it (low_march);
# at its level, each boots. Also the marker itself: through ld -r, a thin
# archive and LTO, at no cost to the image.
if(VESKNS_SHIPPED)
  # The lines by hand give the default build's flags: with another, the
  # kernel gives that build's own.
  veskns_fact(second_caller_flags caller_flags interwork)
  list(JOIN second_caller_flags " " second_caller_flags)
  set(by_hand_second "VESKNS_CFLAGS=-I${multi}/usr/lib/arm-apcs-gnu/include ${second_caller_flags}")
  set(second_older VESKNS=${multi}/usr VESKNS_BUILD=${second} ARCH=-march=${low_march} RAM_BASE=${own_ram})
  set(second_refused REFUSED level WITH ${second_below} TWO_BUILDS)
  caller(level-make BY make PREFIX ${multi}/usr BOARD later BLOCKS ${by_hand}
    ARGS VESKNS_BUILD=${second} ${by_hand_second} TWO_BUILDS)
  caller(level-make-older BY make ${second_refused} BLOCKS ${by_hand} ARGS ${second_older} ${by_hand_second})
  caller(level-make-pkg-config BY make PREFIX ${multi}/usr BOARD later BLOCKS ${by_pkg_config}
    ARGS VESKNS_BUILD=${second} TWO_BUILDS)
  caller(level-make-pkg-config-older BY make ${second_refused} BLOCKS ${by_pkg_config} ARGS ${second_older})
  caller(level-make-ld BY make PREFIX ${multi}/usr BOARD later BLOCKS ${by_hand}
    ARGS VESKNS_BUILD=${second} ${by_hand_second} LINK_WITH_LD=1 TWO_BUILDS)
  caller(level-make-ld-older BY make ${second_refused} BLOCKS ${by_hand}
    ARGS ${second_older} ${by_hand_second} LINK_WITH_LD=1)
  # CMake: the build's own toolchain file, which names the build and gives
  # its level (a Thumb file shows it is the build that interworks); the
  # kernel's targets at an older level; a plain toolchain; a project whose
  # flags give an older level is refused when it configures.
  set(second_toolchain ${multi}/usr/lib/cmake/veskns/arm-apcs-gnu-${second}.cmake)
  caller(level-cmake-toolchain BY cmake BOARD later
    ARGS -DCMAKE_TOOLCHAIN_FILE=${second_toolchain} -DRAM_BASE=${later_ram} -DTHUMB_FILE=ON TWO_BUILDS)
  caller(level-cmake-toolchain-older BY cmake ${second_refused}
    ARGS -DCMAKE_TOOLCHAIN_FILE=${second_toolchain} -DRAM_BASE=${own_ram} -DKERNEL_ARCH=-march=${low_march})
  set(second_plain -DCMAKE_TOOLCHAIN_FILE=${plain} -DCMAKE_PREFIX_PATH=${multi}/usr -DVESKNS_BUILD=${second}
    -DONE_TARGET=ON)
  caller(level-cmake-plain BY cmake BOARD later
    ARGS ${second_plain} -DRAM_BASE=${later_ram} -DKERNEL_ARCH=-march=${second_march} TWO_BUILDS)
  caller(level-cmake-plain-older BY cmake ${second_refused}
    ARGS ${second_plain} -DRAM_BASE=${own_ram} -DKERNEL_ARCH=-march=${low_march})
  caller(level-cmake-flags-older BY configure REFUSED flags-older WITH LOW=${low_name} AT=${second_level} TWO_BUILDS
    ARGS -DCMAKE_TOOLCHAIN_FILE=${second_toolchain} -DRAM_BASE=${own_ram} -DCMAKE_C_FLAGS=-march=${low_march})
  add_test(NAME arm.caller.level-marker COMMAND ${guard}/marker.sh ${multi}/usr
    ${multi}/usr/lib/${VESKNS_MACHINE}/${second} ${low_march} ${low_name} ${second_march} ${second_level}
    "${second_caller_flags}")
  set_tests_properties(arm.caller.level-marker PROPERTIES ENVIRONMENT "${env}")
  set_property(TEST arm.caller.level-marker APPEND PROPERTY FIXTURES_REQUIRED arm-two-builds)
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
caller(vendor-c-clang BY vendor SOURCE ${guard} BOARD own RUN ${callers}/vendor-c-clang/build/kernel
  OPTIONS ${clang_allow} ARGS -DCMAKE_TOOLCHAIN_FILE=${plain_c_clang} ${c_kernel})
# add_subdirectory or FetchContent with the C toolchain, and the compilers
# given on the command line alone, where CMake would take the host's C++
# compiler.
caller(vendor-c-subdirectory BY vendor SOURCE ${guard} BOARD own RUN ${callers}/vendor-c-subdirectory/build/kernel
  ARGS -DCMAKE_TOOLCHAIN_FILE=${plain_c} ${c_kernel})
caller(vendor-c-fetch BY vendor SOURCE ${guard} BOARD own RUN ${callers}/vendor-c-fetch/build/kernel
  ARGS -DCMAKE_TOOLCHAIN_FILE=${plain_c} -DHOW=fetch ${c_kernel})
caller(vendor-c-compilers BY vendor SOURCE ${guard} BOARD own RUN ${callers}/vendor-c-compilers/build/kernel
  ARGS -DCMAKE_C_COMPILER=${plain_cc} -DCMAKE_ASM_COMPILER=${plain_cc} -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY
  ${c_kernel})
find_program(HOST_CXX NAMES c++ g++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
get_filename_component(beside "${plain_cxx}" NAME)
# On a 32-bit ARM machine the host's C++ compiler makes ARM code, which
# the archive's flags make the ARM archive's: nothing to refuse.
if(CMAKE_HOST_SYSTEM_PROCESSOR MATCHES "^arm")
  veskns_not_run(arm.caller.vendor-c-host-cxx "${HOST_CXX}, the C++ compiler of this machine, makes ARM code")
else()
  set(dir ${callers}/vendor-c-host-cxx)
  caller(vendor-c-host-cxx BY configure SOURCE ${guard} COPY ${dir}/veskns REFUSED host-cxx
    WITH CXX=${HOST_CXX} BESIDE=${beside}
    ARGS -DCMAKE_TOOLCHAIN_FILE=${plain_c} -DVESKNS=${dir}/veskns ${c_kernel} -DCMAKE_CXX_COMPILER=${HOST_CXX})
endif()
set(dir ${callers}/vendor-c-lone)
caller(vendor-c-lone BY configure SOURCE ${guard} COPY ${dir}/veskns REFUSED no-cxx
  ARGS -DCMAKE_TOOLCHAIN_FILE=${lone_c} -DVESKNS=${dir}/veskns ${c_kernel})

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
# meson_cross(CASE PREFIX): CASE's cross file, against PREFIX's ARM
# pkg-config folder, by the plain toolchains' compilers, or by meson_c
# and meson_cpp where set (caller(BY meson)).
set(meson_c "'${plain_cc}'")
set(meson_cpp "'${plain_cxx}'")
function(meson_cross case meson_prefix)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${case}.cross "[binaries]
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
endfunction()
set(own_package veskns-arm)
if(VESKNS_BUILD_NAME)
  set(own_package veskns-arm-${VESKNS_BUILD_NAME})
endif()
caller(meson BY meson BOARD own ARGS -Dpackage=${own_package} -Darch=${own_arch} -Dram=${own_ram})
caller(thumb-meson ${thumbs} BY meson ARGS -Dpackage=${own_package} -Darch=${thumb_arch} -Dram=${own_ram} -Dthumb=true)
caller(level-meson IF VESKNS_SHIPPED BY meson PREFIX ${multi}/usr BOARD later TWO_BUILDS
  ARGS -Dpackage=veskns-arm-${second} -Darch=-march=${second_march} -Dram=${later_ram} -Dthumb=true)
caller(level-meson-older IF VESKNS_SHIPPED BY meson PREFIX ${multi}/usr ${second_refused}
  ARGS -Dpackage=veskns-arm-${second} -Darch=-march=${low_march} -Dram=${own_ram})

# Each variable of the project's flags that the package reads, under a
# build type: a flag there that cannot link is named when it configures;
# sound flags in each, the kernel boots.
set(release -DCMAKE_BUILD_TYPE=Release)
foreach(lang C CXX ASM)
  foreach(var CMAKE_${lang}_FLAGS CMAKE_${lang}_FLAGS_RELEASE)
    string(TOLOWER ${var} name)
    string(REPLACE _ - name ${name})
    caller(${name} BY configure REFUSED flags WITH VARIABLE=${var} FLAG=-mabi=aapcs-linux USE=-mabi=apcs-gnu
      ARGS ${plain_options} ${release} -D${var}=-mabi=aapcs-linux)
    list(APPEND release "-D${var}=-O2 -mabi=apcs-gnu")
  endforeach()
endforeach()
caller(cmake-plain-release BY cmake BOARD own ARGS ${plain_options} -DONE_TARGET=ON ${release})

# The library in the kernel's tree under the build options a kernel may
# turn on, unity builds and LTO: the reports still name the routine's file
# and lines, as the README shows them.
set(vendor_own -DCMAKE_TOOLCHAIN_FILE=${plain} ${vendor_options} -DKERNEL_ARCH=${own_arch}
  -DVESKNS_ARM_FLAGS=${VESKNS_ARM_FLAGS})
caller(vendor-unity BY vendor BOARD own ARGS ${vendor_own} -DCMAKE_UNITY_BUILD=ON)
caller(vendor-lto BY vendor BOARD own ARGS ${vendor_own} -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON)

# The archive's one reference, the kernel's handler: a kernel without one
# fails to link, in each way of linking (with one, each way's own test
# links and boots). No message of the project's: GNU ld's own words.
set(no_handler REFUSED no-handler "LIKE" "UNDEFINED=undefined reference to .")
caller(no-handler-make BY make ${no_handler} BLOCKS ${by_hand}
  ARGS VESKNS=${prefix} ARCH=${own_arch} ${interwork} ${named} NO_HANDLER=1)
caller(no-handler-make-pkg-config BY make ${no_handler} BLOCKS ${by_pkg_config}
  ARGS VESKNS=${prefix} ARCH=${own_arch} ${named} NO_HANDLER=1)
caller(no-handler-make-ld BY make ${no_handler} BLOCKS ${by_hand}
  ARGS VESKNS=${prefix} ARCH=${own_arch} ${interwork} ${named} NO_HANDLER=1 LINK_WITH_LD=1)
set(dir ${callers}/no-handler-make-source)
caller(no-handler-make-source BY make ${no_handler} COPY ${dir}/veskns BLOCKS "make source"
  ARGS VESKNS=${prefix} ARCH=${own_arch} VESKNS_SRC=${dir}/veskns NO_HANDLER=1)
caller(no-handler-cmake-toolchain BY cmake ${no_handler}
  ARGS -DCMAKE_TOOLCHAIN_FILE=${toolchain} -DRAM_BASE=${own_ram} -DNO_HANDLER=ON)
caller(no-handler-cmake-plain BY cmake ${no_handler} ARGS ${plain_options} -DONE_TARGET=ON -DNO_HANDLER=ON)
caller(no-handler-vendor BY vendor ${no_handler} ARGS ${vendor_own} -DNO_HANDLER=ON)
caller(no-handler-meson BY meson ${no_handler}
  ARGS -Dpackage=${own_package} -Darch=${own_arch} -Dram=${own_ram} -Dhandler=false)

# The guards and the handler's reference under each of the other
# toolchains' linkers, arm-none-eabi-gcc's GNU ld and Clang's ld.lld, which
# checks no ABI of its own, in each way of linking, both ways: the kernel
# at the archive's level through Meson, and at the second build's through
# pkg-config, ld itself, the build's toolchain file and Meson, each booted;
# Thumb code, a kernel of an older level and one without the handler,
# each stopped. EABI code that includes veskns.h is stopped under GNU ld
# by its own check (eabi-make) and under ld.lld by the guard (eabi-lld).
# toolchain_tests(NAME MAKE ARGS... BY_HAND BLOCKS... PKG_CONFIG BLOCKS...
#   SUFFIX S PC_SUFFIX P MESON_C C MESON_CPP C++ NO_HANDLER FIELDS...
#   [ALLOW CALLER.SH OPTIONS...]): NAME's rows; its make's arguments, the
#   blocks of doc/kernels.md by hand and through pkg-config, its toolchain
#   file's and pkg-config module's suffixes, its compilers for Meson, the
#   REFUSED fields of what its linker says of a missing handler, what it
#   may warn.
function(toolchain_tests name)
  cmake_parse_arguments(PARSE_ARGV 1 tc "" "SUFFIX;PC_SUFFIX;MESON_C;MESON_CPP"
    "MAKE;BY_HAND;PKG_CONFIG;NO_HANDLER;ALLOW")
  set(meson_c "${tc_MESON_C}")
  set(meson_cpp "${tc_MESON_CPP}")
  set(tc_toolchain ${prefix}/lib/cmake/veskns/${VESKNS_TOOLCHAIN}${tc_SUFFIX}.cmake)
  set(package -Dpackage=${own_package}${tc_PC_SUFFIX})
  caller(meson-${name} BY meson BOARD own OPTIONS ${tc_ALLOW} ARGS ${package} -Darch=${own_arch} -Dram=${own_ram})
  caller(thumb-make-${name} ${thumbs} BY make BLOCKS ${tc_BY_HAND}
    ARGS VESKNS=${prefix} ARCH=${thumb_arch} THUMB=1 ${named} ${tc_MAKE})
  caller(thumb-make-pkg-config-${name} ${thumbs} BY make BLOCKS ${tc_PKG_CONFIG}
    ARGS VESKNS=${prefix} ARCH=${thumb_arch} THUMB=1 ${named} ${tc_MAKE})
  caller(thumb-cmake-toolchain-${name} ${thumbs} BY cmake
    ARGS -DCMAKE_TOOLCHAIN_FILE=${tc_toolchain} -DKERNEL_ARCH=${thumb_arch} -DRAM_BASE=${own_ram} -DTHUMB_FILE=ON)
  caller(thumb-meson-${name} ${thumbs} BY meson
    ARGS ${package} -Darch=${thumb_arch} -Dram=${own_ram} -Dthumb=true)
  caller(no-handler-make-${name} BY make ${tc_NO_HANDLER} BLOCKS ${tc_BY_HAND}
    ARGS VESKNS=${prefix} ARCH=${own_arch} ${named} NO_HANDLER=1 ${tc_MAKE})
  caller(no-handler-cmake-toolchain-${name} BY cmake ${tc_NO_HANDLER}
    ARGS -DCMAKE_TOOLCHAIN_FILE=${tc_toolchain} -DRAM_BASE=${own_ram} -DNO_HANDLER=ON)
  caller(no-handler-meson-${name} BY meson ${tc_NO_HANDLER}
    ARGS ${package} -Darch=${own_arch} -Dram=${own_ram} -Dhandler=false)
  if(NOT VESKNS_SHIPPED)
    return()
  endif()
  set(second_tc ${multi}/usr/lib/cmake/veskns/arm-apcs-gnu-${second}${tc_SUFFIX}.cmake)
  set(second_package -Dpackage=veskns-arm-${second}${tc_PC_SUFFIX})
  foreach(ld "" "-ld|LINK_WITH_LD=1")
    string(REPLACE "|" ";" ld "${ld}")
    list(POP_FRONT ld way)
    caller(level-make${way}-${name} BY make PREFIX ${multi}/usr BOARD later BLOCKS ${tc_PKG_CONFIG}
      OPTIONS ${tc_ALLOW} ARGS VESKNS_BUILD=${second} ${tc_MAKE} ${ld} TWO_BUILDS)
    caller(level-make${way}-${name}-older BY make ${second_refused} BLOCKS ${tc_PKG_CONFIG}
      ARGS ${second_older} ${tc_MAKE} ${ld})
  endforeach()
  caller(level-cmake-toolchain-${name} BY cmake BOARD later OPTIONS ${tc_ALLOW} TWO_BUILDS
    ARGS -DCMAKE_TOOLCHAIN_FILE=${second_tc} -DRAM_BASE=${later_ram} -DTHUMB_FILE=ON)
  caller(level-cmake-toolchain-${name}-older BY cmake ${second_refused}
    ARGS -DCMAKE_TOOLCHAIN_FILE=${second_tc} -DRAM_BASE=${own_ram} -DKERNEL_ARCH=-march=${low_march})
  caller(level-meson-${name} BY meson PREFIX ${multi}/usr BOARD later OPTIONS ${tc_ALLOW} TWO_BUILDS
    ARGS ${second_package} -Darch=-march=${second_march} -Dram=${later_ram} -Dthumb=true)
  caller(level-meson-${name}-older BY meson PREFIX ${multi}/usr ${second_refused}
    ARGS ${second_package} -Darch=-march=${low_march} -Dram=${own_ram})
endfunction()
toolchain_tests(none-eabi MAKE ${none_eabi} ${interwork} BY_HAND ${by_hand} PKG_CONFIG ${by_pkg_config}
  SUFFIX -none-eabi MESON_C "'arm-none-eabi-gcc'" MESON_CPP "'arm-none-eabi-g++'" NO_HANDLER ${no_handler})
toolchain_tests(clang MAKE ${clang_make} BY_HAND ${by_hand} "make by hand clang"
  PKG_CONFIG ${by_pkg_config} "make pkg-config clang" SUFFIX -clang PC_SUFFIX -clang
  MESON_C "['clang', '--target=arm-none-eabi']" MESON_CPP "['clang++', '--target=arm-none-eabi']"
  NO_HANDLER REFUSED no-handler WITH "UNDEFINED=undefined symbol: " ALLOW ${clang_allow})
# GNU ld's own check of the ABI: no message of the project's.
caller(eabi-make BY make REFUSED eabi-ld BLOCKS ${by_hand} ARGS VESKNS=${prefix} ARCH=${own_arch} ${named}
  RAM_BASE=${own_ram} "VESKNS_CFLAGS=-I${prefix}/lib/arm-apcs-gnu/include -marm -mfloat-abi=soft")
# ARMv5T, which no build is for, is older than an ARMv5TE archive, though
# both are __ARM_ARCH 5.
caller(level-make-armv5t-older IF VESKNS_SHIPPED AND NOT interwork_rank LESS 50 BY make
  REFUSED level WITH LOW=ARMv5T AT=${second_name} AT_MARCH=${second_march} TWO_BUILDS
  BLOCKS ${by_pkg_config} ARGS VESKNS=${multi}/usr VESKNS_BUILD=${second} ARCH=-march=armv5t RAM_BASE=${own_ram})
