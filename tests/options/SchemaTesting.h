// Test support of the schema tests: an option file's text against its golden
// file in tests/options/golden/.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "GoldenFile.h"

namespace schematest {

// `actual` (the option file's text as UTF-8, CR LF lines) against the golden
// file (the same text with LF lines).
inline void ExpectMatchesGolden(const std::string& actual, const std::string& name) {
    std::string lf;
    for (size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] == '\r' && i + 1 < actual.size() && actual[i + 1] == '\n') continue;
        lf += actual[i];
    }
    EXPECT_TRUE(pal::testing::MatchesGoldenText(lf, "tests/options/golden/" + name));
}

}  // namespace schematest
