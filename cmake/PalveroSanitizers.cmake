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
elseif(NOT PALVERO_SANITIZE STREQUAL "none")
  message(FATAL_ERROR "PALVERO_SANITIZE must be none, address or thread")
endif()
