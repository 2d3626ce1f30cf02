// The "BUTTON" and "STATIC" controls: clicks by stylus, keys and BM_CLICK
// reach the parent as BN_CLICKED, check boxes keep their check, owner-drawn
// buttons ask the parent to draw them, statics with SS_NOTIFY tell of taps,
// and both paint in the colours the parent gives for WM_CTLCOLORSTATIC.
#include "DialogTestSupport.h"
#include "ScreenPixels.h"
#include "TestWindows.h"

namespace pal::testing {
namespace {

constexpr LPCWSTR kParentClass = u"Test.ControlParent";

// Globals, because the window procedure gets no pointer to the fixture. WM_DRAWITEM's structure
// belongs to the sender, so it is copied here for checks made after the message has returned.
DRAWITEMSTRUCT g_drawn{};
int g_drawCount = 0;
HBRUSH g_staticBrush = nullptr;

// Records like RecordingProc; keeps the last WM_DRAWITEM's structure and
// answers WM_CTLCOLORSTATIC with g_staticBrush.
LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Answered before RecordingProc sees it, so drawing requests are counted here and do not
    // appear in the log. TRUE says the message was handled.
    if (message == WM_DRAWITEM) {
        g_drawn = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        ++g_drawCount;
        return TRUE;
    }
    // With no brush set the message falls through to RecordingProc, so the other tests get its
    // usual answer.
    if (message == WM_CTLCOLORSTATIC && g_staticBrush) {
        SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
        return reinterpret_cast<LRESULT>(g_staticBrush);
    }
    return RecordingProc(window, message, wParam, lParam);
}

class DialogControlsTest : public DialogTest {
protected:
    // The base SetUp comes first: it empties the log that Notifications() reads. The class must be
    // registered before the window is created from it.
    void SetUp() override {
        DialogTest::SetUp();
        RegisterTestClass(kParentClass, ParentProc, GetSysColorBrush(COLOR_WINDOW));
        parent_ = CreateWindowExW(0, kParentClass, u"", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
        SetForegroundWindow(parent_);
        Pump();
    }
    // For a child window the menu argument carries the control's ID, which comes back in
    // WM_COMMAND and WM_DRAWITEM. The fixed size of 120 by 24 matters to the tests: it decides
    // which points lie outside and what rcItem must be.
    HWND Control(LPCWSTR className, DWORD style, int id, LPCWSTR text = u"Label") {
        return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, 10, 10, 120, 24, parent_,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    }
    // The notification codes the parent received from the control `id`.
    std::vector<WORD> Notifications(int id) const {
        // WM_COMMAND packs the ID in the low word of wParam and the code in the high word. The
        // codes come from the whole log, which is emptied only in SetUp, so a test that reuses an
        // ID would also see the earlier control's codes.
        std::vector<WORD> codes;
        for (const Received& r : Log().Of(parent_, WM_COMMAND)) {
            if (LOWORD(r.wParam) == id) codes.push_back(HIWORD(r.wParam));
        }
        return codes;
    }
    HWND parent_ = nullptr;
};

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

TEST_F(DialogControlsTest, APushButtonClickedByStylusKeyOrMessageTellsItsParent) {
    struct Case {
        const char* name;
        std::vector<std::pair<UINT, LPARAM>> messages;  // (message, lParam); wParam VK_SPACE for keys
        std::size_t clicks;
    };
    // The control is 120 wide, so the release at x = 500 is outside it and must cancel the click,
    // while the one at (6, 6) is inside and completes it.
    const std::vector<Case> cases = {
        {"a tap", {{WM_LBUTTONDOWN, At(5, 5)}, {WM_LBUTTONUP, At(6, 6)}}, 1},
        {"a press released outside", {{WM_LBUTTONDOWN, At(5, 5)}, {WM_LBUTTONUP, At(500, 6)}}, 0},
        {"the space key", {{WM_KEYDOWN, 0}, {WM_KEYUP, 0}}, 1},
        {"BM_CLICK", {{BM_CLICK, 0}}, 1},
    };
    // The cases share one parent and one log. Counting up gives the buttons the IDs 101 to 104,
    // which keeps their notifications apart.
    int id = 100;
    for (const Case& c : cases) {
        HWND button = Control(u"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, ++id);
        ASSERT_NE(button, nullptr);
        for (const auto& [message, lParam] : c.messages) {
            const WPARAM wParam = (message == WM_KEYDOWN || message == WM_KEYUP) ? VK_SPACE : 0;
            SendMessageW(button, message, wParam, lParam);
        }
        // The parentheses build a vector of c.clicks copies of BN_CLICKED: one element for a tap,
        // an empty vector for a press released outside. An extra notification fails the comparison
        // as well as a missing one.
        EXPECT_EQ(Notifications(id), std::vector<WORD>(c.clicks, BN_CLICKED)) << c.name;
        for (const Received& r : Log().Of(parent_, WM_COMMAND)) {
            if (LOWORD(r.wParam) == id) {
                EXPECT_EQ(reinterpret_cast<HWND>(r.lParam), button) << c.name;
            }
        }
        // Masked, since BM_GETSTATE also reports check and focus bits. The button must be up even
        // after the cancelled press.
        EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0) << c.name << ": up again";
    }
}

TEST_F(DialogControlsTest, CheckBoxesKeepTheirCheck) {
    HWND automatic = Control(u"BUTTON", BS_AUTOCHECKBOX, 1);
    HWND manual = Control(u"BUTTON", BS_CHECKBOX, 2);
    EXPECT_EQ(SendMessageW(automatic, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
    SendMessageW(automatic, BM_CLICK, 0, 0);
    // parent_ is an ordinary window, not a dialog: the call needs just a parent and a child's ID.
    EXPECT_EQ(IsDlgButtonChecked(parent_, 1), BST_CHECKED) << "a click checks an automatic box";
    SendMessageW(automatic, BM_CLICK, 0, 0);
    EXPECT_EQ(IsDlgButtonChecked(parent_, 1), BST_UNCHECKED) << "and a second clears it";
    // BS_CHECKBOX leaves the check to the program: the click still sends BN_CLICKED, but the state
    // changes only with the CheckDlgButton call below.
    SendMessageW(manual, BM_CLICK, 0, 0);
    EXPECT_EQ(IsDlgButtonChecked(parent_, 2), BST_UNCHECKED) << "the program checks a plain box";
    EXPECT_EQ(Notifications(2), std::vector<WORD>{BN_CLICKED});
    EXPECT_TRUE(CheckDlgButton(parent_, 2, BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(parent_, 2), BST_CHECKED);
    EXPECT_EQ(SendMessageW(manual, BM_GETSTATE, 0, 0) & BST_CHECKED, BST_CHECKED);
    EXPECT_EQ(SendMessageW(manual, WM_GETDLGCODE, 0, 0), DLGC_BUTTON);
    // The extra bit is how a dialog manager tells a default push button from other buttons.
    EXPECT_EQ(SendMessageW(Control(u"BUTTON", BS_DEFPUSHBUTTON, 3), WM_GETDLGCODE, 0, 0),
              DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    // No child has the ID 99, so there is nothing to check and the call must report failure.
    EXPECT_FALSE(CheckDlgButton(parent_, 99, BST_CHECKED));
}

TEST_F(DialogControlsTest, AnOwnerDrawnButtonAsksItsParentToDrawIt) {
    HWND button = Control(u"BUTTON", BS_OWNERDRAW, 7);
    // Reset after the control exists, so that a drawing caused by its creation is not counted.
    g_drawCount = 0;
    InvalidateRect(button, nullptr, FALSE);
    // UpdateWindow paints before it returns, so g_drawn can be read on the next line without
    // pumping messages. The later steps rely on this too.
    UpdateWindow(button);
    ASSERT_EQ(g_drawCount, 1);
    EXPECT_EQ(g_drawn.CtlType, ODT_BUTTON);
    EXPECT_EQ(g_drawn.CtlID, 7u);
    EXPECT_EQ(g_drawn.hwndItem, button);
    EXPECT_EQ(g_drawn.itemAction, ODA_DRAWENTIRE);
    EXPECT_EQ(g_drawn.itemState & ODS_SELECTED, 0u);
    // The rectangle is in the button's own coordinates, so right and bottom equal the width and
    // height given by Control().
    EXPECT_EQ(g_drawn.rcItem.right, 120);
    EXPECT_EQ(g_drawn.rcItem.bottom, 24);
    EXPECT_NE(g_drawn.hDC, nullptr);
    SendMessageW(button, BM_SETSTATE, TRUE, 0);
    UpdateWindow(button);
    EXPECT_EQ(g_drawn.itemState & ODS_SELECTED, ODS_SELECTED) << "pushed";
    // Focus is taken while the button is still pushed. Testing both bits together after the
    // release shows that ODS_SELECTED went away and ODS_FOCUS stayed.
    SetFocus(button);
    SendMessageW(button, BM_SETSTATE, FALSE, 0);
    UpdateWindow(button);
    EXPECT_EQ(g_drawn.itemState & (ODS_SELECTED | ODS_FOCUS), ODS_FOCUS);
    EnableWindow(button, FALSE);
    UpdateWindow(button);
    EXPECT_EQ(g_drawn.itemState & ODS_DISABLED, ODS_DISABLED);
}

TEST_F(DialogControlsTest, AStaticTellsOfTapsOnlyWithNotify) {
    HWND notifying = Control(u"STATIC", SS_NOTIFY, 1);
    HWND quiet = Control(u"STATIC", SS_LEFT, 2);
    SendMessageW(notifying, WM_LBUTTONDOWN, MK_LBUTTON, At(3, 3));
    SendMessageW(notifying, WM_LBUTTONUP, 0, At(3, 3));
    SendMessageW(quiet, WM_LBUTTONDOWN, MK_LBUTTON, At(3, 3));
    EXPECT_EQ(Notifications(1), std::vector<WORD>{STN_CLICKED});
    EXPECT_TRUE(Notifications(2).empty());
    EXPECT_EQ(SendMessageW(quiet, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    // The buffer is larger than the text, so it goes through c_str() to end at the first null;
    // comparing all 16 units with the 7 of "Changed" would fail.
    std::u16string text(16, u'\0');
    SetWindowTextW(quiet, u"Changed");
    GetWindowTextW(quiet, text.data(), static_cast<int>(text.size()));
    EXPECT_EQ(std::u16string(text.c_str()), u"Changed");
}

TEST_F(DialogControlsTest, StaticsAndCheckBoxesPaintInTheParentsColours) {
    const COLORREF colour = RGB(10, 200, 30);
    // Set before the controls exist, so that their first painting already gets this brush from
    // ParentProc.
    g_staticBrush = CreateSolidBrush(colour);
    // Zero stands for the static; BS_AUTOCHECKBOX is not zero, so the style alone can choose the
    // class.
    for (DWORD style : {DWORD{0}, DWORD{BS_AUTOCHECKBOX}}) {
        HWND control = style ? Control(u"BUTTON", style, 1, u"") : Control(u"STATIC", SS_LEFT, 1, u"");
        UpdateWindow(control);
        RECT onScreen{};
        // Pixel() is given screen coordinates. The rectangle's right edge is exclusive, so right -
        // 2 is still inside the control.
        GetWindowRect(control, &onScreen);
        // The far right is past any box or text.
        EXPECT_EQ(Pixel(onScreen.right - 2, onScreen.top + 2), colour) << (style ? "check box" : "static");
        // Both controls use the same place and ID, so the first must be gone before the second is
        // painted and measured.
        DestroyWindow(control);
    }
    // Deleted once no control is left to paint with it, then cleared so that ParentProc does not
    // hand out a dead handle in a later test.
    DeleteObject(g_staticBrush);
    g_staticBrush = nullptr;
}

TEST_F(DialogControlsTest, EnterPressesTheFocusedOrTheDefaultPushButtonOfADialog) {
    HWND main = MakeOwnerWindow();
    TemplateBuilder builder(WS_POPUP | WS_BORDER | DS_SETFONT, 80, 89);
    builder.Item(10, 0x0080, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, {4, 4, 76, 14}, u"Check")
        .Item(11, 0x0080, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, {4, 20, 36, 34}, u"Other")
        .Item(12, 0x0080, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, {40, 20, 76, 34}, u"Default")
        .Item(13, 0x0082, WS_VISIBLE, {4, 40, 76, 50}, u"A label");
    std::vector<int> commands;
    const INT_PTR result = RunDialog(builder.Get(), main, [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) {
        if (message == WM_INITDIALOG) {
            // Enter with the check box focused presses the default button;
            // with a push button focused, that one.
            PostMessageW(dialog, WM_APP, 0, 0);
            // TRUE lets the dialog manager set the focus to the first tab stop, the check box 10.
            // The posted WM_APP arrives after that, so GetFocus() finds it there.
            return INT_PTR{TRUE};
        }
        if (message == WM_APP) {
            // The key message is made by hand and given straight to IsDialogMessageW, so no key
            // has to pass through the input queue.
            MSG key{GetFocus(), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
            IsDialogMessageW(dialog, &key);
            SetFocus(GetDlgItem(dialog, 11));
            // The message names its target window, so it must follow the focus to button 11 before
            // it is used again.
            key.hwnd = GetFocus();
            IsDialogMessageW(dialog, &key);
            EXPECT_EQ(GetDlgItem(dialog, 13), GetWindow(GetWindow(dialog, GW_CHILD), GW_HWNDFIRST));
            EndDialog(dialog, 1);
        }
        if (message == WM_COMMAND) commands.push_back(LOWORD(wParam));
        return INT_PTR{FALSE};
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(commands, (std::vector<int>{12, 11}));
}

}  // namespace
}  // namespace pal::testing
