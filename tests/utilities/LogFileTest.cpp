#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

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
// once, so the roll-over and the appends race.
TEST_F(LogFileTest, ProcessesWritingTogetherNeverCorruptTheLog) {
    constexpr int kRounds = 20, kProcesses = 6, kLines = 3;
    const std::u16string filler(300, u'.');
    const std::regex line(R"(\[\d\d/\d\d/\d{4} \d\d:\d\d:\d\d\]\t(log created\.|process \d line \d \.{300}))");
    for (int round = 0; round < kRounds; ++round) {
        std::string start;
        while (start.size() < 32761 - 400)
            start += std::string(kStamp) + "\tprocess 9 line 9 " + std::string(300, '.') + "\r\n";
        device_.WriteHostFile(kLog, start);
        int gate[2];
        ASSERT_EQ(pipe(gate), 0);
        std::vector<pid_t> children;
        for (int p = 0; p < kProcesses; ++p) {
            pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                close(gate[1]);
                char c;
                (void)!read(gate[0], &c, 1);  // released when the parent closes the pipe
                for (int i = 0; i < kLines; ++i) LogPrintf(u"process %d line %d %s", p, i, filler.c_str());
                _exit(0);
            }
            children.push_back(pid);
        }
        close(gate[0]);
        close(gate[1]);
        for (pid_t pid : children) {
            int status = 0;
            waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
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
}

}  // namespace
