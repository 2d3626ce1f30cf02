// The attendee picker run through the dialog manager: an appointment
// without attendees goes straight to the contact chooser, adds and removes
// reach the attendee list only through Done, Done without a change and
// Cancel leave it alone, the list fills the area below the title bar, and
// each row is drawn itself: the name in the left half, the address
// right-aligned and cut at its end to fit.
#include "dialogs/AttendeesPickerDlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhraseEditorTesting.h"
#include "PimImport.h"

namespace {

// The defaulted comparison lets whole lists be compared in one check, in order and with both
// fields.
struct Person {
    std::u16string name;
    std::u16string address;
    bool operator==(const Person&) const = default;
};
using People = std::vector<Person>;

// GoogleTest picks this overload up by argument lookup when a check fails. UTF-16 text cannot go
// straight to a narrow stream, so characters from 0x80 up are printed as a question mark.
void PrintTo(const Person& person, std::ostream* out) {
    std::string text;
    for (char16_t c : person.name + u" <" + person.address + u">")
        text.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    *out << text;
}

// Copies the names and addresses out, so a result stays valid and comparable whatever happens to
// the list afterwards.
People Current(const CAttendeeList& list) {
    int count = 0;
    const CAttendee* attendees = list.GetCurrent(&count);
    People people;
    for (int index = 0; index < count; ++index)
        people.push_back({attendees[index].name.c_str(), attendees[index].address.c_str()});
    return people;
}

// BeginEdit is given the number of entries before they are added one by one. Current then reads
// the same entries back through GetCurrent, so a seeded list can be compared with its source.
void Seed(CAttendeeList& list, const People& people) {
    list.BeginEdit(static_cast<int>(people.size()));
    for (const Person& person : people) {
        CAttendee attendee;
        attendee.name = person.name.c_str();
        attendee.address = person.address.c_str();
        list.AddEdited(&attendee);
    }
}

constexpr const char* kContacts = R"({
  "contacts": [{"FirstName": "Anne", "LastName": "Moreau", "Email1Address": "anne@example.com"}]
})";

struct ScreenRow {
    const char* profile;
};

void PrintTo(const ScreenRow& row, std::ostream* out) { *out << row.profile; }

class AttendeesPickerTest : public dlgtest::EditorFixture, public ::testing::WithParamInterface<ScreenRow> {
protected:
    void SetUp() override {
        OpenWithOptions(GetParam().profile);
        // One contact is imported, so answering the chooser with OK can yield no one but Anne
        // Moreau. A failed import ends the test here, before its body runs.
        const pal::testing::PimImportResult imported = pal::testing::ImportPimJson(kContacts);
        ASSERT_TRUE(imported.ok) << imported.error;
    }
    static HWND List() { return GetDlgItem(Dialog(), CAttendeesPickerDlg::kListId); }
    static int Count() { return static_cast<int>(SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0)); }
    // Searching from -1 includes the first row, and the result is -1 when no row is selected.
    static int Selected() {
        return static_cast<int>(SendMessageW(List(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    }
    // The contact chooser is in front: answer it.
    static void AnswerChooser(UINT answer) {
        // Finds the chooser as the active window, so this must run from a step that the chooser's
        // own loop executes. With the picker in front, the answer would go to the picker instead.
        const HWND chooser = GetActiveWindow();
        ASSERT_NE(chooser, nullptr);
        SendMessageW(chooser, WM_COMMAND, answer, 0);
    }
    int Show(CAttendeeList& list) { return picker.Show(owner, &list); }

    CAttendeesPickerDlg picker;
    const People two{{u"Bruno Keller", u"bruno@example.com"}, {u"Chloe Park", u"chloe@example.com"}};
};

TEST_P(AttendeesPickerTest, WithoutAttendeesTheChooserOpensAtOnceAndDoneKeepsTheChoice) {
    CAttendeeList list;
    bool chooserFirst = false;
    int count = -1;
    Then([] {});  // the picker posts its Add
    // The second of three steps: the first gives the picker's posted Add its turn, this one runs
    // with the chooser in front, and the third is back in the picker with one row in its list.
    Then([&] {
        // The picker must already exist without being the active window, which means another
        // window was opened on top of it.
        chooserFirst = IsWindow(picker.GetHandle()) && GetActiveWindow() != picker.GetHandle();
        AnswerChooser(IDOK);
    });
    Then([&] {
        count = Count();
        SoftKey(1);
    });
    EXPECT_EQ(Show(list), 1);
    EXPECT_TRUE(chooserFirst);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(Current(list), (People{{u"Anne Moreau", u"anne@example.com"}}));
}

TEST_P(AttendeesPickerTest, ACancelledChooserChangesNothing) {
    CAttendeeList list;
    int count = -1;
    Then([] {});
    // Cancelling the chooser returns to an empty picker, not out of it. Done then reports 0, as
    // the list was not changed.
    Then([] { AnswerChooser(IDCANCEL); });
    Then([&] {
        count = Count();
        Command(CMD_DONE);
    });
    EXPECT_EQ(Show(list), 0);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(list.IsEdited());
}

TEST_P(AttendeesPickerTest, DoneWithoutAChangeReturnsZeroAndLeavesTheList) {
    CAttendeeList list;
    Seed(list, two);
    int selected = -1;
    HWND focus = nullptr;
    HWND shown = nullptr;
    Then([&] {
        // The handle is kept because GetDlgItem could no longer find the list after the dialog has
        // closed.
        shown = List();
        selected = Selected();
        focus = GetFocus();
        SoftKey(1);
    });
    EXPECT_EQ(Show(list), 0);
    EXPECT_EQ(Current(list), two);
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(focus, shown);
}

TEST_P(AttendeesPickerTest, AddAndRemoveReachTheListOnlyThroughDone) {
    struct Row {
        const char* name;
        UINT end;
        int result;
        People after;
    };
    // Chloe in row 1 is removed and Anne is appended at the end, so Bruno stays first.
    const People added{{u"Bruno Keller", u"bruno@example.com"}, {u"Anne Moreau", u"anne@example.com"}};
    const Row rows[] = {
        {"Done", CMD_DONE, 1, added},
        {"IDOK", IDOK, 1, added},
        {"Cancel", CMD_CANCEL, 0, two},
        {"IDCANCEL", IDCANCEL, 0, two},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CAttendeeList list;
        Seed(list, two);
        // The removal first, then the chooser's loop runs the second step.
        Later([&] {
            LVITEMW state{};
            state.state = LVIS_SELECTED | LVIS_FOCUSED;
            state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
            // Opening the picker selects row 0, so row 1 is selected explicitly to make Chloe the
            // one removed.
            SendMessageW(List(), LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
            Command(CMD_ATTENDEE_REMOVE);
            // Does not return until the chooser has been answered by the second step, so the
            // ending command below acts on a picker that already holds Anne.
            Command(CMD_ATTENDEE_ADD);
            Command(row.end);
        });
        Later([] { AnswerChooser(IDOK); });
        EXPECT_EQ(Show(list), row.result);
        EXPECT_EQ(Current(list), row.after);
    }
}

TEST_P(AttendeesPickerTest, AnAddressAlreadyThereIsSelectedNotAddedTwice) {
    CAttendeeList list;
    // The address differs from the imported one in case alone, and the name differs too, so the
    // match must rest on the address without regard to case.
    Seed(list, People{{u"Anne M.", u"ANNE@example.com"}, two[0]});
    int count = -1;
    int selected = -1;
    Later([&] {
        LVITEMW state{};
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        // Moves the selection away from Anne's row first. Finding row 0 selected afterwards then
        // shows that the duplicate moved it there.
        SendMessageW(List(), LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
        Command(CMD_ATTENDEE_ADD);
        count = Count();
        selected = Selected();
        Command(CMD_DONE);
    });
    Later([] { AnswerChooser(IDOK); });
    EXPECT_EQ(Show(list), 0) << "nothing changed";
    EXPECT_EQ(count, 2);
    EXPECT_EQ(selected, 0);
}

TEST_P(AttendeesPickerTest, RemovingEveryAttendeeEmptiesTheList) {
    CAttendeeList list;
    Seed(list, two);
    std::vector<int> counts;
    // With two attendees and the first row selected, the counts after the three removals are 1, 0
    // and 0. The second removal selects no row first, so the selection must have passed to the
    // attendee left over.
    Then([&] {
        Command(CMD_ATTENDEE_REMOVE);
        counts.push_back(Count());
        Command(CMD_ATTENDEE_REMOVE);
        counts.push_back(Count());
        Command(CMD_ATTENDEE_REMOVE);  // nothing left to remove
        counts.push_back(Count());
        Command(CMD_DONE);
    });
    EXPECT_EQ(Show(list), 1);
    EXPECT_EQ(counts, (std::vector<int>{1, 0, 0}));
    EXPECT_TRUE(list.IsEdited());
    EXPECT_TRUE(Current(list).empty());
}

TEST_P(AttendeesPickerTest, BackEndsThePickerAsDoneDoes) {
    CAttendeeList list;
    Seed(list, two);
    Then([] {
        // Removes Bruno, as row 0 is selected on opening, which leaves two[1], Chloe, for the
        // check after Back.
        Command(CMD_ATTENDEE_REMOVE);
        SendMessageW(Dialog(), WM_HOTKEY, VK_TBACK, MAKELPARAM(MOD_KEYUP, VK_TBACK));
    });
    EXPECT_EQ(Show(list), 1);
    EXPECT_EQ(Current(list), (People{two[1]}));

    CAttendeeList untouched;
    Seed(untouched, two);
    Then([] { SendMessageW(Dialog(), WM_HOTKEY, VK_TBACK, MAKELPARAM(MOD_KEYUP, VK_TBACK)); });
    EXPECT_EQ(Show(untouched), 0) << "nothing changed";
    EXPECT_EQ(Current(untouched), two);
}

TEST_P(AttendeesPickerTest, TheListFillsTheAreaBelowTheTitleBar) {
    CAttendeeList list;
    Seed(list, two);
    RECT placed{};
    RECT client{};
    DWORD style = 0;
    DWORD exStyle = 0;
    std::u16string title;
    Then([&] {
        title = dlgtest::TitleText(Dialog());
        style = static_cast<DWORD>(GetWindowLongW(List(), GWL_STYLE));
        exStyle = static_cast<DWORD>(SendMessageW(List(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
        GetWindowRect(List(), &placed);
        // The rectangle from GetWindowRect is in screen coordinates. Passing it as two points
        // converts both corners to the dialog's client area, where it can be compared with the
        // title bar height.
        MapWindowPoints(nullptr, Dialog(), reinterpret_cast<POINT*>(&placed), 2);
        GetClientRect(Dialog(), &client);
        Command(CMD_CANCEL);
    });
    Show(list);
    EXPECT_EQ(title, u"Attendees");
    EXPECT_EQ(style, 0x5000400Du);
    EXPECT_EQ(exStyle, 0x30000040u);
    EXPECT_EQ(placed.left, 0);
    EXPECT_EQ(placed.top, CDlgTitleBar::GetHeight());
    EXPECT_EQ(placed.right, client.right);
    EXPECT_EQ(placed.bottom, client.bottom);
}

TEST_P(AttendeesPickerTest, ATapOrAKeySelectsTheAttendeeThatRemoveTakes) {
    // The Smartphone profile has no stylus, so there the selection moves down by key. On the
    // others row 1 is tapped.
    const bool touch = std::string(GetParam().profile) != "smartphone";
    CAttendeeList list;
    Seed(list, two);
    Then([&] {
        if (touch) {
            // LVM_GETITEMRECT reads the wanted kind of rectangle from the left field before it
            // overwrites the structure.
            RECT bounds{LVIR_BOUNDS, 0, 0, 0};
            SendMessageW(List(), LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&bounds));
            const LPARAM at = MAKELPARAM(20, (bounds.top + bounds.bottom) / 2);
            SendMessageW(List(), WM_LBUTTONDOWN, MK_LBUTTON, at);
            SendMessageW(List(), WM_LBUTTONUP, 0, at);
        } else {
            Key(VK_DOWN);
        }
    });
    // Removal is a step of its own, queued behind the tap or key, so it takes whichever row that
    // input selected.
    Then([] {
        Command(CMD_ATTENDEE_REMOVE);
        Command(CMD_DONE);
    });
    EXPECT_EQ(Show(list), 1);
    EXPECT_EQ(Current(list), (People{two[0]}));
}

TEST_P(AttendeesPickerTest, WithoutAListThereIsNothingToPick) { EXPECT_EQ(picker.Show(owner, nullptr), 0); }

// Where a row has ink: the leftmost and rightmost columns of the second row
// (the first is selected) that are not white.
struct Ink {
    // -1 stands for no ink at all, as column 0 is a real position.
    int left = -1;
    int right = -1;
};

class AttendeesRowDrawingTest : public AttendeesPickerTest {
protected:
    // Shows a picker with the given person in row 1 and scans that row column by column. The first
    // inked column sets left once and each later one moves right, so ink in columns 130 to 200
    // gives 130 and 200.
    Ink InkOf(const Person& second) {
        CAttendeeList list;
        Seed(list, People{two[0], second});
        Ink ink;
        Then([&] {
            // Forces the pending paint to happen now, since GetPixel reads what is on the window
            // at that moment.
            UpdateWindow(List());
            RECT row{LVIR_BOUNDS, 0, 0, 0};
            SendMessageW(List(), LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
            RECT client{};
            GetClientRect(List(), &client);
            HDC dc = GetDC(List());
            for (int x = 0; x < client.right; ++x) {
                for (int y = row.top; y < row.bottom; ++y) {
                    if (GetPixel(dc, x, y) == RGB(255, 255, 255)) continue;
                    if (ink.left < 0) ink.left = x;
                    ink.right = x;
                    // One inked pixel is enough for a column, so the rest of it is skipped.
                    break;
                }
            }
            ReleaseDC(List(), dc);
            // Stored in the fixture because the list is gone by the time the caller compares
            // against it.
            half = client.right / 2;
            Command(CMD_CANCEL);
        });
        Show(list);
        return ink;
    }
    int half = 0;
};

TEST_P(AttendeesRowDrawingTest, ANameStaysInTheLeftHalfAndAnAddressSitsAtTheRight) {
    // The name is left empty, so the ink found belongs to the address alone.
    const Ink shortAddress = InkOf({u"", u"a@b.c"});
    EXPECT_GT(shortAddress.left, half) << "right-aligned";
    const Ink longAddress = InkOf({u"", u"someone.with.a.very.long.address.indeed@subdomain.example.com"});
    EXPECT_GE(longAddress.left, half) << "cut at its end, never over the name";
    EXPECT_LT(longAddress.left, shortAddress.left);
    // The two addresses end in different letters, whose ink need not stop at the same column even
    // with equal alignment. Two pixels are allowed for that.
    EXPECT_GE(longAddress.right, shortAddress.right - 2) << "still right-aligned";
    const Ink longName = InkOf({u"Maximiliana Wilhelmina Rosalind Featherstonehaugh-Cholmondeley", u""});
    // Guards the next check: a row without ink would have right at -1 and pass it without a name
    // being drawn.
    EXPECT_GE(longName.left, 0);
    EXPECT_LE(longName.right, half) << "cut at the middle of the row";
}

const ScreenRow kScreens[] = {{"pocketpc"}, {"pocketpc-vga"}, {"smartphone"}};

INSTANTIATE_TEST_SUITE_P(Screens, AttendeesPickerTest, ::testing::ValuesIn(kScreens),
                         dlgtest::ProfileTestName<ScreenRow>);
// Tests belong to the suite they are named for, so deriving from the other fixture does not repeat
// its tests here, and this suite needs its own set of screens.
INSTANTIATE_TEST_SUITE_P(Screens, AttendeesRowDrawingTest, ::testing::ValuesIn(kScreens),
                         dlgtest::ProfileTestName<ScreenRow>);

}  // namespace
