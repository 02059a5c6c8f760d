# Run by ctest before the tests: lists the suites of one test program and
# adds a test for each (see SuiteTests.cmake). Each suite's time limit is the
# per-test limit times its number of tests, at most half an hour or the
# per-test limit, whichever is longer. With ZYL_SUITES_PER_TEST each test is a
# ctest test of its own, named "<program>:<suite>.<test>". A test's cost is
# its program's limit for one test: with no times of earlier runs (a clean
# clone), ctest starts those of the programs that run the whole game first,
# so that none of them starts last and holds the run up.
if(NOT EXISTS "${ZYL_SUITES_EXE}")
  return()
endif()
if(NOT EXISTS "${ZYL_SUITES_OUT}" OR "${ZYL_SUITES_EXE}" IS_NEWER_THAN "${ZYL_SUITES_OUT}")
  execute_process(COMMAND ${ZYL_SUITES_EMULATOR} "${ZYL_SUITES_EXE}" --gtest_list_tests
                  WORKING_DIRECTORY "${ZYL_SUITES_DIR}" TIMEOUT 120
                  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "listing the tests of ${ZYL_SUITES_EXE} failed: ${result}\n${errors}")
  endif()
  # Parameter values printed after a name may hold list separators.
  string(REPLACE ";" "," listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(content "")
  set(suite "")
  set(count 0)
  foreach(line IN LISTS lines ITEMS "END OF LISTING")
    if(line MATCHES "^  ([A-Za-z0-9_/]+)")
      set(test "${CMAKE_MATCH_1}")
      if(NOT test MATCHES "^DISABLED_")
        math(EXPR count "${count} + 1")
        if(ZYL_SUITES_PER_TEST AND suite AND NOT suite MATCHES "^DISABLED_")
          set(name "${ZYL_SUITES_PREFIX}:${suite}.${test}")
          string(APPEND content
            "add_test([==[${name}]==] ${ZYL_SUITES_EMULATOR} [==[${ZYL_SUITES_EXE}]==] [==[--gtest_filter=${suite}.${test}]==])\n"
            "set_tests_properties([==[${name}]==] PROPERTIES TIMEOUT ${ZYL_SUITES_TIMEOUT} COST ${ZYL_SUITES_TIMEOUT} WORKING_DIRECTORY [==[${ZYL_SUITES_DIR}]==])\n")
        endif()
      endif()
      continue()
    endif()
    if(suite AND count GREATER 0 AND NOT suite MATCHES "^DISABLED_" AND NOT ZYL_SUITES_PER_TEST)
      math(EXPR timeout "${count} * ${ZYL_SUITES_TIMEOUT}")
      set(longest 1800)
      if(ZYL_SUITES_TIMEOUT GREATER longest)
        set(longest ${ZYL_SUITES_TIMEOUT})
      endif()
      if(timeout GREATER longest)
        set(timeout ${longest})
      endif()
      set(name "${ZYL_SUITES_PREFIX}:${suite}")
      string(APPEND content
        "add_test([==[${name}]==] ${ZYL_SUITES_EMULATOR} [==[${ZYL_SUITES_EXE}]==] [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES TIMEOUT ${timeout} COST ${ZYL_SUITES_TIMEOUT} WORKING_DIRECTORY [==[${ZYL_SUITES_DIR}]==])\n")
    endif()
    set(suite "")
    set(count 0)
    if(line MATCHES "^([A-Za-z0-9_/]+)\\.( .*)?$")
      set(suite "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  file(WRITE "${ZYL_SUITES_OUT}" "${content}")
endif()
include("${ZYL_SUITES_OUT}")
