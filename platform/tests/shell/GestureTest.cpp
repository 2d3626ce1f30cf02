// Tap-and-hold (SHRecognizeGesture): the stylus held still for half a
// second is recognised, the program is told, and the release that ends the
// hold never reaches it; a tap, or a stylus that wanders, is no hold.
#include "ShellTestSupport.h"

namespace pal::testing {
namespace {

// Records everything and, on WM_LBUTTONDOWN, asks whether it is a hold
// (with the flags in the class's window data), noting the result as
// WM_APP with the result in wParam.
LRESULT CALLBACK HoldingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN) {
        Log().Add({window, message, wParam, lParam});
        const DWORD result = RecognizeHold(window, lParam, static_cast<DWORD>(GetWindowLongW(window, GWL_USERDATA)));
        Log().Add({window, WM_APP, result, 0});
        return 0;
    }
    return NotifyRecordingProc(window, message, wParam, lParam);
}

class GestureTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        RegisterTestClass(u"Test.Holding", HoldingProc);
        main_ = MakeMainWindow();
        // A list in the middle of the main window, at screen (20, 46).
        list_ = MakeWindow(u"Test.Holding", WS_CHILD | WS_VISIBLE, {20, 20, 220, 220}, main_, 0, nullptr, 7);
        Pump();
        Log().Clear();
    }
    std::vector<DWORD> Results() const {
        std::vector<DWORD> results;
        for (const Received& r : Log().Of(list_, WM_APP)) results.push_back(static_cast<DWORD>(r.wParam));
        return results;
    }
    // Holds the stylus on the list until the recogniser has answered, then
    // lifts it; this thread pumps meanwhile.
    void HoldUntilAnswered() {
        UserThread user([this] {
            InputRouter::Stylus(StylusAction::Down, 60, 80);
            if (!Eventually([this] { return !Results().empty(); })) ADD_FAILURE() << "no result";
            InputRouter::Stylus(StylusAction::Up, 60, 80);
        });
        EXPECT_TRUE(PumpUntil([this] { return !Results().empty(); }));
    }
    HWND main_ = nullptr;
    HWND list_ = nullptr;
};

TEST_F(GestureTest, AHoldIsRecognisedTheProgramToldAndTheReleaseSwallowed) {
    {
        UserThread user([this] {
            InputRouter::Stylus(StylusAction::Down, 60, 80);
            InputRouter::Stylus(StylusAction::Move, 62, 81);  // a tremble, not a move
            // Lifted only once the program has been told of the hold.
            if (!Eventually([this] { return !Log().Of(list_, WM_CONTEXTMENU).empty(); }))
                ADD_FAILURE() << "no context menu";
            InputRouter::Stylus(StylusAction::Up, 62, 81);
        });
        EXPECT_TRUE(PumpUntil([this] { return !Results().empty(); }));
    }
    Pump();
    EXPECT_EQ(Results(), (std::vector<DWORD>{GN_CONTEXTMENU}));
    auto notes = Log().Of(list_, WM_NOTIFY);
    ASSERT_EQ(notes.size(), 1u) << "the client hears of it first";
    EXPECT_EQ(notes[0].wParam, GN_CONTEXTMENU);
    auto menus = Log().Of(list_, WM_CONTEXTMENU);
    ASSERT_EQ(menus.size(), 1u) << "then, as the notice was not taken, WM_CONTEXTMENU";
    EXPECT_EQ(reinterpret_cast<HWND>(menus[0].wParam), list_);
    EXPECT_EQ(menus[0].lParam, MAKELPARAM(60, 80)) << "the point on the screen";
    EXPECT_TRUE(Log().Of(list_, WM_LBUTTONUP).empty()) << "the release after a hold is not the program's";
    EXPECT_TRUE(Log().Of(list_, WM_MOUSEMOVE).empty());

    // The next tap is an ordinary one again.
    Log().Clear();
    Tap(60, 80);
    Pump();
    EXPECT_EQ(Results(), (std::vector<DWORD>{0u}));
    EXPECT_EQ(Log().Of(list_, WM_LBUTTONUP).size(), 1u);
}

TEST_F(GestureTest, ATapOrAWanderingStylusIsNoHoldAndItsMessagesStay) {
    Tap(60, 80);
    Pump();
    EXPECT_EQ(Results(), (std::vector<DWORD>{0u}));
    EXPECT_EQ(Log().Of(list_, WM_LBUTTONUP).size(), 1u);
    EXPECT_TRUE(Log().Of(list_, WM_CONTEXTMENU).empty());

    Log().Clear();
    InputRouter::Stylus(StylusAction::Down, 60, 80);
    InputRouter::Stylus(StylusAction::Move, 90, 80);
    Pump();
    EXPECT_EQ(Results(), (std::vector<DWORD>{0u}));
    EXPECT_EQ(Log().Of(list_, WM_MOUSEMOVE).size(), 1u) << "the move is left for the window";
    InputRouter::Stylus(StylusAction::Up, 90, 80);
    Pump();
    EXPECT_EQ(Log().Of(list_, WM_LBUTTONUP).size(), 1u);
}

TEST_F(GestureTest, AHoldMadeWhileTheProgramWasBusyIsStillAHold) {
    // The stylus went down and came up 600 ms later, all before the
    // program looked: the times the events carry make it a hold.
    InputRouter::Stylus(StylusAction::Down, 60, 80);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    InputRouter::Stylus(StylusAction::Up, 60, 80);
    Pump();
    EXPECT_EQ(Results(), (std::vector<DWORD>{GN_CONTEXTMENU}));
    EXPECT_EQ(Log().Of(list_, WM_CONTEXTMENU).size(), 1u);
    EXPECT_TRUE(Log().Of(list_, WM_LBUTTONUP).empty()) << "taken from the queue";
}

TEST_F(GestureTest, NotifyParentAndReturnCmd) {
    // Notify-parent: the parent hears of it; it does not take the notice,
    // so the client still gets WM_CONTEXTMENU.
    SetWindowLongW(list_, GWL_USERDATA, SHRG_NOTIFYPARENT);
    HoldUntilAnswered();
    Pump();
    auto notes = Log().Of(main_, WM_NOTIFY);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(reinterpret_cast<HWND>(notes[0].lParam), list_) << "from the client";
    EXPECT_EQ(Log().Of(list_, WM_CONTEXTMENU).size(), 1u);

    // Return-command: only the result says so.
    Log().Clear();
    SetWindowLongW(list_, GWL_USERDATA, SHRG_RETURNCMD);
    HoldUntilAnswered();
    Pump();
    EXPECT_EQ(Results(), (std::vector<DWORD>{GN_CONTEXTMENU}));
    EXPECT_TRUE(Log().Of(list_, WM_NOTIFY).empty());
    EXPECT_TRUE(Log().Of(list_, WM_CONTEXTMENU).empty());
    EXPECT_TRUE(Log().Of(list_, WM_LBUTTONUP).empty());

    SHRGINFO bad{};
    bad.cbSize = 20;
    bad.hwndClient = list_;
    EXPECT_EQ(SHRecognizeGesture(&bad), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
}  // namespace pal::testing
