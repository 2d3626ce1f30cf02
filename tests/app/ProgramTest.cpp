// The program end to end: `palvero` run by the real host, headless, in
// processes of its own on a temporary device, looked at and driven with
// palvero-device as a person or a script would.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "ProgramDriver.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace programtest;

TEST(ProgramTest, StartsWithTheSplashThenShowsPalveroWithItsMenuBarAndSavesItsFilesAtExit) {
    ProgramDevice device;
    // The longest splash, so that a slow machine still sees it.
    device.WriteOptions("App.SplashDelay=5000\r\n");
    Program program(device.Root(), {});
    const auto splash = WaitForMainWindow(device.Root(), "Palvero 1.00.3910");
    ASSERT_TRUE(splash) << "no main window titled with the version during the splash";
    const fs::path shot = device.Root() / "splash.png";
    const ToolRun screenshot = Tool(device.Root(), {"screenshot", shot.string()});
    EXPECT_EQ(screenshot.status, 0) << screenshot.out;
    EXPECT_GT(fs::file_size(shot), 1000u);

    const auto main = WaitForMainWindow(device.Root(), "Palvero");
    ASSERT_TRUE(main) << "start-up did not finish";
    // On Pocket PC the window ends where the menu bar begins.
    std::optional<Window> bar;
    for (const Window& w : Windows(device.Root()))
        if (w.owner == main->handle) bar = w;
    ASSERT_TRUE(bar) << "no menu bar for the main window";
    EXPECT_EQ(main->rect[3], bar->rect[1]);
    EXPECT_EQ(bar->rect[3], 320);
    EXPECT_EQ(main->rect[1], 26);

    EXPECT_EQ(program.Close(), 0);
    // Written again at exit, now with the program's header.
    EXPECT_NE(ReadAsciiUtf16(device.ProgramFolder() / "palvero.dat").find("Version=1.00.3910"), std::string::npos);
    EXPECT_TRUE(fs::exists(device.ProgramFolder() / "palverocolors.dat"));
    EXPECT_TRUE(fs::exists(device.ProgramFolder() / "categoryinfo.dat"));
    for (const char* folder : {"Assigned", "Themes", "Views", "Updates", "Images"})
        EXPECT_TRUE(fs::is_directory(device.ProgramFolder() / folder)) << folder;
}

TEST(ProgramTest, AKeyReleasedDuringTheSplashFinishesStartUpAtOnce) {
    ProgramDevice device;
    device.WriteOptions("App.SplashDelay=5000\r\n");
    const auto started = std::chrono::steady_clock::now();
    Program program(device.Root(), {});
    ASSERT_TRUE(WaitForMainWindow(device.Root(), "Palvero 1.00.3910"));
    // Well past the default delay, the splash is still up.
    std::this_thread::sleep_until(started + 2500ms);
    ASSERT_EQ(MainWindows(device.Root()).at(0).text, "Palvero 1.00.3910");
    ASSERT_EQ(Tool(device.Root(), {"key", "action"}).status, 0);
    // Once the program has handled the key and has nothing left to do, the
    // splash has gone: its own timer is not due for seconds yet, and a timer
    // not yet due does not keep the program busy.
    ASSERT_EQ(Tool(device.Root(), {"wait-idle", "--timeout", "30000"}).status, 0);
    EXPECT_EQ(MainWindows(device.Root()).at(0).text, "Palvero");
    EXPECT_EQ(program.Close(), 0);
}

TEST(ProgramTest, ASecondStartHandsItsGotoToTheRunningInstanceAndEndsWithoutAWindow) {
    ProgramDevice device;
    Program first(device.Root(), {});
    const auto running = WaitForMainWindow(device.Root(), "Palvero");
    ASSERT_TRUE(running);

    Program second(device.Root(), {"goto", "month"});
    EXPECT_EQ(ExitStatus(second.Process(), 30s), 0);
    const auto windows = MainWindows(device.Root());
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].handle, running->handle);

    // The running instance keeps its settings files; the second one wrote
    // none of its own.
    EXPECT_FALSE(fs::exists(device.ProgramFolder() / "palvero.dat"));
    EXPECT_EQ(first.Close(), 0);
    EXPECT_TRUE(fs::exists(device.ProgramFolder() / "palvero.dat"));
}

TEST(ProgramTest, WithoutALanguageModuleItSaysSoAndEndsWithoutAWindow) {
    ProgramDevice device;
    fs::remove(device.ProgramFolder() / "Palvero.exe.0409.mui");
    Program program(device.Root(), {});
    const ToolRun box = WaitForMessageBox(device.Root());
    ASSERT_EQ(box.status, 0) << box.out;
    const auto json = nlohmann::json::parse(box.out);
    EXPECT_EQ(json["text"], "Unable to load language resources.  Please re-install.");
    EXPECT_EQ(json["caption"], "Palvero");
    EXPECT_EQ(json["icon"], "hand");
    EXPECT_TRUE(MainWindows(device.Root()).empty());
    EXPECT_EQ(Tool(device.Root(), {"msgbox", "--answer", "ok"}).status, 0);
    EXPECT_EQ(ExitStatus(program.Process(), 30s), 0);
    EXPECT_FALSE(fs::exists(device.ProgramFolder() / "palvero.dat"));
}

}  // namespace
