// The launch log shared by the threads and processes of a device.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "TempDevice.h"
#include "kernel/LaunchLog.h"

namespace pal::testing {
namespace {

using LaunchLog = DeviceTest;

// Lets a forked child and four threads append to one launch log at the same time, then reads it
// back to see that no record was lost or mixed and that each carries the id of the process that
// wrote it. A second test damages the log by hand to see how the reader copes.
TEST_F(LaunchLog, ThreadsAndProcessesNeverInterleaveTheirLines) {
    constexpr int kThreads = 4, kEach = 50;
    auto writeMany = [](const std::string& who) {
        for (int i = 0; i < kEach; ++i) {
            LaunchRecord r;
            r.program = "\\windows\\iexplore.exe";
            r.arguments = "http://example.com/" + who + "/" + std::to_string(i) + "/" + std::string(300, 'x');
            r.action = kLaunchRecorded;
            if (!AppendLaunch(r)) return false;
        }
        return true;
    };
    // Forking comes before the threads start, because a child receives only the calling thread and
    // a lock held by another would stay locked there. _exit keeps the child from running the rest
    // of the test program.
    pid_t child = ::fork();
    if (child == 0) ::_exit(writeMany("child") ? 0 : 1);
    ASSERT_GT(child, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) threads.emplace_back([&, t] { writeMany("thread" + std::to_string(t)); });
    for (auto& thread : threads) thread.join();
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    auto launches = ReadLaunchLog(device_.Root());
    // Five writers with 50 records each make 250.
    ASSERT_EQ(launches.size(), static_cast<size_t>((kThreads + 1) * kEach));
    int fromChild = 0;
    for (const auto& l : launches) {
        EXPECT_EQ(l.arguments.size() > 300, true);
        if (l.arguments.find("/child/") != std::string::npos) {
            ++fromChild;
            EXPECT_EQ(l.pid, child);
        } else {
            EXPECT_EQ(l.pid, ::getpid());
        }
    }
    EXPECT_EQ(fromChild, kEach);
}

TEST_F(LaunchLog, ALineCutShortIsSkipped) {
    LaunchRecord r;
    r.program = "\\windows\\wceload.exe";
    r.arguments = "\\My Documents\\a.cab";
    r.action = kLaunchInstall;
    ASSERT_TRUE(AppendLaunch(r));
    std::string log = device_.ReadHostFile("launches.log");
    // The log now holds a whole line, the first half of one, and a whole line again: three lines,
    // two records.
    device_.WriteHostFile("launches.log", log + log.substr(0, log.size() / 2) + "\n" + log);
    auto launches = ReadLaunchLog(device_.Root());
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_EQ(launches[1].arguments, "\\My Documents\\a.cab");
    EXPECT_TRUE(ReadLaunchLog(device_.Root() / "nowhere").empty());
}

}  // namespace
}  // namespace pal::testing
