# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# Callers of the installed tree, each way of building one its own test:
# both trees installed into a scratch prefix by the README's command (the
# fixture), then callers that know only that prefix, and the projects it
# must refuse, each refusal matched on the message it prints; those that
# must find no archive of the other machine see this tree installed alone.
set(stage ${CMAKE_CURRENT_BINARY_DIR}/stage)
set(prefix ${stage}/usr)
set(alone ${CMAKE_CURRENT_BINARY_DIR}/stage-alone/usr)
set(callers ${CMAKE_CURRENT_BINARY_DIR}/callers)
set(caller ${tests_lib}/caller.sh)
set(readme ${PROJECT_SOURCE_DIR}/README.md)
set(kernels ${PROJECT_SOURCE_DIR}/doc/kernels.md)
add_test(NAME ${VESKNS_KIND}.install COMMAND ${tests_lib}/install.sh
  ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR} ${stage} ${CMAKE_CURRENT_BINARY_DIR}/stage-alone ${VESKNS_MACHINE} ${VESKNS_KIND} ${VESKNS_BUILD_NAME})
set_tests_properties(${VESKNS_KIND}.install PROPERTIES FIXTURES_SETUP ${VESKNS_KIND}-installed)
add_test(NAME ${VESKNS_KIND}.header COMMAND ${tests_lib}/check-header.sh ${prefix}/include)
set_tests_properties(${VESKNS_KIND}.header PROPERTIES ENVIRONMENT "${tools_env}")
set(installed_tests ${VESKNS_KIND}.header)

# caller_test(WAY ARGS...): caller.sh ARGS... as the test KIND.caller.WAY,
# in a folder of its own; skipped when it boots on a board qemu lacks.
function(caller_test way)
  set(name ${VESKNS_KIND}.caller.${way})
  add_test(NAME ${name} COMMAND ${caller} --clean ${callers}/${way} ${ARGN})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${tools_env};README=${readme}" SKIP_RETURN_CODE 77)
  set(installed_tests ${installed_tests} ${name} PARENT_SCOPE)
endfunction()
# refused(WAY REGEX [caller.sh options] -- CMAKE ARGS...): a configure step
# the package must stop, with a message that matches REGEX.
function(refused way regex)
  caller_test(${way} --refused "${regex}" ${ARGN})
  set(installed_tests ${installed_tests} PARENT_SCOPE)
endfunction()
set(build_and_test ctest --build-and-test)
set(generator --build-generator ${CMAKE_GENERATOR} --build-noclean)
# An older install in another prefix, for the user's PKG_CONFIG_PATH and
# CMAKE_PREFIX_PATH to name: a host pkg-config file and the CMake packages
# of version 1.2, each of which stops a build that takes it.
set(older ${CMAKE_CURRENT_BINARY_DIR}/older/usr)
file(WRITE ${older}/lib/pkgconfig/veskns.pc "prefix=\${pcfiledir}/../..
Name: veskns
Description: an older host veskns, which no test may take
Version: 1.2
Cflags: -I\${prefix}/include
Libs: -L\${prefix}/lib -lveskns
")
foreach(dir lib/cmake/veskns lib/${VESKNS_MACHINE}/cmake/veskns)
  file(WRITE ${older}/${dir}/vesknsConfigVersion.cmake "set(PACKAGE_VERSION 1.2)\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n")
  file(WRITE ${older}/${dir}/vesknsConfig.cmake "message(FATAL_ERROR \"the older veskns of ${older} was taken\")\n")
endforeach()
# The user's PKG_CONFIG_PATH and CMAKE_PREFIX_PATH naming it, as caller.sh
# options.
set(older_pkg_config --env PKG_CONFIG_PATH=${older}/lib/pkgconfig)
set(older_prefix --env CMAKE_PREFIX_PATH=${older})

if(NOT VESKNS_ARM)
  set(host ${CMAKE_CURRENT_SOURCE_DIR}/caller-host)
  caller_test(cmake --run ${callers}/cmake/consumer --reports ${manual}
    -- ${build_and_test} ${host} ${callers}/cmake ${generator} --build-options -DCMAKE_PREFIX_PATH=${prefix})
  # The host project with an older install on the user's CMAKE_PREFIX_PATH
  # finds this prefix's package, named on its command line.
  caller_test(cmake-older --run ${callers}/cmake-older/consumer ${older_prefix}
    -- ${build_and_test} ${host} ${callers}/cmake-older ${generator} --build-options -DCMAKE_PREFIX_PATH=${prefix})
  # ... and through pkg-config, also with the ARM pkg-config folder on the
  # user's PKG_CONFIG_PATH, which gives the host no ARM file for its veskns.
  function(host_pkg_config way)
    caller_test(${way} --run ${callers}/${way}/consumer ${ARGN} -- sh -c
      "${CMAKE_C_COMPILER} -std=c99 -Wall -Wextra -Werror -pedantic ${host}/consumer.c -o ${callers}/${way}/consumer \
$(PKG_CONFIG_LIBDIR=${prefix}/lib/${VESKNS_MACHINE}/pkgconfig pkg-config --cflags --libs veskns)")
    set(installed_tests ${installed_tests} PARENT_SCOPE)
  endfunction()
  host_pkg_config(pkg-config)
  host_pkg_config(pkg-config-arm-path --env PKG_CONFIG_PATH=${prefix}/lib/arm-apcs-gnu/pkgconfig)
  set(not_found "no veskns archive installed for")
  # An ARM project never searches the host's folder; pointed at its
  # package, it is told there is no archive for it.
  refused(arm "${not_found} arm " -- cmake --fresh -S ${host} -B ${callers}/arm -DCMAKE_PREFIX_PATH=${alone}
    -Dveskns_DIR=${alone}/lib/${VESKNS_MACHINE}/cmake/veskns
    -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/arm-build.toolchain.cmake)
  refused(aarch64 "${not_found} aarch64 \\(8-byte pointers\\)" --doc ${kernels} --message "  ${not_found}"
    --shown "not found message" -- cmake --fresh -S ${host} -B ${callers}/aarch64 -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR=aarch64)
  refused(4-byte-pointers "${not_found} ${CMAKE_SYSTEM_PROCESSOR} \\(4-byte pointers\\)"
    -- cmake --fresh -S ${host} -B ${callers}/4-byte-pointers -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_C_FLAGS=-m32 -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY)
else()
  # A kernel of the archive's own level on the first board that runs it,
  # and one of a later level on a board of that level: caller.sh's options
  # for each board, its name and RAM.
  set(own_board)
  set(later_board)
  foreach(i RANGE ${board_last})
    board(${i})
    set(options --board ${board_machine})
    if(board_cpu)
      list(APPEND options --cpu ${board_cpu})
    endif()
    if(NOT own_board AND NOT board_rank LESS VESKNS_RANK)
      set(own_board ${options})
      set(own_ram ${board_ram})
    endif()
    if(NOT later_board AND board_rank GREATER VESKNS_RANK AND board_rank GREATER_EQUAL 50)
      set(later_board ${options})
      set(later_id ${board_id})
      set(later_ram ${board_ram})
      set(later_arch -march=${board_march})
    endif()
  endforeach()
  set(own_arch ${VESKNS_LEVEL_FLAGS})
  list(FILTER own_arch EXCLUDE REGEX "^-mthumb-interwork$")
  list(JOIN own_arch " " own_arch)

  # A kernel's Makefile on make's built-in rules, from doc/kernels.md's lines
  # as they stand: at the shipped build's level with its ARCH as written,
  # at another with ARCH given, as the page says; an archive built to
  # interwork takes its own flags.
  set(kernel ${CMAKE_CURRENT_SOURCE_DIR}/caller-kernel)
  # A build other than the default is the one its callers name.
  set(named)
  set(named_option)
  if(VESKNS_BUILD_NAME)
    set(named VESKNS_BUILD=${VESKNS_BUILD_NAME})
    set(named_option -DVESKNS_BUILD=${VESKNS_BUILD_NAME})
  endif()
  set(interwork)
  if(VESKNS_INTERWORK)
    list(JOIN VESKNS_CALLER_FLAGS " " flags)
    set(interwork "VESKNS_CFLAGS=-I${prefix}/include ${flags}")
  endif()
  # kernel_make(WAY BOARD RAM ARCH [caller.sh options]): the kernel built
  # against make_prefix with make_args besides, booted on BOARD (caller.sh's
  # options for it, a list).
  set(make_prefix ${prefix})
  function(kernel_make way board ram arch)
    set(arch_arg ARCH=${arch})
    if(VESKNS_SHIPPED AND arch STREQUAL own_arch)
      set(arch_arg)
    endif()
    caller_test(${way} --doc ${kernels} --lines ${callers}/${way}/veskns.mk --run ${callers}/${way}/kernel ${board}
      ${ARGN} -- make -s -C ${callers}/${way} -f ${kernel}/Makefile VESKNS_LINES=veskns.mk
      VESKNS=${make_prefix} ${arch_arg} RAM_BASE=${ram} ${interwork} ${named} ${make_args})
    set(installed_tests ${installed_tests} PARENT_SCOPE)
  endfunction()
  set(make_args)
  kernel_make(make "${own_board}" ${own_ram} "${own_arch}" --block "make lines" --block "make by hand")
  kernel_make(make-pkg-config "${own_board}" ${own_ram} "${own_arch}" --block "make lines" --block "make pkg-config")
  # ... with an older host veskns.pc on the user's PKG_CONFIG_PATH.
  kernel_make(make-pkg-config-older "${own_board}" ${own_ram} "${own_arch}" --block "make lines" --block "make pkg-config"
    ${older_pkg_config})
  set(make_args LINK_WITH_LD=1)
  kernel_make(make-ld "${own_board}" ${own_ram} "${own_arch}" --block "make lines" --block "make by hand")
  # The routine's source in the kernel's own Makefile, from a copy of the
  # library's files.
  set(make_args VESKNS_SRC=${callers}/make-source/veskns)
  kernel_make(make-source "${own_board}" ${own_ram} "${own_arch}" --vendor ${callers}/make-source/veskns
    --block "make lines" --block "make source")
  find_program(ARM_NONE_EABI_GCC arm-none-eabi-gcc REQUIRED)
  set(make_args CC=arm-none-eabi-gcc CXX=arm-none-eabi-g++ LD=arm-none-eabi-ld)
  kernel_make(make-none-eabi "${own_board}" ${own_ram} "${own_arch}" --block "make lines" --block "make by hand")
  set(make_args)
  if(later_board)
    kernel_make(make-${later_id} "${later_board}" ${later_ram} ${later_arch}
      --block "make lines" --block "make by hand")
  endif()

  # The kernel's CMake project, two targets, with the installed toolchain
  # file, also under a command line that sets the project's own flags.
  set(toolchain ${prefix}/lib/cmake/veskns/${VESKNS_TOOLCHAIN}.cmake)
  set(kernel_options -DKERNEL_ARCH=${own_arch} -DRAM_BASE=${own_ram})
  caller_test(cmake-toolchain --run ${callers}/cmake-toolchain/kernel ${own_board}
    -- ${build_and_test} ${kernel} ${callers}/cmake-toolchain ${generator}
    --build-options -DCMAKE_TOOLCHAIN_FILE=${toolchain} ${kernel_options})
  caller_test(cmake-toolchain-flags --run ${callers}/cmake-toolchain-flags/kernel ${own_board}
    -- ${build_and_test} ${kernel} ${callers}/cmake-toolchain-flags ${generator}
    --build-options -DCMAKE_TOOLCHAIN_FILE=${toolchain} ${kernel_options}
    -DCMAKE_C_FLAGS=${own_arch} -DCMAKE_ASM_FLAGS=${own_arch})
  # The toolchain file keeps the kernel's own prefix path, where it finds
  # a package of its own.
  set(own_prefix ${CMAKE_CURRENT_BINARY_DIR}/kernel-prefix)
  file(WRITE ${own_prefix}/lib/cmake/kernel_extra/kernel_extraConfig.cmake "# a kernel's own package\n")
  caller_test(cmake-toolchain-prefix --run ${callers}/cmake-toolchain-prefix/kernel ${own_board}
    -- ${build_and_test} ${kernel} ${callers}/cmake-toolchain-prefix ${generator}
    --build-options -DCMAKE_TOOLCHAIN_FILE=${toolchain} ${kernel_options} -DCMAKE_PREFIX_PATH=${own_prefix}
    -DALSO_FIND=kernel_extra)
  # ... and where that prefix path, and the user's, name an older veskns.
  caller_test(cmake-toolchain-older --run ${callers}/cmake-toolchain-older/kernel ${own_board} ${older_prefix}
    -- ${build_and_test} ${kernel} ${callers}/cmake-toolchain-older ${generator}
    --build-options -DCMAKE_TOOLCHAIN_FILE=${toolchain} ${kernel_options} -DCMAKE_PREFIX_PATH=${older})
  # A plain cross toolchain, compilers and system name only: a project of
  # one target links, one with a drivers library is refused until it puts
  # the flags on every target, as the package says.
  set(plain ${CMAKE_CURRENT_BINARY_DIR}/plain.cmake)
  file(CONFIGURE OUTPUT ${plain} CONTENT [[
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_C_COMPILER @CMAKE_C_COMPILER@)
set(CMAKE_CXX_COMPILER @CMAKE_CXX_COMPILER@)
set(CMAKE_ASM_COMPILER @CMAKE_C_COMPILER@)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
]] @ONLY)
  set(plain_options -DCMAKE_TOOLCHAIN_FILE=${plain} -DCMAKE_PREFIX_PATH=${prefix} ${kernel_options} ${named_option})
  caller_test(cmake-plain --run ${callers}/cmake-plain/kernel ${own_board}
    -- ${build_and_test} ${kernel} ${callers}/cmake-plain ${generator}
    --build-options ${plain_options} -DEVERY_TARGET=ON)
  caller_test(cmake-plain-one-target --run ${callers}/cmake-plain-one-target/kernel ${own_board}
    -- ${build_and_test} ${kernel} ${callers}/cmake-plain-one-target ${generator}
    --build-options ${plain_options} -DONE_TARGET=ON)
  set(lacks "would be compiled without the flags.*add_compile_options.*VESKNS_CHECK_TARGETS=OFF turns this check off")
  refused(cmake-plain-drivers "drivers \\(C, ASM\\) ${lacks}"
    -- cmake --fresh -S ${kernel} -B ${callers}/cmake-plain-drivers ${plain_options})
  caller_test(cmake-plain-check-off --configured
    -- cmake --fresh -S ${kernel} -B ${callers}/cmake-plain-check-off ${plain_options} -DVESKNS_CHECK_TARGETS=OFF)

  # A kernel that holds the library's own files in its tree, a project
  # that does include(CTest): the library through add_subdirectory or
  # FetchContent, with a plain toolchain that names the processor or not;
  # beside a boot loader for the EABI; refused where a library the kernel
  # links lacks the flags, unless the check is off; the library as an
  # external project with the kernel's toolchain. WAY|TOOLCHAIN|OPTIONS...
  set(vendor ${CMAKE_CURRENT_SOURCE_DIR}/caller-vendor)
  set(plain_arm ${CMAKE_CURRENT_BINARY_DIR}/plain-arm.cmake)
  file(CONFIGURE OUTPUT ${plain_arm} CONTENT "include(${plain})\nset(CMAKE_SYSTEM_PROCESSOR arm)\n")
  set(vendored
    "subdirectory|${plain_arm}|-DEVERY_TARGET=ON"
    "subdirectory-no-processor|${plain}|-DEVERY_TARGET=ON"
    "fetch|${plain_arm}|-DHOW=fetch|-DONE_TARGET=ON"
    "fetch-no-processor|${plain}|-DHOW=fetch|-DONE_TARGET=ON"
    "loader|${plain}|-DLOADER=ON|-DEVERY_TARGET=ON"
    "lacking-asm|${plain}|-DLACKING=asm|-DONE_TARGET=ON"
    "lacking-object|${plain}|-DLACKING=object|-DONE_TARGET=ON"
    "lacking-subdir|${plain}|-DLACKING=subdir|-DONE_TARGET=ON"
    "check-off|${plain}|-DLACKING=asm|-DONE_TARGET=ON|-DVESKNS_CHECK_TARGETS=OFF")
  foreach(shape IN LISTS vendored)
    string(REPLACE "|" ";" shape "${shape}")
    list(POP_FRONT shape way shape_toolchain)
    set(dir ${callers}/vendor-${way})
    set(options -DCMAKE_TOOLCHAIN_FILE=${shape_toolchain} -DVESKNS=${dir}/veskns -DKERNEL_DIR=${kernel}
      ${kernel_options} -DVESKNS_ARM_FLAGS=${VESKNS_ARM_FLAGS} ${shape})
    if(way MATCHES "^lacking-(.*)$")
      set(lacking "lacking \\(C\\)")
      if(CMAKE_MATCH_1 STREQUAL asm)
        set(lacking "lacking \\(ASM\\)")
      endif()
      refused(vendor-${way} "${lacking} ${lacks}" --vendor ${dir}/veskns
        -- cmake --fresh -S ${vendor} -B ${dir}/build ${options})
    elseif(way STREQUAL check-off)
      caller_test(vendor-${way} --vendor ${dir}/veskns --configured
        -- cmake --fresh -S ${vendor} -B ${dir}/build ${options})
    else()
      caller_test(vendor-${way} --vendor ${dir}/veskns --run ${dir}/build/kernel/kernel ${own_board}
        -- ${build_and_test} ${vendor} ${dir}/build ${generator} --build-options ${options})
    endif()
  endforeach()
  set(dir ${callers}/vendor-external)
  caller_test(vendor-external --vendor ${dir}/veskns --run ${dir}/build/kernel/kernel ${own_board}
    -- ${build_and_test} ${vendor}/external ${dir}/build ${generator} --build-options
    -DCMAKE_TOOLCHAIN_FILE=${plain} -DVESKNS=${dir}/veskns -DKERNEL_DIR=${kernel} ${kernel_options})
  # Flags that cannot link with the archive are named at configure time.
  set(cannot "this project's flags cannot link with the ARM veskns archive")
  set(shown)
  if(VESKNS_SHIPPED)  # doc/kernels.md shows the shipped build's message
    set(shown --doc ${kernels} --message "  ${cannot}" --shown "configure message")
  endif()
  refused(eabi "${cannot}.*CMAKE_C_FLAGS has -mabi=aapcs-linux: use -mabi=apcs-gnu" ${shown}
    -- cmake --fresh -S ${kernel} -B ${callers}/eabi ${plain_options} -DCMAKE_C_FLAGS=-mabi=aapcs-linux)
  if(NOT VESKNS_INTERWORK)
    # A Thumb file against this archive, with doc/kernels.md's lines: ld
    # would only warn, the kernel would hang; the link fails instead.
    refused(make-thumb "veskns: Thumb code calls the ARM archive, which does not interwork: compile that code with -marm"
      --doc ${kernels} --lines ${callers}/make-thumb/veskns.mk --block "make lines" --block "make by hand"
      -- make -s -C ${callers}/make-thumb -f ${kernel}/Makefile VESKNS_LINES=veskns.mk VESKNS=${prefix}
      ARCH=-march=armv4t THUMB=1 ${named})
    refused(cmake-thumb-file "veskns: Thumb code calls the ARM archive, which does not interwork"
      -- ${build_and_test} ${kernel} ${callers}/cmake-thumb-file ${generator}
      --build-options -DCMAKE_TOOLCHAIN_FILE=${toolchain} -DKERNEL_ARCH=-march=armv4t -DRAM_BASE=${own_ram}
      -DTHUMB_FILE=ON)
    refused(thumb "${cannot}.*CMAKE_C_FLAGS has -mthumb: use -marm"
      -- cmake --fresh -S ${kernel} -B ${callers}/thumb ${plain_options} -DCMAKE_C_FLAGS=-mthumb)
  endif()
  if(VESKNS_SHIPPED)
    # Two builds in one prefix: this one, and one for ARMv5TE that
    # interworks beside it. The ARMv4 kernel still boots on collie; a Thumb
    # kernel that names the other build boots on versatilepb; a Thumb
    # project given the default build is told which builds there are.
    set(second armv5te-interwork)
    set(multi ${CMAKE_CURRENT_BINARY_DIR}/stage-multi)
    add_test(NAME arm.install-second COMMAND ${tests_lib}/install-second.sh ${PROJECT_SOURCE_DIR}
      ${make_build} ${multi} ${CMAKE_TOOLCHAIN_FILE} "-march=armv5te -mthumb-interwork" ${second})
    set_tests_properties(arm.install-second PROPERTIES FIXTURES_SETUP arm-two-builds
      FIXTURES_REQUIRED arm-installed RESOURCE_LOCK make-install)
    set(make_prefix ${multi}/usr)
    set(make_args)
    kernel_make(multi-default "${own_board}" ${own_ram} "${own_arch}" --block "make lines" --block "make by hand")
    set(make_args VESKNS_BUILD=${second} THUMB_KERNEL=1)
    kernel_make(multi-thumb "${later_board}" ${later_ram} ${later_arch} --block "make lines" --block "make pkg-config")
    kernel_make(multi-thumb-older "${later_board}" ${later_ram} ${later_arch} --block "make lines" --block "make pkg-config"
      ${older_pkg_config})
    set(make_args)
    set(make_prefix ${prefix})
    refused(multi-refused "${cannot}.*-mthumb: use -marm.*Installed builds: the default \\(ARMv4\\), VESKNS_BUILD=${second} \\(ARMv5, interworking\\)"
      -- cmake --fresh -S ${kernel} -B ${callers}/multi-refused -DCMAKE_TOOLCHAIN_FILE=${plain}
      -DCMAKE_PREFIX_PATH=${multi}/usr ${kernel_options} -DCMAKE_C_FLAGS=-mthumb)
    set_property(TEST ${VESKNS_KIND}.caller.multi-default ${VESKNS_KIND}.caller.multi-thumb
      ${VESKNS_KIND}.caller.multi-thumb-older ${VESKNS_KIND}.caller.multi-refused
      APPEND PROPERTY FIXTURES_REQUIRED arm-two-builds)
    # The layout from a fresh copy of the tree; every path the documents
    # show, in the prefix of the two builds and the host's.
    add_test(NAME layout COMMAND ${tests_lib}/check-layout.sh ${PROJECT_SOURCE_DIR} ${stage})
    add_test(NAME paths COMMAND ${tests_lib}/check-paths.sh ${PROJECT_SOURCE_DIR} ${multi}/usr)
    set_tests_properties(layout PROPERTIES FIXTURES_REQUIRED arm-installed)
    set_tests_properties(paths PROPERTIES FIXTURES_REQUIRED arm-two-builds)
  endif()
  refused(host "no veskns archive installed for ${CMAKE_HOST_SYSTEM_PROCESSOR} "
    -- cmake --fresh -S ${CMAKE_CURRENT_SOURCE_DIR}/caller-host -B ${callers}/host -DCMAKE_PREFIX_PATH=${alone})
endif()
if(VESKNS_ARM)
  # make uninstall, after make install into prefixes of its own.
  set(beside)
  if(VESKNS_SHIPPED)
    set(beside ${multi} ${second})
  endif()
  add_test(NAME uninstall COMMAND ${tests_lib}/check-uninstall.sh ${PROJECT_SOURCE_DIR} ${make_build} ${beside})
  set_tests_properties(uninstall PROPERTIES RESOURCE_LOCK make-install)
  if(VESKNS_SHIPPED)
    set_property(TEST uninstall APPEND PROPERTY FIXTURES_REQUIRED arm-two-builds)
  endif()
  list(APPEND installed_tests uninstall)
endif()
# cmake --install writes the tree's install_manifest.txt: one install of a
# tree at a time.
set_tests_properties(${VESKNS_KIND}.install PROPERTIES RESOURCE_LOCK make-install)
set_property(TEST ${installed_tests} APPEND PROPERTY FIXTURES_REQUIRED ${VESKNS_KIND}-installed)
