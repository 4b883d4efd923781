# Run after a test program is built: lists its test suites and writes one CTest test per suite,
# named "<program>:<suite>", that runs the suite's tests one after another in a process of its own.
#   PROGRAM         the test program's path
#   NAME            the program's name, which prefixes its tests' names
#   OUT             the CTest file written
#   SPLIT           suites run in parts, "suite=parts", separated by commas: each part a test of its
#                   own, "<program>:<suite>:<i>of<parts>", running every parts-th test of the suite
#   DESKTOP         suites run on an X11 desktop as well, separated by commas, as
#                   "<program>:x11:<suite>" (in parts too, when split)
#   DESKTOP_RUNNER  the script that runs a program on a desktop of its own
# A suite of instances ("Instance/Suite") is named in SPLIT and DESKTOP by its whole name or by its
# suite's.
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
                OUTPUT_VARIABLE listed ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} did not list its tests (${result}): ${errors}")
endif()
string(REPLACE "," ";" split "${SPLIT}")
string(REPLACE "," ";" desktop "${DESKTOP}")

# Whether the suite is named in the list, by its whole name or by its suite's.
function(named_in list suite out)
  string(REGEX REPLACE "^.*/" "" bare "${suite}")
  list(FIND list "${suite}" whole)
  list(FIND list "${bare}" own)
  if(whole GREATER -1 OR own GREATER -1)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# The tests of one suite on one platform: the command runs the program (on the desktop, through
# the runner), in parts when the suite is split, with the environment given (a list, maybe empty).
function(suite_tests name suite parts environment command)
  set(text "")
  set(runs "${name}")
  if(parts GREATER 1)
    set(runs "")
    math(EXPR last "${parts} - 1")
    foreach(index RANGE ${last})
      math(EXPR part "${index} + 1")
      list(APPEND runs "${name}:${part}of${parts}")
    endforeach()
  endif()
  set(index 0)
  foreach(test IN LISTS runs)
    set(env ${environment})
    if(parts GREATER 1)
      list(APPEND env GTEST_TOTAL_SHARDS=${parts} GTEST_SHARD_INDEX=${index})
    endif()
    string(APPEND text "add_test([==[${test}]==] ${command} [==[--gtest_filter=${suite}.*]==])\n")
    if(env)
      string(APPEND text "set_tests_properties([==[${test}]==] PROPERTIES ENVIRONMENT [==[${env}]==])\n")
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  set(tests "${tests}${text}" PARENT_SCOPE)
endfunction()

string(REPLACE "\n" ";" lines "${listed}")
set(tests "")
foreach(line IN LISTS lines)
  # A suite's line starts at the margin ("Suite." or "Instance/Suite.", perhaps a comment after it);
  # its tests' lines are indented under it.
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    set(parts 1)
    string(REGEX REPLACE "^.*/" "" bare "${suite}")
    foreach(entry IN LISTS split)
      if(entry MATCHES "^(.+)=([0-9]+)$")
        if(CMAKE_MATCH_1 STREQUAL suite OR CMAKE_MATCH_1 STREQUAL bare)
          set(parts ${CMAKE_MATCH_2})
        endif()
      endif()
    endforeach()
    suite_tests("${NAME}:${suite}" "${suite}" ${parts} "QT_QPA_PLATFORM=offscreen" "[==[${PROGRAM}]==]")
    named_in("${desktop}" "${suite}" on_desktop)
    if(on_desktop)
      # The runner starts the desktop and sets the platform.
      suite_tests("${NAME}:x11:${suite}" "${suite}" ${parts} ""
                  "bash [==[${DESKTOP_RUNNER}]==] [==[${PROGRAM}]==]")
    endif()
  endif()
endforeach()
if(tests STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} listed no test suites")
endif()
file(WRITE "${OUT}" "${tests}")
