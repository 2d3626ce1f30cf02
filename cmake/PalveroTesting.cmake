include(GoogleTest)

# all-tests builds every test executable; threaded-tests only those whose code
# runs on several threads, which the ThreadSanitizer build runs.
add_custom_target(all-tests)
add_custom_target(threaded-tests)

# palvero_test_suite(<name> SOURCES ... [LIBS ...] [THREADED])
# One executable per suite; CTest runs every test case in a process of its own,
# so each case starts with fresh process state (device, handle tables, windows).
function(palvero_test_suite name)
  cmake_parse_arguments(T "THREADED" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} platform_testing GTest::gmock GTest::gtest_main palvero_warnings)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  # One label per suite: the ThreadSanitizer build runs the "threaded" ones.
  set(labels unit)
  if(T_THREADED)
    set(labels threaded)
    add_dependencies(threaded-tests ${name})
  endif()
  add_dependencies(all-tests ${name})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    TEST_LIST ${name}_TESTS)
  # The properties are set once the tests are known, by a script of our own:
  # gtest_discover_tests's PROPERTIES splits a list value (the two ENVIRONMENT
  # entries) into separate words.
  set(properties "${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake")
  file(WRITE "${properties}"
    "if(${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${labels}\" TIMEOUT 300\n"
    "    ENVIRONMENT \"PALVERO_BUILD_DIR=${CMAKE_BINARY_DIR};PALVERO_SOURCE_DIR=${CMAKE_SOURCE_DIR}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${properties}")
endfunction()

# palvero_benchmark(<name> SOURCES ... [LIBS ...]): Google Benchmark programs,
# built with the default build and run by hand (make bench).
function(palvero_benchmark name)
  if(NOT PALVERO_BENCHMARKS OR NOT PALVERO_SANITIZE STREQUAL "none")
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} platform_testing benchmark::benchmark palvero_warnings)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
endfunction()
