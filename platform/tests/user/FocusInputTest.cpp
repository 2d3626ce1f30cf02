// Focus, activation, capture, the stylus and keys, hot keys and the key
// state.
#include "UserTestSupport.h"
#include "user/InputRouter.h"
#include "user/ShellSeams.h"

namespace pal::testing {
namespace {

using FocusInputTest = UserTest;

// Reduces the log to the activation and focus messages of the given windows, in the order they
// were handled, so that a whole change can be compared as one list.
std::vector<std::pair<HWND, UINT>> FocusTrail(std::vector<HWND> windows) {
    std::vector<std::pair<HWND, UINT>> trail;
    for (const Received& r : Log().All()) {
        if (r.message != WM_ACTIVATE && r.message != WM_SETFOCUS && r.message != WM_KILLFOCUS) continue;
        if (std::find(windows.begin(), windows.end(), r.window) != windows.end())
            trail.emplace_back(r.window, r.message);
    }
    return trail;
}

TEST_F(FocusInputTest, ActivatingMovesActivationAndFocusWithTheirMessages) {
    HWND a = MakeWindow(kRecordingClass, WS_POPUP | WS_VISIBLE, {0, 30, 100, 130});
    HWND aChild = MakeWindow(kRecordingClass, WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, a);
    HWND b = MakeWindow(kRecordingClass, WS_POPUP | WS_VISIBLE, {100, 30, 200, 130});
    EXPECT_EQ(GetActiveWindow(), b) << "a shown top-level window is activated";
    EXPECT_EQ(GetFocus(), b);
    // Making the windows already moved activation and focus, so the log starts afresh before the
    // change under test.
    Log().Clear();
    SetFocus(aChild);
    EXPECT_EQ(GetActiveWindow(), a) << "the focus brings its top-level window with it";
    EXPECT_EQ(GetFocus(), aChild);
    // The focus moves in two steps: activation passes from b to a, which gives a the focus for a
    // moment, and then it goes on from a to its child. That is why a both gets and loses it.
    const std::vector<std::pair<HWND, UINT>> expected{{b, WM_ACTIVATE}, {a, WM_ACTIVATE},  {b, WM_KILLFOCUS},
                                                      {a, WM_SETFOCUS}, {a, WM_KILLFOCUS}, {aChild, WM_SETFOCUS}};
    EXPECT_EQ(FocusTrail({a, aChild, b}), expected);
    auto activations = Log().Of(a, WM_ACTIVATE);
    ASSERT_EQ(activations.size(), 1u);
    EXPECT_EQ(LOWORD(activations[0].wParam), WA_ACTIVE);
    // The lParam of WM_ACTIVATE names the window on the other side of the change, here the one
    // that lost activation.
    EXPECT_EQ(reinterpret_cast<HWND>(activations[0].lParam), b);
    EXPECT_EQ(LOWORD(Log().Of(b, WM_ACTIVATE)[0].wParam), WA_INACTIVE);
    EXPECT_EQ(GetWindow(a, GW_HWNDFIRST), a) << "brought to the top";

    // Destroying the active window activates the next one.
    Log().Clear();
    DestroyWindow(a);
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(GetFocus(), b);
}

TEST_F(FocusInputTest, NoActivateWindowsAreNeverActivated) {
    HWND main = MakeWindow(kRecordingClass, WS_POPUP | WS_VISIBLE, {0, 26, 240, 294});
    HWND bar = MakeWindow(kRecordingClass, WS_POPUP | WS_VISIBLE, {0, 294, 240, 320}, nullptr,
                          WS_EX_TOPMOST | WS_EX_NOACTIVATE);
    EXPECT_EQ(GetActiveWindow(), main);
    Pump();
    // y 300 lies within the bar, which covers 294 to 320, and below the main window, which ends at
    // 294.
    InputRouter::Stylus(StylusAction::Down, 10, 300);
    InputRouter::Stylus(StylusAction::Up, 10, 300);
    Pump();
    EXPECT_EQ(GetActiveWindow(), main);
    EXPECT_EQ(Log().Messages(bar, {WM_LBUTTONDOWN, WM_LBUTTONUP}), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
    EXPECT_TRUE(Log().Of(bar, WM_ACTIVATE).empty());
    // The return value is the window active before the call, which here also stays active.
    EXPECT_EQ(SetActiveWindow(bar), main);
    EXPECT_EQ(GetActiveWindow(), main);
}

TEST_F(FocusInputTest, TheStylusGoesToTheWindowUnderItOrTheCaptureAndTapsActivate) {
    HWND a = MakeWindow(kRecordingClass, WS_POPUP | WS_VISIBLE, {0, 30, 100, 130});
    HWND child = MakeWindow(kRecordingClass, WS_CHILD | WS_VISIBLE, {20, 20, 60, 60}, a);
    HWND b = MakeWindow(kRecordingClass, WS_POPUP | WS_VISIBLE, {100, 30, 200, 130});
    Pump();
    Log().Clear();
    // The child starts at (20, 20) in a, whose client area starts at (0, 30), so at (20, 50) on
    // the screen. The tap at (30, 60) is therefore (10, 10) for the child.
    InputRouter::Stylus(StylusAction::Down, 30, 60);
    Pump();
    EXPECT_EQ(GetActiveWindow(), a);
    // Activation by a tap carries WA_CLICKACTIVE, unlike the WA_ACTIVE that a call to SetFocus
    // brings.
    EXPECT_EQ(LOWORD(Log().Of(a, WM_ACTIVATE).at(0).wParam), WA_CLICKACTIVE);
    auto down = Log().Of(child, WM_LBUTTONDOWN);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].lParam, MAKELPARAM(10, 10)) << "client coordinates of the window under the stylus";
    EXPECT_EQ(down[0].wParam, MK_LBUTTON);
    MSG message;
    // While the child has the capture, the stylus over b still reaches it.
    SetCapture(child);
    InputRouter::Stylus(StylusAction::Move, 150, 60);
    InputRouter::Stylus(StylusAction::Up, 150, 60);
    Pump();
    auto up = Log().Of(child, WM_LBUTTONUP);
    ASSERT_EQ(up.size(), 1u);
    // With the capture, coordinates still count from the child's corner and may lie outside it:
    // 150 - 20 = 130, though the child is 40 wide.
    EXPECT_EQ(up[0].lParam, MAKELPARAM(130, 10));
    EXPECT_EQ(Log().Of(child, WM_MOUSEMOVE).size(), 1u);
    EXPECT_TRUE(Log().Of(b, WM_LBUTTONUP).empty());
    EXPECT_EQ(GetCapture(), child);
    ReleaseCapture();
    // There is no Pump before this check: the message is sent during ReleaseCapture and not
    // queued.
    EXPECT_EQ(Log().Of(child, WM_CAPTURECHANGED).size(), 1u);
    EXPECT_EQ(GetCapture(), nullptr);
    (void)message;

    // A disabled window takes no taps; its enabled neighbour still does.
    EnableWindow(a, FALSE);
    Log().Clear();
    InputRouter::Stylus(StylusAction::Down, 30, 60);
    InputRouter::Stylus(StylusAction::Down, 150, 60);
    Pump();
    EXPECT_TRUE(Log().Of(child, WM_LBUTTONDOWN).empty());
    EXPECT_EQ(Log().Of(b, WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(WindowFromPoint({150, 60}), b);
    // These points are in a's client coordinates: (25, 25) falls in the child, (5, 5) in a alone,
    // and (500, 5) outside a, which gives null. The disabled state of a does not matter here.
    EXPECT_EQ(ChildWindowFromPoint(a, {25, 25}), child);
    EXPECT_EQ(ChildWindowFromPoint(a, {5, 5}), a);
    EXPECT_EQ(ChildWindowFromPoint(a, {500, 5}), nullptr);
}

TEST_F(FocusInputTest, KeysGoToTheFocusWindow) {
    HWND a = MakeWindow(kRecordingClass, WS_POPUP | WS_VISIBLE, {0, 30, 100, 130});
    HWND child = MakeWindow(kRecordingClass, WS_CHILD | WS_VISIBLE, {20, 20, 60, 60}, a);
    SetFocus(child);
    Pump();
    Log().Clear();
    InputRouter::Key(VK_DOWN, true);
    InputRouter::Key(VK_DOWN, false);
    Pump();
    auto downs = Log().Of(child, WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].wParam, VK_DOWN);
    // A first press: repeat count 1 and no flag for a key that was already down.
    EXPECT_EQ(downs[0].lParam, 1);
    auto ups = Log().Of(child, WM_KEYUP);
    ASSERT_EQ(ups.size(), 1u);
    // Repeat count 1 with the two top bits, which say that the key was down before and is now
    // released. The cast cuts lParam to 32 bits so that its sign does not matter.
    EXPECT_EQ(static_cast<DWORD>(ups[0].lParam), 0xC0000001u);
}

// Holds what the procedure saw while it handled the key, as the test cannot look in at that
// moment.
SHORT g_stateInKeyDown = 0;
LRESULT CALLBACK KeyStateProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN) g_stateInKeyDown = GetAsyncKeyState(static_cast<int>(wParam));
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(FocusInputTest, AKeyIsDownWhileItsKeyDownIsHandledEvenWhenReleasedSince) {
    RegisterTestClass(u"Test.KeyState", KeyStateProc);
    HWND window = MakeWindow(u"Test.KeyState", WS_POPUP | WS_VISIBLE, {0, 30, 100, 130});
    Pump();
    EXPECT_EQ(GetFocus(), window);
    InputRouter::Key(VK_UP, true);
    EXPECT_NE(GetAsyncKeyState(VK_UP) & 0x8000, 0);
    InputRouter::Key(VK_UP, false);  // released before the program took the key
    MSG message;
    // The filter takes the key down and leaves the release in the queue, so the handler runs after
    // the real key is up but before the program has learned of it.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    DispatchMessageW(&message);
    EXPECT_NE(g_stateInKeyDown & 0x8000, 0);
    // The top bit of the SHORT means down, so a negative value is a pressed key and zero or more a
    // released one.
    EXPECT_LT(GetKeyState(VK_UP), 0);
    // Taking the queued release is what ends the pressed state, for both calls.
    Pump();
    EXPECT_EQ(GetAsyncKeyState(VK_UP) & 0x8000, 0);
    EXPECT_GE(GetKeyState(VK_UP), 0);
}

TEST_F(FocusInputTest, HotKeysTakeTheirKeyAndTheReleaseWhenAskedFor) {
    HWND window = MakeWindow(kRecordingClass, WS_POPUP | WS_VISIBLE, {0, 30, 100, 130});
    HWND other = MakeWindow(kRecordingClass, WS_POPUP, {0, 30, 100, 130});
    Pump();
    // MOD_KEYUP asks for the release as well. Escape thus gives two WM_HOTKEY messages and F8,
    // registered without it, one: three in all.
    ASSERT_TRUE(RegisterHotKey(window, 7, MOD_KEYUP, VK_ESCAPE));
    ASSERT_TRUE(RegisterHotKey(window, 8, 0, VK_F8));
    // A key with the same modifiers can be held once, whatever window or id asks for it.
    EXPECT_FALSE(RegisterHotKey(other, 9, 0, VK_F8));
    EXPECT_EQ(GetLastError(), ERROR_HOTKEY_ALREADY_REGISTERED);
    Log().Clear();
    InputRouter::Key(VK_ESCAPE, true);
    InputRouter::Key(VK_ESCAPE, false);
    InputRouter::Key(VK_F8, true);
    InputRouter::Key(VK_F8, false);
    Pump();
    auto hot = Log().Of(window, WM_HOTKEY);
    ASSERT_EQ(hot.size(), 3u);
    EXPECT_EQ(hot[0].wParam, 7u);
    EXPECT_EQ(hot[0].lParam, MAKELPARAM(0, VK_ESCAPE));
    // The release has the same id and key as the press and is told apart by MOD_KEYUP in the low
    // word.
    EXPECT_EQ(hot[1].lParam, MAKELPARAM(MOD_KEYUP, VK_ESCAPE));
    EXPECT_EQ(hot[2].wParam, 8u);
    EXPECT_EQ(hot[2].lParam, MAKELPARAM(0, VK_F8));
    EXPECT_TRUE(Log().Of(window, WM_KEYDOWN).empty());
    EXPECT_TRUE(Log().Of(window, WM_KEYUP).empty()) << "the hot key's release is taken too";
    EXPECT_TRUE(UnregisterHotKey(window, 7));
    // With the hot key gone, the same key reaches the focus window as an ordinary WM_KEYDOWN.
    InputRouter::Key(VK_ESCAPE, true);
    Pump();
    EXPECT_EQ(Log().Of(window, WM_KEYDOWN).size(), 1u);
    DestroyWindow(window);
    EXPECT_TRUE(RegisterHotKey(other, 9, 0, VK_F8)) << "a destroyed window's hot keys are free again";
}

TEST_F(FocusInputTest, TheShellSeesKeysFirst) {
    HWND window = MakeWindow(kRecordingClass, WS_POPUP | WS_VISIBLE, {0, 30, 100, 130});
    Pump();
    std::vector<UINT> shellKeys;
    // The filter sees both press and release. True takes the key away from the windows, false lets
    // it through; F1 is taken both times but noted on the press.
    SetShellKeyFilter([&](UINT key, bool down, WCHAR) {
        if (key != VK_F1) return false;
        if (down) shellKeys.push_back(key);
        return true;
    });
    InputRouter::Key(VK_F1, true);
    InputRouter::Key(VK_F1, false);
    InputRouter::Key(VK_F2, true);
    Pump();
    // The filter refers to a local vector, so it has to be removed before this function returns,
    // and before an assertion below can leave it early.
    SetShellKeyFilter(nullptr);
    EXPECT_EQ(shellKeys, std::vector<UINT>{VK_F1});
    auto downs = Log().Of(window, WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].wParam, VK_F2);
}

TEST_F(FocusInputTest, TheForegroundWindowIsTheDevicesAndTheLowBitBringsTheLastActivePopup) {
    HWND main = MakeWindow(kRecordingClass, WS_POPUP | WS_VISIBLE, {0, 26, 240, 294});
    EXPECT_EQ(GetForegroundWindow(), main);
    // The last argument makes main the popup's owner, which is what ties the two together below.
    HWND popup = MakeWindow(kRecordingClass, WS_POPUP | WS_VISIBLE, {20, 60, 200, 200}, main);
    EXPECT_EQ(GetForegroundWindow(), popup);
    HWND other = MakeWindow(kRecordingClass, WS_POPUP | WS_VISIBLE, {0, 26, 240, 294});
    EXPECT_EQ(GetForegroundWindow(), other);
    // With the low bit set, main stands for its group and its last active popup comes forward. The
    // plain handle of `other` further down brings that window itself.
    ASSERT_TRUE(SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<UINT_PTR>(main) | 1)));
    EXPECT_EQ(GetForegroundWindow(), popup);
    EXPECT_EQ(GetActiveWindow(), popup);
    EXPECT_EQ(GetWindow(popup, GW_HWNDNEXT), main) << "the owner comes up just below its popup";
    ASSERT_TRUE(SetForegroundWindow(other));
    EXPECT_EQ(GetForegroundWindow(), other);
    DestroyWindow(other);
    EXPECT_NE(GetForegroundWindow(), other);
}

TEST_F(FocusInputTest, ASmartphoneHasNoStylus) {
    TempDevice phone("smartphone");
    HWND window = MakeWindow(kRecordingClass, WS_POPUP | WS_VISIBLE, {0, 30, 100, 130});
    Pump();
    // The point lies inside the shown window, so a missing tap means that the stylus was ignored
    // and not that it missed.
    InputRouter::Stylus(StylusAction::Down, 10, 40);
    Pump();
    EXPECT_TRUE(Log().Of(window, WM_LBUTTONDOWN).empty());
}

}  // namespace
}  // namespace pal::testing
