# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# find_package(veskns): the archive for the machine the project builds for,
# as the imported target veskns::veskns.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^arm" AND EXISTS "${CMAKE_CURRENT_LIST_DIR}/veskns-arm.cmake")
  include("${CMAKE_CURRENT_LIST_DIR}/veskns-arm.cmake")
elseif(EXISTS "${CMAKE_CURRENT_LIST_DIR}/veskns-host.cmake")
  include("${CMAKE_CURRENT_LIST_DIR}/veskns-host.cmake")
else()
  set(veskns_FOUND FALSE)
  set(veskns_NOT_FOUND_MESSAGE "no veskns archive installed for ${CMAKE_SYSTEM_PROCESSOR}")
endif()

# Freestanding code: linking it needs no C++ runtime.
if(TARGET veskns::veskns)
  get_target_property(_veskns_configs veskns::veskns IMPORTED_CONFIGURATIONS)
  foreach(_veskns_config IN LISTS _veskns_configs)
    set_property(TARGET veskns::veskns
      PROPERTY IMPORTED_LINK_INTERFACE_LANGUAGES_${_veskns_config} C)
  endforeach()
endif()
