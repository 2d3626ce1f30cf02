// Editing: typing, the keys, the selection, replacing, the clipboard
// messages, the limit, read-only controls, the notifications, the stylus,
// scrolling and what the control draws.
#include <thread>

#include "EditTestSupport.h"
#include "ScreenPixels.h"
#include "user/InputRouter.h"

namespace pal::testing {
namespace {

// For a child window the menu argument is its id, which comes back in the low word of WM_COMMAND's
// wParam.
constexpr int kEditId = 77;

class EditTypingTest : public EditTest {
protected:
    // The base goes first: it registers the class that MakeParent needs.
    void SetUp() override {
        EditTest::SetUp();
        parent_ = MakeParent();
    }
    // Returns the control with the notification list emptied, so that the codes a test reads come
    // from its own actions and not from the creation. A second call empties the list too, so a
    // test makes all its controls before it does anything it wants to count.
    HWND Make(DWORD style, const std::u16string& text, RECT r = {10, 10, 210, 110}) {
        HWND edit = CreateWindowExW(0, u"EDIT", text.c_str(), WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                                    r.right - r.left, r.bottom - r.top, parent_,
                                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kEditId)), nullptr, nullptr);
        EXPECT_NE(edit, nullptr);
        Pump();
        Received().Clear();
        return edit;
    }
    static std::pair<int, int> Selection(HWND edit) {
        DWORD start = 0;
        DWORD end = 0;
        // Both ends are taken through the pointers, which hold 32 bits each; the packed return
        // value has room for only 16.
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {static_cast<int>(start), static_cast<int>(end)};
    }
    HWND parent_ = nullptr;
};

// Char is sent as WM_CHAR and Key as WM_KEYDOWN, straight to the control, so no message loop turns
// one into the other. That is why Backspace is a Char row while Delete is a Key row.
enum class Action { Char, Key, ReplaceSel, Cut, Clear };

// One action on a fresh control. Positions count UTF-16 units and a line break is two of them, so
// in "a\r\nb" the b is at 3. The rows all expect the selection to end up collapsed, with wantStart
// equal to wantEnd.
struct EditRow {
    const char* name;
    std::u16string text;
    int selStart, selEnd;
    Action action;
    char16_t code;        // the character or key
    std::u16string with;  // for EM_REPLACESEL
    std::u16string wantText;
    int wantStart, wantEnd;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name in its messages in
// place of the struct's bytes.
void PrintTo(const EditRow& row, std::ostream* out) { *out << row.name; }

class EditingTest : public EditTypingTest, public ::testing::WithParamInterface<EditRow> {};

TEST_P(EditingTest, EachActionChangesTextAndSelectionAsOnTheDevice) {
    const EditRow& row = GetParam();
    HWND edit = Make(ES_MULTILINE | ES_AUTOVSCROLL, row.text);
    SetFocus(edit);
    // A selEnd of -1 reaches the control as an LPARAM of -1, which with a start of 0 selects the
    // whole text; SelectAllThenType relies on it.
    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(row.selStart), row.selEnd);
    switch (row.action) {
        case Action::Char: SendMessageW(edit, WM_CHAR, row.code, 1); break;
        case Action::Key: SendMessageW(edit, WM_KEYDOWN, row.code, 1); break;
        case Action::ReplaceSel:
            SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(row.with.c_str()));
            break;
        case Action::Cut: SendMessageW(edit, WM_CUT, 0, 0); break;
        case Action::Clear: SendMessageW(edit, WM_CLEAR, 0, 0); break;
    }
    EXPECT_EQ(TextOf(edit), row.wantText);
    EXPECT_EQ(Selection(edit), std::make_pair(row.wantStart, row.wantEnd));
    // The main thread dispatches no messages while it is in join, so the reader's call has to
    // finish without this thread's help. If it sent WM_GETTEXT here and waited, the test would
    // hang.
    WCHAR kept[128];
    std::thread reader([&] { GetWindowTextW(edit, kept, 128); });
    reader.join();
    EXPECT_EQ(std::u16string(kept), row.wantText) << "other threads read the same text";
}

// Some rows worked through. In "ab\r\ncd" the second line starts at 4, so Down from position 1,
// column 1, lands on 5. U+1F382 fills units 1 and 2, so Backspace at 3 takes both and leaves the
// caret at 1. Adding the 8 characters of " at noon" at 5 puts it at 13. The last argument makes
// each row's name part of its test's name, so names must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, EditingTest,
    ::testing::Values(
        EditRow{"TypingReplacesTheSelection", u"Lunch", 0, 5, Action::Char, u'D', u"", u"D", 1, 1},
        EditRow{"TypingInsertsAtTheCaret", u"Lnch", 1, 1, Action::Char, u'u', u"", u"Lunch", 2, 2},
        EditRow{"BackspaceDeletesTheCharacterBefore", u"Lunch", 5, 5, Action::Char, VK_BACK, u"", u"Lunc", 4, 4},
        EditRow{"BackspaceAtTheStartDoesNothing", u"Lunch", 0, 0, Action::Char, VK_BACK, u"", u"Lunch", 0, 0},
        EditRow{"BackspaceTakesALineBreakWhole", u"a\r\nb", 3, 3, Action::Char, VK_BACK, u"", u"ab", 1, 1},
        EditRow{"BackspaceTakesACharacterOutsideTheBasicPlaneWhole", u"a\U0001F382b", 3, 3, Action::Char, VK_BACK, u"",
                u"ab", 1, 1},
        EditRow{"EnterBreaksTheLine", u"ab", 1, 1, Action::Char, u'\r', u"", u"a\r\nb", 3, 3},
        EditRow{"ControlCharactersAreNotTyped", u"ab", 1, 1, Action::Char, 0x01, u"", u"ab", 1, 1},
        EditRow{"DeleteTakesTheCharacterAfter", u"Lunch", 0, 0, Action::Key, VK_DELETE, u"", u"unch", 0, 0},
        EditRow{"DeleteTakesTheSelection", u"Lunch", 1, 4, Action::Key, VK_DELETE, u"", u"Lh", 1, 1},
        EditRow{"LeftCollapsesASelectionToItsStart", u"Lunch", 1, 4, Action::Key, VK_LEFT, u"", u"Lunch", 1, 1},
        EditRow{"RightCollapsesASelectionToItsEnd", u"Lunch", 1, 4, Action::Key, VK_RIGHT, u"", u"Lunch", 4, 4},
        EditRow{"RightStepsOverALineBreak", u"a\r\nb", 1, 1, Action::Key, VK_RIGHT, u"", u"a\r\nb", 3, 3},
        EditRow{"HomeGoesToTheLineStart", u"ab\r\ncd", 5, 5, Action::Key, VK_HOME, u"", u"ab\r\ncd", 4, 4},
        EditRow{"EndGoesToTheLineEnd", u"ab\r\ncd", 0, 0, Action::Key, VK_END, u"", u"ab\r\ncd", 2, 2},
        EditRow{"DownKeepsTheColumn", u"ab\r\ncd", 1, 1, Action::Key, VK_DOWN, u"", u"ab\r\ncd", 5, 5},
        EditRow{"UpOnTheFirstLineStays", u"ab\r\ncd", 1, 1, Action::Key, VK_UP, u"", u"ab\r\ncd", 1, 1},
        EditRow{"ReplaceSelPutsTextAtTheCaret", u"Lunch", 5, 5, Action::ReplaceSel, 0, u" at noon", u"Lunch at noon",
                13, 13},
        EditRow{"ReplaceSelReplacesTheSelection", u"Lunch at noon", 9, 13, Action::ReplaceSel, 0, u"one",
                u"Lunch at one", 12, 12},
        EditRow{"SelectAllThenType", u"Lunch", 0, -1, Action::Char, u'x', u"", u"x", 1, 1},
        EditRow{"CutTakesTheSelection", u"Lunch", 0, 2, Action::Cut, 0, u"", u"nch", 0, 0},
        EditRow{"ClearDeletesTheSelection", u"Lunch", 1, 3, Action::Clear, 0, u"", u"Lch", 1, 1}),
    [](const ::testing::TestParamInfo<EditRow>& info) { return std::string(info.param.name); });

TEST_F(EditTypingTest, CopyAndPasteCarryTextBetweenControls) {
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT)) << "nothing copied yet in this process";
    HWND from = Make(0, u"Dentist at nine");
    HWND to = Make(ES_MULTILINE, u"Remember: ", {10, 120, 210, 220});
    // Positions 0 to 7 are "Dentist". The target's own text is 10 characters long, so pasting at
    // 10 leaves the caret at 10 + 7 = 17.
    SendMessageW(from, EM_SETSEL, 0, 7);
    SendMessageW(from, WM_COPY, 0, 0);
    EXPECT_EQ(TextOf(from), u"Dentist at nine") << "copying leaves the text";
    // Windows converts between the three text formats, so a single copy has to make each of them
    // available.
    for (UINT format : {CF_TEXT, CF_OEMTEXT, CF_UNICODETEXT}) EXPECT_TRUE(IsClipboardFormatAvailable(format)) << format;
    EXPECT_FALSE(IsClipboardFormatAvailable(2)) << "a picture format";
    SendMessageW(to, EM_SETSEL, 10, 10);
    SendMessageW(to, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(to), u"Remember: Dentist");
    EXPECT_EQ(Selection(to), std::make_pair(17, 17));
}

// The messages a user's actions lead to are refused, while EM_REPLACESEL, which comes from the
// program, goes through in spite of ES_READONLY.
TEST_F(EditTypingTest, AReadOnlyControlTakesNoTypingButTheProgramMayReplace) {
    HWND edit = Make(ES_MULTILINE | ES_READONLY, u"Fixed");
    SendMessageW(edit, EM_SETSEL, 0, 5);
    SendMessageW(edit, WM_CHAR, u'x', 1);
    SendMessageW(edit, WM_CHAR, VK_BACK, 1);
    SendMessageW(edit, WM_KEYDOWN, VK_DELETE, 1);
    SendMessageW(edit, WM_CUT, 0, 0);
    SendMessageW(edit, WM_CLEAR, 0, 0);
    SendMessageW(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(edit), u"Fixed");
    // The selection from 0 to 5 has to have survived the refused messages, since the whole word is
    // replaced. The caret then stands after "Moved", which is where the exclamation mark goes once
    // the control is writable.
    SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"Moved"));
    EXPECT_EQ(TextOf(edit), u"Moved");
    SendMessageW(edit, EM_SETREADONLY, FALSE, 0);
    SendMessageW(edit, WM_CHAR, u'!', 1);
    EXPECT_EQ(TextOf(edit), u"Moved!");
}

TEST_F(EditTypingTest, TheLimitStopsTypingAndPastingButNotTheProgramsText) {
    HWND edit = Make(0, u"");
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 32767);
    SendMessageW(edit, EM_LIMITTEXT, 5, 0);
    // Seven characters against a limit of 5: five go in, with an EN_CHANGE each, and two are
    // turned away, with an EN_MAXTEXT each. Parent and control share this thread, so the
    // notifications are already recorded without a Pump.
    for (char16_t c : std::u16string(u"abcdefg")) SendMessageW(edit, WM_CHAR, c, 1);
    EXPECT_EQ(TextOf(edit), u"abcde");
    const auto codes = Received().Codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_MAXTEXT), 2);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_CHANGE), 5);
    SendMessageW(edit, EM_SETSEL, 3, 5);
    // Replacing positions 3 to 5 frees two places, so only "XY" of the three characters fits below
    // the limit of 5.
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"XYZ"));
    EXPECT_EQ(TextOf(edit), u"abcXY") << "cut to the room left";
    // Setting the text goes past the limit: these 16 characters are kept whole although the limit
    // is still 5.
    SetWindowTextW(edit, u"longer than five");
    EXPECT_EQ(TextOf(edit), u"longer than five");
}

TEST_F(EditTypingTest, ChangesAreToldToTheParentButNotATextSetOnAMultiLineControl) {
    HWND multi = Make(ES_MULTILINE, u"");
    HWND single = Make(0, u"", {10, 120, 210, 140});
    SetWindowTextW(multi, u"set");
    EXPECT_TRUE(Received().All().empty());
    SetWindowTextW(single, u"set");
    // An assertion that ends the test, because the next line reads the first element and would run
    // off an empty list.
    ASSERT_EQ(Received().Codes(), std::vector<WORD>{EN_CHANGE});
    const Notification n = Received().All()[0];
    EXPECT_EQ(n.id, kEditId);
    EXPECT_EQ(n.control, single);
    EXPECT_EQ(n.parent, parent_);
    Received().Clear();
    SetFocus(multi);
    SendMessageW(multi, WM_CHAR, u'a', 1);
    SetFocus(single);
    Pump();
    // The order matters. Focus and typing on the first control come first; then moving the focus
    // makes the old control report its loss before the new one reports its gain.
    EXPECT_EQ(Received().Codes(), (std::vector<WORD>{EN_SETFOCUS, EN_CHANGE, EN_KILLFOCUS, EN_SETFOCUS}));
}

// The parent belongs to the main thread, which sits in join while the worker types. A notification
// sent across threads would wait for a thread that handles nothing, and both would hang; it has to
// be posted, and is handled when Pump runs afterwards.
TEST_F(EditTypingTest, AWorkersControlPostsItsNotificationsToTheParentsThread) {
    HWND made = nullptr;
    std::thread worker([&] {
        HWND edit = CreateWindowExW(0, u"EDIT", u"", WS_CHILD, 0, 0, 50, 20, parent_,
                                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kEditId)), nullptr, nullptr);
        // Kept for comparing handles later. By the time the notification is handled the control
        // has been destroyed, so only the handle's value is used.
        made = edit;
        SendMessageW(edit, WM_CHAR, u'a', 1);
        EXPECT_TRUE(Received().All().empty()) << "not handled while the worker waits";
        DestroyWindow(edit);
    });
    worker.join();
    Pump();
    ASSERT_EQ(Received().Codes(), std::vector<WORD>{EN_CHANGE});
    EXPECT_EQ(Received().All()[0].thread, GetCurrentThreadId());
    EXPECT_EQ(Received().All()[0].control, made);
}

TEST_F(EditTypingTest, KeysPressedOnTheDeviceReachTheFocusedControl) {
    HWND edit = Make(ES_MULTILINE, u"");
    SetFocus(edit);
    for (char16_t c : std::u16string(u"Hi!")) {
        InputRouter::Key(c == u'!' ? 0x31 : static_cast<UINT>(c - u'a' + 'A'), true, c);
        InputRouter::Key(c == u'!' ? 0x31 : static_cast<UINT>(c - u'a' + 'A'), false, c);
    }
    // Enter adds a break and Backspace takes both of its characters back, so the text is "Hi!"
    // again with the caret at 3. Left then moves it to 2.
    InputRouter::Key(VK_RETURN, true, u'\r');
    InputRouter::Key(VK_RETURN, false, u'\r');
    InputRouter::Key(VK_BACK, true, VK_BACK);
    InputRouter::Key(VK_BACK, false, VK_BACK);
    InputRouter::Key(VK_LEFT, true);
    InputRouter::Key(VK_LEFT, false);
    Pump();
    EXPECT_EQ(TextOf(edit), u"Hi!");
    EXPECT_EQ(Selection(edit), std::make_pair(2, 2));
    // Masked to the three bits the test is about, since a control may answer with further ones, as
    // multi-line edits do for Enter.
    EXPECT_EQ(SendMessageW(edit, WM_GETDLGCODE, 0, 0) & (DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL),
              DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL);
}

TEST_F(EditTypingTest, TheStylusPlacesTheCaretAndDragsASelection) {
    HWND edit = Make(ES_MULTILINE, u"first line\r\nsecond line");
    // Where the characters are, in the edit's client area, then on the screen.
    auto screenOf = [&](int index) {
        // The position comes packed, x in the low word and y in the high one. Going through short
        // keeps the sign, so a character scrolled out above or to the left would get a negative
        // coordinate and not one near 65535.
        const auto pos = static_cast<DWORD>(SendMessageW(edit, EM_POSFROMCHAR, static_cast<WPARAM>(index), 0));
        POINT p{static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
        ClientToScreen(edit, &p);
        return p;
    };
    // "first line" has 10 characters and the break 2, so 12 is the first character of the second
    // line.
    const POINT second = screenOf(12);
    // One pixel right and two down from the character's top left corner is inside its left half,
    // so the caret goes before that character and not after it.
    InputRouter::Stylus(StylusAction::Down, second.x + 1, second.y + 2);
    InputRouter::Stylus(StylusAction::Up, second.x + 1, second.y + 2);
    Pump();
    EXPECT_EQ(GetFocus(), edit) << "a tap takes the focus";
    EXPECT_EQ(Selection(edit), std::make_pair(12, 12));
    const POINT from = screenOf(1);
    const POINT to = screenOf(5);
    InputRouter::Stylus(StylusAction::Down, from.x + 1, from.y + 2);
    InputRouter::Stylus(StylusAction::Move, to.x + 1, to.y + 2);
    InputRouter::Stylus(StylusAction::Up, to.x + 1, to.y + 2);
    Pump();
    EXPECT_EQ(Selection(edit), std::make_pair(1, 5));
    // The control captures the stylus during a drag so that moves outside it still arrive; a
    // capture kept after the release would take the input of other windows.
    EXPECT_EQ(GetCapture(), nullptr) << "released with the stylus";
    // The low word of the answer is the character's index and the high word its line, so the mask
    // keeps the index.
    EXPECT_EQ(SendMessageW(edit, EM_CHARFROMPOS, 0, MAKELPARAM(0, 0)) & 0xFFFF, 0);
}

TEST_F(EditTypingTest, AMultiLineControlScrollsWithItsBarAndKeepsTheCaretInView) {
    std::u16string text;
    // The break goes before each line but the first, so there is none at the end and the control
    // has exactly 100 lines, not 101.
    for (int i = 1; i <= 100; ++i) text += (i > 1 ? u"\r\n" : u"") + std::u16string(1, u'a' + i % 26);
    HWND edit = Make(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, text);
    TEXTMETRICW tm{};
    HDC dc = CreateCompatibleDC(nullptr);
    // The control was never sent a font and so draws with the system font; measuring any other
    // would give a wrong number of visible lines.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    GetTextMetricsW(dc, &tm);
    DeleteDC(dc);
    // Whole lines in the default height of 100 pixels. With a line height of 16 that is 6, the
    // figure used in the examples below.
    const int visible = 100 / tm.tmHeight;
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(edit, SB_VERT, &info));
    // The range counts lines from 0, so 100 lines end at 99. The last position the bar can reach
    // is 99 - page + 1, or 94 with 6 lines visible, which is what scrolling to the caret gives
    // below.
    EXPECT_EQ(info.nMax, 99);
    EXPECT_EQ(static_cast<int>(info.nPage), visible);
    EXPECT_EQ(info.nPos, 0);

    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(text.size()), static_cast<LPARAM>(text.size()));
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 100 - visible);
    EXPECT_EQ(GetScrollPos(edit, SB_VERT), 100 - visible);

    // A tap on the bar's up arrow (the top right corner of the control).
    RECT r;
    GetWindowRect(edit, &r);
    InputRouter::Stylus(StylusAction::Down, r.right - 3, r.top + 3);
    InputRouter::Stylus(StylusAction::Up, r.right - 3, r.top + 3);
    Pump();
    // One tap on the arrow is one line: from 94 to 93 with 6 lines visible.
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 99 - visible);
    SendMessageW(edit, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    EXPECT_EQ(GetScrollPos(edit, SB_VERT), 0);
    // The last argument is a number of lines relative to the present position, which is 0 after
    // SB_TOP.
    SendMessageW(edit, EM_LINESCROLL, 0, 3);
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 3);
}

TEST_F(EditTypingTest, TheControlDrawsItsTextItsSelectionAndItsCaret) {
    HWND edit = Make(ES_MULTILINE, u"Weekly planning");
    Pump();
    // Counts the screen pixels that have exactly this colour; right and bottom are outside the
    // rectangle. Smoothed glyph edges are blends and match neither text nor background, so the
    // checks on drawn text use bounds and not exact counts.
    auto inkIn = [](const RECT& r, COLORREF colour) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += Pixel(x, y) == colour;
        return n;
    };
    RECT screen;
    GetWindowRect(edit, &screen);
    const RECT firstLine{screen.left, screen.top, screen.right, screen.top + 12};
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF background = GetSysColor(COLOR_WINDOW);
    // The band is 200 by 12 pixels, 2400 in all, so at least 21 of them must differ from the
    // background for the text to count as drawn.
    const int area = (screen.right - screen.left) * 12;
    EXPECT_LT(inkIn(firstLine, background), area - 20) << "the text is drawn";
    // Has to come before the control gets the focus. From 40 pixels down, 200 by 60 pixels, all
    // 12000 must be plain background.
    EXPECT_EQ(inkIn({screen.left, screen.top + 40, screen.right, screen.bottom}, background),
              (screen.right - screen.left) * (screen.bottom - screen.top - 40))
        << "below it nothing";
    // Without ES_NOHIDESEL an edit control shows its selection only while it has the focus, so
    // this goes before the check for the highlight.
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, 6);
    Pump();
    EXPECT_GT(inkIn(firstLine, GetSysColor(COLOR_HIGHLIGHT)), 20) << "the selection is highlighted";
    SendMessageW(edit, EM_SETSEL, 0, 0);
    Pump();
    EXPECT_EQ(inkIn(firstLine, GetSysColor(COLOR_HIGHLIGHT)), 0);
    // The caret is looked for in the leftmost pixel column alone, where at least 10 of the 12 rows
    // must have the text colour.
    EXPECT_GE(inkIn({screen.left, screen.top, screen.left + 1, screen.top + 12}, text), 10)
        << "the caret stands before the first character";
}

}  // namespace
}  // namespace pal::testing
