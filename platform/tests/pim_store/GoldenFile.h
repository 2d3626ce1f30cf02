// Compares a test's text output with a golden file in golden/; on a
// difference the actual output is written beside it as NAME.actual, so the
// two can be compared (and the golden file replaced after review).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace pal::testing {

inline std::filesystem::path GoldenFolder() {
    const char* source = std::getenv("PALVERO_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "platform/tests/pim_store/golden";
}

inline void ExpectMatchesGolden(const std::string& name, const std::string& actual) {
    const auto golden = GoldenFolder() / name;
    std::ifstream in(golden, std::ios::binary);
    std::stringstream expected;
    expected << in.rdbuf();
    if (!in || expected.str() != actual) {
        std::ofstream(golden.string() + ".actual", std::ios::binary) << actual;
        ADD_FAILURE() << "output differs from " << golden << "; actual output in " << golden << ".actual";
    }
}

}  // namespace pal::testing
