// The text editor and the category-name editor run through the dialog
// manager: what Done gives back (nothing without a change, the text without
// its trailing blanks), Cancel, the edit control and where it sits at 96 and
// 192 dpi, the Back key deleting instead of closing, the insertions and the
// clipboard commands, the menu's greyed items, and the category name that
// is refused with a warning while the editor stays open.
#include "dialogs/TextEditDlg.h"

#include <gtest/gtest.h>

#include <string>

#include "DialogsTesting.h"
#include "FrozenClock.h"
#include "PimImport.h"
#include "dialogs/CategoryNameEditDlg.h"
#include "utilities/DateText.h"
#include "utilities/DateTime.h"

namespace {

// Each test queues its steps with Later and then calls Run, which blocks in the dialog's modal
// loop where those steps execute. The last step has to close the editor, by a soft key or a
// command, or Run doesn't return. What a step sees in the live window is copied into locals and
// checked once Run is back.
class TextEditDlgTest : public dlgtest::DialogFixture {
protected:
    // Looks the control up anew at each call, in the dialog that is current then, so it is of use
    // only from a step while the editor runs.
    static HWND Edit() { return GetDlgItem(Dialog(), CTextEditDlg::kEditId); }
    static std::u16string EditText() {
        CeString text;
        GetWindowTextString(text, Edit());
        return std::u16string(text.c_str());
    }
    // Replaces the whole text of the edit instead of inserting at the caret, so a test names the
    // full text it wants to end up with.
    static void Type(const WCHAR* text) { SetWindowTextW(Edit(), text); }
    // Sends the press and then the release as hotkey messages to the dialog, not as key messages
    // to the edit. The low word of the parameter holds the modifiers, where MOD_KEYUP marks the
    // release, and the high word holds the key.
    static void Back() {
        SendMessageW(Dialog(), WM_HOTKEY, VK_TBACK, MAKELPARAM(0, VK_TBACK));
        SendMessageW(Dialog(), WM_HOTKEY, VK_TBACK, MAKELPARAM(MOD_KEYUP, VK_TBACK));
    }

    // One editor object serves all rows of a test, so these loops also check that Run can be
    // called again without anything left from the run before.
    CTextEditDlg editor;
};

TEST_F(TextEditDlgTest, DoneGivesBackWhatChanged) {
    struct Row {
        const char* name;
        const WCHAR* typed;  // null: nothing typed
        int result;
        const WCHAR* text;
    };
    // The result and the stored text are separate checks. Typing "Lunch" plus blanks gives 1
    // although the caller gets back "Lunch", the text it passed in: the comparison sees the
    // untrimmed text. Trimming before comparing would turn that row into 0.
    const Row rows[] = {
        {"no change", nullptr, 0, u"Lunch"},
        {"the same text typed again", u"Lunch", 0, u"Lunch"},
        {"a change", u"Lunch at noon", 1, u"Lunch at noon"},
        {"another case", u"lunch", 1, u"lunch"},
        {"only trailing blanks added: changed, stored trimmed", u"Lunch \t ", 1, u"Lunch"},
        {"trailing blanks after a change", u"Dinner  ", 1, u"Dinner"},
        {"emptied", u"", 1, u""},
    };
    Open();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CeString text(u"Lunch");
        // Capturing the row by reference is sound because the step runs inside the Run call below,
        // before the loop moves on.
        Later([&] {
            if (row.typed != nullptr) Type(row.typed);
            SoftKey(1);
        });
        EXPECT_EQ(editor.Run(owner, text, u"Subject", FALSE), row.result);
        EXPECT_EQ(std::u16string(text.c_str()), row.text);
    }
}

// A caller that started the editor with a typed letter already added names
// the text from before it: Done at once is then a change.
TEST_F(TextEditDlgTest, DoneComparesWithTheTextTheCallerNames) {
    struct Row {
        const char* name;
        // Null compares with the text passed in. With "Lunch" named here and "Lunch x" passed in,
        // Done gives 1 though the step types nothing.
        const WCHAR* unchanged;
        int result;
    };
    const Row rows[] = {
        {"the seeded text itself", nullptr, 0},
        {"the text from before the letter", u"Lunch", 1},
        {"the same as the seeded text", u"Lunch x", 0},
    };
    Open();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CeString text(u"Lunch x");
        Later([&] { SoftKey(1); });
        EXPECT_EQ(editor.Run(owner, text, u"Subject", FALSE, row.unchanged), row.result);
        EXPECT_EQ(std::u16string(text.c_str()), u"Lunch x");
    }
}

TEST_F(TextEditDlgTest, CancelAndOkByCommand) {
    struct Row {
        const char* name;
        UINT command;
        int result;
        const WCHAR* text;
    };
    // Every row types "Tea" first, so the cancelling rows show that an edited text is dropped and
    // the caller's "Lunch" stays as it was.
    const Row rows[] = {
        {"Cancel", CMD_CANCEL, 0, u"Lunch"},
        {"IDCANCEL", IDCANCEL, 0, u"Lunch"},
        {"IDOK", IDOK, 1, u"Tea"},
        {"Done", CMD_DONE, 1, u"Tea"},
    };
    Open();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CeString text(u"Lunch");
        Later([&] {
            Type(u"Tea");
            Command(row.command);
        });
        EXPECT_EQ(editor.Run(owner, text, u"Subject", TRUE), row.result);
        EXPECT_EQ(std::u16string(text.c_str()), row.text);
    }
}

// The scale turns lengths given for 96 dpi into pixels of the profile's screen.
struct ScreenRow {
    const char* profile;
    int scale;  // 1 at 96 dpi, 2 at 192
};

// Inherits the helpers and the editor from the plain fixture; each TEST_P on it runs once for
// every screen listed in the instantiation below.
class TextEditDlgScreenTest : public TextEditDlgTest, public ::testing::WithParamInterface<ScreenRow> {};

TEST_P(TextEditDlgScreenTest, TheSingleLineEditSitsBelowTheTitleBarWithTheCaretAtTheEnd) {
    Open(GetParam().profile);
    const int s = GetParam().scale;
    RECT placed{};
    RECT client{};
    WCHAR className[32] = {};
    LONG_PTR style = 0;
    // Starts at a value the check can't accept, so a query that goes unanswered fails the test.
    DWORD start = 99;
    HWND focus = nullptr;
    HWND shownEdit = nullptr;
    Later([&] {
        shownEdit = Edit();
        GetClassNameW(shownEdit, className, 32);
        style = GetWindowLongW(shownEdit, GWL_STYLE);
        GetWindowRect(shownEdit, &placed);
        // GetWindowRect answers in screen coordinates. Both corners are mapped as two points into
        // the dialog's client area, the system the title bar height and the client rectangle are
        // measured in.
        MapWindowPoints(nullptr, Dialog(), reinterpret_cast<POINT*>(&placed), 2);
        GetClientRect(Dialog(), &client);
        SendMessageW(shownEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
        focus = GetFocus();
        // Has to come last: it ends the dialog, and the edit can't be measured after that.
        SoftKey(1);
    });
    CeString text(u"Lunch");
    editor.Run(owner, text, u"Subject", FALSE);
    EXPECT_EQ(std::u16string(className), u"CAPEDIT");
    // The whole style word is compared, so one style bit more or less in the control fails the
    // test.
    EXPECT_EQ(static_cast<DWORD>(style), 0x50810080u);
    EXPECT_EQ(placed.left, 2 * s);
    EXPECT_EQ(placed.top, CDlgTitleBar::GetHeight() + 2 * s);
    // A margin of 2 on either side takes 4 off the width. At scale 2 the edit starts at 4, is 8
    // pixels narrower than the client area and 44 high.
    EXPECT_EQ(placed.right - placed.left, client.right - 4 * s);
    EXPECT_EQ(placed.bottom - placed.top, 22 * s);
    EXPECT_EQ(start, 5u) << "the caret at the end";
    EXPECT_EQ(focus, shownEdit);
}

TEST_P(TextEditDlgScreenTest, TheMultiLineEditFillsTheAreaBelowTheTitleBar) {
    Open(GetParam().profile);
    RECT placed{};
    RECT client{};
    LONG_PTR style = 0;
    Later([&] {
        style = GetWindowLongW(Edit(), GWL_STYLE);
        GetWindowRect(Edit(), &placed);
        MapWindowPoints(nullptr, Dialog(), reinterpret_cast<POINT*>(&placed), 2);
        GetClientRect(Dialog(), &client);
        SoftKey(1);
    });
    CeString text;
    editor.Run(owner, text, u"Notes", TRUE);
    EXPECT_EQ(static_cast<DWORD>(style), 0x50211044u);
    // Unlike the single-line edit this one has no margins. A client rectangle starts at 0,0, so
    // its right and bottom can be compared directly with the mapped edges.
    EXPECT_EQ(placed.left, 0);
    EXPECT_EQ(placed.top, CDlgTitleBar::GetHeight());
    EXPECT_EQ(placed.right, client.right);
    EXPECT_EQ(placed.bottom, client.bottom);
}

TEST_P(TextEditDlgScreenTest, BackDeletesACharacterAndLeavesTheEditorOpen) {
    Open(GetParam().profile);
    std::u16string afterBack;
    BOOL stillOpen = FALSE;
    Later([&] {
        // The handle is taken before the key is sent, so the later IsWindow asks about this very
        // dialog.
        const HWND dialog = Dialog();
        Back();
        afterBack = EditText();
        stillOpen = IsWindow(dialog);
        SoftKey(1);
    });
    CeString text(u"Lunch");
    EXPECT_EQ(editor.Run(owner, text, u"Subject", FALSE), 1);
    EXPECT_EQ(afterBack, u"Lunc");
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(std::u16string(text.c_str()), u"Lunc");
}

TEST_P(TextEditDlgScreenTest, OnASmartphoneTheEditTypesTextWhenItGetsTheFocus) {
    Open(GetParam().profile);
    LRESULT mode = -1;
    HWND focus = nullptr;
    Later([&] {
        // Sets numbers first so that a text mode seen afterwards can only come from the focus
        // change. On the Pocket PC profiles the numbers have to survive it.
        SendMessageW(Edit(), EM_SETINPUTMODE, 0, EIM_NUMBERS);
        // The dialog hands the focus on to the edit.
        SetFocus(Dialog());
        focus = GetFocus();
        // The mask leaves only the mode itself, without flags that may be returned along with it.
        mode = SendMessageW(Edit(), EM_GETINPUTMODE, 0, FALSE) & EIM_MODE_MASK;
        SoftKey(1);
    });
    CeString text(u"Lunch");
    editor.Run(owner, text, u"Subject", FALSE);
    const bool smartphone = std::string(GetParam().profile) == "smartphone";
    EXPECT_EQ(mode, smartphone ? EIM_TEXT : EIM_NUMBERS);
    EXPECT_NE(focus, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Screens, TextEditDlgScreenTest,
                         ::testing::Values(ScreenRow{"pocketpc", 1}, ScreenRow{"pocketpc-vga", 2},
                                           ScreenRow{"smartphone", 1}),
                         dlgtest::ProfileTestName<ScreenRow>);

TEST_F(TextEditDlgTest, ALongTextKeepsTheCaretAtItsStart) {
    Open();
    DWORD start = 99;
    Later([&] {
        SendMessageW(Edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
        SoftKey(1);
    });
    CeString text(std::u16string(255, u'x').c_str());
    editor.Run(owner, text, u"Notes", TRUE);
    EXPECT_EQ(start, 0u);
}

TEST_F(TextEditDlgTest, InsertsTheDateAndTimeAtTheCaret) {
    Open();
    // Must outlive Run: the expected text and the insertion both read the time, and a running
    // clock could pass a minute between them.
    pal::testing::FrozenClock clock("2026-03-04T09:05");
    WCHAR formatted[128] = {};
    // The expected text is made with FormatDateTime too, so the test checks where the insertion
    // lands and not how a date is written.
    FormatDateTime(Now(), formatted, 128);
    Later([] {
        Command(CMD_INSERT_DATE_TIME);
        SoftKey(1);
    });
    CeString text(u"Call ");
    EXPECT_EQ(editor.Run(owner, text, u"Subject", FALSE), 1);
    // The blank after the insertion goes with the trailing blanks.
    EXPECT_EQ(std::u16string(text.c_str()), u"Call " + std::u16string(formatted));
}

// One contact with one telephone number: the chooser takes it and its
// number at once.
constexpr const char* kOneContact = R"({
  "contacts": [{"FirstName": "Anne", "LastName": "Moreau", "MobileTelephoneNumber": "+1 555 0101"}]
})";

TEST_F(TextEditDlgTest, InsertsAChosenContactAtTheCaret) {
    struct Row {
        const char* name;
        UINT command;
        UINT chooserAnswer;
        bool inserted;
        bool withNumber;
    };
    const Row rows[] = {
        {"name", CMD_INSERT_CONTACT_NAME, IDOK, true, false},
        {"name and number", CMD_INSERT_CONTACT_DETAIL, IDOK, true, true},
        {"cancelled", CMD_INSERT_CONTACT_NAME, IDCANCEL, false, false},
    };
    Open();
    const pal::testing::PimImportResult imported = pal::testing::ImportPimJson(kOneContact);
    ASSERT_TRUE(imported.ok) << imported.error;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::u16string after;
        // The command doesn't return until the chooser closes, so the step queued second runs in
        // the middle of this one. The text is read only after the chooser has been answered.
        Later([&] {
            Command(row.command);  // the chooser's loop runs the next step
            after = EditText();
            Command(CMD_CANCEL);
        });
        Later([&] {
            const HWND chooser = GetActiveWindow();
            ASSERT_NE(chooser, nullptr);
            SendMessageW(chooser, WM_COMMAND, row.chooserAnswer, 0);
        });
        CeString text(u"Call");
        // The editor is cancelled in every row, so the result is 0 even after an insertion; what
        // was inserted shows only in the text read from the edit.
        EXPECT_EQ(editor.Run(owner, text, u"Subject", FALSE), 0);
        if (!row.inserted) {
            EXPECT_EQ(after, u"Call");
            continue;
        }
        ASSERT_GT(after.size(), 4u);
        EXPECT_EQ(after.substr(0, 4), u"Call");
        EXPECT_NE(after.find(u"Anne"), std::u16string::npos);
        EXPECT_NE(after.find(u"Moreau"), std::u16string::npos);
        // Checks both directions: the number must appear for the detail command and must be absent
        // for the name command.
        EXPECT_EQ(after.find(u"555 0101") != std::u16string::npos, row.withNumber);
        if (row.withNumber) {
            EXPECT_NE(after.find(u" +1 555 0101"), std::u16string::npos) << "a blank between name and number";
        }
        EXPECT_EQ(after.back(), u' ') << "a blank after the insertion";
    }
}

TEST_F(TextEditDlgTest, ClearAllEmptiesTheEdit) {
    Open();
    // A text the edit never held, so a step that didn't run can't pass for an emptied edit.
    std::u16string cleared = u"?";
    Later([&] {
        Command(CMD_EDIT_CLEAR_ALL);
        cleared = EditText();
        Command(CMD_CANCEL);
    });
    CeString text(u"Lunch");
    EXPECT_EQ(editor.Run(owner, text, u"Subject", FALSE), 0);
    EXPECT_EQ(cleared, u"");
}

TEST_F(TextEditDlgTest, TheMenuGreysWhatHasNothingToWorkOn) {
    Open();
    // Each field keeps the raw state bits: nonzero means greyed, zero means enabled.
    struct States {
        UINT cut, copy, del, clear, paste;
    };
    auto statesOf = [](HMENU menu) {
        auto state = [menu](UINT id) {
            MENUITEMINFOW info{};
            info.cbSize = sizeof info;
            info.fMask = MIIM_STATE;
            GetMenuItemInfoW(menu, id, FALSE, &info);
            return info.fState & MFS_GRAYED;
        };
        return States{state(CMD_EDIT_CUT), state(CMD_EDIT_COPY), state(CMD_EDIT_DELETE), state(CMD_EDIT_CLEAR_ALL),
                      state(CMD_EDIT_PASTE)};
    };
    States noSelection{};
    States selection{};
    States empty{};
    States copied{};
    Later([&] {
        // The same menu is sent to the dialog four times, so the handler must enable items again
        // as well as grey them.
        HMENU menu = CreatePopupMenu();
        for (UINT id : {CMD_EDIT_CUT, CMD_EDIT_COPY, CMD_EDIT_PASTE, CMD_EDIT_DELETE, CMD_EDIT_CLEAR_ALL})
            AppendMenuW(menu, MF_STRING, id, u"item");
        SendMessageW(Dialog(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
        noSelection = statesOf(menu);
        SendMessageW(Edit(), EM_SETSEL, 0, 2);
        SendMessageW(Dialog(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
        selection = statesOf(menu);
        // Comes after the first two snapshots because they expect Paste to be greyed, which needs
        // a clipboard without text. Emptying the edit later leaves the clipboard alone, so Paste
        // stays enabled.
        SendMessageW(Edit(), WM_COPY, 0, 0);
        SendMessageW(Dialog(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
        copied = statesOf(menu);
        Type(u"");
        SendMessageW(Dialog(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
        empty = statesOf(menu);
        DestroyMenu(menu);
        Command(CMD_CANCEL);
    });
    CeString text(u"Lunch");
    editor.Run(owner, text, u"Subject", FALSE);
    EXPECT_TRUE(noSelection.cut && noSelection.copy && noSelection.del);
    EXPECT_FALSE(noSelection.clear);
    EXPECT_FALSE(selection.cut || selection.copy || selection.del || selection.clear);
    EXPECT_TRUE(empty.clear);
    EXPECT_TRUE(noSelection.paste && selection.paste) << "nothing was copied yet";
    EXPECT_FALSE(copied.paste || empty.paste) << "a copied text can be pasted";
}

TEST_F(TextEditDlgTest, CategoryNameWithASeparatorIsRefusedAndTheEditorStays) {
    struct Row {
        const WCHAR* typed;
    };
    const Row rows[] = {{u"Work;Home"}, {u"Work,Home"}};
    Open();
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(row.typed).size()));
        CCategoryNameEditDlg names;
        BOOL warned = FALSE;
        BOOL stayed = FALSE;
        // The first Done blocks in the warning until the second step closes it. Only then is the
        // dialog checked, and a name without a separator typed so that the next Done can end the
        // editor.
        Later([&] {
            const HWND dialog = Dialog();
            Type(row.typed);
            Command(CMD_DONE);  // the warning's loop runs the next step
            stayed = IsWindow(dialog);
            Type(u"Work");
            Command(CMD_DONE);
        });
        Later([&] {
            const HWND box = MessageBoxWindow();
            warned = box != nullptr;
            if (box != nullptr) SendMessageW(box, WM_CLOSE, 0, 0);
        });
        CeString name(u"Office");
        // The 1 and the stored "Work" come from the second Done; the refused name must not reach
        // the caller.
        EXPECT_EQ(names.Run(owner, name, u"New category", 7), 1);
        EXPECT_TRUE(warned);
        EXPECT_TRUE(stayed);
        EXPECT_EQ(std::u16string(name.c_str()), u"Work");
    }
}

TEST_F(TextEditDlgTest, CategoryNameWithoutASeparatorIsKept) {
    Open();
    CCategoryNameEditDlg names;
    Later([] {
        Type(u"Family ");
        SoftKey(1);
    });
    CeString name(u"Office");
    // The trailing blank is trimmed here as in the text editor, so "Family " is stored as
    // "Family".
    EXPECT_EQ(names.Run(owner, name, u"New category", 0), 1);
    EXPECT_EQ(std::u16string(name.c_str()), u"Family");
    EXPECT_EQ(MessageBoxWindow(), nullptr);
}

}  // namespace
