// Test support of the schema tests: golden files compared line by line, the
// failing output saved beside the golden one.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "BuildPaths.h"

namespace schematest {

inline std::filesystem::path GoldenPath(const std::string& name) {
    return pal::testing::SourceDir() / "tests/app/golden" / name;
}

// `actual` (the option file's text as UTF-8, CR LF lines) against the golden
// file (the same text with LF lines). On a difference the actual text is
// written next to the golden file as "<name>.actual".
inline void ExpectMatchesGolden(const std::string& actual, const std::string& name) {
    std::string lf;
    for (size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] == '\r' && i + 1 < actual.size() && actual[i + 1] == '\n') continue;
        lf += actual[i];
    }
    std::ifstream in(GoldenPath(name), std::ios::binary);
    const std::string golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (golden != lf) {
        std::ofstream(GoldenPath(name + ".actual"), std::ios::binary) << lf;
        ADD_FAILURE() << name << " differs from its golden file; the output is in " << name << ".actual";
    }
}

}  // namespace schematest
