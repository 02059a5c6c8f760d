# One ctest test per GoogleTest suite: each suite runs whole in one process.
# Under emulation most of a short test's time is starting the program, so a
# process per suite rather than per test keeps the run short, and a suite
# still runs apart from every other. A program whose tests each take long
# (the ones that start the whole game and wait out its real-time screens)
# passes PER_TEST, and each of its tests becomes a ctest test of its own, so
# that they run side by side.
set(ZYL_SUITE_DISCOVERY ${CMAKE_CURRENT_LIST_DIR}/SuiteDiscovery.cmake)

function(zyl_add_suite_tests target per_test_timeout)
  set(per_test OFF)
  if("PER_TEST" IN_LIST ARGN)
    set(per_test ON)
  endif()
  get_property(emulator TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  # The suites are listed when ctest runs, so a program that changed is
  # listed again (the same way GoogleTest's own discovery works before a run).
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(ZYL_SUITES_EXE [==[$<TARGET_FILE:${target}>]==])
set(ZYL_SUITES_EMULATOR [==[${emulator}]==])
set(ZYL_SUITES_PREFIX [==[${target}]==])
set(ZYL_SUITES_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(ZYL_SUITES_OUT [==[${out}]==])
set(ZYL_SUITES_TIMEOUT ${per_test_timeout})
set(ZYL_SUITES_PER_TEST ${per_test})
include([==[${ZYL_SUITE_DISCOVERY}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
