// The broker across the processes of one device: a change or a clock set in
// one process reaches the watches of the others, and their clocks follow.
#include "BrokerTestSupport.h"
#include "ChildProcess.h"

namespace pal::testing {
namespace {

// Adds a strict exchange with the helper process: one line out, one line back. Waiting for the
// answer also orders the two processes, since the helper has carried out the command by the time
// Ask returns.
class CrossProcessBrokerTest : public BrokerTest {
protected:
    std::string Ask(ChildProcess& helper, const std::string& line) {
        EXPECT_TRUE(helper.WriteLine(line));
        // A helper that has ended gives this text, which matches no expected answer, so the
        // comparison fails readably.
        return helper.ReadLine().value_or("(no answer)");
    }
};

TEST_F(CrossProcessBrokerTest, AnotherProcessesChangeReachesTheWatchingWindow) {
    Watch(u"System\\State\\ActiveSync", u"Synchronizing", kSyncData);
    // The environment entry passes on this test's device root, so the helper works on the same
    // device and registry.
    ChildProcess helper(HelperProgram("platform_state_broker_helper"), {}, {DeviceEnvironment(device_.Root())});
    // The 0 answered is the registry call's result, ERROR_SUCCESS, not the number written.
    ASSERT_EQ(Ask(helper, "sync 1"), "sync 0");
    std::vector<Posted> got = TakeAtLeast(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].wParam, 1u);
    EXPECT_EQ(got[0].lParam, static_cast<LPARAM>(kSyncData));
    ASSERT_EQ(Ask(helper, "sync 0"), "sync 0");
    got = TakeAtLeast(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].wParam, 0u);
}

TEST_F(CrossProcessBrokerTest, AClockSetInAnotherProcessIsToldHereAndMovesThisClock) {
    Watch(u"System\\State\\DateTime", u"Time", kTimeData);
    ChildProcess helper(HelperProgram("platform_state_broker_helper"), {}, {DeviceEnvironment(device_.Root())});
    ASSERT_EQ(Ask(helper, "settime 2031 5 17 10 0"), "settime 1");
    const std::vector<Posted> got = TakeAtLeast(1);
    ASSERT_GE(got.size(), 1u);
    EXPECT_EQ(got[0].lParam, static_cast<LPARAM>(kTimeData));
    EXPECT_EQ(StoredTime(), LocalFileTime("2031-05-17T10:00"));
    // This process's clock follows, to the second the profile records.
    SYSTEMTIME now{};
    GetLocalTime(&now);
    FILETIME local{};
    ASSERT_TRUE(SystemTimeToFileTime(&now, &local));
    const auto reading = (static_cast<std::uint64_t>(local.dwHighDateTime) << 32) | local.dwLowDateTime;
    const auto set = LocalFileTime("2031-05-17T10:00");
    // FILETIME counts units of 100 ns, so 60 * 10000000 is one minute. The smaller is taken from
    // the larger because an unsigned difference would wrap.
    EXPECT_LT(reading > set ? reading - set : set - reading, 60ull * 10000000ull);
    ASSERT_EQ(Ask(helper, "sync 0"), "sync 0") << "the helper still answers";
    EXPECT_EQ(StoredTime(), LocalFileTime("2031-05-17T10:00")) << "no process took the value back";
}

TEST_F(CrossProcessBrokerTest, AWatchInAnotherProcessHearsThisProcessSetTheClock) {
    ChildProcess helper(HelperProgram("platform_state_broker_helper"), {}, {DeviceEnvironment(device_.Root())});
    // The answer must come before the clock is set, or the change could precede the watch.
    ASSERT_EQ(Ask(helper, "watch"), "watch 0 0");
    const SYSTEMTIME t = SystemTimeOf(2030, 2, 28, 23, 30);
    ASSERT_TRUE(SetLocalTime(&t));
    // Written without Ask because "pump" answers with a varying number of lines, ended by
    // "pumped".
    ASSERT_TRUE(helper.WriteLine("pump 3000"));
    std::vector<std::string> lines;
    for (;;) {
        const std::string line = helper.ReadLine().value_or("(no answer)");
        if (line == "pumped" || line == "(no answer)") break;
        lines.push_back(line);
    }
    ASSERT_FALSE(lines.empty()) << "the helper's window heard nothing";
    // Wparam 0 because the time is a binary value; 1 is the user data the helper gave its Time
    // watch.
    EXPECT_EQ(lines[0], "got 0 1");
    EXPECT_EQ(Ask(helper, "now"), "now 2030-02-28 23:30");
}

}  // namespace
}  // namespace pal::testing
