// "CAPEDIT": the capital it makes of the first letter, its extended style
// (Back held empties it), its input modes, and the Back key handed to it
// as WM_HOTKEY, as Backspace, or by SHSendBackToFocusWindow.
#include "EditTestSupport.h"
#include "ScreenPixels.h"
#include "platform/commctrl.h"
#include "platform/shell.h"
#include "user/TimerClock.h"

namespace pal::testing {
namespace {

// Drives edit controls mostly by sending them window messages and then reads back their text,
// modes or painted pixels. The fixture registers the control class and makes a parent, Make puts a
// focused control in it with the caret at the end, and Type feeds it characters. Two tables run
// the same steps over many rows, one for capitals and one for the Back key. The Back rows take
// their time from a clock moved by hand, so a hold needs no real waiting.
constexpr int kEditId = 2000;
constexpr DWORD kSingleLine = 0x50810080;  // child, visible, border, tab stop, auto horizontal scroll
// The lParam of WM_HOTKEY has the modifiers in its low word and the key in its high word, so a
// press and a release differ only in MOD_KEYUP.
constexpr LPARAM kBackPress = MAKELPARAM(0, VK_TBACK);
constexpr LPARAM kBackRelease = MAKELPARAM(MOD_KEYUP, VK_TBACK);

class CapEditTest : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        // The class has to be registered before Make can create a CAPEDIT; the assertion ends the
        // setup if that fails.
        INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_CAPEDIT_CLASS};
        ASSERT_TRUE(InitCommonControlsEx(&init));
        parent_ = MakeParent();
    }
    // Returns a control ready for typing. The focus matters to the shell's Back route, which names
    // no window, and the equal ends given to EM_SETSEL put the caret behind the text: for "Call"
    // both are 4, so typing appends. It uses parent_ as it stands, so a test wanting another
    // parent replaces it before the call.
    HWND Make(const std::u16string& text, LPCWSTR cls = u"CAPEDIT", DWORD style = kSingleLine) {
        HWND edit = CreateWindowExW(0, cls, text.c_str(), style, 10, 10, 200, 24, parent_,
                                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kEditId)), nullptr, nullptr);
        EXPECT_NE(edit, nullptr);
        SetFocus(edit);
        SendMessageW(edit, EM_SETSEL, text.size(), static_cast<LPARAM>(text.size()));
        Pump();
        return edit;
    }
    // Sends one WM_CHAR for each UTF-16 unit and no key messages. SendMessageW returns after the
    // control has handled the character, so the text can be read at once.
    static void Type(HWND edit, std::u16string_view text) {
        for (char16_t c : text) SendMessageW(edit, WM_CHAR, c, 1);
    }
    HWND parent_ = nullptr;
};

struct CapitalRow {
    const char* name;
    LPCWSTR cls;
    std::u16string text;  // there before, the caret at its end
    WPARAM upcase;        // CEM_ENABLEUPCASE
    WPARAM allWords;      // CEM_UPCASEALLWORDS
    std::u16string typed;
    std::u16string want;
};
void PrintTo(const CapitalRow& row, std::ostream* out) { *out << row.name; }

class CapEditCapitalsTest : public CapEditTest, public ::testing::WithParamInterface<CapitalRow> {};

// Types row.typed behind row.text and compares the whole. For "AfterExistingText" the caret stands
// at 4, so the b of " bob" stays small; in "DigitFirstThenLetter" the 2 takes the start, and the p
// after it is left alone.
TEST_P(CapEditCapitalsTest, TheFirstLetterAtTheStartBecomesACapital) {
    const CapitalRow& row = GetParam();
    HWND edit = Make(row.text, row.cls);
    // Comparing with a string view compares the characters and not the pointers. The plain EDIT
    // row skips both messages, which belong to CAPEDIT.
    if (row.cls == std::u16string_view(u"CAPEDIT")) {
        EXPECT_TRUE(SendMessageW(edit, CEM_ENABLEUPCASE, row.upcase, 0));
        EXPECT_TRUE(SendMessageW(edit, CEM_UPCASEALLWORDS, row.allWords, 0));
    }
    Type(edit, row.typed);
    EXPECT_EQ(TextOf(edit), row.want);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CapEditCapitalsTest,
    ::testing::Values(CapitalRow{"EmptyField", u"CAPEDIT", u"", TRUE, FALSE, u"lunch with ann", u"Lunch with ann"},
                      CapitalRow{"AfterExistingText", u"CAPEDIT", u"Call", TRUE, FALSE, u" bob", u"Call bob"},
                      CapitalRow{"CapitalTypedStays", u"CAPEDIT", u"", TRUE, FALSE, u"Xmas", u"Xmas"},
                      CapitalRow{"DigitFirstThenLetter", u"CAPEDIT", u"", TRUE, FALSE, u"2 pm", u"2 pm"},
                      CapitalRow{"UpcaseSwitchedOff", u"CAPEDIT", u"", FALSE, FALSE, u"lunch", u"lunch"},
                      CapitalRow{"EveryWord", u"CAPEDIT", u"", TRUE, TRUE, u"new york city", u"New York City"},
                      CapitalRow{"NonAsciiLetter", u"CAPEDIT", u"", TRUE, FALSE, u"\u00e9t\u00e9", u"\u00c9t\u00e9"},
                      CapitalRow{"PlainEditMakesNone", u"EDIT", u"", TRUE, FALSE, u"lunch", u"lunch"}),
    [](const ::testing::TestParamInfo<CapitalRow>& info) { return std::string(info.param.name); });

TEST_F(CapEditTest, TheCaretMovedToTheStartCapitalisesAgain) {
    HWND edit = Make(u"meeting");
    // Moves the caret from behind "meeting" to 0, so the t of "team " is typed at the start and
    // becomes T, though the field is not empty.
    SendMessageW(edit, EM_SETSEL, 0, 0);
    Type(edit, u"team ");
    EXPECT_EQ(TextOf(edit), u"Team meeting");
}

TEST_F(CapEditTest, TheExtendedStyleIsSetUnderItsMaskAndReturnsTheOldOne) {
    HWND edit = Make(u"");
    EXPECT_EQ(SendMessageW(edit, EM_GETEXTENDEDSTYLE, 0, 0), 0);
    // wParam is the mask and lParam the new bits; the result is the style before the call, here
    // still 0.
    EXPECT_EQ(SendMessageW(edit, EM_SETEXTENDEDSTYLE, ES_EX_CLEARONBACKPRESSHOLD, ES_EX_CLEARONBACKPRESSHOLD), 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETEXTENDEDSTYLE, 0, 0), static_cast<LRESULT>(ES_EX_CLEARONBACKPRESSHOLD));
    // Bits outside the mask stay as they are.
    EXPECT_EQ(SendMessageW(edit, EM_SETEXTENDEDSTYLE, 0, 0), static_cast<LRESULT>(ES_EX_CLEARONBACKPRESSHOLD));
    EXPECT_EQ(SendMessageW(edit, EM_GETEXTENDEDSTYLE, 0, 0), static_cast<LRESULT>(ES_EX_CLEARONBACKPRESSHOLD));
    // The bit is in the mask but not in the value, which clears it.
    SendMessageW(edit, EM_SETEXTENDEDSTYLE, ES_EX_CLEARONBACKPRESSHOLD, 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETEXTENDEDSTYLE, 0, 0), 0);
}

enum class BackRoute { HotKey, HandedOnByTheShell, Backspace };

struct BackRow {
    const char* name;
    BackRoute route;
    bool clearOnHold;
    bool held;  // kept down past the hold time
    std::u16string want;
};
void PrintTo(const BackRow& row, std::ostream* out) { *out << row.name; }

class CapEditBackTest : public CapEditTest, public ::testing::WithParamInterface<BackRow> {
protected:
    // Sends one half of a Back press, down or up, by the chosen route. The shell route ignores
    // edit and goes to whatever has the focus, so it relies on Make having focused the control.
    static void Send(HWND edit, BackRoute route, bool down) {
        switch (route) {
            case BackRoute::HotKey: SendMessageW(edit, WM_HOTKEY, VK_TBACK, down ? kBackPress : kBackRelease); break;
            case BackRoute::HandedOnByTheShell:
                SHSendBackToFocusWindow(WM_HOTKEY, VK_TBACK, down ? kBackPress : kBackRelease);
                break;
            case BackRoute::Backspace:
                if (down) {
                    // A real Backspace arrives as a key-down followed by its character, so both
                    // are sent; the key-up branch has no character.
                    SendMessageW(edit, WM_KEYDOWN, VK_BACK, 1);
                    SendMessageW(edit, WM_CHAR, VK_BACK, 1);
                } else {
                    SendMessageW(edit, WM_KEYUP, VK_BACK, static_cast<LPARAM>(0xC0000001u));
                }
                break;
        }
    }
};

TEST_P(CapEditBackTest, APressDeletesACharacterAndAHoldEmptiesWhenAsked) {
    const BackRow& row = GetParam();
    // Switched to manual before the control exists, so a timer it starts on the press is measured
    // by the time the test advances.
    TimerClock::UseManual();
    HWND edit = Make(u"Dentist");
    if (row.clearOnHold)
        SendMessageW(edit, EM_SETEXTENDEDSTYLE, ES_EX_CLEARONBACKPRESSHOLD, ES_EX_CLEARONBACKPRESSHOLD);
    Send(edit, row.route, true);
    // The character goes on the press, by each route and whether or not the key is then held; only
    // the hold decides whether "Dentis" remains.
    EXPECT_EQ(TextOf(edit), u"Dentis");
    // 1500 is past the hold time and 200 is short of it. The clock moves between press and
    // release, and Pump then delivers a timer that has come due while the key still counts as
    // down.
    TimerClock::Advance(row.held ? 1500 : 200);
    Pump();
    Send(edit, row.route, false);
    TimerClock::Advance(2000);  // nothing more happens after the release
    Pump();
    EXPECT_EQ(TextOf(edit), row.want);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CapEditBackTest,
    ::testing::Values(BackRow{"HotKeyPressed", BackRoute::HotKey, true, false, u"Dentis"},
                      BackRow{"HotKeyHeld", BackRoute::HotKey, true, true, u""},
                      BackRow{"HotKeyHeldWithoutTheStyle", BackRoute::HotKey, false, true, u"Dentis"},
                      BackRow{"ShellPressed", BackRoute::HandedOnByTheShell, true, false, u"Dentis"},
                      BackRow{"ShellHeld", BackRoute::HandedOnByTheShell, true, true, u""},
                      BackRow{"BackspaceHeld", BackRoute::Backspace, true, true, u""},
                      BackRow{"BackspacePressed", BackRoute::Backspace, true, false, u"Dentis"}),
    [](const ::testing::TestParamInfo<BackRow>& info) { return std::string(info.param.name); });

// Covers two ways a hot key must leave the text alone: a key other than Back on an editable
// control, and a full press and release of Back on a read-only one.
TEST_F(CapEditTest, OtherHotKeysAndAReadOnlyControlKeepTheText) {
    HWND edit = Make(u"Notes");
    SendMessageW(edit, WM_HOTKEY, VK_TSOFT2, MAKELPARAM(0, VK_TSOFT2));
    EXPECT_EQ(TextOf(edit), u"Notes");
    SendMessageW(edit, EM_SETREADONLY, TRUE, 0);
    SendMessageW(edit, WM_HOTKEY, VK_TBACK, kBackPress);
    SendMessageW(edit, WM_HOTKEY, VK_TBACK, kBackRelease);
    EXPECT_EQ(TextOf(edit), u"Notes");
}

TEST_F(CapEditTest, TheInputModeIsKeptWithItsShiftAndTextFollowsTheLastTextMode) {
    HWND edit = Make(u"");
    // With FALSE in lParam the query gives the mode as it was set; with TRUE it gives the mode in
    // effect, which for EIM_TEXT is the text mode last chosen.
    EXPECT_EQ(SendMessageW(edit, EM_GETINPUTMODE, 0, FALSE), static_cast<LRESULT>(EIM_TEXT));
    EXPECT_TRUE(SendMessageW(edit, EM_SETINPUTMODE, 0, EIM_AMBIG | IMMF_SETCLR_SHIFT));
    EXPECT_EQ(SendMessageW(edit, EM_GETINPUTMODE, 0, TRUE), static_cast<LRESULT>(EIM_AMBIG));
    // Another field asking for "text" gets the mode last chosen.
    HWND other = Make(u"", u"EDIT", WS_CHILD | WS_VISIBLE);
    SendMessageW(other, EM_SETINPUTMODE, 0, EIM_TEXT);
    EXPECT_EQ(SendMessageW(other, EM_GETINPUTMODE, 0, FALSE), static_cast<LRESULT>(EIM_TEXT));
    // Only the low word holds the mode; flags such as the shift lie above it and would upset the
    // comparison.
    EXPECT_EQ(LOWORD(SendMessageW(other, EM_GETINPUTMODE, 0, TRUE)), EIM_AMBIG);
    // 9 is no input mode, so the message reports failure.
    EXPECT_FALSE(SendMessageW(other, EM_SETINPUTMODE, 0, 9));

    // The shift given with the mode makes the next letter, and only it, a
    // capital, even in a plain edit and away from the start.
    Type(other, u"a");
    SendMessageW(other, EM_SETINPUTMODE, 0, EIM_TEXT | IMMF_SETCLR_SHIFT | IMMF_SHIFT);
    EXPECT_EQ(static_cast<DWORD>(SendMessageW(other, EM_GETINPUTMODE, 0, FALSE)) & IMMF_SHIFT, IMMF_SHIFT);
    Type(other, u"bc");
    EXPECT_EQ(TextOf(other), u"aBc");
    // Typing the b used up the shift, so it is gone from the mode, and the c stayed small.
    EXPECT_EQ(static_cast<DWORD>(SendMessageW(other, EM_GETINPUTMODE, 0, FALSE)) & IMMF_SHIFT, 0u);
    // Set with the shift cleared, the capital the CAPEDIT makes still comes.
    SendMessageW(edit, EM_SETINPUTMODE, 0, EIM_SPELL | IMMF_SETCLR_SHIFT);
    Type(edit, u"ok");
    EXPECT_EQ(TextOf(edit), u"Ok");
}

// A parent giving an editable control red and a read-only one blue.
LRESULT CALLBACK ColouringParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Static, so each brush is made once, at the first message, and stays valid after this
    // procedure has returned it to a control for painting.
    static HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    static HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    if (message == WM_CTLCOLOREDIT) return reinterpret_cast<LRESULT>(red);
    if (message == WM_CTLCOLORSTATIC) return reinterpret_cast<LRESULT>(blue);
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(CapEditTest, ItsParentChoosesItsColoursEditableOrReadOnly) {
    RegisterTestClass(u"Test.ColouringParent", ColouringParentProc);
    // Replaces the fixture's parent before Make, which creates the control in parent_. With the
    // window's corner at (0, 26) and the control at (10, 10) in it, the control begins at (10,
    // 36), so the sampled point is 90 across and 10 down inside it.
    parent_ = MakeWindow(u"Test.ColouringParent", WS_POPUP | WS_VISIBLE, {0, 26, 240, 294});
    HWND edit = Make(u"");
    Pump();
    // Inside the border, at the screen point (100, 46).
    EXPECT_EQ(Pixel(100, 46), RGB(255, 0, 0));
    SendMessageW(edit, EM_SETREADONLY, TRUE, 0);
    // The new colour shows only after a repaint, so messages are pumped before the pixel is read.
    Pump();
    EXPECT_EQ(Pixel(100, 46), RGB(0, 0, 255));
}

}  // namespace
}  // namespace pal::testing
