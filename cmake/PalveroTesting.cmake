include(GoogleTest)

# all-tests builds every test executable; threaded-tests only those whose code
# runs on several threads, which the ThreadSanitizer build runs.
add_custom_target(all-tests)
add_custom_target(threaded-tests)

# Test code is compiled at -O1 in every configuration: what it tests (the
# layer and the program) keeps its configuration's optimisation, and the
# assertion-heavy test bodies compile much faster.
function(palvero_test_code target)
  target_compile_options(${target} PRIVATE -O1)
endfunction()

# palvero_test_helper(<name> SOURCES ... LIBS ...): a program a test suite
# starts as another process of the device; in the build's tests/ folder.
function(palvero_test_helper name)
  cmake_parse_arguments(H "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${H_SOURCES})
  target_link_libraries(${name} PRIVATE ${H_LIBS} palvero_warnings)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  palvero_test_code(${name})
endfunction()

# palvero_test_sources(<suite> SOURCES ... [LIBS ...] [DEPENDS ...] [THREADED])
# Adds an area's test sources to the test executable <suite>, which gathers
# the areas of one part of the system (a program folder, a group of the
# layer's areas); threaded and unthreaded suites are kept apart, so that the
# ThreadSanitizer build compiles and runs only the threaded ones. LIBS are
# linked into the suite, DEPENDS are targets its cases run (helpers, tools,
# the language modules). palvero_add_test_suites() makes the executables.
function(palvero_test_sources suite)
  cmake_parse_arguments(T "THREADED" "" "SOURCES;LIBS;DEPENDS" ${ARGN})
  set(sources)
  foreach(source ${T_SOURCES})
    get_filename_component(path "${source}" ABSOLUTE)
    list(APPEND sources "${path}")
  endforeach()
  get_property(known GLOBAL PROPERTY PALVERO_TEST_SUITES)
  if(NOT suite IN_LIST known)
    set_property(GLOBAL APPEND PROPERTY PALVERO_TEST_SUITES ${suite})
    set_property(GLOBAL PROPERTY PALVERO_SUITE_${suite}_THREADED ${T_THREADED})
  else()
    get_property(threaded GLOBAL PROPERTY PALVERO_SUITE_${suite}_THREADED)
    if(NOT "${threaded}" STREQUAL "${T_THREADED}")
      message(FATAL_ERROR "Test suite ${suite}: its sources are either all threaded or all unthreaded")
    endif()
  endif()
  set_property(GLOBAL APPEND PROPERTY PALVERO_SUITE_${suite}_SOURCES ${sources})
  set_property(GLOBAL APPEND PROPERTY PALVERO_SUITE_${suite}_LIBS ${T_LIBS})
  set_property(GLOBAL APPEND PROPERTY PALVERO_SUITE_${suite}_DEPENDS ${T_DEPENDS})
endfunction()

# Makes the test executables of every palvero_test_sources() suite. CTest
# runs every test case in a process of its own, so each case starts with
# fresh process state (device, handle tables, windows).
function(palvero_add_test_suites)
  get_property(suites GLOBAL PROPERTY PALVERO_TEST_SUITES)
  foreach(name ${suites})
    get_property(sources GLOBAL PROPERTY PALVERO_SUITE_${name}_SOURCES)
    get_property(libs GLOBAL PROPERTY PALVERO_SUITE_${name}_LIBS)
    get_property(depends GLOBAL PROPERTY PALVERO_SUITE_${name}_DEPENDS)
    get_property(threaded GLOBAL PROPERTY PALVERO_SUITE_${name}_THREADED)
    list(REMOVE_DUPLICATES libs)
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${libs} platform_testing GTest::gmock GTest::gtest_main palvero_warnings)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
    palvero_test_code(${name})
    if(depends)
      list(REMOVE_DUPLICATES depends)
      add_dependencies(${name} ${depends})
    endif()
    # One label per suite: the ThreadSanitizer build runs the "threaded" ones.
    set(labels unit)
    if(threaded)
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
  endforeach()
endfunction()

# palvero_benchmark(<name> SOURCES ... [LIBS ...] [DEPENDS ...]): Google
# Benchmark programs, built with the plain build only and run by hand (make
# bench).
function(palvero_benchmark name)
  if(NOT PALVERO_BENCHMARKS OR NOT PALVERO_SANITIZE STREQUAL "none")
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;LIBS;DEPENDS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} platform_testing benchmark::benchmark palvero_warnings)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
  if(B_DEPENDS)
    add_dependencies(${name} ${B_DEPENDS})
  endif()
endfunction()
