// The edit control breaks a text into lines exactly where DrawText with
// DT_WORDBREAK breaks it, for every text, width and font of a table: the
// same number of lines, and the same lines, pixel for pixel.
#include <numeric>

#include "EditTestSupport.h"

namespace pal::testing {
namespace {

struct Sample {
    const char* name;
    std::u16string text;
};
void PrintTo(const Sample& sample, std::ostream* out) { *out << sample.name; }

struct FontSpec {
    const char* name;
    const char16_t* face;  // null: the system font
    LONG height;
    LONG weight;
    bool italic;
    BYTE quality;
};

// Antialiased text may differ by a fringe pixel where a glyph's fractional
// position differs within a paragraph; only whole-pixel text is compared
// pixel for pixel.
const FontSpec kFonts[] = {
    {"Tahoma8", u"Tahoma", -11, FW_NORMAL, false, NONANTIALIASED_QUALITY},
    {"Tahoma8ClearType", u"Tahoma", -11, FW_NORMAL, false, CLEARTYPE_QUALITY},
    {"Tahoma10Bold", u"Tahoma", -13, FW_BOLD, false, NONANTIALIASED_QUALITY},
    {"Sans12ItalicClearType", u"MS Shell Dlg", -16, FW_NORMAL, true, CLEARTYPE_QUALITY},
    {"System", nullptr, 0, 0, false, NONANTIALIASED_QUALITY},
};
// From a width no character fits in to the screen's.
const int kWidths[] = {1, 37, 100, 239};

class LineBreakTest : public EditTest, public ::testing::WithParamInterface<Sample> {};

TEST_P(LineBreakTest, TheEditBreaksLinesWhereDrawTextDoes) {
    const std::u16string& text = GetParam().text;
    HWND parent = MakeParent();
    HWND edit = CreateWindowExW(0, u"EDIT", u"", kHiddenEditStyle, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    for (const FontSpec& spec : kFonts) {
        HFONT font = spec.face ? MakeFont(spec.face, spec.height, spec.weight, spec.italic, spec.quality)
                               : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
        for (int width : kWidths) {
            SCOPED_TRACE(std::string(spec.name) + " at " + std::to_string(width) + " pixels");
            Prepare(edit, font, width, text);
            const int lines = static_cast<int>(SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
            if (text.empty()) {
                EXPECT_EQ(lines, 1) << "an empty edit has one empty line";
                continue;
            }
            ASSERT_EQ(lines, DrawTextLineCount(font, text, width));

            // The lines are the text, in order, less its line breaks.
            std::u16string joined;
            int previousEnd = 0;
            for (int i = 0; i < lines; ++i) {
                const int start = static_cast<int>(SendMessageW(edit, EM_LINEINDEX, static_cast<WPARAM>(i), 0));
                const std::u16string line = LineOf(edit, i);
                EXPECT_EQ(static_cast<int>(SendMessageW(edit, EM_LINELENGTH, static_cast<WPARAM>(start), 0)),
                          static_cast<int>(line.size()))
                    << "line " << i;
                EXPECT_GE(start, previousEnd);
                EXPECT_EQ(text.substr(static_cast<size_t>(start), line.size()), line);
                joined += text.substr(static_cast<size_t>(previousEnd), static_cast<size_t>(start - previousEnd));
                joined += line;
                previousEnd = start + static_cast<int>(line.size());
            }
            joined += text.substr(static_cast<size_t>(previousEnd));
            EXPECT_EQ(joined, text);

            // Drawn line by line as the list engine draws them, the lines look
            // exactly like the text DrawText wraps.
            if (spec.quality != NONANTIALIASED_QUALITY) continue;
            HDC probe = CreateCompatibleDC(nullptr);
            HGDIOBJ old = SelectObject(probe, font);
            TEXTMETRICW tm{};
            GetTextMetricsW(probe, &tm);
            SelectObject(probe, old);
            DeleteDC(probe);
            const int canvasWidth = width + 2 * tm.tmMaxCharWidth;
            const int canvasHeight = lines * tm.tmHeight;
            Canvas wrapped(canvasWidth, canvasHeight);
            Canvas byLine(canvasWidth, canvasHeight);
            for (Canvas* c : {&wrapped, &byLine}) {
                SelectObject(c->dc(), font);
                SetBkMode(c->dc(), TRANSPARENT);
            }
            RECT area{0, 0, width, canvasHeight};
            DrawTextW(wrapped.dc(), text.c_str(), static_cast<int>(text.size()), &area,
                      DT_WORDBREAK | DT_NOPREFIX | DT_NOCLIP);
            for (int i = 0; i < lines; ++i) {
                // The blanks where a line wrapped show nothing.
                std::u16string line = LineOf(edit, i);
                while (!line.empty() && (line.back() == u' ' || line.back() == u'\t')) line.pop_back();
                ExtTextOutW(byLine.dc(), 0, i * tm.tmHeight, 0, nullptr, line.c_str(), static_cast<UINT>(line.size()),
                            nullptr);
            }
            EXPECT_TRUE(wrapped.SameAs(byLine)) << "the lines differ from DrawText's";
        }
        if (spec.face) DeleteObject(font);
    }
    DestroyWindow(edit);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LineBreakTest,
    ::testing::Values(
        Sample{"Empty", u""}, Sample{"OneWord", u"Lunch"}, Sample{"TwoWords", u"Team meeting"},
        Sample{"Sentence", u"Quarterly review with the design team in the large meeting room on the third floor"},
        Sample{"HardBreaks", u"first line\r\nsecond line\r\n\r\nfourth after an empty one"},
        Sample{"LoneLineFeeds", u"one\ntwo\nthree"}, Sample{"TrailingBreak", u"ends with a break\r\n"},
        Sample{"LongWord", u"Supercalifragilisticexpialidocious and more"},
        Sample{"RunsOfBlanks", u"wide     gaps     between      words"}, Sample{"Tabs", u"col\tumn\tseparated"},
        Sample{"Accents", u"Gr\u00FC\u00DFe aus K\u00F6ln \u2014 \u00E9t\u00E9 na\u00EFve caf\u00E9 r\u00E9sum\u00E9"},
        Sample{"OutsideTheBasicPlane", u"Birthday \U0001F382 party with \U0001F389 and cake"}),
    [](const ::testing::TestParamInfo<Sample>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pal::testing
