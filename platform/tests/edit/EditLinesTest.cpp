// The line queries of the edit control, its soft line breaks and its
// margins.
#include <thread>

#include "EditTestSupport.h"

namespace pal::testing {
namespace {

// Lays known texts out in a hidden multiline edit at widths chosen to force particular breaks,
// then checks what the line messages answer. SetUp makes the control and a font and measures
// narrow_ with that font, so the breaks follow from the measurement and not from fixed pixel
// counts. Tests hand control, font, width and text to Prepare before they query. Where exact
// breaks do not matter, DrawTextLineCount gives the line count to expect.
class EditLinesTest : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        parent_ = MakeParent();
        edit_ = CreateWindowExW(0, u"EDIT", u"", kHiddenEditStyle, 0, 0, 10, 10, parent_, nullptr, nullptr, nullptr);
        ASSERT_NE(edit_, nullptr);
        font_ = MakeFont(u"Tahoma", -12);
        // "aa b": the width of a line holding "aa" and not "aa b".
        HDC dc = CreateCompatibleDC(nullptr);
        // The font has to be selected before measuring, or the extent would be that of the DC's
        // default font; the old one goes back before the DC is deleted.
        HGDIOBJ old = SelectObject(dc, font_);
        SIZE aa;
        GetTextExtentPoint32W(dc, u"aa", 2, &aa);
        SelectObject(dc, old);
        DeleteDC(dc);
        narrow_ = aa.cx + 2;
    }
    void TearDown() override { DeleteObject(font_); }
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendMessageW(edit_, message, wParam, lParam);
    }

    HWND parent_ = nullptr;
    HWND edit_ = nullptr;
    HFONT font_ = nullptr;
    int narrow_ = 0;
};

TEST_F(EditLinesTest, SoftBreaksShowInTheTextOnlyWhileFormattingIsOn) {
    // Lines "aa ", "aa ", "aa" and, after a hard break, "d".
    Prepare(edit_, font_, narrow_, u"aa aa aa\r\nd");
    ASSERT_EQ(Send(EM_GETLINECOUNT), 4);
    EXPECT_EQ(TextOf(edit_), u"aa \r\r\naa \r\r\naa\r\nd");
    // The soft breaks count as three characters each: 3 + 3 + 3 + 3 + 2 + 2 + 1 = 17. Without them
    // the text is 8 + 2 + 1 = 11.
    EXPECT_EQ(Send(WM_GETTEXTLENGTH), 17);
    EXPECT_EQ(Send(EM_FMTLINES, FALSE), FALSE);
    EXPECT_EQ(TextOf(edit_), u"aa aa aa\r\nd");
    EXPECT_EQ(Send(WM_GETTEXTLENGTH), 11);
    WCHAR other[64];
    std::thread reader([&] { GetWindowTextW(edit_, other, 64); });
    reader.join();
    EXPECT_EQ(std::u16string(other), u"aa aa aa\r\nd") << "another thread reads the text the control keeps";
}

TEST_F(EditLinesTest, LineQueriesAnswerByLineAndByCharacter) {
    Prepare(edit_, font_, narrow_, u"aa aa aa\r\nd");
    struct Row {
        int line;
        int index;  // EM_LINEINDEX
        int length;
        std::u16string text;
    };
    // Indexes count the kept text without soft breaks. The third line holds 6 and 7, its CR and LF
    // are 8 and 9, so "d" begins at 10.
    const Row rows[] = {{0, 0, 3, u"aa "}, {1, 3, 3, u"aa "}, {2, 6, 2, u"aa"}, {3, 10, 1, u"d"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(Send(EM_LINEINDEX, static_cast<WPARAM>(row.line)), row.index);
        EXPECT_EQ(Send(EM_LINELENGTH, static_cast<WPARAM>(row.index)), row.length);
        EXPECT_EQ(Send(EM_LINEFROMCHAR, static_cast<WPARAM>(row.index)), row.line);
        EXPECT_EQ(LineOf(edit_, row.line), row.text);
    }
    EXPECT_EQ(Send(EM_LINEFROMCHAR, 8), 2) << "the CR of the break belongs to the line it ends";
    EXPECT_EQ(Send(EM_LINEFROMCHAR, 99), 3) << "past the end: the last line";
    EXPECT_EQ(Send(EM_LINEINDEX, 4), -1) << "no such line";
    EXPECT_EQ(Send(EM_LINELENGTH, 12), 0) << "past the text";
    EXPECT_EQ(LineOf(edit_, 9), u"");

    // -1: the caret's line; with a selection, what it leaves of its lines.
    Send(EM_SETSEL, 4, 4);
    EXPECT_EQ(Send(EM_LINEINDEX, static_cast<WPARAM>(-1)), 3);
    EXPECT_EQ(Send(EM_LINELENGTH, static_cast<WPARAM>(-1)), 3);
    Send(EM_SETSEL, 1, 7);  // "a aa a": one character left before, one after
    EXPECT_EQ(Send(EM_LINELENGTH, static_cast<WPARAM>(-1)), 2);
    EXPECT_EQ(Send(EM_LINEFROMCHAR, static_cast<WPARAM>(-1)), 0);
}

TEST_F(EditLinesTest, GetLineCopiesNoMoreThanTheBufferSaysAndNoTerminator) {
    Prepare(edit_, font_, 200, u"Dentist appointment");
    WCHAR buffer[16];
    // Filled with a marker so that an added terminator would show: the eighth character must still
    // be '#'.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    // The first WCHAR tells the control how many characters fit and is then overwritten by the
    // text; 7 lets through "Dentist".
    buffer[0] = 7;
    EXPECT_EQ(Send(EM_GETLINE, 0, reinterpret_cast<LPARAM>(buffer)), 7);
    EXPECT_EQ(std::u16string(buffer, 8), u"Dentist#");
    buffer[0] = 0;
    EXPECT_EQ(Send(EM_GETLINE, 0, reinterpret_cast<LPARAM>(buffer)), 0);
    EXPECT_EQ(Send(EM_GETLINE, 0, 0), 0) << "no buffer";
}

TEST_F(EditLinesTest, MarginsNarrowTheLinesAndStayWhenTheFontChanges) {
    const std::u16string text = u"Pick up the dry cleaning before the shop closes at six";
    Prepare(edit_, font_, 160, text, 20, 30);
    EXPECT_EQ(Send(EM_GETMARGINS), MAKELONG(20, 30));
    // 160 less the margins of 20 and 30 leaves 110 for the text.
    EXPECT_EQ(Send(EM_GETLINECOUNT), DrawTextLineCount(font_, text, 110));
    HFONT bigger = MakeFont(u"Tahoma", -16);
    Send(WM_SETFONT, reinterpret_cast<WPARAM>(bigger), 0);
    EXPECT_EQ(Send(EM_GETMARGINS), MAKELONG(20, 30)) << "a new font keeps the margins";
    EXPECT_EQ(Send(EM_GETLINECOUNT), DrawTextLineCount(bigger, text, 110));
    EXPECT_EQ(Send(WM_GETFONT), reinterpret_cast<LRESULT>(bigger));
    // Only the left margin is flagged, so the 99 for the right is ignored. The text then has 160 -
    // 0 - 30 = 130.
    Send(EM_SETMARGINS, EC_LEFTMARGIN, MAKELPARAM(0, 99));
    EXPECT_EQ(Send(EM_GETMARGINS), MAKELONG(0, 30)) << "only the margin named";
    EXPECT_EQ(Send(EM_GETLINECOUNT), DrawTextLineCount(bigger, text, 130));
    // Takes the font out of the control before it is deleted, so the control does not keep a dead
    // handle.
    Send(WM_SETFONT, 0, 0);
    DeleteObject(bigger);
}

TEST_F(EditLinesTest, ADeletedFontFallsBackToTheSystemFont) {
    const std::u16string text = u"Call the garage about the winter tyres";
    HFONT gone = MakeFont(u"Tahoma", -20);
    Prepare(edit_, gone, 120, text);
    // Deleted while the control still holds the handle; the line count asked for next has to match
    // the system font's.
    DeleteObject(gone);
    EXPECT_EQ(Send(EM_GETLINECOUNT), DrawTextLineCount(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)), text, 120));
}

TEST_F(EditLinesTest, ASingleLineEditKeepsOneLine) {
    HWND single = CreateWindowExW(0, u"EDIT", u"first\r\nsecond", WS_CHILD | ES_AUTOHSCROLL, 0, 0, 30, 20, parent_,
                                  nullptr, nullptr, nullptr);
    EXPECT_EQ(SendMessageW(single, EM_GETLINECOUNT, 0, 0), 1);
    EXPECT_EQ(LineOf(single, 5), u"first\r\nsecond") << "its line number is ignored";
    // In a multiline edit ES_AUTOHSCROLL turns wrapping off, so the width of 30 does not matter
    // and only the CR LF makes a second line.
    HWND noWrap =
        CreateWindowExW(0, u"EDIT", u"a long line that does not wrap\r\nb", WS_CHILD | ES_MULTILINE | ES_AUTOHSCROLL, 0,
                        0, 30, 20, parent_, nullptr, nullptr, nullptr);
    EXPECT_EQ(SendMessageW(noWrap, EM_GETLINECOUNT, 0, 0), 2) << "breaks only at line breaks";
}

}  // namespace
}  // namespace pal::testing
