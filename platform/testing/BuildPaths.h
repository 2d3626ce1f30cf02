// Where the build put what the tests run and read: the build folder (its
// bin/, tests/ and host-tools/) and the source tree. CTest tells both through
// PALVERO_BUILD_DIR and PALVERO_SOURCE_DIR; a test or benchmark started by
// hand finds them from its own executable's place in the build folder.
#pragma once

#include <filesystem>

namespace pal::testing {

std::filesystem::path BuildDir();
std::filesystem::path SourceDir();
// The built US English language module, Palvero.exe.0409.mui.
std::filesystem::path LanguageModulePath();

}  // namespace pal::testing
