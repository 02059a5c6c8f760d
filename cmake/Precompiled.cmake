# Nearly every source reaches the same standard headers through the core
# headers, and every test the test framework's: parsing them was a third of
# the cost of a source. Each is parsed once for the game library (the tools
# library reuses it) and once for the tests, and loaded from the precompiled
# image after that. Only headers from outside the game are precompiled, so a
# source still sees the game's names only through what it includes.
option(ZYL_PCH "Precompile the standard and test-framework headers" ON)

set(ZYL_PCH_STD
  <algorithm> <array> <atomic> <bit> <cmath> <cstdarg> <cstddef> <cstdint>
  <cstdio> <cstdlib> <cstring> <functional> <list> <map> <memory> <new>
  <string> <string_view> <type_traits> <unordered_map> <utility> <vector>)

# zyl_precompile(target [headers...]): target's own image of the standard
# headers and those named.
function(zyl_precompile target)
  if(ZYL_PCH)
    target_precompile_headers(${target} PRIVATE ${ZYL_PCH_STD} ${ARGN})
  endif()
endfunction()

# zyl_precompile_reuse(target from): target compiles with the flags of `from`
# and loads its image.
function(zyl_precompile_reuse target from)
  if(ZYL_PCH)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()
