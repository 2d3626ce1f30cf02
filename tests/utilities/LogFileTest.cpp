#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "FrozenClock.h"
#include "TempDevice.h"
#include "platform/kernel.h"
#include "utilities/LogFile.h"

namespace {

constexpr char kLog[] = "Program Files/Palvero/Corv.log";
constexpr char kOld[] = "Program Files/Palvero/Corv.log.old";
constexpr char kStamp[] = "[12/31/2026 23:30:05]";

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(device_.HostPath("Program Files/Palvero")); }
    pal::testing::TempDevice device_{"pocketpc", {{"TimeZone", "UTC"}}};
    pal::testing::FrozenClock clock_{"2026-12-31T23:30:05"};
};

TEST_F(LogFileTest, FirstLineCreatesTheFileWithItsHeader) {
    ASSERT_TRUE(LogLine(u"hello"));
    EXPECT_EQ(device_.ReadHostFile(kLog), std::string(kStamp) + "\tlog created.\r\n" + kStamp + "\thello\r\n");
    ASSERT_TRUE(LogLine(u"second"));
    EXPECT_EQ(device_.ReadHostFile(kLog),
              std::string(kStamp) + "\tlog created.\r\n" + kStamp + "\thello\r\n" + kStamp + "\tsecond\r\n");
}

// The entry's text ends with its own line breaks, and the stamped line adds one
// more, so empty lines separate entries.
TEST_F(LogFileTest, ExceptionEntryIsFollowedByEmptyLines) {
    ASSERT_TRUE(LogException(5, u"%s", u"x"));
    std::string text = device_.ReadHostFile(kLog);
    std::string expected = std::string(kStamp) + "\t[EXCEPTION] x -- Exception Error: 5\r\n\r\n\r\n";
    ASSERT_GE(text.size(), expected.size());
    EXPECT_EQ(text.substr(text.size() - expected.size()), expected);
}

TEST_F(LogFileTest, CallersMessageFormat) {
    ASSERT_TRUE(LogException(7, u"%s\tFile:%s Line %d", u"Exception thrown.", u"Contacts.cpp", 42));
    EXPECT_NE(device_.ReadHostFile(kLog).find("[EXCEPTION] Exception thrown.\tFile:Contacts.cpp Line 42 -- "
                                              "Exception Error: 7\r\n\r\n\r\n"),
              std::string::npos);
}

TEST_F(LogFileTest, CharactersOutsideTheCodePageAreReplaced) {
    ASSERT_TRUE(LogLine(u"caf\u00e9 \u65e5\u672c"));
    std::string text = device_.ReadHostFile(kLog);
    EXPECT_NE(text.find("\tcaf\xe9 ??\r\n"), std::string::npos);
}

TEST_F(LogFileTest, MissingFormatIsRefused) {
    EXPECT_FALSE(LogPrintf(nullptr));
    EXPECT_FALSE(LogException(1, nullptr));
}

// The file rolls over when its size plus the new text's length reaches 32761.
TEST_F(LogFileTest, RollsOverAtTheLimit) {
    struct Case {
        const char* name;
        size_t existing;
        bool rolls;
    } cases[] = {{"appends at 32760", 32760 - 4, false}, {"rolls at 32761", 32761 - 4, true}};
    for (const Case& c : cases) {
        std::string filler(c.existing, 'a');
        device_.WriteHostFile(kLog, filler);
        std::filesystem::remove(device_.HostPath(kOld));
        ASSERT_TRUE(LogLine(u"next")) << c.name;
        std::string text = device_.ReadHostFile(kLog);
        if (c.rolls) {
            EXPECT_EQ(device_.ReadHostFile(kOld), filler) << c.name;
            EXPECT_EQ(text, std::string(kStamp) + "\tlog created.\r\n" + kStamp + "\tnext\r\n") << c.name;
        } else {
            EXPECT_FALSE(std::filesystem::exists(device_.HostPath(kOld))) << c.name;
            EXPECT_EQ(text, filler + kStamp + "\tnext\r\n") << c.name;
        }
    }
}

TEST_F(LogFileTest, ExplicitPathAndUnopenableLog) {
    CLogFile log(u"\\custom.log");
    ASSERT_TRUE(log.IsOpen());
    EXPECT_TRUE(log.WriteLine(u"plain", FALSE));
    EXPECT_EQ(device_.ReadHostFile("custom.log"), std::string(kStamp) + "\tlog created.\r\nplain\r\n");

    CLogFile missingFolder(u"\\no such folder\\x.log");
    EXPECT_FALSE(missingFolder.IsOpen());
    EXPECT_FALSE(missingFolder.WriteLine(u"lost", TRUE));
}

// Several processes of the device log at once while the file rolls over:
// every line in the log and its old copy is whole, and no run of nulls appears
// from a write landing past the point where another process cut the file.
// Each round starts just below the roll-over size and releases all writers at
// once, so the roll-over and the appends race. The writers are forked once and
// take part in every round: a pipe per round holds them until the test closes
// it, they then wait for a moment the test set a millisecond ahead, so that
// being woken one after another does not line them up, and each says on
// another pipe when its lines are written.
class LogWriters {
public:
    static constexpr int kRounds = 50, kProcesses = 6, kLines = 3;

    LogWriters() {
        for (auto& gate : gates_)
            if (pipe(gate) != 0) return;
        if (pipe(done_) != 0) return;
        piped_ = true;
        void* shared =
            mmap(nullptr, sizeof(std::atomic<std::int64_t>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (shared == MAP_FAILED) return;
        start_ = new (shared) std::atomic<std::int64_t>(0);
        const std::u16string filler(300, u'.');
        for (int p = 0; p < kProcesses; ++p) {
            const pid_t pid = fork();
            if (pid < 0) return;
            if (pid == 0) {
                close(done_[0]);
                for (auto& gate : gates_) close(gate[1]);
                for (auto& gate : gates_) {
                    char c;
                    (void)!read(gate[0], &c, 1);  // end of file: the test released this round
                    while (std::chrono::steady_clock::now().time_since_epoch().count() < start_->load()) {
                    }
                    for (int i = 0; i < kLines; ++i) LogPrintf(u"process %d line %d %s", p, i, filler.c_str());
                    (void)!write(done_[1], "x", 1);
                }
                _exit(0);
            }
            children_.push_back(pid);
        }
        for (auto& gate : gates_) close(gate[0]);
        close(done_[1]);
        ready_ = true;
    }
    ~LogWriters() {
        if (!piped_) return;
        // Released early when a round failed, they finish and end.
        for (int r = released_; r < kRounds; ++r) close(gates_[r][1]);
        close(done_[0]);
        for (pid_t pid : children_) waitpid(pid, nullptr, 0);
        if (start_) munmap(start_, sizeof(*start_));
    }
    LogWriters(const LogWriters&) = delete;
    LogWriters& operator=(const LogWriters&) = delete;

    bool Ready() const { return ready_; }
    // Lets every writer write its lines of the next round; whether all did.
    bool RunRound() {
        const auto start = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
        start_->store(start.time_since_epoch().count());
        close(gates_[released_++][1]);
        for (int p = 0; p < kProcesses; ++p) {
            char c;
            if (read(done_[0], &c, 1) != 1) return false;
        }
        return true;
    }
    // Waits for the writers to end: whether each ended normally.
    bool AllEnded() {
        bool ended = true;
        for (pid_t pid : children_) {
            int status = 0;
            ended = waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ended;
        }
        children_.clear();
        return ended;
    }

private:
    int gates_[kRounds][2];
    int done_[2];
    int released_ = 0;
    std::atomic<std::int64_t>* start_ = nullptr;  // steady-clock ticks, shared with the writers
    bool piped_ = false;
    bool ready_ = false;
    std::vector<pid_t> children_;
};

TEST_F(LogFileTest, ProcessesWritingTogetherNeverCorruptTheLog) {
    const std::regex line(R"(\[\d\d/\d\d/\d{4} \d\d:\d\d:\d\d\]\t(log created\.|process \d line \d \.{300}))");
    LogWriters writers;
    ASSERT_TRUE(writers.Ready());
    for (int round = 0; round < LogWriters::kRounds; ++round) {
        std::string start;
        while (start.size() < 32761 - 400)
            start += std::string(kStamp) + "\tprocess 9 line 9 " + std::string(300, '.') + "\r\n";
        device_.WriteHostFile(kLog, start);
        ASSERT_TRUE(writers.RunRound()) << "round " << round;
        for (const char* file : {kLog, kOld}) {
            std::string text = device_.ReadHostFile(file);
            ASSERT_EQ(text.find('\0'), std::string::npos) << file << " round " << round;
            std::istringstream in(text);
            std::string l;
            while (std::getline(in, l)) {
                ASSERT_FALSE(l.empty()) << file;
                ASSERT_EQ(l.back(), '\r') << file;
                l.pop_back();
                ASSERT_TRUE(std::regex_match(l, line)) << file << " round " << round << ": " << l.substr(0, 80);
            }
        }
    }
    EXPECT_TRUE(writers.AllEnded());
}

}  // namespace
