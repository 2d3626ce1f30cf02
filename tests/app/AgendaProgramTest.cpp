// The first view on screen, end to end: `palvero` on a device with known
// PIM data shows the Agenda's rows; items imported and deleted while it runs
// come and go without a restart; and it ends cleanly while its views work.
// The Agenda's window keeps its name; its automation property "rows" lists
// its rows, one per line, as it shows them.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GoldenFile.h"
#include "PinnedFonts.h"
#include "ProgramDriver.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace programtest;

// Wednesday 4 March 2026, 08:00, on the device's clock (running from there).
const std::vector<std::string> kClock = {"PALVERO_CLOCK=2026-03-04T08:00:00"};

// An appointment or task of the known data on each of the shown days, and
// some outside them.
const char* const kKnownData = R"({
  "categories": ["Health", "Business"],
  "appointments": [
    {"Subject": "Dentist", "Location": "Main Street 5", "Start": "2026-03-04T10:00", "End": "2026-03-04T11:00",
     "Categories": "Health"},
    {"Subject": "Lunch with Ann", "Start": "2026-03-04T12:30", "End": "2026-03-04T13:30"},
    {"Subject": "Team meeting", "Start": "2026-03-05T09:00", "End": "2026-03-05T10:00", "Categories": "Business"},
    {"Subject": "Trip to Lyon", "Start": "2026-03-06T15:00", "End": "2026-03-07T11:00"},
    {"Subject": "Last week", "Start": "2026-02-25T09:00", "End": "2026-02-25T10:00"},
    {"Subject": "Next month", "Start": "2026-04-04T09:00", "End": "2026-04-04T10:00"}
  ],
  "tasks": [
    {"Subject": "Buy milk", "DueDate": "2026-03-04"},
    {"Subject": "File taxes", "DueDate": "2026-03-07"}
  ]
})";

// What the Agenda shows of it: five days from today, each under its heading.
const char* const kKnownRows =
    "3/4/2026\n"
    "10:00a-11:00a Dentist (Main Street 5)\n"
    "12:30p-1:30p Lunch with Ann\n"
    "[ ] Buy milk\n"
    "3/5/2026\n"
    "9:00a-10:00a Team meeting\n"
    "3/6/2026\n"
    "3:00p-cont. Trip to Lyon\n"
    "3/7/2026\n"
    "cont.-11:00a Trip to Lyon\n"
    "[ ] File taxes\n"
    "3/8/2026\n";

class AgendaProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        device.WriteOptions("App.SplashDelay=0\r\nApp.ViewStartup=1\r\n");
        const ToolRun imported = device.Import(kKnownData);
        ASSERT_EQ(imported.status, 0) << imported.out;
    }
    // The Agenda's window once its rows are `expected` (or the last seen).
    std::optional<Window> WaitForRows(const std::string& expected, std::chrono::milliseconds timeout = 30s) {
        return WaitForProperty(device.Root(), "PV:Agenda", "rows", expected, timeout);
    }

    ProgramDevice device;
};

TEST_F(AgendaProgramTest, AStartShowsTheRowsOfTheDaysFromTodayUnderTheirHeadings) {
    Program program(device.Root(), {}, kClock);
    const auto agenda = WaitForRows(kKnownRows);
    ASSERT_TRUE(agenda) << "no Agenda shown";
    EXPECT_EQ(RowsOf(*agenda), kKnownRows);
    // The view fills the main window's client area, which ends at the menu
    // bar, and the first, empty bar of start-up gave way to the view's own.
    const auto main = MainWindows(device.Root());
    ASSERT_EQ(main.size(), 1u);
    EXPECT_EQ(agenda->parent, main[0].handle);
    EXPECT_EQ(agenda->rect, main[0].rect);
    int bars = 0;
    for (const Window& w : Windows(device.Root()))
        if (w.className == "menu_worker" && w.visible) {
            ++bars;
            EXPECT_EQ(w.rect[1], main[0].rect[3]);
        }
    EXPECT_EQ(bars, 1);
    const fs::path shot = device.Root() / "agenda.png";
    ASSERT_EQ(Tool(device.Root(), {"screenshot", shot.string()}).status, 0);
    EXPECT_GT(fs::file_size(shot), 2000u);
    EXPECT_EQ(program.Close(), 0);
    // The view shown last is remembered.
    EXPECT_NE(ReadAsciiUtf16(device.ProgramFolder() / "palvero.dat").find("App.ViewLast=1\r\n"), std::string::npos);
}

TEST_F(AgendaProgramTest, TheWindowKeepsItsNameWhileItsRowsChange) {
    Program program(device.Root(), {}, kClock);
    auto agenda = WaitForRows(kKnownRows);
    ASSERT_TRUE(agenda) << "no Agenda shown";
    EXPECT_EQ(agenda->text, "Agenda View");
    ASSERT_EQ(Tool(device.Root(), {"key", "right"}).status, 0);
    agenda = WaitForRows("3/9/2026\n3/10/2026\n3/11/2026\n3/12/2026\n3/13/2026\n", 15s);
    ASSERT_TRUE(agenda);
    EXPECT_EQ(agenda->text, "Agenda View");
    // palvero-device prints the rows beside the window's name.
    const ToolRun windows = Tool(device.Root(), {"windows"});
    ASSERT_EQ(windows.status, 0);
    EXPECT_NE(windows.out.find(" PV:Agenda \"Agenda View\" "), std::string::npos) << windows.out;
    EXPECT_NE(windows.out.find(" rows=\"3/9/2026\\n3/10/2026\\n3/11/2026\\n3/12/2026\\n3/13/2026\\n\""),
              std::string::npos)
        << windows.out;
    EXPECT_EQ(program.Close(), 0);
}

// The whole first frame, pixel for pixel: the top bar, the day headings with
// their busy bars, the rows with their times, category colours and check
// boxes, the navigation bar and the soft keys, as the 240x320 screen shows
// them once everything has loaded. The clock stands still and the fonts are
// pinned, so the frame is the same on every run and every machine.
TEST_F(AgendaProgramTest, TheFirstFrameMatchesItsGoldenPicture) {
    pal::testing::TempFolder fonts;
    Program program(device.Root(), {},
                    {"PALVERO_CLOCK=frozen:2026-03-04T08:00:00", pal::testing::PinnedFontsEnvironment(fonts.Path())});
    ASSERT_TRUE(WaitForRows(kKnownRows)) << "no Agenda shown";
    ASSERT_EQ(Tool(device.Root(), {"wait-idle"}).status, 0);
    const fs::path shot = device.Root() / "frame.png";
    ASSERT_EQ(Tool(device.Root(), {"screenshot", shot.string()}).status, 0);
    const auto frame = pal::testing::ReadPng(shot);
    ASSERT_TRUE(frame) << "the screenshot is no PNG";
    EXPECT_TRUE(pal::testing::MatchesGoldenPicture(*frame, "tests/app/golden/agenda-frame-240x320.png"));
    EXPECT_EQ(program.Close(), 0);
}

TEST_F(AgendaProgramTest, AnAppointmentImportedWhileItRunsAppearsAndGoesWhenDeleted) {
    Program program(device.Root(), {}, kClock);
    ASSERT_TRUE(WaitForRows(kKnownRows)) << "no Agenda shown";

    const ToolRun imported = device.Import(
        R"({"appointments": [{"Subject": "Call the plumber", "Start": "2026-03-04T11:30", "End": "2026-03-04T12:00"}]})",
        true);
    ASSERT_EQ(imported.status, 0) << imported.out;
    // "appointments[0] <oid>"
    std::istringstream lines(imported.out);
    std::string line, oid;
    while (std::getline(lines, line))
        if (line.rfind("appointments[0] ", 0) == 0) oid = line.substr(16);
    ASSERT_FALSE(oid.empty()) << imported.out;

    std::string withIt = kKnownRows;
    const std::string after = "10:00a-11:00a Dentist (Main Street 5)\n";
    withIt.insert(withIt.find(after) + after.size(), "11:30a-12:00p Call the plumber\n");
    const auto shown = WaitForRows(withIt, 15s);
    ASSERT_TRUE(shown);
    EXPECT_EQ(RowsOf(*shown), withIt) << "the new appointment did not appear";

    ASSERT_EQ(Tool(device.Root(), {"delete", oid}).status, 0);
    const auto gone = WaitForRows(kKnownRows, 15s);
    ASSERT_TRUE(gone);
    EXPECT_EQ(RowsOf(*gone), kKnownRows) << "the deleted appointment did not go";
    EXPECT_EQ(program.Close(), 0);
}

TEST_F(AgendaProgramTest, ThePagingKeysMoveTheDaysAndTheStarKeyComesBackToToday) {
    Program program(device.Root(), {}, kClock);
    ASSERT_TRUE(WaitForRows(kKnownRows)) << "no Agenda shown";
    ASSERT_EQ(Tool(device.Root(), {"key", "right"}).status, 0);
    const std::string nextDays = "3/9/2026\n3/10/2026\n3/11/2026\n3/12/2026\n3/13/2026\n";
    auto shown = WaitForRows(nextDays, 15s);
    ASSERT_TRUE(shown);
    EXPECT_EQ(RowsOf(*shown), nextDays);
    // The star key asks the main window for today, which the view hands back
    // to the application as a shared command.
    ASSERT_EQ(Tool(device.Root(), {"key", "star"}).status, 0);
    shown = WaitForRows(kKnownRows, 15s);
    ASSERT_TRUE(shown);
    EXPECT_EQ(RowsOf(*shown), kKnownRows);
    EXPECT_EQ(program.Close(), 0);
}

TEST_F(AgendaProgramTest, ExitOnTheMenuSoftKeyEndsItAndItsFilesAreSaved) {
    Program program(device.Root(), {}, kClock);
    ASSERT_TRUE(WaitForRows(kKnownRows)) << "no Agenda shown";
    // The right soft key opens the menu; Exit is its last item.
    ASSERT_EQ(Tool(device.Root(), {"softkey", "right"}).status, 0);
    ASSERT_EQ(Tool(device.Root(), {"key", "up"}).status, 0);
    ASSERT_EQ(Tool(device.Root(), {"key", "action"}).status, 0);
    EXPECT_EQ(ExitStatus(program.Process(), 30s), 0);
    EXPECT_NE(ReadAsciiUtf16(device.ProgramFolder() / "palvero.dat").find("Version=1.00.3910"), std::string::npos);
}

TEST(AgendaProgramExitTest, ItEndsCleanlyWhileItsViewsWork) {
    // Many items, so that the view's loader and painter have work when the
    // exit comes; no worker may outlive the message loop (a thread still
    // running at exit is reported on the standard error).
    ProgramDevice device;
    device.WriteOptions("App.SplashDelay=0\r\nApp.ViewLast=1\r\n");
    ASSERT_EQ(Tool(device.Root(), {"init", "--force", "--demo"}).status, 0);
    device.WriteOptions("App.SplashDelay=0\r\nApp.ViewLast=1\r\n");
    pal::testing::ChildProcess program("/bin/sh", {"-c", "exec \"$0\" \"$@\" 2>&1", (BinDir() / "palvero").string(),
                                                   "--headless", "--device", device.Root().string()});
    ASSERT_TRUE(WaitForWindow(device.Root(), "PV:Agenda", nullptr));
    for (const char* key : {"right", "left", "right"}) Tool(device.Root(), {"key", key});
    program.Signal(SIGTERM);
    std::string output;
    while (auto line = program.ReadLine(30s)) output += *line + "\n";
    EXPECT_EQ(ExitStatus(program, 30s), 0) << output;
    EXPECT_EQ(output.find("still running at process exit"), std::string::npos) << output;
    EXPECT_EQ(output.find("ERROR"), std::string::npos) << output;
}

}  // namespace
