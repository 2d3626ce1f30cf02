// The kill -9 soak (CrashSoak.h) as a test: a short run here, 20 kills by
// default; `make soak` runs a thousand. PALVERO_SOAK_KILLS sets how many,
// PALVERO_SOAK_SEED plays a printed run again, PALVERO_SOAK_KINDS ("exit
// import editor") chooses the kinds of save.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

#include "CrashSoak.h"

namespace {

using namespace programtest;

std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    return std::strtoull(text, nullptr, 10);
}

TEST(CrashSoakTest, AKillAtAnyMomentOfASaveLosesAndCorruptsNothing) {
    const int kills = static_cast<int>(FromEnvironment("PALVERO_SOAK_KILLS", 20));
    const std::uint64_t seed = FromEnvironment("PALVERO_SOAK_SEED", std::random_device{}());
    std::cout << "crash soak: " << kills << " kills, seed " << seed << std::endl;

    const char* kinds = std::getenv("PALVERO_SOAK_KINDS");
    CrashSoak soak(seed, kinds ? kinds : "");
    const SoakReport report = soak.Run(kills);
    std::cout << report.Summary(seed) << std::flush;

    EXPECT_TRUE(report.failures.empty()) << "PALVERO_SOAK_SEED=" << seed << " plays this run again";
    int checked = 0;
    for (const SaveKindCounts& counts : report.counts) {
        EXPECT_EQ(counts.checksPassed, counts.rounds);
        checked += counts.rounds;
    }
    EXPECT_EQ(checked, kills);
}

}  // namespace
