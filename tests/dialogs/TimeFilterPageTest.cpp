// The time-based category filtering page through its real dialog on 96 and
// 192 dpi touch screens and a keys-only Smartphone: the rows it shows for a
// filter, the rows greyed while their switch is off, the span kept in order,
// the filter rebuilt from nothing after the page, the help (a text dialog on
// Pocket PC, a message box on Smartphone) and the refusals of Run.
#include "dialogs/SettingsDlg_TimeBasedCategoryFiltering.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PaletteTesting.h"
#include "dialogs/HelpDlg.h"
#include "utilities/AppMessages.h"

// Found by argument lookup: beside the record, not in this file's namespace.
inline bool operator==(const CCategoryTimeFilter& a, const CCategoryTimeFilter& b) {
    // All seven fields count, hours of a part that is switched off included, so a test sees
    // leftovers in a part that should have come back as 0.
    return a.enabled == b.enabled && a.weekdayOn == b.weekdayOn && a.weekdayStart == b.weekdayStart &&
           a.weekdayEnd == b.weekdayEnd && a.weekendOn == b.weekendOn && a.weekendStart == b.weekendStart &&
           a.weekendEnd == b.weekendEnd;
}

// GoogleTest finds this by argument lookup as well, so it has to stay in the namespace of the
// record. Without it a failed comparison would print the record as raw bytes.
inline void PrintTo(const CCategoryTimeFilter& f, std::ostream* out) {
    *out << "{" << f.enabled << ", " << f.weekdayOn << ", " << f.weekdayStart << ", " << f.weekdayEnd << ", "
         << f.weekendOn << ", " << f.weekendStart << ", " << f.weekendEnd << "}";
}

namespace {

using Page = CSettingsDlg_TimeBasedCategoryFiltering;

// Row positions.
enum : int { kEnabled, kWeekdayOn, kWeekdayStart, kWeekdayEnd, kWeekendOn, kWeekendStart, kWeekendEnd, kHelp };

// Run blocks in the page's own message loop, so a test queues its steps with Later before calling
// it. Rows and windows are read inside a step, while they exist, and most expectations on the
// copies follow once Run has returned.
class TimeFilterPageTest : public pickertest::PickerFixture {
protected:
    void SetUp() override {
        pickertest::PickerFixture::SetUp();
        // A fatal failure in SetUp keeps the test body from running.
        ASSERT_TRUE(CTimeSelCtrl::RegisterWindowClass(TRUE, GetModuleHandleW(nullptr)));
    }
    // The page's list; only while it runs.
    HWND List() { return page.GetList().GetHandle(); }
    // Nothing here checks the row, so the index must be one of the row positions and the page must
    // be running.
    COption* OptionAt(int index) { return page.GetList().GetRowAt(index)->GetOption(); }
    // Switches and hours both come back as a plain number: an unsigned variant is read from ulVal,
    // anything else from lVal. The number is copied out before the variant is cleared.
    DWORD ValueAt(int index) {
        VARIANT value;
        VariantInit(&value);
        OptionAt(index)->GetValue(&value);
        const DWORD number = value.vt == VT_UI4 ? value.ulVal : static_cast<DWORD>(value.lVal);
        VariantClear(&value);
        return number;
    }
    // The index -1 asks for the text of the choice the row holds now, not for one of a given
    // position.
    std::u16string ShownAt(int index) {
        WCHAR text[32] = {};
        OptionAt(index)->GetChoiceText(-1, text, 32);
        return text;
    }
    void Select(int index) { page.GetList().SelectAndFocus(index); }
    // The list has handled the key when this returns, but a message it posts to the page in answer
    // still waits for the loop. Checks that depend on such a message belong in a later step.
    void Key(UINT key) { SendMessageW(List(), WM_KEYDOWN, key, 0); }
    // Picks choice `choice` on row `index` as the choice list does, and
    // tells the page as the list does.
    void Pick(int index, int choice) {
        // The option takes its new value before the page is told, because the page puts the span
        // in order from the values it finds in the rows.
        OptionAt(index)->SelectIndex(choice);
        const UINT rowId = page.GetList().GetRowAt(index)->GetRowId();
        SendMessageW(page.GetHandle(), APPMSG_ROW_STEPPED, rowId, index);
    }
    INT_PTR Run(CCategoryTimeFilter& filter) { return page.Run(owner, u"Work", &filter); }

    Page page;
};

// Each TEST_P of this fixture runs once for each entry of kScreens, so an expectation has to hold
// on all of them unless the test looks at GetParam.
INSTANTIATE_TEST_SUITE_P(Screens, TimeFilterPageTest, ::testing::ValuesIn(pickertest::kScreens),
                         pickertest::ScreenName);

// No step is queued that would close a page, so each of the three calls has to return without
// opening one. The result 0 sets a refusal apart from the 1 that Done gives.
TEST_P(TimeFilterPageTest, RunRefusesAMissingNameOrFilter) {
    CCategoryTimeFilter filter{1, 1, 60, 120, 0, 0, 0};
    EXPECT_EQ(page.Run(owner, nullptr, &filter), 0);
    EXPECT_EQ(page.Run(owner, u"", &filter), 0);
    EXPECT_EQ(page.Run(owner, u"Work", nullptr), 0);
    EXPECT_EQ(filter, (CCategoryTimeFilter{1, 1, 60, 120, 0, 0, 0})) << "left alone";
    EXPECT_EQ(GetActiveWindow(), owner) << "nothing was shown";
}

// The record holds minutes and the rows hold hours: 540 shows as 9, 1020 as 17 and 1440 as 24. The
// weekend is off yet its end row still shows 24; only the record written back drops it to 0.
TEST_P(TimeFilterPageTest, TheRowsShowTheFilterInHours) {
    CCategoryTimeFilter filter{1, 1, 540, 1020, 0, 0, 1440};
    std::vector<UINT> ids;
    std::vector<DWORD> values;
    std::u16string title;
    std::u16string endLabel;
    Later([&] {
        for (int i = 0; i <= kHelp; ++i) ids.push_back(page.GetList().GetRowAt(i)->GetRowId());
        // The help row has an id but is left out here, as it holds no value to compare.
        for (int i = 0; i < kHelp; ++i) values.push_back(ValueAt(i));
        WCHAR text[80] = {};
        GetWindowTextW(page.GetTitleBar(), text, 80);
        title = text;
        endLabel = OptionAt(kWeekdayEnd)->GetLabel();
        Command(CMD_DONE);
    });
    EXPECT_EQ(Run(filter), 1);
    EXPECT_EQ(ids, (std::vector<UINT>{100, 200, 300, 301, 201, 302, 303, 400}));
    EXPECT_EQ(values, (std::vector<DWORD>{1, 1, 9, 17, 0, 0, 24}));
    EXPECT_EQ(title, u"Time-based filtering (Work)");
    EXPECT_EQ(endLabel, u"  To") << "the hours are indented under their part";
    EXPECT_EQ(filter, (CCategoryTimeFilter{1, 1, 540, 1020, 0, 0, 0})) << "a part that is off comes back 0";
}

// Both parts are switched on and have hours, yet the main switch being off clears them too: 540,
// 1020, 600 and 900 all come back as 0.
TEST_P(TimeFilterPageTest, AFilterThatIsOffComesBackAllZero) {
    CCategoryTimeFilter filter{0, 1, 540, 1020, 1, 600, 900};
    Later([&] { Command(CMD_DONE); });
    EXPECT_EQ(Run(filter), 1);
    EXPECT_EQ(filter, CCategoryTimeFilter{});
}

// The Right key steps the first row from 0 to 1, and the page is then left without Done.
TEST_P(TimeFilterPageTest, BackKeepsWhatWasChangedToo) {
    CCategoryTimeFilter filter{0, 0, 0, 0, 0, 0, 0};
    Later([&] {
        Select(kEnabled);
        Key(VK_RIGHT);
    });
    // The low word of a hotkey's lParam holds the modifiers and the high word the key, so this is
    // the release of the Back key.
    Later([&] { SendMessageW(page.GetHandle(), WM_HOTKEY, 0, MAKELPARAM(MOD_KEYUP, VK_TBACK)); });
    page.Run(owner, u"Work", &filter);
    EXPECT_EQ(filter.enabled, 1u);
}

// The row just changed wins and the other one follows, in both directions. Weekdays 9 to 17 with
// the end set to 8 become 8 to 8; the weekend 10 to 15 with the start set to 20 becomes 20 to 20.
// A span of no length is accepted, and goes back as 480 to 480 and 1200 to 1200 minutes.
TEST_P(TimeFilterPageTest, AnEndBeforeTheStartMovesTheStart) {
    CCategoryTimeFilter filter{1, 1, 540, 1020, 1, 600, 900};
    std::vector<DWORD> after;
    Later([&] {
        // On the hour rows the position of a choice is the hour itself, so choice 8 is 8:00.
        Pick(kWeekdayEnd, 8);
        Pick(kWeekendStart, 20);
        after = {ValueAt(kWeekdayStart), ValueAt(kWeekdayEnd), ValueAt(kWeekendStart), ValueAt(kWeekendEnd)};
        Command(CMD_DONE);
    });
    EXPECT_EQ(Run(filter), 1);
    EXPECT_EQ(after, (std::vector<DWORD>{8, 8, 20, 20}));
    EXPECT_EQ(filter, (CCategoryTimeFilter{1, 1, 480, 480, 1, 1200, 1200}));
}

// Choices 0 and 24 read the same, so the text can't tell them apart. Only the value does: the
// start goes back as 0 and the end as 24 * 60 = 1440.
TEST_P(TimeFilterPageTest, TheEndOfTheDayReadsAsMidnightAndIs1440) {
    CCategoryTimeFilter filter{1, 0, 0, 0, 1, 0, 0};
    std::u16string midnight;
    std::u16string endOfDay;
    Later([&] {
        Pick(kWeekendEnd, 24);
        midnight = ShownAt(kWeekendStart);
        endOfDay = ShownAt(kWeekendEnd);
        Command(CMD_DONE);
    });
    EXPECT_EQ(Run(filter), 1);
    EXPECT_EQ(midnight, u"12:00 AM");
    EXPECT_EQ(endOfDay, midnight);
    EXPECT_EQ(filter, (CCategoryTimeFilter{1, 0, 0, 0, 1, 0, 1440}));
}

// The two part switches depend on the main switch alone, while an hour row needs the main switch
// and the switch of its part. With only the weekdays on, rows 1 to 4 are therefore free, the
// weekend switch among them, and rows 5 and 6 are grey.
TEST_P(TimeFilterPageTest, RowsAreGreyWhileTheirSwitchIsOff) {
    struct Row {
        const char* name;
        CCategoryTimeFilter filter;
        std::vector<bool> readOnly;  // rows 1 to 6
    };
    const Row rows[] = {
        {"filter off", {0, 1, 0, 60, 1, 0, 60}, {true, true, true, true, true, true}},
        {"weekdays on", {1, 1, 0, 60, 0, 0, 0}, {false, false, false, false, true, true}},
        {"weekend on", {1, 0, 0, 0, 1, 0, 60}, {false, true, true, false, false, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Run writes its result into the record it is given, so each round works on a copy of the
        // table's row.
        CCategoryTimeFilter filter = row.filter;
        std::vector<bool> readOnly;
        Later([&] {
            for (int i = kWeekdayOn; i <= kWeekendEnd; ++i) readOnly.push_back(OptionAt(i)->readOnly != FALSE);
            Command(CMD_DONE);
        });
        Run(filter);
        EXPECT_EQ(readOnly, row.readOnly);
    }
}

// Enter on a free hour row would open a choice list and take the focus away. The second step looks
// for the focus still on the page's list, and stayed begins as false so that it also fails if that
// step never ran.
TEST_P(TimeFilterPageTest, GreyRowsCanBeNeitherSteppedNorOpened) {
    CCategoryTimeFilter filter{0, 0, 0, 0, 0, 0, 0};
    bool stayed = false;
    Later([&] {
        Select(kWeekdayOn);
        Key(VK_RIGHT);
        Select(kWeekdayStart);
        Key(VK_RIGHT);
        Key(VK_RETURN);
    });
    Later([&] {
        stayed = GetFocus() == List();
        Command(CMD_DONE);
    });
    EXPECT_EQ(Run(filter), 1);
    EXPECT_TRUE(stayed) << "no choice list opened";
    EXPECT_EQ(filter, CCategoryTimeFilter{});
}

// The weekday hours were handed in while the filter was off. The rows keep them, so one step on
// the main switch is enough to get 60 and 120 back.
TEST_P(TimeFilterPageTest, SwitchingTheFilterOnFreesThePartsRows) {
    CCategoryTimeFilter filter{0, 1, 60, 120, 0, 0, 0};
    std::vector<bool> readOnly;
    Later([&] {
        Select(kEnabled);
        Key(VK_RIGHT);
        // After the step the list posts to the page.
        Later([&] {
            for (int i = kWeekdayOn; i <= kWeekendEnd; ++i) readOnly.push_back(OptionAt(i)->readOnly != FALSE);
            Command(CMD_DONE);
        });
    });
    EXPECT_EQ(Run(filter), 1);
    EXPECT_EQ(readOnly, (std::vector<bool>{false, false, false, false, true, true}));
    EXPECT_EQ(filter, (CCategoryTimeFilter{1, 1, 60, 120, 0, 0, 0}));
}

// Two loops are nested here. The reset command doesn't return until its question is answered, and
// the answer comes from the second queued step, which runs inside the question's loop. Only then
// does the first step go on to read the rows, now all grey because the reset turned the filter
// off.
TEST_P(TimeFilterPageTest, ResetAllGreysTheRowsAgain) {
    CCategoryTimeFilter filter{1, 1, 60, 120, 1, 0, 60};
    std::vector<bool> readOnly;
    Later([&] {
        // Taken before the question opens, so that Done later goes to the page itself, whichever
        // window is active by then.
        const HWND dialog = page.GetHandle();
        Command(CMD_RESET_ALL_OPTIONS);  // the question's loop runs the next step
        for (int i = kWeekdayOn; i <= kWeekendEnd; ++i) readOnly.push_back(OptionAt(i)->readOnly != FALSE);
        SendMessageW(dialog, WM_COMMAND, CMD_DONE, 0);
    });
    Later([&] { SendMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 0); });  // Yes, the first button
    EXPECT_EQ(Run(filter), 1);
    EXPECT_EQ(readOnly, (std::vector<bool>(6, true)));
    EXPECT_EQ(filter, CCategoryTimeFilter{});
}

// The steps queued inside the first one run in order: one reads and closes the help from within
// its loop, the next ends the page. Queued the other way round, Done would arrive while the help
// is still open.
TEST_P(TimeFilterPageTest, TheHelpRowShowsTheHelpText) {
    const bool smartphone = std::string(GetParam().profile) == "smartphone";
    CCategoryTimeFilter filter{};
    std::u16string shownClass;
    std::u16string shownText;
    Later([&] {
        Select(kHelp);
        Key(VK_RETURN);
        // The row's message is posted; the help's loop runs the next step.
        Later([&] {
            const HWND active = GetActiveWindow();
            WCHAR name[32] = {};
            GetClassNameW(active, name, 32);
            shownClass = name;
            // The edit control tells the two forms apart: the text dialog has one with this id and
            // is closed by Done, the message box has none and is closed by WM_CLOSE.
            const HWND edit = GetDlgItem(active, CHelpDlg::kEditId);
            if (edit != nullptr) {
                // The whole text is compared afterwards, so it has to fit in 2047 characters and
                // the terminator.
                WCHAR text[2048] = {};
                GetWindowTextW(edit, text, 2048);
                shownText = text;
                SendMessageW(active, WM_COMMAND, CMD_DONE, 0);
            } else {
                SendMessageW(active, WM_CLOSE, 0, 0);
            }
        });
        Later([&] { Command(CMD_DONE); });
    });
    EXPECT_EQ(Run(filter), 1);
    if (smartphone) {
        EXPECT_EQ(shownClass, u"MessageBox");
    } else {
        EXPECT_EQ(shownText, std::u16string(Page::HelpText().c_str()));
    }
}

TEST_P(TimeFilterPageTest, TheHelpTextJoinsFourParagraphs) {
    const std::u16string help = Page::HelpText().c_str();
    size_t breaks = 0;
    // The search goes on 4 characters further, past the blank line just found, so none is counted
    // twice. Three breaks make four paragraphs.
    for (size_t at = help.find(u"\r\n\r\n"); at != std::u16string::npos; at = help.find(u"\r\n\r\n", at + 4)) ++breaks;
    EXPECT_EQ(breaks, 3u);
    // With a position of 0, rfind can match only at the very start, so this says that the text
    // doesn't open with the sentence. The next check says that it does contain it.
    EXPECT_EQ(help.rfind(u"With the filter off", 0), std::u16string::npos);
    EXPECT_NE(help.find(u"With the filter off, the category always shows."), std::u16string::npos);
}

// The help dialog on its own.
class HelpDlgTest : public pickertest::PickerFixture {};

// One screen is enough here, since these tests don't depend on the size or the keys of the device.
INSTANTIATE_TEST_SUITE_P(Pocket, HelpDlgTest, ::testing::Values(pickertest::kScreens[0]), pickertest::ScreenName);

// Null and empty text are both answered with 0 and no step is queued to close a dialog, so Show
// must return by itself.
TEST_P(HelpDlgTest, AnEmptyTextShowsNothing) {
    CHelpDlg help;
    EXPECT_EQ(help.Show(owner, nullptr, u"Help", 0), 0);
    EXPECT_EQ(help.Show(owner, u"", u"Help", 0), 0);
}

// The cancelling commands give 1 just as Done does: Show reports that the text was shown, not how
// it was closed.
TEST_P(HelpDlgTest, AReadOnlyTextOnWhiteThatEveryCommandCloses) {
    for (UINT command : {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL), CMD_DONE, CMD_CANCEL}) {
        SCOPED_TRACE(command);
        CHelpDlg help;
        bool focused = false;
        bool readOnly = false;
        HBRUSH brush = nullptr;
        Later([&] {
            const HWND edit = GetDlgItem(Dialog(), CHelpDlg::kEditId);
            focused = GetFocus() == edit;
            readOnly = (GetWindowLongW(edit, GWL_STYLE) & ES_READONLY) != 0;
            const HDC dc = GetDC(edit);
            // A read-only edit asks its parent for colours with WM_CTLCOLORSTATIC, not
            // WM_CTLCOLOREDIT, so the white background depends on the dialog answering this
            // message. Stock brushes are shared, which lets the handles be compared directly.
            brush = reinterpret_cast<HBRUSH>(SendMessageW(Dialog(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                          reinterpret_cast<LPARAM>(edit)));
            // The DC goes back before the command, which destroys the edit control.
            ReleaseDC(edit, dc);
            Command(command);
        });
        EXPECT_EQ(help.Show(owner, u"Some help", u"Help", 0), 1);
        EXPECT_TRUE(focused);
        EXPECT_TRUE(readOnly);
        EXPECT_EQ(brush, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
}

}  // namespace
