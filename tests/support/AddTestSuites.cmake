# Run by ctest before the tests: lists the tests of one executable and adds one ctest test per suite, which runs
# the suite's tests in one process. Each process of the sanitizer build costs about half a second of start-up, more
# than most tests take, so one per test would spend half the suite starting.
# Set by the include file: SKERROW_TEST_EXECUTABLE, SKERROW_TEST_LAUNCHER, SKERROW_TEST_SUITES_FILE.
if(NOT EXISTS "${SKERROW_TEST_SUITES_FILE}" OR
   NOT "${SKERROW_TEST_SUITES_FILE}" IS_NEWER_THAN "${SKERROW_TEST_EXECUTABLE}" OR
   NOT "${SKERROW_TEST_SUITES_FILE}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}")
  execute_process(COMMAND ${SKERROW_TEST_LAUNCHER} "${SKERROW_TEST_EXECUTABLE}" --gtest_list_tests
    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 120)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${SKERROW_TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}\n${errors}")
  endif()
  set(script "")
  set(separate -1)
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    # A suite's line ends in a dot, perhaps followed by a comment on its type parameter; its tests are indented.
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      set(suite "${CMAKE_MATCH_1}")
      list(FIND SKERROW_TEST_SEPARATE_SUITES "${suite}" separate)
      if(NOT separate EQUAL -1)
        continue()
      endif()
      set(name "${suite}")
      set(filter "${suite}.*")
    elseif(line MATCHES "^  ([^ ]+)" AND NOT separate EQUAL -1)
      set(name "${suite}.${CMAKE_MATCH_1}")
      set(filter "${name}")
    else()
      continue()
    endif()
    string(APPEND script
      "add_test([==[${name}]==] ${SKERROW_TEST_LAUNCHER_QUOTED} [==[${SKERROW_TEST_EXECUTABLE}]==]"
      " [==[--gtest_filter=${filter}]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES TIMEOUT 1200 RESOURCE_GROUPS cpus:1)\n")
  endforeach()
  file(WRITE "${SKERROW_TEST_SUITES_FILE}" "${script}")
endif()
include("${SKERROW_TEST_SUITES_FILE}")
