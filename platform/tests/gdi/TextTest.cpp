// Text: fonts and their metrics, measuring against what is drawn, DrawText's
// flags, enumeration. Fonts are pinned to the device's sans face (DejaVu
// Sans) drawn without antialiasing, so ink boxes are exact.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Canvas.h"
#include "LogFont.h"
#include "TempDevice.h"
#include "platform/gdi.h"
#include "runtime/Utf.h"

namespace {

using pal::testing::Canvas;
using pal::testing::LogFontOf;

// The tests draw on a small Canvas, or measure with DT_CALCRECT, and compare the result with
// numbers taken from GetTextMetricsW and GetTextExtentPoint32W, so that expectations follow the
// font in use. Use creates a font, selects it into the canvas and hands the handle to the fixture,
// which deletes it after the test body. Where a canvas is drawn on again for a new check,
// Fill(kWhite) has to come first, or ink of the earlier call would count too. The enumeration
// tests get their results through callbacks that write to a local variable passed as the LPARAM.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

class Text : public pal::testing::DeviceTest {
protected:
    // A font selected into the canvas for the test's scope.
    HFONT Use(Canvas& c, const LOGFONTW& lf) {
        HFONT font = CreateFontIndirectW(&lf);
        // Kept until TearDown, so a test may call Use several times on one canvas: the earlier
        // font is only replaced in the DC, not deleted.
        fonts_.push_back(font);
        SelectObject(c.dc(), font);
        // Keeps the text cell's background unpainted, so that only glyph pixels count as ink. A
        // test that wants OPAQUE must set it after Use.
        SetBkMode(c.dc(), TRANSPARENT);
        return font;
    }
    void TearDown() override {
        // The canvases are gone by now; deleting unselects nothing.
        for (HFONT f : fonts_) DeleteObject(f);
    }
    std::vector<HFONT> fonts_;
};

// The face the device really uses for the selected font, which can differ from the name asked for.
// LF_FACESIZE is the buffer's length in characters, terminator included.
std::u16string Face(HDC dc) {
    WCHAR face[LF_FACESIZE];
    GetTextFaceW(dc, LF_FACESIZE, face);
    return face;
}

TEST_F(Text, MetricsAgreeWithTheRequestedHeight) {
    Canvas c(4, 4);
    Use(c, LogFontOf(u"Tahoma", -13));
    TEXTMETRICW tm;
    ASSERT_TRUE(GetTextMetricsW(c.dc(), &tm));
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    // The internal leading is the part of the cell above the characters, so cell minus leading
    // gives back the 13 of the request.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 13) << "a negative height is the character height";
    EXPECT_GE(tm.tmExternalLeading, 0);
    EXPECT_GT(tm.tmAveCharWidth, 3);
    EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
    EXPECT_EQ(tm.tmWeight, FW_NORMAL);

    // Selecting again on the same canvas replaces the font, and tm must be read anew. Here the
    // whole cell is compared, leading included; 19 to 21 pass.
    Use(c, LogFontOf(u"Tahoma", 20));
    GetTextMetricsW(c.dc(), &tm);
    EXPECT_NEAR(tm.tmHeight, 20, 1) << "a positive height is the cell height";

    Use(c, LogFontOf(u"Tahoma", 0));
    GetTextMetricsW(c.dc(), &tm);
    EXPECT_GT(tm.tmHeight, 10) << "height 0 is a default size";
}

TEST_F(Text, FaceNamesMapToTheDevicesFamilies) {
    // Pairs a requested name with the face that must be selected for it. The lower-case entry also
    // checks that names match without regard to case.
    struct Case {
        const char16_t* asked;
        const char16_t* used;
    } cases[] = {
        {u"Tahoma", u"DejaVu Sans"},           {u"MS Shell Dlg", u"DejaVu Sans"},
        {u"Segoe UI", u"DejaVu Sans"},         {u"Arial", u"DejaVu Sans"},
        {u"No Such Face", u"DejaVu Sans"},     {u"", u"DejaVu Sans"},
        {u"Courier New", u"DejaVu Sans Mono"}, {u"dejavu serif", u"DejaVu Serif"},
    };
    for (const Case& k : cases) {
        Canvas c(2, 2);
        HFONT font = Use(c, LogFontOf(k.asked, -12));
        EXPECT_EQ(Face(c.dc()), k.used) << pal::ToUtf8(k.asked);
        LOGFONTW back{};
        ASSERT_EQ(GetObjectW(font, sizeof(back), &back), static_cast<int>(sizeof(LOGFONTW)));
        // The substitution shows only in GetTextFaceW; the font object keeps its request. For
        // Arial, Face gives DejaVu Sans while lfFaceName is still Arial.
        EXPECT_EQ(std::u16string(back.lfFaceName), k.asked) << "GetObject gives back what was asked";
    }
}

TEST_F(Text, ANewDcHasTheSystemFont) {
    Canvas c(2, 2);
    LOGFONTW system{};
    GetObjectW(GetStockObject(SYSTEM_FONT), sizeof(system), &system);
    EXPECT_EQ(std::u16string(system.lfFaceName), u"Tahoma");
    // 9 * 96 / 72 = 12 pixels, negative because it is a character height and not a cell height.
    EXPECT_EQ(system.lfHeight, -12) << "9 points at 96 dpi";
    // Holds only because Use has not been called on this canvas.
    EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_FONT), GetStockObject(SYSTEM_FONT));
    TEXTMETRICW tm;
    GetTextMetricsW(c.dc(), &tm);
    // The cell is taller than the 12 pixel characters because it includes the internal leading.
    EXPECT_GT(tm.tmHeight, 12);
}

TEST_F(Text, ExtentIsTheAdvanceOfWhatIsDrawn) {
    Canvas c(200, 40);
    Use(c, LogFontOf(u"Tahoma", -16));
    const std::u16string samples[] = {u"HIH", u"Palvero", u"Week 12 of 2026", u"MMMM"};
    for (const auto& text : samples) {
        c.Fill(kWhite);
        SIZE size;
        ASSERT_TRUE(GetTextExtentPoint32W(c.dc(), text.c_str(), static_cast<int>(text.size()), &size));
        TEXTMETRICW tm;
        GetTextMetricsW(c.dc(), &tm);
        EXPECT_EQ(size.cy, tm.tmHeight);
        // Drawn at (10, 5), so the ink must lie within size.cx pixels from 10 and tmHeight pixels
        // from 5.
        TextOutW(c.dc(), 10, 5, text.c_str(), static_cast<int>(text.size()));
        RECT ink = c.InkBox();
        EXPECT_GE(ink.left, 10) << pal::ToUtf8(text);
        EXPECT_LE(ink.right, 10 + size.cx) << pal::ToUtf8(text);
        // The advance includes the blank bearings at both ends, so the ink may be narrower, by 4
        // pixels at most: with a size.cx of 30 it must span at least 26.
        EXPECT_GE(ink.right - ink.left, size.cx - 4) << pal::ToUtf8(text);
        EXPECT_GE(ink.top, 5);
        EXPECT_LE(ink.bottom, 5 + tm.tmHeight);
        // DrawText measures the same line the same way.
        RECT calc{0, 0, 0, 0};
        // DT_CALCRECT draws nothing and only writes the rectangle. Because it starts at 0, 0,
        // right and bottom are the width and height themselves.
        DrawTextW(c.dc(), text.c_str(), -1, &calc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        EXPECT_EQ(calc.right, size.cx);
        EXPECT_EQ(calc.bottom, tm.tmHeight);
    }
    SIZE empty;
    GetTextExtentPoint32W(c.dc(), u"", 0, &empty);
    EXPECT_EQ(empty.cx, 0);
}

TEST_F(Text, CalcRectHeightIsTheDrawnHeight) {
    Canvas c(120, 200);
    Use(c, LogFontOf(u"Tahoma", -12));
    TEXTMETRICW tm;
    GetTextMetricsW(c.dc(), &tm);
    const char16_t* text = u"Lunch with the design team at the usual place, then a long walk";
    // The width, 90 - 10 = 80, is the wrapping limit; the bottom is an output, so it can start
    // equal to the top.
    RECT calc{10, 5, 90, 5};
    int height = DrawTextW(c.dc(), text, -1, &calc, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(height, calc.bottom - calc.top);
    EXPECT_EQ(height % tm.tmHeight, 0);
    EXPECT_GE(height / tm.tmHeight, 3);
    EXPECT_LE(calc.right, 90) << "wrapped at the rectangle's width";
    // Same left, top and width as calc, so the lines break alike, but tall enough that no line is
    // clipped away.
    RECT draw{10, 5, 90, 195};
    EXPECT_EQ(DrawTextW(c.dc(), text, -1, &draw, DT_WORDBREAK), height);
    RECT ink = c.InkBox();
    EXPECT_LE(ink.bottom, 5 + height);
    // Together with the check above, this puts the lowest ink in the last line's cell. With three
    // lines of 15 pixels, height is 45 and ink.bottom must be from 36 to 50.
    EXPECT_GT(ink.bottom, 5 + height - tm.tmHeight) << "the last line is drawn where it was measured";
    EXPECT_LE(ink.right, calc.right);
    EXPECT_GE(ink.left, 10);
}

TEST_F(Text, WordBreakBreaksBetweenWordsAndInsideTooLongOnes) {
    Canvas c(10, 10);
    Use(c, LogFontOf(u"Tahoma", -12));
    TEXTMETRICW tm;
    GetTextMetricsW(c.dc(), &tm);
    SIZE two;
    GetTextExtentPoint32W(c.dc(), u"aa b", 4, &two);
    // Wide enough for "aa b" but one letter short of "aa bb", so the second word has to move to a
    // second line as a whole.
    RECT r{0, 0, two.cx, 0};
    EXPECT_EQ(DrawTextW(c.dc(), u"aa bb", -1, &r, DT_CALCRECT | DT_WORDBREAK), 2 * tm.tmHeight);
    SIZE aa;
    GetTextExtentPoint32W(c.dc(), u"aa", 2, &aa);
    // Two pixels more than "aa" do not hold the blank and the b, so the line breaks after "aa".
    RECT tight{0, 0, aa.cx + 2, 0};
    EXPECT_EQ(DrawTextW(c.dc(), u"aa b", -1, &tight, DT_CALCRECT | DT_WORDBREAK), 2 * tm.tmHeight);
    EXPECT_EQ(tight.right, aa.cx) << "the blank where a line breaks does not count";

    // The word has no blank to break at and is far wider than 30 pixels, so it must be split
    // between letters.
    RECT narrow{0, 0, 30, 0};
    int h = DrawTextW(c.dc(), u"Supercalifragilistic", -1, &narrow, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_GE(h, 3 * tm.tmHeight);
    EXPECT_LE(narrow.right, 30);

    RECT lines{0, 0, 200, 0};
    // Line breaks count without DT_WORDBREAK too, and \r\n is one break, not two: the text makes
    // three lines.
    EXPECT_EQ(DrawTextW(c.dc(), u"one\ntwo\r\nthree", -1, &lines, DT_CALCRECT), 3 * tm.tmHeight);
    RECT single{0, 0, 200, 0};
    // With DT_SINGLELINE the \n no longer starts a line, so the height stays that of one.
    EXPECT_EQ(DrawTextW(c.dc(), u"one\ntwo", -1, &single, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
    RECT empty{3, 4, 50, 50};
    EXPECT_EQ(DrawTextW(c.dc(), u"", -1, &empty, DT_CALCRECT | DT_WORDBREAK), 0);
    // The rectangle collapses to its own top left corner: right goes from 50 to 3 and bottom from
    // 50 to 4.
    EXPECT_EQ(empty.right, 3);
    EXPECT_EQ(empty.bottom, 4);
}

TEST_F(Text, VerticalCentringActsOnlyOnASingleLine) {
    Canvas c(60, 60);
    Use(c, LogFontOf(u"Tahoma", -12));
    TEXTMETRICW tm;
    GetTextMetricsW(c.dc(), &tm);
    RECT r{0, 0, 60, 60};
    EXPECT_EQ(DrawTextW(c.dc(), u"X", -1, &r, DT_VCENTER), tm.tmHeight);
    EXPECT_LT(c.InkBox().bottom, tm.tmHeight + 1) << "DT_VCENTER without DT_SINGLELINE is ignored";
    c.Fill(kWhite);
    int top = (60 - tm.tmHeight) / 2;
    // With vertical alignment the return value is the distance from the rectangle's top to the
    // bottom of the text, not the text's height. For a tmHeight of 15, top is 45 / 2 = 22 and the
    // result 37.
    EXPECT_EQ(DrawTextW(c.dc(), u"X", -1, &r, DT_VCENTER | DT_SINGLELINE), top + tm.tmHeight);
    RECT ink = c.InkBox();
    EXPECT_GE(ink.top, top);
    EXPECT_LE(ink.bottom, top + tm.tmHeight);
    c.Fill(kWhite);
    // Bottom aligned, the text ends at the rectangle's lower edge, so the same rule gives the full
    // 60.
    EXPECT_EQ(DrawTextW(c.dc(), u"X", -1, &r, DT_BOTTOM | DT_SINGLELINE), 60);
    EXPECT_GE(c.InkBox().top, 60 - tm.tmHeight);
}

TEST_F(Text, HorizontalAlignment) {
    Canvas c(100, 20);
    Use(c, LogFontOf(u"Tahoma", -12));
    SIZE size;
    GetTextExtentPoint32W(c.dc(), u"HH", 2, &size);
    // Narrower than the canvas on both sides, so aligning to the canvas instead of the rectangle
    // would be noticed.
    RECT r{10, 0, 90, 20};
    DrawTextW(c.dc(), u"HH", -1, &r, DT_RIGHT | DT_SINGLELINE);
    RECT ink = c.InkBox();
    EXPECT_LE(ink.right, 90);
    EXPECT_GE(ink.left, 90 - size.cx);
    c.Fill(kWhite);
    DrawTextW(c.dc(), u"HH", -1, &r, DT_CENTER | DT_SINGLELINE);
    ink = c.InkBox();
    // The free space of the 80 pixel rectangle is halved: for a size.cx of 18, left is 10 + 62 / 2
    // = 41 and the ink must lie between 41 and 59.
    int left = 10 + (80 - size.cx) / 2;
    EXPECT_GE(ink.left, left);
    EXPECT_LE(ink.right, left + size.cx);
}

TEST_F(Text, PrefixesUnderlineAndDoubleAmpersandsShowOne) {
    Canvas c(100, 30);
    Use(c, LogFontOf(u"Tahoma", -14));
    // The width of one measured line. The zero-width rectangle does not limit it, since nothing
    // wraps, and as left is 0 the right edge is the width.
    auto width = [&](const char16_t* text, UINT flags) {
        RECT r{0, 0, 0, 0};
        DrawTextW(c.dc(), text, -1, &r, flags | DT_CALCRECT | DT_SINGLELINE);
        return r.right;
    };
    SIZE amp, file;
    GetTextExtentPoint32W(c.dc(), u"&", 1, &amp);
    GetTextExtentPoint32W(c.dc(), u"File", 4, &file);
    EXPECT_EQ(width(u"&&", 0), amp.cx);
    EXPECT_EQ(width(u"&File", 0), file.cx);
    // Without prefix handling the ampersand is measured like any other character, so the
    // difference is exactly its advance.
    EXPECT_EQ(width(u"&File", DT_NOPREFIX), width(u"&File", 0) + amp.cx);

    RECT r{0, 0, 100, 30};
    // The reference picture without an underline. None of the letters in "File" goes below the
    // baseline, so the underline must lower the ink's bottom edge.
    DrawTextW(c.dc(), u"File", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
    RECT plain = c.InkBox();
    c.Fill(kWhite);
    DrawTextW(c.dc(), u"&File", -1, &r, DT_SINGLELINE);
    RECT underlined = c.InkBox();
    EXPECT_GT(underlined.bottom, plain.bottom) << "the F is underlined";
}

TEST_F(Text, EllipsisShortensATooLongLine) {
    Canvas c(10, 10);
    Use(c, LogFontOf(u"Tahoma", -12));
    RECT r{0, 0, 60, 0};
    DrawTextW(c.dc(), u"A rather long subject line", -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_LE(r.right, 60);
    // The lower bound makes sure that the line was shortened and not dropped: some text has to
    // remain within the 60 pixels.
    EXPECT_GT(r.right, 30);
}

TEST_F(Text, TabsExpandOnlyWhenAsked) {
    Canvas c(10, 10);
    Use(c, LogFontOf(u"Tahoma", -12));
    RECT plain{0, 0, 0, 0}, expanded{0, 0, 0, 0};
    DrawTextW(c.dc(), u"a\tb", -1, &plain, DT_CALCRECT | DT_SINGLELINE);
    DrawTextW(c.dc(), u"a\tb", -1, &expanded, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
    TEXTMETRICW tm;
    GetTextMetricsW(c.dc(), &tm);
    EXPECT_GT(expanded.right, plain.right);
    // Default tab stops are eight average character widths apart, so the b starts at the first
    // stop or later and the line ends beyond it.
    EXPECT_GE(expanded.right, 8 * tm.tmAveCharWidth);
}

TEST_F(Text, OpaqueBackgroundFillsTheTextCell) {
    Canvas c(80, 30);
    Use(c, LogFontOf(u"Tahoma", -12));
    // Has to follow Use, which sets TRANSPARENT.
    SetBkMode(c.dc(), OPAQUE);
    SetBkColor(c.dc(), RGB(255, 255, 0));
    TextOutW(c.dc(), 5, 5, u"Day", 3);
    SIZE size;
    GetTextExtentPoint32W(c.dc(), u"Day", 3, &size);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x) {
            // The cell is the measured extent placed at (5, 5), with right and bottom edges
            // exclusive.
            bool inside = x >= 5 && x < 5 + size.cx && y >= 5 && y < 5 + size.cy;
            COLORREF p = c.At(x, y);
            if (inside) {
                // Without antialiasing there are no mixed colours, so a pixel of the cell is
                // either background or text.
                EXPECT_TRUE(p == RGB(255, 255, 0) || p == kBlack) << x << "," << y;
            } else {
                EXPECT_EQ(p, kWhite) << x << "," << y;
            }
        }
}

TEST_F(Text, ExtTextOutOpaqueWithNoTextFillsTheRectangle) {
    Canvas c(10, 10);
    SetBkColor(c.dc(), RGB(0, 0, 255));
    RECT r{2, 2, 6, 5};
    ASSERT_TRUE(ExtTextOutW(c.dc(), 0, 0, ETO_OPAQUE, &r, u"", 0, nullptr));
    // The rectangle excludes its right and bottom edges: (6 - 2) * (5 - 2) = 12 pixels, and (6, 5)
    // stays white.
    EXPECT_EQ(c.CountOf(RGB(0, 0, 255)), 12);
    EXPECT_EQ(c.At(2, 2), RGB(0, 0, 255));
    EXPECT_EQ(c.At(6, 5), kWhite);
}

TEST_F(Text, ExtTextOutClipsToItsRectangle) {
    Canvas c(80, 30);
    Use(c, LogFontOf(u"Tahoma", -16));
    RECT r{0, 0, 12, 30};
    ExtTextOutW(c.dc(), 2, 2, ETO_CLIPPED, &r, u"WWWW", 4, nullptr);
    EXPECT_LE(c.InkBox().right, 12);
    // Guards the check above, which would say little if clipping had removed all the text.
    EXPECT_GT(c.CountOf(kBlack), 0);
}

TEST_F(Text, ExtentsPerCharacterAndFitCount) {
    Canvas c(10, 10);
    Use(c, LogFontOf(u"Tahoma", -12));
    SIZE abc;
    GetTextExtentPoint32W(c.dc(), u"abc", 3, &abc);
    int fit = 0;
    int extents[6];
    SIZE all;
    // The limit is exactly the width of "abc", so a character that ends on the limit still fits.
    ASSERT_TRUE(GetTextExtentExPointW(c.dc(), u"abcdef", 6, abc.cx, &fit, extents, &all));
    EXPECT_EQ(fit, 3);
    EXPECT_EQ(extents[2], abc.cx);
    // The extents are running totals from the start of the string and are filled in beyond the fit
    // count as well, here up to the width of all six characters.
    EXPECT_EQ(extents[5], all.cx);
    for (int i = 1; i < 6; ++i) EXPECT_GT(extents[i], extents[i - 1]);
}

TEST_F(Text, BoldItalicUnderlineChangeWhatIsDrawn) {
    Canvas c(120, 30);
    Use(c, LogFontOf(u"Tahoma", -14));
    SIZE regular, bold;
    GetTextExtentPoint32W(c.dc(), u"Meeting", 7, &regular);
    Use(c, LogFontOf(u"Tahoma", -14, FW_BOLD));
    GetTextExtentPoint32W(c.dc(), u"Meeting", 7, &bold);
    EXPECT_GT(bold.cx, regular.cx);

    LOGFONTW lf = LogFontOf(u"Tahoma", -14);
    // The only difference from the font used below, so the extra black pixels are the strike line.
    lf.lfStrikeOut = 1;
    Use(c, lf);
    TextOutW(c.dc(), 0, 0, u"ace", 3);
    int struck = c.CountOf(kBlack);
    c.Fill(kWhite);
    Use(c, LogFontOf(u"Tahoma", -14));
    TextOutW(c.dc(), 0, 0, u"ace", 3);
    EXPECT_GT(struck, c.CountOf(kBlack));
}

TEST_F(Text, QualityChoosesTheAntialiasing) {
    // grey stands for pixels of any shade between black and white, coloured for pixels whose red,
    // green and blue differ.
    struct Case {
        BYTE quality;
        bool grey;
        bool coloured;
    } cases[] = {
        {NONANTIALIASED_QUALITY, false, false},
        {ANTIALIASED_QUALITY, true, false},
        {CLEARTYPE_COMPAT_QUALITY, true, true},
    };
    for (const Case& k : cases) {
        Canvas c(60, 30);
        Use(c, LogFontOf(u"Tahoma", -14, FW_NORMAL, k.quality));
        TextOutW(c.dc(), 2, 2, u"Wave", 4);
        bool grey = false, coloured = false;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 60; ++x) {
                COLORREF p = c.At(x, y);
                if (p == kBlack || p == kWhite) continue;
                if (GetRValue(p) == GetGValue(p) && GetGValue(p) == GetBValue(p))
                    grey = true;
                else
                    coloured = true;
            }
        // Coloured pixels count here as well, because subpixel smoothing need not produce a
        // neutral grey.
        EXPECT_EQ(grey || coloured, k.grey) << int(k.quality);
        EXPECT_EQ(coloured, k.coloured) << int(k.quality);
    }
}

// Appends each reported name to the vector behind param. The cast works because ENUMLOGFONTEXW
// begins with the LOGFONTW that is passed. Returning 1 keeps the enumeration going and is also its
// final result.
int CALLBACK Collect(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM param) {
    auto* names = reinterpret_cast<std::vector<std::u16string>*>(param);
    const auto* elf = reinterpret_cast<const ENUMLOGFONTEXW*>(font);
    names->push_back(elf->elfFullName);
    EXPECT_EQ(type, TRUETYPE_FONTTYPE);
    EXPECT_EQ(std::u16string(elf->elfFullName), std::u16string(font->lfFaceName));
    return 1;
}

// Counts its calls in the int behind param; returning 0 ends the enumeration after the first font.
int CALLBACK StopAtOnce(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM param) {
    ++*reinterpret_cast<int*>(param);
    return 0;
}

TEST_F(Text, EnumerationReportsFamiliesThatCreateFontAccepts) {
    HDC screen = GetDC(nullptr);
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET;
    std::vector<std::u16string> names;
    // The face name is left blank, which asks for one entry per family; the 1 is what Collect
    // returned last.
    EXPECT_EQ(EnumFontFamiliesExW(screen, &query, Collect, reinterpret_cast<LPARAM>(&names), 0), 1);
    std::set<std::u16string> unique(names.begin(), names.end());
    EXPECT_EQ(unique.size(), names.size()) << "each family once";
    EXPECT_TRUE(unique.count(u"DejaVu Sans"));
    EXPECT_TRUE(unique.count(u"Tahoma"));
    for (const auto& name : names) {
        Canvas c(2, 2);
        Use(c, LogFontOf(name.c_str(), -12));
        std::u16string used = Face(c.dc());
        // These two are names the device offers on top of DejaVu faces, so the face in use has
        // another name. The other families must select themselves.
        if (name != u"Tahoma" && name != u"Courier New") {
            EXPECT_EQ(used, name);
        }
    }
    // A named family reports its styles.
    std::vector<std::u16string> styles;
    EnumFontFamiliesW(screen, u"dejavu sans", Collect, reinterpret_cast<LPARAM>(&styles));
    // Here an entry is a style and not a family, so the names repeat and only their count is
    // checked.
    EXPECT_EQ(styles.size(), 4u);
    int calls = 0;
    EXPECT_EQ(EnumFontFamiliesW(screen, nullptr, StopAtOnce, reinterpret_cast<LPARAM>(&calls)), 0);
    EXPECT_EQ(calls, 1);
    ReleaseDC(nullptr, screen);
}

// The test device pins the fonts: whatever else the machine has installed,
// the families are the device's faces and those of fonts-dejavu-core.
TEST_F(Text, TheTestDeviceSeesOnlyThePinnedFamilies) {
    HDC screen = GetDC(nullptr);
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET;
    std::vector<std::u16string> names;
    EnumFontFamiliesExW(screen, &query, Collect, reinterpret_cast<LPARAM>(&names), 0);
    // Compares vectors, not sets, so the order counts: the device's own names first, then the
    // installed families.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Courier New", u"Tahoma", u"DejaVu Sans", u"DejaVu Sans Mono",
                                                  u"DejaVu Serif"}));
    ReleaseDC(nullptr, screen);
}

}  // namespace
