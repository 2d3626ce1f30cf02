# Warnings are errors in our own code; host libraries are included as system headers.
add_library(palvero_warnings INTERFACE)
target_compile_options(palvero_warnings INTERFACE
  -Wall -Wextra -Werror -Wno-unused-parameter -Wno-missing-field-initializers)
