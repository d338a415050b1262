# Run by CTest before the tests (through the directory's TEST_INCLUDE_FILES): lists the
# test cases of one GoogleTest program and registers one CTest test per test suite, which
# runs the suite's cases in one process (--gtest_filter=<suite>.*). A process per suite
# keeps a failure's output to the suite that failed while starting each program a few
# hundred times instead of once per case.
#
# Expects KV_TEST_EXECUTABLE, KV_TEST_WORKING_DIR, KV_TEST_ENVIRONMENT and KV_TEST_TIMEOUT.

if(NOT EXISTS "${KV_TEST_EXECUTABLE}")
  add_test("${KV_TEST_NAME}.NOT_BUILT" "${KV_TEST_EXECUTABLE}")
  return()
endif()

execute_process(
  COMMAND "${KV_TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${KV_TEST_WORKING_DIR}"
  RESULT_VARIABLE listed
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_errors
  TIMEOUT 120)
if(NOT listed EQUAL 0)
  # The program could not even list its cases: one test that runs it shows why.
  add_test("${KV_TEST_NAME}.LIST_FAILED" "${KV_TEST_EXECUTABLE}" --gtest_list_tests)
  return()
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
foreach(line IN LISTS lines)
  # A suite line starts in the first column and ends with a dot (a parameterised suite's
  # line carries a comment after it); its cases follow, indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( *#.*)?$")
    list(APPEND suites "${CMAKE_MATCH_1}")
  endif()
endforeach()

foreach(suite IN LISTS suites)
  add_test("${suite}" "${KV_TEST_EXECUTABLE}" "--gtest_filter=${suite}.*" --gtest_brief=1)
  set_tests_properties("${suite}" PROPERTIES
    WORKING_DIRECTORY "${KV_TEST_WORKING_DIR}"
    ENVIRONMENT "${KV_TEST_ENVIRONMENT}"
    TIMEOUT "${KV_TEST_TIMEOUT}")
endforeach()
