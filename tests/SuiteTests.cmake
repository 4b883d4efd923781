# Run after a test program is built: lists its test suites and writes one CTest test per suite,
# named "<program>:<suite>", that runs the suite's tests one after another in a process of its own.
#   PROGRAM  the test program's path
#   NAME     the program's name, which prefixes its tests' names
#   OUT      the CTest file written
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
                OUTPUT_VARIABLE listed ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} did not list its tests (${result}): ${errors}")
endif()
string(REPLACE "\n" ";" lines "${listed}")
set(tests "")
foreach(line IN LISTS lines)
  # A suite's line starts at the margin ("Suite." or "Instance/Suite.", perhaps a comment after it);
  # its tests' lines are indented under it.
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND tests
      "add_test([==[${NAME}:${suite}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${NAME}:${suite}]==] PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)\n")
  endif()
endforeach()
if(tests STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} listed no test suites")
endif()
file(WRITE "${OUT}" "${tests}")
