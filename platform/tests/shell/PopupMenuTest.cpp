// TrackPopupMenuEx: the popup the layer draws and its modal loop, driven by
// keys and the stylus from another thread while the test's thread is in it.
#include "ShellTestSupport.h"
#include "user/ShellLook.h"

namespace pal::testing {
namespace {

using PopupMenuTest = ShellTest;

// The height of a text item. Separators are shorter, so positions below one need a correction.
int ItemHeight() { return look::Scaled(22); }

// The middle of item `index` of a popup whose items are all texts.
POINT ItemCentre(HWND popup, int index) {
    // The extra 1 steps over the popup's border. With a scale of one, item 1 has its middle at top
    // + 1 + 22 + 11 = top + 34.
    RECT r;
    GetWindowRect(popup, &r);
    return {(r.left + r.right) / 2, r.top + 1 + ItemHeight() * index + ItemHeight() / 2};
}

// Waits for an exact number of open popups, so it serves for closing as well as opening: 2 once a
// submenu has opened, 1 once it has gone.
bool WaitForPopups(std::size_t count) {
    return Eventually([count] { return PopupMenus().size() == count; });
}

// Positions are A 0, Grey 1, the separator 2 and C 3, while C's identifier is 3 as well. The
// greyed item and the separator sit between the two that can be chosen.
HMENU Letters() {
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, u"A");
    AppendMenuW(menu, MF_STRING | MF_GRAYED, 2, u"Grey");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, 3, u"C");
    return menu;
}

TEST_F(PopupMenuTest, KeysMoveOverSeparatorsAndChooseAndTheOwnerIsToldAroundIt) {
    HWND owner = MakeMainWindow();
    Pump();
    HMENU menu = Letters();
    Log().Clear();
    BOOL chosen = 0;
    {
        UserThread user([] {
            if (!WaitForPopups(1)) return ADD_FAILURE() << "no popup";
            // A starts selected. Down selects Grey, Return there is ignored, Down skips the
            // separator to C, and Return chooses identifier 3. If the greyed item could be chosen,
            // the result would be 2.
            PressKey(VK_DOWN);    // to the greyed item: it can be shown selected
            PressKey(VK_RETURN);  // but not chosen
            PressKey(VK_DOWN);    // over the separator
            PressKey(VK_RETURN);
        });
        chosen = TrackPopupMenuEx(menu, TPM_RETURNCMD, 20, 60, owner, nullptr);
    }
    EXPECT_EQ(chosen, 3);
    // The log is read before pumping, so it holds what reached the owner while the menu ran. The
    // exact list also shows the order: the loop is entered, the popup is announced, the loop ends.
    EXPECT_EQ(Log().Messages(owner, {WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_EXITMENULOOP, WM_KEYDOWN, WM_COMMAND}),
              (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_EXITMENULOOP}))
        << "the keys were the menu's; with TPM_RETURNCMD nothing is posted";
    EXPECT_EQ(reinterpret_cast<HMENU>(Log().Of(owner, WM_INITMENUPOPUP).at(0).wParam), menu);
    EXPECT_TRUE(PopupMenus().empty());
    // A command would be posted, not sent, so the queue is emptied before its absence is checked.
    Pump();
    EXPECT_TRUE(Log().Of(owner, WM_COMMAND).empty());
}

TEST_F(PopupMenuTest, WithoutReturnCmdTheChoiceIsPostedAsACommand) {
    HWND owner = MakeMainWindow();
    Pump();
    Log().Clear();
    BOOL shown = FALSE;
    {
        UserThread user([] {
            if (!WaitForPopups(1)) return ADD_FAILURE() << "no popup";
            // From A, the first item, Up lands on C, the last.
            PressKey(VK_UP);  // wraps round to the last item
            PressKey(VK_RETURN);
        });
        shown = TrackPopupMenuEx(Letters(), TPM_LEFTALIGN, 20, 60, owner, nullptr);
    }
    EXPECT_TRUE(shown);
    // The result only says that the menu was shown. The choice waits in the queue as WM_COMMAND
    // until it is pumped.
    Pump();
    auto commands = Log().Of(owner, WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    // The low word is the chosen identifier. The zero high word and zero lParam mark a command
    // that came from a menu.
    EXPECT_EQ(commands[0].wParam, MAKEWPARAM(3, 0));
    EXPECT_EQ(commands[0].lParam, 0);
}

TEST_F(PopupMenuTest, SubmenusOpenWithRightAndCloseWithLeftOrBack) {
    HWND owner = MakeMainWindow();
    Pump();
    HMENU sub = CreatePopupMenu();
    AppendMenuW(sub, MF_STRING, 11, u"S1");
    AppendMenuW(sub, MF_STRING, 12, u"S2");
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, u"A");
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"Sub");
    Log().Clear();
    BOOL chosen = 0;
    {
        UserThread user([] {
            if (!WaitForPopups(1)) return ADD_FAILURE() << "no popup";
            // Moves from A to Sub, the item that opens the submenu.
            PressKey(VK_DOWN);
            PressKey(VK_RIGHT);
            // Waiting after each key proves that it took effect before the next is pressed, and
            // makes a failure name the key that did nothing.
            if (!WaitForPopups(2)) return ADD_FAILURE() << "Right did not open the submenu";
            PressKey(VK_LEFT);
            if (!WaitForPopups(1)) return ADD_FAILURE() << "Left did not close the submenu";
            PressKey(VK_RETURN);  // the action key opens it too
            if (!WaitForPopups(2)) return ADD_FAILURE() << "the action key did not open the submenu";
            PressKey(VK_ESCAPE);  // Back closes only the submenu
            if (!WaitForPopups(1)) return ADD_FAILURE() << "Back did not close the submenu";
            // Closing the submenu leaves Sub selected, so Right opens it again with S1 selected.
            // Down moves to S2 and Return chooses 12.
            PressKey(VK_RIGHT);
            PressKey(VK_DOWN);
            PressKey(VK_RETURN);
        });
        chosen = TrackPopupMenuEx(menu, TPM_RETURNCMD, 20, 60, owner, nullptr);
    }
    EXPECT_EQ(chosen, 12);
    auto inits = Log().Of(owner, WM_INITMENUPOPUP);
    // One for the menu itself, then one for each opening of the submenu: by Right, by Return and
    // by Right again.
    ASSERT_EQ(inits.size(), 4u) << "once for the menu, then each time the submenu opened";
    EXPECT_EQ(reinterpret_cast<HMENU>(inits[1].wParam), sub);
    // A is at position 0, so the item that opens the submenu is at 1.
    EXPECT_EQ(LOWORD(inits[1].lParam), 1) << "its position in its parent";
}

TEST_F(PopupMenuTest, BackOrASoftKeyCancels) {
    HWND owner = MakeMainWindow();
    Pump();
    for (UINT key : {VK_ESCAPE, VK_TSOFT1, VK_TSOFT2}) {
        // Starts at -1 so that the 0 of a cancelled menu can be told from a value never written.
        BOOL chosen = -1;
        {
            UserThread user([key] {
                if (!WaitForPopups(1)) return ADD_FAILURE() << "no popup";
                PressKey(key);
            });
            chosen = TrackPopupMenuEx(Letters(), TPM_RETURNCMD, 20, 60, owner, nullptr);
        }
        EXPECT_EQ(chosen, 0) << "key " << key;
        EXPECT_TRUE(PopupMenus().empty());
    }
}

TEST_F(PopupMenuTest, ATapChoosesAnItemAndATapOutsideCancels) {
    HWND owner = MakeMainWindow();
    Pump();
    BOOL chosen = 0;
    {
        UserThread user([] {
            if (!WaitForPopups(1)) return ADD_FAILURE() << "no popup";
            const HWND popup = PopupMenus()[0];
            const POINT grey = ItemCentre(popup, 1);
            // The popup must stay open after this tap. If it chose Grey or cancelled, the tap on C
            // would have no menu to hit and the result would not be 3.
            Tap(grey.x, grey.y);  // a greyed item does nothing
            const POINT c = ItemCentre(popup, 3);
            // ItemCentre counts the separator as a full item, so one item height is taken off and
            // the separator's own 7 added. With a scale of one that turns top + 78 into top + 63.
            Tap(c.x, c.y - ItemHeight() + look::Scaled(7));  // C sits below the short separator
        });
        chosen = TrackPopupMenuEx(Letters(), TPM_RETURNCMD, 20, 60, owner, nullptr);
    }
    EXPECT_EQ(chosen, 3);
    {
        UserThread user([] {
            if (!WaitForPopups(1)) return ADD_FAILURE() << "no popup";
            // The popup opens near 20, 60 and has only four short items, so this point is well
            // outside it.
            Tap(200, 250);
        });
        chosen = TrackPopupMenuEx(Letters(), TPM_RETURNCMD, 20, 60, owner, nullptr);
    }
    EXPECT_EQ(chosen, 0);
}

TEST_F(PopupMenuTest, ThePopupIsDrawnWithTheSelectionAndStaysAboveTheMenuBar) {
    HWND owner = MakeMainWindow();
    Pump();
    RECT popupRect{};
    COLORREF selected = 0, other = 0;
    {
        UserThread user([&] {
            if (!WaitForPopups(1)) return ADD_FAILURE() << "no popup";
            const HWND popup = PopupMenus()[0];
            GetWindowRect(popup, &popupRect);
            const POINT first = ItemCentre(popup, 0);
            // Left of the text, in the check-mark column.
            Eventually([&] {
                return Screen::Instance().PixelAt(popupRect.left + 3, first.y) == GetSysColor(COLOR_HIGHLIGHT);
            });
            // Sampled while the popup is still open and compared after the menu has ended. The
            // wait above only gives the popup time to be painted, and the comparison at the end
            // decides.
            selected = Screen::Instance().PixelAt(popupRect.left + 3, first.y);
            // The same column in the row of C, which isn't selected, with the same correction for
            // the short separator as in the tap test.
            other =
                Screen::Instance().PixelAt(popupRect.left + 3, ItemCentre(popup, 3).y - ItemHeight() + look::Scaled(7));
            // Must come after the samples, because closing the popup takes its pixels off the
            // screen.
            PressKey(VK_ESCAPE);
        });
        // Asked for low on the screen, the menu keeps out of the shell's menu bar.
        TrackPopupMenuEx(Letters(), TPM_RETURNCMD, 20, 310, owner, nullptr);
    }
    EXPECT_EQ(selected, GetSysColor(COLOR_HIGHLIGHT)) << "the first item starts selected";
    EXPECT_EQ(other, GetSysColor(COLOR_MENU));
    // Two limits apply: the popup's bottom edge stays above the menu bar, and it also ends no
    // lower than the point asked for.
    EXPECT_LE(popupRect.bottom, GetSystemMetrics(SM_CYSCREEN) - ShellLayout::MenuBarHeight());
    EXPECT_LE(popupRect.bottom, 310) << "flipped above the point";
}

// Tries to open a second menu while the first is being announced. The refusal comes before the
// second menu sends its own WM_INITMENUPOPUP, otherwise this procedure would call itself again.
LRESULT CALLBACK NestingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITMENUPOPUP) {
        HMENU another = CreatePopupMenu();
        AppendMenuW(another, MF_STRING, 9, u"Nested");
        const BOOL nested = TrackPopupMenuEx(another, TPM_RETURNCMD, 0, 60, window, nullptr);
        // The outcome is logged as a WM_APP entry, the result in wParam and the error in lParam,
        // for the test to read once the outer menu has ended.
        Log().Add({window, WM_APP, static_cast<WPARAM>(nested), static_cast<LPARAM>(GetLastError())});
    }
    return NotifyRecordingProc(window, message, wParam, lParam);
}

TEST_F(PopupMenuTest, BadRequestsFailAndTheMenuEndsWhenItsOwnerGoes) {
    HWND owner = MakeMainWindow();
    Pump();
    // The refused calls here fail before a popup is shown, so they return without a helper thread
    // to close anything.
    EXPECT_FALSE(TrackPopupMenuEx(CreatePopupMenu(), TPM_RETURNCMD, 0, 60, owner, nullptr)) << "empty";
    EXPECT_FALSE(TrackPopupMenuEx(reinterpret_cast<HMENU>(0x77), 0, 0, 60, owner, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
    // The menu is valid this time, so the error must name the window and not the menu.
    EXPECT_FALSE(TrackPopupMenuEx(Letters(), 0, 0, 60, reinterpret_cast<HWND>(0x1000), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);

    // One menu at a time per thread.
    RegisterTestClass(u"Test.Nesting", NestingProc);
    HWND nesting = MakeWindow(u"Test.Nesting", WS_POPUP | WS_VISIBLE, {0, 26, 240, 294});
    {
        UserThread user([] {
            if (!WaitForPopups(1)) return ADD_FAILURE() << "no popup";
            // The refused nested call leaves the outer menu running, so it still has to be closed
            // by a key.
            PressKey(VK_ESCAPE);
        });
        TrackPopupMenuEx(Letters(), TPM_RETURNCMD, 0, 60, nesting, nullptr);
    }
    auto nested = Log().Of(nesting, WM_APP);
    // One entry means one WM_INITMENUPOPUP: the outer menu's, and none for the refused one.
    ASSERT_EQ(nested.size(), 1u);
    EXPECT_EQ(nested[0].wParam, 0u);
    EXPECT_EQ(static_cast<DWORD>(nested[0].lParam), ERROR_POPUP_ALREADY_ACTIVE);

    // The owner closed (and destroyed) while its menu is up ends the menu.
    BOOL chosen = -1;
    {
        UserThread user([owner] {
            if (!WaitForPopups(1)) return ADD_FAILURE() << "no popup";
            // Posted, so that the owner's own thread handles it inside the menu's loop. The loop
            // must then notice that its owner is gone and return 0, not wait for more input.
            PostMessageW(owner, WM_CLOSE, 0, 0);
        });
        chosen = TrackPopupMenuEx(Letters(), TPM_RETURNCMD, 0, 60, owner, nullptr);
    }
    EXPECT_EQ(chosen, 0);
    EXPECT_FALSE(IsWindow(owner));
    EXPECT_TRUE(PopupMenus().empty());
}

TEST_F(PopupMenuTest, AQuitRequestEndsTheMenuAndStaysForTheLoopOutside) {
    HWND owner = MakeMainWindow();
    Pump();
    const DWORD self = GetCurrentThreadId();
    BOOL chosen = -1;
    {
        UserThread user([self] {
            if (!WaitForPopups(1)) return ADD_FAILURE() << "no popup";
            PostThreadMessageW(self, WM_QUIT, 5, 0);
        });
        chosen = TrackPopupMenuEx(Letters(), TPM_RETURNCMD, 0, 60, owner, nullptr);
    }
    EXPECT_EQ(chosen, 0);
    MSG message;
    // No filter is used, so the quit request must be the first message found: the menu's loop left
    // it in the queue with its exit code 5.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wParam, 5u);
}

}  // namespace
}  // namespace pal::testing
