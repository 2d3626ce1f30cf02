// A second start of the program while an instance runs: this test process
// plays the running instance (a window of the main window class on the
// test's device) and starts the real `palvero` with a command beside it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "../support/LanguageModule.h"
#include "BuildPaths.h"
#include "ChildProcess.h"
#include "TempDevice.h"
#include "platform/user.h"
#include "utilities/DateTime.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using pal::testing::ChildProcess;
using pal::testing::TempDevice;

struct Posted {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Posted> received;

LRESULT CALLBACK RunningMainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= WM_APP) {
        received.push_back({message, wParam, lParam});
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The running instance's contact card: a popup whose first child's first
// child is the card (Pocket PC), or the card itself (Smartphone).
std::vector<Posted> cardReceived;
LRESULT CALLBACK CardProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND || message == WM_HOTKEY) cardReceived.push_back({message, wParam, lParam});
    return DefWindowProcW(window, message, wParam, lParam);
}

class RunningInstance {
public:
    explicit RunningInstance(const std::string& profile) : device(profile) {}

    void Open() {
        FreeLibrary(programtest::InstallLanguageModule(device));
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = RunningMainWindowProc;
        windowClass.lpszClassName = u"Corv.Palvero";
        ASSERT_NE(RegisterClassW(&windowClass), 0);
        mainWindow = CreateWindowExW(0, u"Corv.Palvero", u"Palvero", WS_POPUP | WS_VISIBLE, 0, 26, 240, 268, nullptr,
                                     nullptr, nullptr, nullptr);
        ASSERT_TRUE(mainWindow);
        WNDCLASSW otherClass{};
        otherClass.lpfnWndProc = DefWindowProcW;
        otherClass.lpszClassName = u"SecondStartTest.Other";
        ASSERT_NE(RegisterClassW(&otherClass), 0);
        otherWindow = CreateWindowExW(0, u"SecondStartTest.Other", u"Other", WS_POPUP | WS_VISIBLE, 0, 26, 240, 268,
                                      nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(otherWindow);
        WNDCLASSW cardClass{};
        cardClass.lpfnWndProc = CardProc;
        cardClass.lpszClassName = u"CONTACTS_SUMMARY_CARD";
        ASSERT_NE(RegisterClassW(&cardClass), 0);
        cardClass.lpszClassName = u"SecondStartTest.CardHost";
        ASSERT_NE(RegisterClassW(&cardClass), 0);
    }

    // Runs `palvero` with the command on this device; its exit status.
    std::optional<int> Start(const std::vector<std::string>& command) {
        std::vector<std::string> args{"--headless", "--device", device.Root().string()};
        args.insert(args.end(), command.begin(), command.end());
        ChildProcess program(pal::testing::BuildDir() / "bin" / "palvero", args);
        // Served while it runs: it looks at and posts to this process's
        // windows. A message it posts is in this thread's queue before its
        // PostMessage returns, so all it posted is there once it has ended.
        std::optional<int> status;
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (!status && std::chrono::steady_clock::now() < deadline) {
            MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            Pump();
            if (auto s = program.Wait(0ms)) status = WIFEXITED(*s) ? std::optional<int>(WEXITSTATUS(*s)) : -1;
        }
        Pump();
        return status;
    }

    // Handles what this thread's queue holds.
    static void Pump() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }

    TempDevice device;
    HWND mainWindow = nullptr;
    HWND otherWindow = nullptr;
};

class SecondStartTest : public ::testing::Test, public RunningInstance {
protected:
    SecondStartTest() : RunningInstance("pocketpc") {}
    void SetUp() override { Open(); }
};

TEST_F(SecondStartTest, EachCommandReachesTheRunningInstanceAsOnePostedMessage) {
    const LPARAM today = static_cast<LPARAM>(DayNumber(TodayPlusDays(0)));
    constexpr UINT kNothing = 0;
    struct Case {
        const char* edge;
        std::vector<std::string> command;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool toFront;
    };
    const Case cases[] = {
        {"goto month", {"goto", "month"}, 0x801E, 6, 0, true},
        {"goto week on 1 January 2007, in other letter cases", {"GOTO", "Week", "39083"}, 0x801E, 3, 39083, true},
        {"goto today carries today", {"goto", "today"}, 0x801E, 2, today, true},
        {"goto calendar is left to the running instance to map", {"goto", "calendar"}, 0x801E, 12, 0, true},
        {"next", {"next"}, 0x801F, 1, 0, true},
        {"prev", {"prev"}, 0x801F, static_cast<WPARAM>(-1), 0, true},
        {"viewsel", {"viewsel"}, 0x8020, 0, 0, true},
        {"refresh", {"refresh"}, 0x80C8, 1, 0, true},
        {"save", {"save"}, 0x80C9, 0, 0, true},
        {"load", {"load"}, 0x80CA, 0, 0, true},
        {"goto alone: the start-up view (0: the current one) and today", {"goto"}, 0x801E, 0, today, true},
        {"an unknown word: as no command", {"hello"}, 0x801E, 0, today, true},
        {"about posts nothing", {"about"}, kNothing, 0, 0, true},
        // The headless words run in the second process alone (the editors
        // they open are tested with the program itself).
        {"new note runs in the second process alone", {"new", "note"}, kNothing, 0, 0, false},
        {"edit of an item the store lacks runs in the second process alone", {"edit", "12345"}, kNothing, 0, 0, false},
    };
    // A package the running instance may be offering: only it deletes one.
    device.WriteHostFile("Program Files/Palvero/Updates/PalveroUpdate.cab", "package");
    for (const Case& c : cases) {
        SetForegroundWindow(otherWindow);
        Pump();
        received.clear();
        ASSERT_EQ(Start(c.command), 0) << c.edge;
        if (c.message == kNothing) {
            EXPECT_TRUE(received.empty()) << c.edge;
        } else {
            ASSERT_EQ(received.size(), 1u) << c.edge;
            EXPECT_EQ(received[0].message, c.message) << c.edge;
            EXPECT_EQ(received[0].wParam, c.wParam) << c.edge;
            EXPECT_EQ(received[0].lParam, c.lParam) << c.edge;
        }
        EXPECT_EQ(GetForegroundWindow() == mainWindow, c.toFront) << c.edge;
    }
    EXPECT_TRUE(fs::exists(device.HostPath("Program Files/Palvero/Updates/PalveroUpdate.cab")));
    EXPECT_FALSE(fs::exists(device.HostPath("Program Files/Palvero/palvero.dat")));
    EXPECT_FALSE(fs::exists(device.HostPath("Program Files/Palvero/palverocolors.dat")));
    EXPECT_FALSE(fs::exists(device.HostPath("Program Files/Palvero/categoryinfo.dat")));
}

// The card would cover the view the second start asks for: it is closed as
// its user would close it, then the main window is told.
void ExpectCardClosedFirst(const std::string& profile) {
    RunningInstance running(profile);
    running.Open();
    HWND card = nullptr;
    if (profile == "pocketpc") {
        card = CreateWindowExW(0, u"SecondStartTest.CardHost", u"", WS_POPUP | WS_VISIBLE, 0, 26, 240, 268, nullptr,
                               nullptr, nullptr, nullptr);
        const HWND middle = CreateWindowExW(0, u"SecondStartTest.CardHost", u"", WS_CHILD | WS_VISIBLE, 0, 0, 240, 268,
                                            card, nullptr, nullptr, nullptr);
        CreateWindowExW(0, u"CONTACTS_SUMMARY_CARD", u"", WS_CHILD | WS_VISIBLE, 0, 0, 240, 268, middle, nullptr,
                        nullptr, nullptr);
    } else {
        card = CreateWindowExW(0, u"CONTACTS_SUMMARY_CARD", u"", WS_POPUP | WS_VISIBLE, 0, 26, 240, 268, nullptr,
                               nullptr, nullptr, nullptr);
    }
    ASSERT_TRUE(card);
    SetForegroundWindow(card);
    received.clear();
    cardReceived.clear();
    ASSERT_EQ(running.Start({"goto", "month"}), 0);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].wParam, 6u);
    if (profile == "pocketpc") {
        ASSERT_EQ(cardReceived.size(), 1u);
        EXPECT_EQ(cardReceived[0].message, static_cast<UINT>(WM_COMMAND));
        EXPECT_EQ(cardReceived[0].wParam, static_cast<WPARAM>(IDOK));
    } else {
        // The Back key pressed and released.
        ASSERT_EQ(cardReceived.size(), 2u);
        EXPECT_EQ(cardReceived[0].message, static_cast<UINT>(WM_HOTKEY));
        EXPECT_EQ(cardReceived[0].lParam, 0x1B0000);
        EXPECT_EQ(cardReceived[1].lParam, 0x1B1000);
    }
}

TEST(SecondStartCardTest, PocketPcClosesTheCardsDialog) { ExpectCardClosedFirst("pocketpc"); }
TEST(SecondStartCardTest, SmartphoneBacksOutOfTheCard) { ExpectCardClosedFirst("smartphone"); }

}  // namespace
