// The dialog templates' text form: the binary template it compiles to, and
// the mistakes it refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "DialogTemplateText.h"

namespace pal::testing {
namespace {

using pal::tools::CompileDialogTemplateText;

// Compiles short dialog descriptions held in memory and compares either the resulting binary with
// expected 16-bit words or the first error with its exact text. Words joins the bytes in pairs,
// low byte first, so that the expected values can be written as the fields of the template. Its
// casts through unsigned char keep a byte such as 0x90 from being sign-extended over the other
// half, and the bound i + 1 keeps the second read inside the string.
std::vector<std::uint16_t> Words(const std::string& bytes) {
    std::vector<std::uint16_t> words;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        words.push_back(static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[i]) |
                                                   (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    return words;
}

// The text gives FONT before CAPTION, yet the binary holds the caption first, so the fields' order
// in the text does not decide the layout. The style includes the 0x40 bit, without which a FONT
// line is refused.
TEST(DialogTemplateText, CompilesTheHeaderCaptionAndFont) {
    std::vector<std::string> errors;
    const auto bytes = CompileDialogTemplateText(
        "# an empty dialog\n"
        "STYLE    0x90C00048\n"
        "EXSTYLE  0x80000000\n"
        "RECT     0 0 80 89\n"
        "FONT     8 MS Shell Dlg\n"
        "CAPTION  Ab c\n",
        "t.txt", errors);
    ASSERT_TRUE(bytes) << (errors.empty() ? "" : errors[0]);
    // The 32-bit values are stored low word first: 0x90C00048 becomes 0x0048, 0x90C0. Blanks
    // between a field and its value are dropped, those inside the caption and the font name are
    // kept.
    const std::vector<std::uint16_t> expected = {0x0048, 0x90C0,               // style
                                                 0x0000, 0x8000,               // extended style
                                                 0,                            // no controls
                                                 0,      0,      80,  89,      // x, y, cx, cy
                                                 0,      0,                    // no menu, the dialog class
                                                 'A',    'b',    ' ', 'c', 0,  // caption
                                                 8,                            // point size
                                                 'M',    'S',    ' ', 'S', 'h', 'e', 'l', 'l', ' ', 'D', 'l', 'g', 0};
    EXPECT_EQ(Words(*bytes), expected);
}

TEST(DialogTemplateText, WithoutFontOrCaption) {
    std::vector<std::string> errors;
    // 2147483648 is 0x80000000 in decimal, one more than a signed 32-bit number holds, and the x
    // of -1 is stored as 0xFFFF. With no CAPTION line a single 0 stands for the empty caption, and
    // without the 0x40 style bit nothing follows it, not even a point size.
    const auto bytes = CompileDialogTemplateText("STYLE 2147483648\nRECT -1 2 3 4\n", "t.txt", errors);
    ASSERT_TRUE(bytes) << (errors.empty() ? "" : errors[0]);
    const std::vector<std::uint16_t> expected = {0, 0x8000, 0, 0, 0, 0xFFFF, 2, 3, 4, 0, 0, 0};
    EXPECT_EQ(Words(*bytes), expected);
}

TEST(DialogTemplateText, RefusesMistakesWithTheirLines) {
    struct Case {
        const char* name;
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"no style", "RECT 0 0 1 1\n", "t.txt:0: STYLE is missing"},
        {"no rect", "STYLE 0\n", "t.txt:0: RECT is missing"},
        {"a field twice", "STYLE 0\nSTYLE 1\nRECT 0 0 1 1\n", "t.txt:2: STYLE is given twice"},
        {"an unknown field", "STYLE 0\nRECT 0 0 1 1\nMENU 3\n", "t.txt:3: unknown field MENU"},
        {"a short rect", "STYLE 0\nRECT 0 0 1\n", "t.txt:2: RECT takes x, y, width and height (dialog units)"},
        {"a bad number", "STYLE 0x\nRECT 0 0 1 1\n", "t.txt:1: STYLE takes one number"},
        {"a font without DS_SETFONT", "STYLE 0\nRECT 0 0 1 1\nFONT 8 X\n",
         "t.txt:0: FONT is given exactly when the style holds DS_SETFONT (0x40)"},
        {"DS_SETFONT without a font", "STYLE 0x40\nRECT 0 0 1 1\n",
         "t.txt:0: FONT is given exactly when the style holds DS_SETFONT (0x40)"},
        {"a caption beyond ASCII", "STYLE 0\nRECT 0 0 1 1\nCAPTION \xC3\xA9\n",
         "t.txt:3: the caption is not printable ASCII"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> errors;
        EXPECT_FALSE(CompileDialogTemplateText(c.text, "t.txt", errors));
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.front(), c.error);
    }
}

}  // namespace
}  // namespace pal::testing
