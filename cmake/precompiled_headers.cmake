# Precompiled headers: the standard headers that nearly every source
# includes, parsed once per build tree instead of once per source, and
# GoogleTest besides for the test programs. Each library reuses the
# precompiled header of gm_codepage; gm_console, which compiles with the
# terminal library's definitions, precompiles its own. The test programs
# reuse the one of gm_test_support.
#
# A precompiled header is included before every source, so a missing
# #include of a standard header can go unnoticed here; the build with
# -DGM_PCH=OFF shows it.
option(GM_PCH "Precompile the standard headers and GoogleTest" ON)

set(GM_STD_HEADERS
  <algorithm> <array> <cstddef> <cstdint> <functional> <map> <memory> <optional> <span> <string>
  <string_view> <unordered_map> <utility> <vector>)

# Every target defined in `dir` and below.
function(gm_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    gm_targets_below(${subdirectory} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Gives every library of the program its precompiled standard headers;
# called after the libraries are defined and before the tests.
function(gm_precompile_libraries)
  if(NOT GM_PCH)
    return()
  endif()
  target_precompile_headers(gm_codepage PRIVATE ${GM_STD_HEADERS})
  target_precompile_headers(gm_console PRIVATE ${GM_STD_HEADERS})
  gm_targets_below(${PROJECT_SOURCE_DIR} libraries)
  foreach(target ${libraries})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC|SHARED)_LIBRARY$")
      # A shared library's own <target>_EXPORTS macro would make the shared
      # header unusable for the others; nothing here reads it.
      set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "")
      if(NOT target MATCHES "^gm_(codepage|console)$")
        target_precompile_headers(${target} REUSE_FROM gm_codepage)
      endif()
    endif()
  endforeach()
endfunction()

# The test programs' precompiled header, owned by gm_test_support.
function(gm_precompile_test_support)
  if(GM_PCH)
    target_precompile_headers(gm_test_support PRIVATE ${GM_STD_HEADERS} <gtest/gtest.h>)
  endif()
endfunction()

function(gm_precompile_test_program name)
  if(GM_PCH)
    target_precompile_headers(${name} REUSE_FROM gm_test_support)
  endif()
endfunction()
