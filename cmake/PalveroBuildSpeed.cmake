# What keeps the build cheap: the fastest linker Debian has, and the headers
# that nearly every source includes compiled once per target.

# mold, else lld, else the system's linker.
include(CheckLinkerFlag)
foreach(linker mold lld)
  check_linker_flag(CXX "-fuse-ld=${linker}" PALVERO_LINKER_${linker})
  if(PALVERO_LINKER_${linker})
    add_link_options("-fuse-ld=${linker}")
    break()
  endif()
endforeach()

# Every target is compiled with the same thread flags, so that one target's
# precompiled headers are valid for another (pango and gdk-pixbuf ask for
# -pthread, which also defines _REENTRANT).
add_compile_options(-pthread)
add_link_options(-pthread)

# The standard library's heavy headers and the layer's public headers.
set(PALVERO_PCH_HEADERS
  <algorithm> <array> <atomic> <chrono> <condition_variable> <cstddef> <cstdint> <cstdio> <cstdlib>
  <cstring> <deque> <filesystem> <fstream> <functional> <map> <memory> <mutex> <optional> <set>
  <sstream> <string> <string_view> <thread> <unordered_map> <unordered_set> <utility> <vector>
  "${PROJECT_SOURCE_DIR}/platform/include/platform/types.h"
  "${PROJECT_SOURCE_DIR}/platform/include/platform/kernel.h"
  "${PROJECT_SOURCE_DIR}/platform/include/platform/crt.h"
  "${PROJECT_SOURCE_DIR}/platform/include/platform/user.h"
  "${PROJECT_SOURCE_DIR}/platform/include/platform/gdi.h"
  "${PROJECT_SOURCE_DIR}/platform/include/platform/commctrl.h"
  "${PROJECT_SOURCE_DIR}/platform/include/platform/shell.h"
  "${PROJECT_SOURCE_DIR}/platform/include/platform/registry.h"
  "${PROJECT_SOURCE_DIR}/platform/include/platform/locale.h"
  "${PROJECT_SOURCE_DIR}/platform/include/platform/ole.h"
  "${PROJECT_SOURCE_DIR}/platform/include/platform/cedb.h"
  "${PROJECT_SOURCE_DIR}/platform/include/platform/poom.h"
  "${PROJECT_SOURCE_DIR}/platform/include/platform/imaging.h")

# palvero_precompile(<target>): the target compiles the headers above once.
function(palvero_precompile target)
  target_precompile_headers(${target} PRIVATE ${PALVERO_PCH_HEADERS})
endfunction()
