// `make screens` in small: its script shoots one screen on one profile into
// a folder of its own, with the screen's line in the index, from the program
// or from the test program of the dialog controls; a screen it does not know
// fails it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <string>

#include "BuildPaths.h"
#include "Picture.h"
#include "ProgramDriver.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace programtest;

struct ScriptRun {
    int status = -1;
    std::string output;
};

ScriptRun RunScreens(const fs::path& out, const std::string& screens) {
    const fs::path script = pal::testing::SourceDir() / "scripts" / "screens";
    pal::testing::ChildProcess run("/bin/sh",
                                   {"-c", "exec \"$0\" \"$@\" 2>&1", script.string(), "--bin", BinDir().string(),
                                    "--out", out.string(), "--profiles", "pocketpc", "--screens", screens},
                                   // The smoke test's picture need not wait for every row to load.
                                   {"SCREENS_SETTLE_MS=200"});
    ScriptRun result;
    while (auto line = run.ReadLine(120s)) result.output += *line + "\n";
    if (auto status = ExitStatus(run, 120s)) result.status = *status;
    return result;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Screens of the program, the editor among them, and one of the test
// program that shows the dialog controls.
struct ScreenRow {
    const char* screen;
    const char* file;
    const char* line;
};

const ScreenRow kScreenRows[] = {
    {"agenda", "pocketpc-agenda.png", "pocketpc-agenda.png\tthe Agenda on the demo data (pocketpc, 240x320)\n"},
    {"editor_appointment", "pocketpc-editor-appointment.png",
     "pocketpc-editor-appointment.png\tthe appointment editor of a new appointment (Menu > New Appointment) "
     "(pocketpc, 240x320)\n"},
    {"controls", "pocketpc-controls.png",
     "pocketpc-controls.png\tthe time control (9:45 AM) and the reminder control (15 minutes) in a dialog with a title "
     "bar (pocketpc, 240x320)\n"},
};

class ScreensScriptScreen : public ::testing::TestWithParam<ScreenRow> {};

TEST_P(ScreensScriptScreen, IsShotWithItsLineInTheIndex) {
    const ScreenRow& row = GetParam();
    pal::testing::TempFolder folder;
    const fs::path out = folder.Path() / "screens";
    const ScriptRun run = RunScreens(out, row.screen);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ReadText(out / "index.txt"), row.line);
    const auto picture = pal::testing::ReadPng(out / row.file);
    ASSERT_TRUE(picture) << "no PNG";
    EXPECT_EQ(picture->width, 240);
    EXPECT_EQ(picture->height, 320);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreensScriptScreen, ::testing::ValuesIn(kScreenRows),
                         [](const ::testing::TestParamInfo<ScreenRow>& info) {
                             return std::string(info.param.screen);
                         });

TEST(ScreensScriptTest, AnUnknownScreenFailsIt) {
    pal::testing::TempFolder folder;
    const ScriptRun run = RunScreens(folder.Path() / "screens", "no_such_screen");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("no screen \"no_such_screen\""), std::string::npos) << run.output;
}

}  // namespace
