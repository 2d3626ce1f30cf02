// The device profile the views' benchmarks run on: "pocketpc" unless
// PALVERO_BENCH_PROFILE names another (a VGA one, say), so one build times
// every screen size.
#pragma once

#include <cstdlib>

namespace viewstest {

inline const char* BenchmarkProfile() {
    const char* name = std::getenv("PALVERO_BENCH_PROFILE");
    return name != nullptr && *name != 0 ? name : "pocketpc";
}

}  // namespace viewstest
