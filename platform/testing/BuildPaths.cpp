/*
 * Finds the build and source folders for tests: a non-empty environment variable wins, otherwise
 * the place of the running executable gives the build folder, and that folder's CMake cache gives
 * the source tree.
 */
#include "BuildPaths.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace pal::testing {

namespace fs = std::filesystem;

namespace {

// Test executables live in <build>/tests, benchmarks in <build>/bench.
fs::path BuildDirOfThisExecutable() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    // The first parent drops the file name, the second the tests or bench folder: /b/tests/x gives
    // /b.
    return error ? fs::current_path() : self.parent_path().parent_path();
}

// CMakeCache.txt names the source tree the build folder was made from.
fs::path SourceDirOfBuild(const fs::path& build) {
    std::ifstream cache(build / "CMakeCache.txt");
    const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    // Only a line that begins with the key counts; what follows it is the path.
    for (std::string line; std::getline(cache, line);)
        if (line.rfind(key, 0) == 0) return line.substr(key.size());
    return fs::current_path();
}

}  // namespace

fs::path BuildDir() {
    const char* dir = std::getenv("PALVERO_BUILD_DIR");
    return dir && *dir ? fs::path(dir) : BuildDirOfThisExecutable();
}

fs::path SourceDir() {
    const char* dir = std::getenv("PALVERO_SOURCE_DIR");
    return dir && *dir ? fs::path(dir) : SourceDirOfBuild(BuildDir());
}

fs::path LanguageModulePath() { return BuildDir() / "bin" / "device-files" / "Palvero.exe.0409.mui"; }

}  // namespace pal::testing
