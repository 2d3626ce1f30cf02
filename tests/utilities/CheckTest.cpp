// The always-on invariant check: silent while the invariant holds, and a
// stop with the place, the condition and what must hold when it does not,
// in every build (the optimised build defines NDEBUG).
#include <gtest/gtest.h>

#include "utilities/Check.h"

namespace {

TEST(CheckTest, AHoldingInvariantIsEvaluatedOnceAndPassesSilently) {
    int evaluations = 0;
    PV_CHECK(++evaluations == 1, "evaluated once");
    EXPECT_EQ(evaluations, 1);
}

// Also in the optimised build, which is built with NDEBUG.
TEST(CheckDeathTest, ABrokenInvariantStopsTheProgramAndSaysWhereAndWhat) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    int started = 0;
    EXPECT_DEATH(PV_CHECK(started == 1, "started before use"),
                 "CheckTest\\.cpp:[0-9]+: check failed: started == 1: started before use");
}

}  // namespace
