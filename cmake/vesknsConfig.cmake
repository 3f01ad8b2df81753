# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# find_package(veskns): the archive built for the machine the project builds
# for, as the imported target veskns::veskns; not found for any other.
file(GLOB _veskns_machines "${CMAKE_CURRENT_LIST_DIR}/veskns-*-machine.cmake")
foreach(_veskns_machine IN LISTS _veskns_machines)
  include("${_veskns_machine}")  # _veskns_kind, _veskns_processor, _veskns_pointer
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "${_veskns_processor}" AND
      CMAKE_SIZEOF_VOID_P EQUAL _veskns_pointer)
    include("${CMAKE_CURRENT_LIST_DIR}/veskns-${_veskns_kind}.cmake")
    break()
  endif()
endforeach()

if(TARGET veskns::veskns)
  # Freestanding code: linking it needs no C++ runtime.
  get_target_property(_veskns_configs veskns::veskns IMPORTED_CONFIGURATIONS)
  foreach(_veskns_config IN LISTS _veskns_configs)
    set_property(TARGET veskns::veskns
      PROPERTY IMPORTED_LINK_INTERFACE_LANGUAGES_${_veskns_config} C)
  endforeach()
else()
  set(veskns_FOUND FALSE)
  set(veskns_NOT_FOUND_MESSAGE
    "no veskns archive installed for ${CMAKE_SYSTEM_PROCESSOR} (${CMAKE_SIZEOF_VOID_P}-byte pointers)")
endif()
