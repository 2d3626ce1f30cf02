// Reading dialog templates: the header's fields, the font, the items with
// their classes, texts and creation data, and templates cut short.
#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "user/DialogTemplate.h"

namespace pal::testing {
namespace {

TEST(DialogTemplateTest, ReadsTheHeaderTheFontAndEveryItem) {
    // The builder stores position and size, while Read gives back edges: {4, 6, 74, 18} is written
    // as 4, 6, 70, 12 and must come back with bottom 6 + 12 = 18.
    TemplateBuilder builder(WS_POPUP | WS_CAPTION | DS_SETFONT, 80, 89, u"Palvero");
    builder.Item(10, 0x0081, WS_TABSTOP | WS_BORDER, {4, 6, 74, 18}, u"text")
        .Item(11, u"Corv.Custom", WS_VISIBLE, {0, 20, 80, 40}, u"", {1, 2, 3});
    const auto read = DialogTemplate::Read(builder.Get(), builder.Bytes().size());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->style, WS_POPUP | WS_CAPTION | DS_SETFONT);
    EXPECT_EQ(read->units.right, 80);
    EXPECT_EQ(read->units.bottom, 89);
    EXPECT_EQ(read->title, u"Palvero");
    ASSERT_TRUE(read->pointSize);
    EXPECT_EQ(*read->pointSize, 8);
    EXPECT_EQ(read->faceName, u"MS Shell Dlg");
    ASSERT_EQ(read->items.size(), 2u);
    EXPECT_EQ(read->items[0].id, 10);
    ASSERT_TRUE(read->items[0].windowClass.ordinal);
    EXPECT_EQ(std::u16string(PredefinedControlClass(*read->items[0].windowClass.ordinal)), u"EDIT");
    EXPECT_EQ(read->items[0].text.text, u"text");
    EXPECT_EQ(read->items[0].units.left, 4);
    EXPECT_EQ(read->items[0].units.bottom, 18);
    EXPECT_EQ(read->items[1].windowClass.text, u"Corv.Custom");
    // The builder pads three bytes to two words but writes a count of 3, so the padding byte must
    // not show up here.
    EXPECT_EQ(read->items[1].creationData, (std::vector<unsigned char>{1, 2, 3}));
}

TEST(DialogTemplateTest, RefusesTemplatesCutShortAtEveryField) {
    TemplateBuilder builder(WS_POPUP | DS_SETFONT, 80, 89, u"T");
    builder.Item(1, 0x0080, WS_TABSTOP, {0, 0, 10, 10}, u"OK");
    const std::vector<std::uint8_t> bytes = builder.Bytes();
    // The whole template must read first; otherwise the refusals below would prove nothing.
    ASSERT_TRUE(DialogTemplate::Read(bytes.data(), bytes.size()));
    // The last word is the item's creation data count, so even a cut of one byte damages a field.
    for (std::size_t size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(DialogTemplate::Read(bytes.data(), size)) << "cut at " << size;
}

TEST(DialogTemplateTest, AFontFlagWithoutAFontTakesTheSystemFont) {
    // The shape of the program's empty templates when they leave the font out.
    TemplateBuilder builder(WS_POPUP | DS_SETFONT, 100, 80, u"");
    std::vector<std::uint8_t> bytes = builder.Bytes();
    // Keeps the fixed header and the three zero words for menu, class and empty title, and drops
    // the point size and face. The style still has DS_SETFONT. This is accepted because the item
    // count is 0; the test above has an item, whose absence makes such a cut an error.
    bytes.resize(sizeof(DLGTEMPLATE) + 3 * sizeof(WORD));
    const auto read = DialogTemplate::Read(bytes.data(), bytes.size());
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->pointSize);
}

TEST(DialogTemplateTest, RefusesAnExtendedTemplate) {
    // The words 1 and 0xFFFF mark an extended template. Read as a plain one, the array would be
    // long enough and have no items, so length alone cannot refuse it.
    const WORD extended[] = {1, 0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(DialogTemplate::Read(extended, sizeof extended));
    // The size is nonzero, so the null pointer has to be noticed by itself.
    EXPECT_FALSE(DialogTemplate::Read(nullptr, 100));
}

}  // namespace
}  // namespace pal::testing
