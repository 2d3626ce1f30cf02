// The subject and location editor run through the dialog manager on a
// Pocket PC, its VGA variant and a Smartphone: where the edit field and the
// phrase list sit, what Done gives back (nothing without a change, one
// trailing blank dropped, a seeded character kept), phrases chosen by keys
// and taps, added (separators replaced), moved and removed and written to
// their option by Done and Cancel alike, the 20-phrase limit in the menu,
// the arrow keys between the field and the list, Enter, Back, the contact
// insertions and the phrase lists' round trip through the option file.
#include "dialogs/SubjectLocationEditorDlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhraseEditorTesting.h"
#include "PimImport.h"
#include "ui/SelectorMessages.h"

namespace {

using Texts = std::vector<std::u16string>;

// Reads and drives the open editor through its controls. The helpers look up the dialog at each
// call, so they are of use only inside a step while the editor is running; a test that needs a
// handle or a text afterwards stores it in a local first.
class SubjectLocationEditorTest : public dlgtest::EditorFixture {
protected:
    using Mode = CSubjectLocationEditorDlg::Mode;

    static HWND Edit() { return GetDlgItem(Dialog(), CSubjectLocationEditorDlg::kEditId); }
    static HWND List() { return GetDlgItem(Dialog(), CSubjectLocationEditorDlg::kListId); }
    static std::u16string EditText() { return dlgtest::WindowText(Edit()); }
    // Copies the list's rows in their order. The item is zeroed, so it asks for the first column,
    // and up to 299 characters and the terminator are read for each row.
    static Texts ListTexts() {
        Texts texts;
        const auto count = static_cast<int>(SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0));
        for (int index = 0; index < count; ++index) {
            WCHAR text[300] = {};
            LVITEMW item{};
            item.pszText = text;
            item.cchTextMax = 300;
            SendMessageW(List(), LVM_GETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
            texts.emplace_back(text);
        }
        return texts;
    }
    // The search begins after index -1, that is at the first row, and gives -1 when no row is
    // selected.
    static int Selected() {
        return static_cast<int>(SendMessageW(List(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    }
    // Selects the row and also moves the keyboard focus to the list. Several commands depend on
    // where the focus is, so a test that goes on with the field has to call SetFocus(Edit())
    // afterwards.
    static void Select(int index) {
        LVITEMW state{};
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(List(), LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&state));
        SetFocus(List());
    }
    // The enabled state of `id` as the Menu shows it now.
    static bool MenuItemEnabled(UINT id) {
        // The real menu is not opened. A throwaway popup with this one item is passed to the
        // dialog's WM_INITMENUPOPUP, which greys or enables it by its id. An item starts out
        // enabled, so a command the dialog did not look at would read as enabled.
        HMENU menu = CreatePopupMenu();
        AppendMenuW(menu, MF_STRING, id, u"item");
        SendMessageW(Dialog(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STATE;
        GetMenuItemInfoW(menu, id, FALSE, &info);
        DestroyMenu(menu);
        return (info.fState & MFS_GRAYED) == 0;
    }
    // Writes the phrases, separated by commas, into the option of this mode. The tests do this
    // before Run, since the editor fills its list from the option and writes the list back when it
    // closes.
    void SetPhrases(Mode mode, const WCHAR* text) { CSubjectLocationEditorDlg::PhraseOption(mode)->SetText(text); }
    std::u16string StoredPhrases(Mode mode) {
        return std::u16string(CSubjectLocationEditorDlg::PhraseOption(mode)->GetText().c_str());
    }
    // `text` is both the start text and the result. A null `original` has the editor compare with
    // the start text; otherwise it decides by `original` whether something was changed. 1 means
    // changed and 0 means not changed or cancelled.
    int Run(CeString& text, Mode mode = Mode::MODE_APPT_SUBJECT, const WCHAR* original = nullptr) {
        return editor.Run(owner, text, u"Subject", mode, original);
    }

    // One object serves the runs of a test, so the tests with a table also check that the editor
    // can be run again after it was closed.
    CSubjectLocationEditorDlg editor;
};

// A screen profile with the factor for the expected sizes. A measure is written at 96 dpi and
// multiplied, so a field 22 pixels high is expected to be 44 at 192 dpi.
struct ScreenRow {
    const char* profile;
    int scale;  // 1 at 96 dpi, 2 at 192
};

// Has a failed test name the profile instead of dumping the bytes of the struct.
void PrintTo(const ScreenRow& row, std::ostream* out) { *out << row.profile; }

class SubjectLocationEditorScreenTest : public SubjectLocationEditorTest,
                                        public ::testing::WithParamInterface<ScreenRow> {
protected:
    void SetUp() override { OpenWithOptions(GetParam().profile); }
    // Compares the text and not the pointers, which need not be equal for two literals with the
    // same content.
    bool OnSmartphone() const { return std::string(GetParam().profile) == "smartphone"; }
};

TEST_P(SubjectLocationEditorScreenTest, TheFieldSitsOverThePhraseListWithTheCaretAtTheEnd) {
    const int s = GetParam().scale;
    // The blank after the first comma is no part of the phrase: the list is expected to show
    // "Lunch" without it.
    SetPhrases(Mode::MODE_APPT_SUBJECT, u"Meeting, Lunch,Call");
    RECT edit{};
    RECT list{};
    RECT client{};
    std::u16string editClass;
    std::u16string listClass;
    DWORD editStyle = 0;
    DWORD listStyle = 0;
    DWORD listExStyle = 0;
    // This value and the next are ones the checks below cannot accept, so a step that did not run
    // is noticed.
    DWORD caret = 99;
    int firstCharacter = -99;
    bool editFocused = false;
    Texts shown;
    Then([&] {
        WCHAR name[32] = {};
        GetClassNameW(Edit(), name, 32);
        editClass = name;
        GetClassNameW(List(), name, 32);
        listClass = name;
        editStyle = static_cast<DWORD>(GetWindowLongW(Edit(), GWL_STYLE));
        listStyle = static_cast<DWORD>(GetWindowLongW(List(), GWL_STYLE));
        listExStyle = static_cast<DWORD>(SendMessageW(List(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
        GetWindowRect(Edit(), &edit);
        MapWindowPoints(nullptr, Dialog(), reinterpret_cast<POINT*>(&edit), 2);
        GetWindowRect(List(), &list);
        MapWindowPoints(nullptr, Dialog(), reinterpret_cast<POINT*>(&list), 2);
        GetClientRect(Dialog(), &client);
        SendMessageW(Edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
        // The low word is the x position of the first character. It is cast to a signed short
        // because text scrolled to the left has a negative position, which as an unsigned word
        // would look like a large positive one and pass the check.
        firstCharacter = static_cast<short>(LOWORD(SendMessageW(Edit(), EM_POSFROMCHAR, 0, 0)));
        editFocused = GetFocus() == Edit();
        shown = ListTexts();
        Command(CMD_CANCEL);
    });
    CeString text(u"Lunch");
    EXPECT_EQ(Run(text), 0);
    EXPECT_EQ(editClass, u"CAPEDIT");
    EXPECT_EQ(listClass, u"SysListView32");
    EXPECT_EQ(editStyle, 0x50810080u);
    EXPECT_EQ(listStyle, 0x5000400Du);
    EXPECT_EQ(listExStyle, 0x30000060u);
    EXPECT_EQ(edit.left, 2 * s);
    EXPECT_EQ(edit.top, CDlgTitleBar::GetHeight() + 2 * s);
    // A margin of two scaled pixels on each side makes the width four less than the client area.
    // At 192 dpi these are 4 pixels a side, 8 in all.
    EXPECT_EQ(edit.right - edit.left, client.right - 4 * s);
    EXPECT_EQ(edit.bottom - edit.top, 22 * s);
    EXPECT_EQ(list.left, 0);
    EXPECT_EQ(list.top, edit.bottom + 3 * s);
    EXPECT_EQ(list.right, client.right);
    EXPECT_EQ(list.bottom, client.bottom);
    EXPECT_EQ(caret, 5u) << "the caret at the end";
    EXPECT_GE(firstCharacter, 0) << "a short text is shown from its start";
    EXPECT_LT(firstCharacter, 10 * s);
    EXPECT_TRUE(editFocused);
    EXPECT_EQ(shown, (Texts{u"Meeting", u"Lunch", u"Call"}));
}

TEST_P(SubjectLocationEditorScreenTest, ARuleAboveTheListOneScaledPixelThick) {
    const int s = GetParam().scale;
    std::vector<COLORREF> above;
    Then([&] {
        // Pending painting has to be finished first, as the pixels are read straight from the
        // window.
        UpdateWindow(Dialog());
        RECT list{};
        GetWindowRect(List(), &list);
        MapWindowPoints(nullptr, Dialog(), reinterpret_cast<POINT*>(&list), 2);
        HDC dc = GetDC(Dialog());
        // Takes the three pixels above the list from top to bottom, so above[2] is the one that
        // touches it. At 96 dpi only that one is black; at 192 dpi above[1] is black too.
        for (int y = list.top - 3; y < list.top; ++y) above.push_back(GetPixel(dc, list.left + 10, y));
        ReleaseDC(Dialog(), dc);
        Command(CMD_CANCEL);
    });
    CeString text(u"Lunch");
    Run(text);
    ASSERT_EQ(above.size(), 3u);
    EXPECT_EQ(above[2], RGB(0, 0, 0)) << "the line just above the list";
    EXPECT_EQ(above[1], s > 1 ? RGB(0, 0, 0) : RGB(255, 255, 255)) << "a second line where pixels are small";
    EXPECT_EQ(above[0], RGB(255, 255, 255));
}

// Down in the field goes to the list and selects its first phrase. A second Down stays within the
// list, the next Up returns to the first phrase, and one more Up leaves the list. The empty steps
// give the posted messages a turn of the loop before the focus is read.
TEST_P(SubjectLocationEditorScreenTest, DownAndUpMoveBetweenTheFieldAndTheList) {
    SetPhrases(Mode::MODE_APPT_SUBJECT, u"Meeting,Lunch");
    HWND afterDown = nullptr;
    int selectedAfterDown = -1;
    HWND afterDownInList = nullptr;
    HWND afterUp = nullptr;
    Then([&] { Key(VK_DOWN); });
    Then([] {});  // the field hands over by a posted message
    Then([&] {
        afterDown = GetFocus();
        selectedAfterDown = Selected();
        Key(VK_DOWN);
    });
    Then([&] {
        afterDownInList = GetFocus();
        Key(VK_UP);  // back on the first phrase
    });
    Then([] { Key(VK_UP); });
    Then([] {});
    Then([&] {
        afterUp = GetFocus();
        Command(CMD_CANCEL);
    });
    CeString text(u"Lunch");
    Run(text);
    EXPECT_EQ(afterDown, afterDownInList);
    EXPECT_NE(afterDown, nullptr);
    EXPECT_EQ(selectedAfterDown, 0) << "the first phrase is selected";
    EXPECT_NE(afterUp, afterDown) << "Up on the first phrase goes back to the field";
}

// With no phrase to select, Down must not move the focus to an empty list. The field's handle is
// kept from the first step, since it cannot be looked up once the editor has closed.
TEST_P(SubjectLocationEditorScreenTest, DownWithoutPhrasesStaysInTheField) {
    SetPhrases(Mode::MODE_APPT_SUBJECT, u"");
    HWND edit = nullptr;
    HWND focus = nullptr;
    Then([&] {
        edit = Edit();
        Key(VK_DOWN);
    });
    Then([] {});
    Then([&] {
        focus = GetFocus();
        Command(CMD_CANCEL);
    });
    CeString text(u"Lunch");
    Run(text);
    EXPECT_EQ(focus, edit);
}

// The field goes from empty to "Lunch " and then to "Lunch Lunch ". Each choice also returns the
// focus to the field, which is why the phrase has to be selected again before the second Enter.
TEST_P(SubjectLocationEditorScreenTest, ChoosingAPhraseTwiceInsertsItTwiceEachWithABlank) {
    SetPhrases(Mode::MODE_APPT_SUBJECT, u"Meeting,Lunch");
    std::u16string afterOne;
    HWND focusAfterOne = nullptr;
    HWND edit = nullptr;
    Then([&] {
        edit = Edit();
        SetWindowTextW(Edit(), u"");
        Select(1);
        Key(VK_RETURN);
    });
    Then([&] {
        afterOne = EditText();
        focusAfterOne = GetFocus();
        Select(1);
        Key(VK_RETURN);
    });
    Then([] { SoftKey(1); });
    CeString text(u"Lunch");
    EXPECT_EQ(Run(text), 1);
    EXPECT_EQ(afterOne, u"Lunch ");
    EXPECT_EQ(focusAfterOne, edit);
    // "Lunch Lunch " less its last blank.
    EXPECT_EQ(std::u16string(text.c_str()), u"Lunch Lunch");
}

// Starts from an empty field, so the text afterwards is the phrase and what was put behind it:
// "Call" with exactly one blank.
TEST_P(SubjectLocationEditorScreenTest, APhraseEndingInABlankGetsNoSecondOne) {
    SetPhrases(Mode::MODE_APPT_SUBJECT, u"Call");
    std::u16string after;
    Then([&] {
        SetWindowTextW(Edit(), u"");
        Select(0);
        Key(VK_RETURN);
    });
    Then([&] {
        after = EditText();
        Command(CMD_CANCEL);
    });
    CeString text(u"");
    Run(text);
    EXPECT_EQ(after, u"Call ");
}

// The comma and the equals sign become a semicolon and a hyphen, and the blanks and the tab at the
// end go: "Room 4, floor=2" is kept as "Room 4; floor-2". A comma left in the phrase would split
// it in two when the stored text is read again.
TEST_P(SubjectLocationEditorScreenTest, AddingStoresTheFieldWithSeparatorsReplacedFirstAndSelected) {
    SetPhrases(Mode::MODE_LOCATION, u"Office,Home");
    Texts shown;
    int selected = -1;
    HWND focus = nullptr;
    HWND edit = nullptr;
    Then([&] {
        edit = Edit();
        SetWindowTextW(Edit(), u"Room 4, floor=2 \t ");
        Command(CMD_PHRASE_ADD);
        shown = ListTexts();
        selected = Selected();
        focus = GetFocus();
        Command(CMD_DONE);
    });
    CeString text(u"Office");
    EXPECT_EQ(Run(text, Mode::MODE_LOCATION), 1);
    EXPECT_EQ(shown, (Texts{u"Room 4; floor-2", u"Office", u"Home"}));
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(focus, edit) << "the focus stays where it is";
    EXPECT_EQ(StoredPhrases(Mode::MODE_LOCATION), u"Room 4; floor-2,Office,Home");
    EXPECT_EQ(StoredPhrases(Mode::MODE_APPT_SUBJECT), u"Meeting,Lunch,Call,Appointment") << "other lists untouched";
}

TEST_P(SubjectLocationEditorScreenTest, CancelStillKeepsWhatWasDoneToThePhrases) {
    SetPhrases(Mode::MODE_TASK_SUBJECT, u"Call,E-mail,Buy");
    Then([&] {
        SetWindowTextW(Edit(), u"Pay");
        Command(CMD_PHRASE_ADD);  // Pay,Call,E-mail,Buy
        // E-mail is at index 2 once Pay has been put in front. Removing it selects the phrase
        // before, Call at index 1, and this is the one that Move Down then takes below Buy.
        Select(2);
        Command(CMD_PHRASE_REMOVE);  // Pay,Call,Buy with Call selected
        Command(CMD_PHRASE_DOWN);    // Pay,Buy,Call
        Command(CMD_CANCEL);
    });
    CeString text(u"Call");
    // Cancel applies to the text alone. The result is 0 and the text is still "Call", while the
    // changed phrases are in their option.
    EXPECT_EQ(Run(text, Mode::MODE_TASK_SUBJECT), 0);
    EXPECT_EQ(std::u16string(text.c_str()), u"Call");
    EXPECT_EQ(StoredPhrases(Mode::MODE_TASK_SUBJECT), u"Pay,Buy,Call");
}

// A is followed through the list. It stays first on the first Up, goes to index 1 and then 2 on
// the next two Downs, stays there on the third, and comes back to 1 on the last Up. The selection
// has to move with it, or the next command would take hold of another phrase.
TEST_P(SubjectLocationEditorScreenTest, MovesKeepThePhraseSelectedAndStopAtTheEnds) {
    SetPhrases(Mode::MODE_APPT_SUBJECT, u"A,B,C");
    struct Seen {
        Texts texts;
        int selected;
    };
    std::vector<Seen> seen;
    // Notes the texts and the selection together, so that each is checked for the same moment.
    auto look = [&] { seen.push_back({ListTexts(), Selected()}); };
    Then([&] {
        Select(0);
        Command(CMD_PHRASE_UP);  // nothing above the first
        look();
        Command(CMD_PHRASE_DOWN);
        look();
        Command(CMD_PHRASE_DOWN);
        look();
        Command(CMD_PHRASE_DOWN);  // nothing below the last
        look();
        Command(CMD_PHRASE_UP);
        look();
        Command(CMD_CANCEL);
    });
    CeString text(u"x");
    Run(text);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].texts, (Texts{u"A", u"B", u"C"}));
    EXPECT_EQ(seen[0].selected, 0);
    EXPECT_EQ(seen[1].texts, (Texts{u"B", u"A", u"C"}));
    EXPECT_EQ(seen[1].selected, 1);
    EXPECT_EQ(seen[2].texts, (Texts{u"B", u"C", u"A"}));
    EXPECT_EQ(seen[2].selected, 2);
    EXPECT_EQ(seen[3].texts, (Texts{u"B", u"C", u"A"}));
    EXPECT_EQ(seen[3].selected, 2);
    EXPECT_EQ(seen[4].texts, (Texts{u"B", u"A", u"C"}));
    EXPECT_EQ(seen[4].selected, 1);
}

// Removing C at index 2 selects index 1. Removing A at index 0 has no phrase before it, so index
// 0, now B, is selected. Removing B empties the list, and the focus goes to the field.
TEST_P(SubjectLocationEditorScreenTest, RemovingSelectsThePhraseBeforeAndTheLastOneGivesTheFieldTheFocus) {
    SetPhrases(Mode::MODE_APPT_SUBJECT, u"A,B,C");
    std::vector<int> selected;
    HWND focus = nullptr;
    HWND edit = nullptr;
    Then([&] {
        edit = Edit();
        Select(2);
        Command(CMD_PHRASE_REMOVE);
        selected.push_back(Selected());
        Select(0);
        Command(CMD_PHRASE_REMOVE);
        selected.push_back(Selected());
        Command(CMD_PHRASE_REMOVE);
        focus = GetFocus();
        Command(CMD_DONE);
    });
    CeString text(u"x");
    // Done gives 0 because the text is still "x", but the emptied phrase list is written all the
    // same.
    EXPECT_EQ(Run(text), 0);
    EXPECT_EQ(selected, (std::vector<int>{1, 0}));
    EXPECT_EQ(focus, edit);
    EXPECT_EQ(StoredPhrases(Mode::MODE_APPT_SUBJECT), u"") << "an empty list writes an empty text";
}

TEST_P(SubjectLocationEditorScreenTest, AddIsGreyedAtTwentyPhrasesAndEnabledAgainAfterARemove) {
    std::u16string twenty;
    // Builds the letters A to T, with a comma before each one but the first.
    for (int n = 0; n < 20; ++n) twenty += (n > 0 ? u"," : u"") + std::u16string(1, static_cast<char16_t>(u'A' + n));
    SetPhrases(Mode::MODE_APPT_SUBJECT, twenty.c_str());
    bool atTwenty = true;
    bool afterRemove = false;
    int countAfterCommand = 0;
    Then([&] {
        SetWindowTextW(Edit(), u"New");
        // Adding is enabled only with the focus in the field and something other than blanks in
        // it. Both are arranged before each check, so that the number of phrases alone decides.
        SetFocus(Edit());
        atTwenty = MenuItemEnabled(CMD_PHRASE_ADD);
        // The limit has to hold in the command too and not just in the menu's greying, so the
        // count stays at 20.
        Command(CMD_PHRASE_ADD);  // refused even when sent
        countAfterCommand = static_cast<int>(SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0));
        Select(4);
        Command(CMD_PHRASE_REMOVE);
        SetFocus(Edit());
        afterRemove = MenuItemEnabled(CMD_PHRASE_ADD);
        Command(CMD_CANCEL);
    });
    CeString text(u"x");
    Run(text);
    EXPECT_FALSE(atTwenty);
    EXPECT_EQ(countAfterCommand, 20);
    EXPECT_TRUE(afterRemove);
}

// The states are read one after the other in a single run, and the order matters: Paste is checked
// before anything has been copied, then text is selected and copied, then the field is filled with
// blanks, and at last the focus moves to the list.
TEST_P(SubjectLocationEditorScreenTest, TheMenuFollowsTheFocusTheTextAndTheClipboard) {
    SetPhrases(Mode::MODE_APPT_SUBJECT, u"A,B");
    struct States {
        // The order of these members has to match the list of commands in the lambda below, which
        // fills them by position.
        bool contact, detail, add, remove, up, down, paste, cut, copy, clearAll;
    };
    auto states = [] {
        return States{MenuItemEnabled(CMD_INSERT_CONTACT_NAME), MenuItemEnabled(CMD_INSERT_CONTACT_DETAIL),
                      MenuItemEnabled(CMD_PHRASE_ADD),          MenuItemEnabled(CMD_PHRASE_REMOVE),
                      MenuItemEnabled(CMD_PHRASE_UP),           MenuItemEnabled(CMD_PHRASE_DOWN),
                      MenuItemEnabled(CMD_EDIT_PASTE),          MenuItemEnabled(CMD_EDIT_CUT),
                      MenuItemEnabled(CMD_EDIT_COPY),           MenuItemEnabled(CMD_EDIT_CLEAR_ALL)};
    };
    States field{};
    States selection{};
    States copied{};
    States blanks{};
    States inList{};
    Then([&] {
        SetFocus(Edit());
        field = states();
        SendMessageW(Edit(), EM_SETSEL, 0, 2);
        selection = states();
        SendMessageW(Edit(), WM_COPY, 0, 0);
        copied = states();
        SetWindowTextW(Edit(), u"   ");
        blanks = states();
        Select(1);
        inList = states();
        Command(CMD_CANCEL);
    });
    CeString text(u"Lunch");
    Run(text);
    EXPECT_TRUE(field.contact && field.detail && field.add && field.clearAll);
    EXPECT_FALSE(field.remove || field.up || field.down);
    EXPECT_FALSE(field.cut || field.copy) << "no selection";
    EXPECT_FALSE(field.paste) << "nothing copied yet";
    EXPECT_TRUE(selection.cut && selection.copy);
    EXPECT_TRUE(copied.paste);
    EXPECT_FALSE(blanks.add) << "only blanks would make no phrase";
    EXPECT_TRUE(blanks.clearAll);
    EXPECT_TRUE(inList.remove && inList.up && inList.down);
    EXPECT_FALSE(inList.contact || inList.detail || inList.add || inList.paste || inList.cut || inList.copy ||
                 inList.clearAll);
}

// The first two characters of "Lunch" are selected each time. Cutting them leaves "nch", and
// pasting at the end then gives "nchLu". Copying and pasting over the same selection gives "Lunch"
// again.
TEST_P(SubjectLocationEditorScreenTest, TheClipboardCommandsWorkOnTheField) {
    struct Row {
        const char* name;
        UINT first;
        UINT second;  // 0: none
        const WCHAR* after;
    };
    const Row rows[] = {
        {"cut", CMD_EDIT_CUT, 0, u"nch"},
        {"the second cut", CMD_EDIT_DELETE, 0, u"nch"},
        {"cut, then paste at the end", CMD_EDIT_CUT, CMD_EDIT_PASTE, u"nchLu"},
        {"copy, then paste over the selection", CMD_EDIT_COPY, CMD_EDIT_PASTE, u"Lunch"},
        {"clear", CMD_EDIT_CLEAR, 0, u"nch"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::u16string after;
        Then([&] {
            SendMessageW(Edit(), EM_SETSEL, 0, 2);
            Command(row.first);
        });
        Then([&] {
            // After a cut the caret is put at the end of the three characters left, so that the
            // paste lands behind them. After a copy the selection is left alone, because the paste
            // is meant to replace it.
            if (row.second == CMD_EDIT_PASTE && row.first == CMD_EDIT_CUT) SendMessageW(Edit(), EM_SETSEL, 3, 3);
            if (row.second != 0) Command(row.second);
        });
        Then([&] {
            after = EditText();
            Command(CMD_CANCEL);
        });
        CeString text(u"Lunch");
        EXPECT_EQ(Run(text), 0);
        EXPECT_EQ(after, row.after);
    }
}

TEST_P(SubjectLocationEditorScreenTest, ClearAllEmptiesTheField) {
    // Starts as a text the field cannot have after clearing, so a step that did not run does not
    // pass for an emptied field.
    std::u16string cleared = u"?";
    Then([] { Command(CMD_EDIT_CLEAR_ALL); });
    Then([&] {
        cleared = EditText();
        Command(CMD_CANCEL);
    });
    CeString text(u"Lunch");
    EXPECT_EQ(Run(text), 0);
    EXPECT_EQ(cleared, u"");
}

// Plain Enter on the two Pocket PC screens confirms the text. On the Smartphone, and after the
// action key on each screen, Enter opens the contact chooser instead.
TEST_P(SubjectLocationEditorScreenTest, EnterConfirmsOnAPocketPcAndPicksAContactOtherwise) {
    const pal::testing::PimImportResult imported = pal::testing::ImportPimJson(
        R"({"contacts": [{"FirstName": "Anne", "LastName": "Moreau", "MobileTelephoneNumber": "+1 555 0101"}]})");
    ASSERT_TRUE(imported.ok) << imported.error;
    struct Row {
        const char* name;
        bool actionFirst;
    };
    for (const Row row : {Row{"Enter", false}, Row{"the action key, then Enter", true}}) {
        SCOPED_TRACE(row.name);
        const bool confirms = !OnSmartphone() && !row.actionFirst;
        bool chooserOpened = false;
        Then([&] {
            SetWindowTextW(Edit(), u"Call");
            SendMessageW(Edit(), EM_SETSEL, 4, 4);
            if (row.actionFirst) Key(VK_SELECTOR_ACTION_PREFIX);
            Key(VK_RETURN);
        });
        // When Enter confirms, the editor is already closing and needs no more steps. Otherwise
        // the script has to accept a contact in the chooser and then end the editor with Done.
        if (!confirms) {
            Then([] {});  // the field posts the command
            // The chooser's loop runs this step.
            Then([&] {
                const HWND active = GetActiveWindow();
                // The chooser is recognised as an active window other than the editor. If none has
                // opened, no command is sent, so that the editor is not confirmed by mistake.
                chooserOpened = active != nullptr && active != editor.GetHandle();
                if (chooserOpened) SendMessageW(active, WM_COMMAND, IDOK, 0);
            });
            Then([] { Command(CMD_DONE); });
        }
        CeString text(u"Lunch");
        EXPECT_EQ(Run(text), 1);
        EXPECT_EQ(chooserOpened, !confirms);
        if (confirms) {
            EXPECT_EQ(std::u16string(text.c_str()), u"Call");
        } else {
            EXPECT_EQ(std::u16string(text.c_str()), u"CallAnne Moreau") << "the name at the caret, its blank dropped";
        }
    }
}

// Runs on each of the screens. The press and the release of Back are sent as a pair and take off
// one character, "Lunch" to "Lunc", where on the settings page the release closes the dialog. The
// editor has to be open still afterwards.
TEST_P(SubjectLocationEditorScreenTest, OnASmartphoneBackDeletesACharacter) {
    std::u16string afterBack;
    bool stillOpen = false;
    Then([&] {
        const HWND dialog = Dialog();
        SendMessageW(dialog, WM_HOTKEY, VK_TBACK, MAKELPARAM(0, VK_TBACK));
        SendMessageW(dialog, WM_HOTKEY, VK_TBACK, MAKELPARAM(MOD_KEYUP, VK_TBACK));
        afterBack = EditText();
        stillOpen = IsWindow(dialog) != FALSE;
        Command(CMD_DONE);
    });
    CeString text(u"Lunch");
    EXPECT_EQ(Run(text), 1);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(afterBack, u"Lunc");
    EXPECT_EQ(std::u16string(text.c_str()), u"Lunc");
}

// The field is set to numbers, loses the focus to the list and gets it back through the dialog.
// The Smartphone then switches it to text, while on the Pocket PC screens it keeps the numbers.
TEST_P(SubjectLocationEditorScreenTest, TheFieldTypesTextWhenItGetsTheFocusOnASmartphone) {
    SetPhrases(Mode::MODE_APPT_SUBJECT, u"A");
    LRESULT mode = -1;
    Then([&] {
        SendMessageW(Edit(), EM_SETINPUTMODE, 0, EIM_NUMBERS);
        Select(0);
        SetFocus(Dialog());  // the dialog hands the focus on to the field
        // The mask drops further flags from the answer, leaving only the mode to compare.
        mode = SendMessageW(Edit(), EM_GETINPUTMODE, 0, FALSE) & EIM_MODE_MASK;
        Command(CMD_CANCEL);
    });
    CeString text(u"Lunch");
    Run(text);
    EXPECT_EQ(mode, OnSmartphone() ? EIM_TEXT : EIM_NUMBERS);
}

// The high word of wParam is not 0 when the window is activated while minimised. The first message
// has it set and must leave the focus on the list; the second has it clear and must bring the
// focus to the field.
TEST_P(SubjectLocationEditorScreenTest, ActivationPutsTheFocusOnTheField) {
    SetPhrases(Mode::MODE_APPT_SUBJECT, u"A,B");
    HWND edit = nullptr;
    HWND active = nullptr;
    HWND minimised = nullptr;
    Then([&] {
        edit = Edit();
        Select(1);
        SendMessageW(Dialog(), WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 1), 0);
        minimised = GetFocus();
        SendMessageW(Dialog(), WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
        active = GetFocus();
        Command(CMD_CANCEL);
    });
    CeString text(u"Lunch");
    Run(text);
    EXPECT_NE(minimised, edit) << "not while minimised";
    EXPECT_EQ(active, edit);
}

// The '!' sent after the Enter character shows that characters sent this way do arrive, so the
// missing line break is the editor's doing. The caret starts at the end, which gives "Lunch!".
TEST_P(SubjectLocationEditorScreenTest, TheEnterCharacterNeverReachesTheField) {
    std::u16string after;
    Then([&] {
        SendMessageW(Edit(), WM_CHAR, u'\r', 0);
        SendMessageW(Edit(), WM_CHAR, u'!', 0);
        after = EditText();
        Command(CMD_CANCEL);
    });
    CeString text(u"Lunch");
    Run(text);
    EXPECT_EQ(after, u"Lunch!");
}

INSTANTIATE_TEST_SUITE_P(Screens, SubjectLocationEditorScreenTest,
                         ::testing::Values(ScreenRow{"pocketpc", 1}, ScreenRow{"pocketpc-vga", 2},
                                           ScreenRow{"smartphone", 1}),
                         dlgtest::ProfileTestName<ScreenRow>);

// For what needs a stylus or does not depend on the screen: these tests run once, on the Pocket PC
// at 96 dpi.
class SubjectLocationEditorTapTest : public SubjectLocationEditorTest {
protected:
    void SetUp() override { OpenWithOptions("pocketpc"); }
};

// A single tap is enough to choose a phrase. The caret stands after "Team " at position 5, and the
// phrase goes in there with its blank, giving "Team Meeting ".
TEST_F(SubjectLocationEditorTapTest, ATapOnAPhraseInsertsItAtTheCaret) {
    SetPhrases(Mode::MODE_APPT_SUBJECT, u"Meeting,Lunch");
    std::u16string after;
    Then([&] {
        SetWindowTextW(Edit(), u"Team ");
        SendMessageW(Edit(), EM_SETSEL, 5, 5);
        RECT bounds{LVIR_BOUNDS, 0, 0, 0};
        SendMessageW(List(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&bounds));
        const LPARAM at = MAKELPARAM(20, (bounds.top + bounds.bottom) / 2);
        SendMessageW(List(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(List(), WM_LBUTTONUP, 0, at);
    });
    Then([&] {
        after = EditText();
        Command(CMD_CANCEL);
    });
    CeString text(u"");
    Run(text);
    EXPECT_EQ(after, u"Team Meeting ");
}

// The comparison is made before the trailing blank is dropped. "Lunch " therefore counts as
// changed and gives 1, although the text that comes back is "Lunch" again. Only one blank goes, so
// "Tea" with two keeps one.
TEST_F(SubjectLocationEditorTapTest, DoneGivesBackWhatChanged) {
    struct Row {
        const char* name;
        const WCHAR* start;
        const WCHAR* original;  // null: compared with the start
        const WCHAR* typed;     // null: nothing typed
        int result;
        const WCHAR* text;
    };
    const Row rows[] = {
        {"no change", u"Lunch", nullptr, nullptr, 0, u"Lunch"},
        {"the same text again", u"Lunch", nullptr, u"Lunch", 0, u"Lunch"},
        {"only a trailing blank gained: changed, the blank dropped", u"Lunch", nullptr, u"Lunch ", 1, u"Lunch"},
        {"only one trailing blank is dropped", u"Lunch", nullptr, u"Tea  ", 1, u"Tea "},
        {"another case", u"Lunch", nullptr, u"lunch", 1, u"lunch"},
        {"emptied", u"Lunch", nullptr, u"", 1, u""},
        {"a seeded character confirmed at once", u"L", u"", nullptr, 1, u"L"},
        {"a seeded character typed into an existing row", u"LunchX", u"Lunch", nullptr, 1, u"LunchX"},
        {"seeded, then taken back", u"LunchX", u"Lunch", u"Lunch", 0, u"LunchX"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Then([&] {
            if (row.typed != nullptr) SetWindowTextW(Edit(), row.typed);
            SoftKey(1);
        });
        CeString text(row.start);
        // With a result of 0 the text is left as it was passed in and not set to the original:
        // "LunchX" typed back to "Lunch" returns 0 with "LunchX" still in `text`. A caller has to
        // look at the result before it uses the text.
        EXPECT_EQ(Run(text, Mode::MODE_APPT_SUBJECT, row.original), row.result);
        EXPECT_EQ(std::u16string(text.c_str()), row.text);
    }
}

// The system ids IDOK and IDCANCEL have to act just like the menu's Done and Cancel. By each of
// the four ways the added phrase ends up in front, "Tea,A", while the text changes only when the
// result is 1.
TEST_F(SubjectLocationEditorTapTest, EachWayOutByCommandWritesThePhrases) {
    struct Row {
        const char* name;
        UINT command;
        int result;
    };
    const Row rows[] = {{"Done", CMD_DONE, 1}, {"IDOK", IDOK, 1}, {"Cancel", CMD_CANCEL, 0}, {"IDCANCEL", IDCANCEL, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetPhrases(Mode::MODE_APPT_SUBJECT, u"A");
        Then([&] {
            SetWindowTextW(Edit(), u"Tea");
            Command(CMD_PHRASE_ADD);
            Command(row.command);
        });
        CeString text(u"Lunch");
        EXPECT_EQ(Run(text), row.result);
        EXPECT_EQ(std::u16string(text.c_str()), row.result == 1 ? u"Tea" : u"Lunch");
        EXPECT_EQ(StoredPhrases(Mode::MODE_APPT_SUBJECT), u"Tea,A");
    }
}

TEST_F(SubjectLocationEditorTapTest, InsertsAChosenContactAtTheSelection) {
    const pal::testing::PimImportResult imported = pal::testing::ImportPimJson(
        R"({"contacts": [{"FirstName": "Anne", "LastName": "Moreau", "MobileTelephoneNumber": "+1 555 0101"}]})");
    ASSERT_TRUE(imported.ok) << imported.error;
    struct Row {
        const char* name;
        UINT command;
        UINT answer;
        const WCHAR* after;
    };
    const Row rows[] = {
        {"name over the selection", CMD_INSERT_CONTACT_NAME, IDOK, u"Call Anne Moreau "},
        {"name and number", CMD_INSERT_CONTACT_DETAIL, IDOK, u"Call Anne Moreau +1 555 0101 "},
        {"cancelled", CMD_INSERT_CONTACT_NAME, IDCANCEL, u"Call you"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::u16string after;
        // Posted at once: the first step waits in the chooser's loop, which
        // runs the second.
        Later([&] {
            SetWindowTextW(Edit(), u"Call you");
            // Selects "you", positions 5 to 8 of "Call you", so an inserted name replaces it.
            // After Cancel in the chooser the selected word has to be there still.
            SendMessageW(Edit(), EM_SETSEL, 5, 8);
            Command(row.command);
            // The field can be read at once, because the command returns only after the chooser
            // has closed.
            after = EditText();
            Command(CMD_CANCEL);
        });
        Later([&] { SendMessageW(GetActiveWindow(), WM_COMMAND, row.answer, 0); });
        CeString text(u"Lunch");
        EXPECT_EQ(Run(text), 0);
        EXPECT_EQ(after, row.after);
    }
}

// The lines hold the command ids beside their texts, so the test fixes both, with the nesting
// shown by indentation. The location mode differs from the subject mode in the wording of the Add
// item alone.
TEST_F(SubjectLocationEditorTapTest, TheMenuHoldsItsCommandsInOrder) {
    for (const Mode mode : {Mode::MODE_APPT_SUBJECT, Mode::MODE_LOCATION}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const HMENU menu = CSubjectLocationEditorDlg::CreateSoftKeyMenu(mode);
        const std::string add = mode == Mode::MODE_LOCATION ? "Add Location to List" : "Add Subject to List";
        EXPECT_EQ(dlgtest::MenuLines(menu), (std::vector<std::string>{
                                                "11004 Done",
                                                "> Menu",
                                                "  > Insert",
                                                "    12101 Contact Name",
                                                "    12102 Contact Details",
                                                "  12200 " + add,
                                                "  > Edit",
                                                "    13001 Copy",
                                                "    13002 Paste",
                                                "    13005 Clear Text",
                                                "  13100 Move Up",
                                                "  13101 Move Down",
                                                "  14010 Remove",
                                                "  -",
                                                "  11005 Cancel",
                                            }));
        // The menu was made without a dialog or a menu bar that would take it over, so the test
        // destroys it itself.
        DestroyMenu(menu);
    }
}

// No phrases are set here, so what is shown comes from the defaults. The rows are joined with
// commas to compare them in the form in which the options store them.
TEST_F(SubjectLocationEditorTapTest, EachModeHasItsOwnList) {
    struct Row {
        Mode mode;
        const WCHAR* phrases;
    };
    const Row rows[] = {
        {Mode::MODE_APPT_SUBJECT, u"Meeting,Lunch,Call,Appointment"},
        {Mode::MODE_LOCATION, u"Office,Home,Conference room"},
        {Mode::MODE_TASK_SUBJECT, u"Call,E-mail,Follow up,Buy"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.mode));
        std::u16string shown;
        Then([&] {
            for (const std::u16string& phrase : ListTexts()) shown += (shown.empty() ? u"" : u",") + phrase;
            Command(CMD_CANCEL);
        });
        CeString text(u"x");
        Run(text, row.mode);
        EXPECT_EQ(shown, row.phrases) << "the language's default phrases";
    }
}

// The texts contain separators, characters outside the basic plane, percent signs, markup, quotes,
// a line break and a very long run. They are compared with what the list showed after adding and
// not with the raw texts, because adding already changes some of them.
TEST_F(SubjectLocationEditorTapTest, PhrasesReadBackFromTheOptionFileAsTheyWereStored) {
    const std::u16string hostile[] = {
        u"Caf\u00e9 \U0001F600",    u"a||b|!c|",      u"Room 4, floor=2",        u"50% off; %s %d",
        u"<b>&amp;</b> \"quoted\"", u"line\r\nbreak", std::u16string(300, u'w'),
    };
    // The list starts out empty, so the seven phrases stay well below the limit of 20 and the
    // count below covers nothing but them.
    SetPhrases(Mode::MODE_LOCATION, u"");
    Texts shown;
    Then([&] {
        for (const std::u16string& phrase : hostile) {
            SetWindowTextW(Edit(), phrase.c_str());
            Command(CMD_PHRASE_ADD);
        }
        shown = ListTexts();
        Command(CMD_CANCEL);
    });
    CeString text(u"x");
    Run(text, Mode::MODE_LOCATION);
    ASSERT_EQ(shown.size(), std::size(hostile));
    ASSERT_TRUE(options->Save());

    // A second, fresh set of options reads the file just saved. Looking at the first set again
    // would only show the values still in memory.
    CAppOptions reloaded;
    RegisterOptions(reloaded);
    ASSERT_TRUE(reloaded.IsLoaded());
    CPhraseList phrases;
    // Splits the stored text the way a phrase list reads it, so a separator left inside a phrase
    // would show here as an extra or broken entry.
    phrases.Parse(reloaded.app.apptLocn.GetText().c_str());
    Texts read;
    for (int index = 0; index < phrases.GetCount(); ++index) read.emplace_back(phrases.GetAt(index));
    EXPECT_EQ(read, shown);
    EXPECT_EQ(std::u16string(reloaded.app.apptLocn.GetText().c_str()), StoredPhrases(Mode::MODE_LOCATION));
}

}  // namespace
