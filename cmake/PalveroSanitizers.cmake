if(PALVERO_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer -fno-sanitize=vptr)
  add_link_options(-fsanitize=address,undefined)
  # GCC's flow analysis gives false alarms on instrumented standard headers
  # (std::regex, std::function); the plain build keeps the warning.
  add_compile_options(-Wno-maybe-uninitialized)
elseif(PALVERO_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
  add_compile_definitions(PALVERO_TSAN=1)
  # GCC 12 sees std::string copies in instrumented code as out of bounds; the
  # plain build keeps the warning.
  add_compile_options(-Wno-array-bounds -Wno-stringop-overflow)
elseif(PALVERO_SANITIZE STREQUAL "fuzz")
  # clang only: every object gets libFuzzer's coverage hooks, the fuzz
  # targets alone link its main (-fsanitize=fuzzer, platform/fuzz).
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "PALVERO_SANITIZE=fuzz needs clang (the fuzz preset)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer -fno-sanitize=vptr)
  add_compile_options("-fsanitize-coverage-ignorelist=${PROJECT_SOURCE_DIR}/cmake/fuzz-coverage-ignore.txt")
  add_link_options(-fsanitize=address,undefined)
  # The COM bases declare IDispatch's methods for interfaces with and
  # without them, so they cannot say override; GCC does not ask them to.
  add_compile_options(-Wno-inconsistent-missing-override)
elseif(NOT PALVERO_SANITIZE STREQUAL "none")
  message(FATAL_ERROR "PALVERO_SANITIZE must be none, address, thread or fuzz")
endif()
