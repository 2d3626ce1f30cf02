// IsDialogMessage in the dialog's loop: Tab and Shift+Tab along the tab
// stops (disabled and hidden controls passed over), the arrows within a
// group, Enter to the default button and Escape to IDCANCEL, unless the
// focused control asks for the key with WM_GETDLGCODE.
#include <thread>

#include "DialogTestSupport.h"
#include "user/InputRouter.h"

namespace pal::testing {
namespace {

using DialogNavigationTest = DialogTest;

constexpr DWORD kPopup = WS_POPUP | WS_BORDER | DS_SETFONT;
constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;

// Controls 1 to 6: 2 is disabled, 3 hidden, 4 no tab stop; 5 and 6 are a
// group of their own.
TemplateBuilder NavigationTemplate() {
    // A group runs from a control with WS_GROUP to the one before the next WS_GROUP, so the groups
    // are 1 to 4 and 5 to 6. The order of the Item() calls is the tab order the tests expect.
    TemplateBuilder builder(kPopup, 80, 89);
    builder.Item(1, 0x0081, kEdit | WS_GROUP, {4, 4, 76, 14})
        .Item(2, 0x0081, kEdit | WS_DISABLED, {4, 16, 76, 26})
        .Item(3, 0x0081, (kEdit & ~WS_VISIBLE), {4, 28, 76, 38})
        .Item(4, 0x0081, WS_VISIBLE, {4, 40, 76, 50})
        .Item(5, 0x0081, kEdit | WS_GROUP, {4, 52, 76, 62})
        .Item(6, 0x0081, kEdit, {4, 64, 76, 74});
    return builder;
}

TEST_F(DialogNavigationTest, TabOrderIsCreationOrderPassingOverWhatCannotTakeTheFocus) {
    struct Case {
        const char* name;
        int from;  // 0: none
        BOOL previous;
        int expected;
    };
    // From 1 the search meets 2 (disabled), 3 (hidden) and 4 (no tab stop) before it stops at 5.
    // Control 4 can still be a starting point, though the search never ends on it.
    const std::vector<Case> cases = {
        {"from none the first tab stop", 0, FALSE, 1},
        {"disabled, hidden and no-tab-stop controls are passed over", 1, FALSE, 5},
        {"creation order", 5, FALSE, 6},
        {"going round at the end", 6, FALSE, 1},
        {"going round at the start", 1, TRUE, 6},
        {"from a control without a tab stop", 4, FALSE, 5},
        {"backwards from none the last", 0, TRUE, 6},
    };
    HWND main = MakeOwnerWindow();
    RunDialog(NavigationTemplate().Get(), main, [&](HWND dialog, UINT message, WPARAM, LPARAM) {
        if (message == WM_INITDIALOG) {
            // The controls already exist at WM_INITDIALOG, and the starting control is passed as
            // an argument, so neither focus nor key input is needed.
            for (const Case& c : cases) {
                HWND from = c.from ? GetDlgItem(dialog, c.from) : nullptr;
                EXPECT_EQ(GetDlgCtrlID(GetNextDlgTabItem(dialog, from, c.previous)), c.expected) << c.name;
            }
            EXPECT_EQ(GetDlgCtrlID(GetNextDlgGroupItem(dialog, GetDlgItem(dialog, 5), FALSE)), 6);
            EXPECT_EQ(GetDlgCtrlID(GetNextDlgGroupItem(dialog, GetDlgItem(dialog, 6), FALSE)), 5) << "round the group";
            // Going back from the first control of the group wraps to its end, which is 4. Moves
            // within a group do not ask for WS_TABSTOP, so 4 counts here though Tab skips it.
            EXPECT_EQ(GetDlgCtrlID(GetNextDlgGroupItem(dialog, GetDlgItem(dialog, 1), TRUE)), 4)
                << "disabled and hidden controls of the group are passed over";
            EndDialog(dialog, 0);
        }
        return INT_PTR{FALSE};
    });
}

TEST_F(DialogNavigationTest, TheTabStopsAreEmptyWhenNothingCanTakeTheFocus) {
    HWND main = MakeOwnerWindow();
    TemplateBuilder builder(kPopup, 80, 89);
    builder.Item(1, 0x0081, kEdit | WS_DISABLED, {4, 4, 76, 14});
    RunDialog(builder.Get(), main, [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) {
        if (message == WM_INITDIALOG) {
            // At WM_INITDIALOG, wParam is the control that would get the default focus. The only
            // control is disabled, so there is none.
            EXPECT_EQ(reinterpret_cast<HWND>(wParam), nullptr);
            EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, FALSE), nullptr);
            EndDialog(dialog, 0);
        }
        return INT_PTR{FALSE};
    });
}

// Presses keys once the dialog is up; the dialog ends on any WM_COMMAND with
// the command's id in the low word and the focused control's id in the high.
struct KeysCase {
    const char* name;
    std::vector<UINT> keys;  // VK_SHIFT is held down for the key after it
    // When set, this ID need not belong to a control of the template: 77 does not.
    int defaultId;           // DM_SETDEFID, or 0
    int command;
    // The focus at the moment the command arrives, which shows where the earlier keys moved it.
    int focused;
};

// RunDialog blocks this thread in the dialog's loop, so a second thread presses the keys. It
// borrows `c` by reference and is joined before the function returns.
INT_PTR RunWithKeys(HWND main, const TemplateBuilder& builder, const KeysCase& c) {
    std::thread user([&] {
        if (!WaitForShownDialog()) return ADD_FAILURE() << c.name << ": no dialog";
        bool shift = false;
        for (UINT key : c.keys) {
            // Shift goes down here and comes up after the next key: {VK_SHIFT, VK_TAB, VK_RETURN}
            // gives Shift down, Tab pressed and released, Shift up, then a plain Enter.
            if (key == VK_SHIFT) {
                InputRouter::Key(VK_SHIFT, true);
                shift = true;
                continue;
            }
            PressDialogKey(key);
            if (shift) InputRouter::Key(VK_SHIFT, false);
            shift = false;
        }
    });
    const INT_PTR result = RunDialog(builder.Get(), main, [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) {
        // Sent during WM_INITDIALOG, before the key thread can see a shown dialog, so the default
        // is in place when Enter comes.
        if (message == WM_INITDIALOG && c.defaultId) SendMessageW(dialog, DM_SETDEFID, c.defaultId, 0);
        // A nonzero high word is a control's notification and must not end the dialog. IDOK (1)
        // with control 5 focused gives 0x00050001, which the test splits again with LOWORD and
        // HIWORD.
        if (message == WM_COMMAND && HIWORD(wParam) == 0)
            EndDialog(dialog, MAKELONG(LOWORD(wParam), GetDlgCtrlID(GetFocus())));
        // TRUE for WM_INITDIALOG accepts the default focus, so the keys start from control 1.
        return INT_PTR{message == WM_INITDIALOG};
    });
    user.join();
    return result;
}

TEST_F(DialogNavigationTest, KeysMoveTheFocusAndPressTheButtons) {
    // The focus starts at 1 and the tab stops are 1, 5 and 6: three Tabs go 5, 6, 1, and Shift+Tab
    // goes straight to 6. No control is a default button, so Enter is expected as IDOK unless
    // DM_SETDEFID named another ID.
    const std::vector<KeysCase> cases = {
        {"Enter is IDOK", {VK_RETURN}, 0, IDOK, 1},
        {"Escape is IDCANCEL", {VK_ESCAPE}, 0, IDCANCEL, 1},
        {"Tab moves to the next tab stop", {VK_TAB, VK_RETURN}, 0, IDOK, 5},
        {"Tab goes round", {VK_TAB, VK_TAB, VK_TAB, VK_RETURN}, 0, IDOK, 1},
        {"Shift+Tab moves back", {VK_SHIFT, VK_TAB, VK_RETURN}, 0, IDOK, 6},
        {"Down moves within the group", {VK_TAB, VK_DOWN, VK_RETURN}, 0, IDOK, 6},
        {"Enter presses the default button DM_SETDEFID names", {VK_RETURN}, 77, 77, 1},
    };
    HWND main = MakeOwnerWindow();
    // Single-line edits take the arrows themselves: these controls are
    // plain windows of the test's class, which asks for no key.
    TemplateBuilder builder(kPopup, 80, 89);
    builder.Item(1, kRecordingClass, kEdit | WS_GROUP, {4, 4, 76, 14})
        .Item(2, kRecordingClass, kEdit | WS_DISABLED, {4, 16, 76, 26})
        .Item(3, kRecordingClass, (kEdit & ~WS_VISIBLE), {4, 28, 76, 38})
        .Item(4, kRecordingClass, WS_VISIBLE, {4, 40, 76, 50})
        .Item(5, kRecordingClass, kEdit | WS_GROUP, {4, 52, 76, 62})
        .Item(6, kRecordingClass, kEdit, {4, 64, 76, 74});
    // One template serves all cases, but each runs a new dialog, so no focus or default ID carries
    // over.
    for (const KeysCase& c : cases) {
        const INT_PTR result = RunWithKeys(main, builder, c);
        EXPECT_EQ(LOWORD(result), c.command) << c.name;
        EXPECT_EQ(HIWORD(result), c.focused) << c.name;
    }
}

TEST_F(DialogNavigationTest, AControlThatWantsAllKeysTakesEnterAndEscape) {
    HWND main = MakeOwnerWindow();
    TemplateBuilder builder(kPopup, 80, 89);
    builder.Item(1, 0x0081, kEdit | ES_MULTILINE | ES_WANTRETURN, {4, 4, 76, 40})
        .Item(2, 0x0081, kEdit, {4, 44, 76, 54});
    std::thread user([&] {
        HWND dialog = WaitForShownDialog();
        if (!dialog) return ADD_FAILURE() << "no dialog";
        // The 'B' after Escape acts as a marker: keys are handled in order, so once "b" is in the
        // text, Enter and Escape have been dealt with and the check for no commands means
        // something.
        PressDialogKey('A', u'a');
        PressDialogKey(VK_RETURN);
        PressDialogKey(VK_ESCAPE);
        PressDialogKey('B', u'b');
        HWND edit = GetDlgItem(dialog, 1);
        std::u16string text;
        // The dialog's thread handles the keys in its own time, so the text is polled. The buffer
        // is refilled with nulls for each try, because GetWindowTextW needs room to write into.
        EXPECT_TRUE(Eventually([&] {
            text.assign(16, u'\0');
            GetWindowTextW(edit, text.data(), static_cast<int>(text.size()));
            return std::u16string(text.c_str()) == u"a\r\nb";
        })) << "the edit took Enter";
        // Ended from another thread than the dialog's.
        EXPECT_TRUE(EndDialog(dialog, 11));
    });
    std::vector<int> commands;
    const INT_PTR result = RunDialog(builder.Get(), main, [&](HWND, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
        // The edit's own notifications have a nonzero high word and are left out; a command from
        // Enter or Escape would have zero there.
        if (message == WM_COMMAND && HIWORD(wParam) == 0) commands.push_back(LOWORD(wParam));
        return message == WM_INITDIALOG;
    });
    // Nothing in the handler ends the dialog, so RunDialog returns through the thread's EndDialog,
    // whose 11 is the expected result.
    user.join();
    EXPECT_EQ(result, 11);
    EXPECT_TRUE(commands.empty()) << "neither Enter nor Escape reached the dialog";
}

}  // namespace
}  // namespace pal::testing
