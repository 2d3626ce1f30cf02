// Painting: the custom draw stages the parent asks for, its colours and
// fonts honoured, and the row height an image list sets at each dpi.
#include "ListViewTestSupport.h"
#include "LogFont.h"
#include "ScreenPixels.h"

namespace pal::testing {
namespace {

// Adds to the list fixture a way to paint on demand and a way to find a pixel to sample. The stage
// and colour tests below build on it, while the row height test derives from ListViewTest directly
// because it measures without painting.
class ListViewPaintTest : public ListViewTest {
protected:
    // The record is emptied between invalidating and updating. UpdateWindow sends WM_PAINT
    // straight to the list rather than queueing it, so on return the record holds what this one
    // paint sent.
    void Repaint(HWND list) {
        // TRUE has the background erased as well, which matters when the parent skips an item:
        // what shows there is the fresh background and not the last paint.
        InvalidateRect(list, nullptr, TRUE);
        Parent().received.clear();
        UpdateWindow(list);
    }
    // A screen point inside the row, right of its text.
    POINT InRow(HWND list, int item, int x = 150) {
        // LVM_GETITEMRECT takes its input in the left field, the part of the item wanted, and then
        // overwrites the whole rectangle.
        RECT row{LVIR_BOUNDS, 0, 0, 0};
        SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&row));
        // Half way down the row keeps clear of its edges: with rows of 10 pixels, row 1 spans 10
        // to 20 and gives y = 15. The default x of 150 is inside the default 200 pixel column.
        POINT at{x, (row.top + row.bottom) / 2};
        ClientToScreen(list, &at);
        return at;
    }
};

// One case: what the parent returns at the paint, item and sub-item prepaint stages, and the names
// ListParent::Stages must then give, in order.
struct StageRow {
    const char* name;
    LRESULT paintAnswer;
    LRESULT itemAnswer;
    LRESULT subItemAnswer;
    std::vector<std::string> wantStages;
};
// GoogleTest finds this overload by the argument's type and prints the case's name in a failure
// instead of the bytes of the structure.
void PrintTo(const StageRow& row, std::ostream* out) { *out << row.name; }

// ListViewTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class ListViewStageTest : public ListViewPaintTest, public ::testing::WithParamInterface<StageRow> {};

// Two items, two columns.
TEST_P(ListViewStageTest, TheParentHearsTheStagesItAskedFor) {
    const StageRow& row = GetParam();
    HWND list = MakeList(kOptionListStyle, {100, 60});
    AddItems(list, 2, 1);
    // Installed after the list is filled, so it answers for the repaint. The stages are compared
    // whole and not bit by bit, because the item and sub-item stages contain the prepaint bits
    // too; the postpaint stages fall through to 0.
    Parent().answer = [&row](NMHDR* header) -> LRESULT {
        if (header->code != NM_CUSTOMDRAW) return 0;
        const DWORD stage = reinterpret_cast<NMLVCUSTOMDRAW*>(header)->nmcd.dwDrawStage;
        if (stage == CDDS_PREPAINT) return row.paintAnswer;
        if (stage == CDDS_ITEMPREPAINT) return row.itemAnswer;
        if (stage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) return row.subItemAnswer;
        return 0;
    };
    Repaint(list);
    EXPECT_EQ(Parent().Stages(), row.wantStages);
}

// Each answer governs the level below it. In SubItemPostPaint the sub-item answer asks for
// postpaint, so sub0.0-post follows sub0.0-pre, but no item0-post comes because the item answer
// did not ask for one. In EveryStage item0-post waits until both cells of item 0 are done, and
// paint-post comes last. CDRF_SKIPDEFAULT at the paint stage suppresses the items even with
// CDRF_NOTIFYITEMDRAW set, though paint-post is still sent; at the item stage it likewise leaves
// the item's postpaint in place.
INSTANTIATE_TEST_SUITE_P(
    Stages, ListViewStageTest,
    ::testing::Values(StageRow{"PrepaintOnly", CDRF_DODEFAULT, 0, 0, {"paint-pre"}},
                      StageRow{"Items", CDRF_NOTIFYITEMDRAW, 0, 0, {"paint-pre", "item0-pre", "item1-pre"}},
                      StageRow{"ItemPostPaint",
                               CDRF_NOTIFYITEMDRAW,
                               CDRF_NOTIFYPOSTPAINT,
                               0,
                               {"paint-pre", "item0-pre", "item0-post", "item1-pre", "item1-post"}},
                      StageRow{"SubItems",
                               CDRF_NOTIFYITEMDRAW,
                               CDRF_NOTIFYSUBITEMDRAW,
                               0,
                               {"paint-pre", "item0-pre", "sub0.0-pre", "sub0.1-pre", "item1-pre", "sub1.0-pre",
                                "sub1.1-pre"}},
                      StageRow{"SubItemPostPaint",
                               CDRF_NOTIFYITEMDRAW,
                               CDRF_NOTIFYSUBITEMDRAW,
                               CDRF_NOTIFYPOSTPAINT,
                               {"paint-pre", "item0-pre", "sub0.0-pre", "sub0.0-post", "sub0.1-pre", "sub0.1-post",
                                "item1-pre", "sub1.0-pre", "sub1.0-post", "sub1.1-pre", "sub1.1-post"}},
                      StageRow{"PostPaint", CDRF_NOTIFYPOSTPAINT, 0, 0, {"paint-pre", "paint-post"}},
                      StageRow{"SkipDefaultDrawsNoItem",
                               CDRF_SKIPDEFAULT | CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT,
                               0,
                               0,
                               {"paint-pre", "paint-post"}},
                      StageRow{"EveryStage",
                               CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT,
                               CDRF_NOTIFYSUBITEMDRAW | CDRF_NOTIFYPOSTPAINT,
                               0,
                               {"paint-pre", "item0-pre", "sub0.0-pre", "sub0.1-pre", "item0-post", "item1-pre",
                                "sub1.0-pre", "sub1.1-pre", "item1-post", "paint-post"}},
                      StageRow{"SkippedItemStillPostPaints",
                               CDRF_NOTIFYITEMDRAW,
                               CDRF_SKIPDEFAULT | CDRF_NOTIFYPOSTPAINT,
                               0,
                               {"paint-pre", "item0-pre", "item0-post", "item1-pre", "item1-post"}}),
    [](const ::testing::TestParamInfo<StageRow>& info) { return std::string(info.param.name); });

TEST_F(ListViewPaintTest, ItemStagesCarryTheRowItsStateAndValue) {
    HWND list = MakeList(kOptionListStyle, {100, 60});
    AddItems(list, 2, 1);
    Select(list, 1);
    // Both flags go back at each custom draw stage: the paint's prepaint needs the item one and
    // the item's prepaint needs the sub-item one.
    Parent().answer = [](NMHDR* header) -> LRESULT {
        return header->code == NM_CUSTOMDRAW ? CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYSUBITEMDRAW : 0;
    };
    Repaint(list);
    std::vector<ListNotification> items;
    for (const ListNotification& n : Parent().Of(NM_CUSTOMDRAW)) {
        if (n.stage == CDDS_ITEMPREPAINT) items.push_back(n);
        // The second column starts where the first ends, at 100, and is 60 wide, so the cell of
        // sub-item 1 runs from 100 to 160.
        if (n.stage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM) && n.item == 1 && n.subItem == 1) {
            EXPECT_EQ(n.rect.left, 100);
            EXPECT_EQ(n.rect.right, 160);
        }
    }
    // Fatal on a mismatch, because the lines below index both entries.
    ASSERT_EQ(items.size(), 2u);
    // AddItems gives item i the value 100 + i, so item 1 carries 101.
    EXPECT_EQ(items[1].param, 101);
    EXPECT_EQ(items[1].itemState & CDIS_SELECTED, CDIS_SELECTED);  // LVS_SHOWSELALWAYS
    EXPECT_EQ(items[0].itemState & CDIS_SELECTED, 0u);
    // Rows touch without a gap, and the item rectangle ends with the last column at 100 + 60 =
    // 160, not at the list's own right edge of 240.
    EXPECT_EQ(items[1].rect.top, items[0].rect.bottom);
    EXPECT_EQ(items[1].rect.right, 160);
}

constexpr COLORREF kRed = RGB(255, 0, 0);

// One case of filling row 1. The wanted colour is a function, so the system colours are read while
// the test runs with its device set up, not when the table of cases is built.
struct ColourRow {
    const char* name;
    bool selectRow;
    LRESULT itemAnswer;
    bool setBackground;  // the parent sets clrTextBk to red at item prepaint
    COLORREF (*want)();
};
void PrintTo(const ColourRow& row, std::ostream* out) { *out << row.name; }

class ListViewColourTest : public ListViewPaintTest, public ::testing::WithParamInterface<ColourRow> {};

TEST_P(ListViewColourTest, TheRowIsFilledAsTheParentSays) {
    const ColourRow& row = GetParam();
    HWND list = MakeList();
    AddItems(list, 2);
    if (row.selectRow) Select(list, 1);
    // Item stages are asked for at prepaint, and then row 1 alone is treated specially; row 0 gets
    // the default answer.
    Parent().answer = [&row](NMHDR* header) -> LRESULT {
        if (header->code != NM_CUSTOMDRAW) return 0;
        auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
        if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
        if (draw->nmcd.dwDrawStage != CDDS_ITEMPREPAINT || draw->nmcd.dwItemSpec != 1) return 0;
        // The colour is written into the structure the list sent, so the list has to read it back
        // after the answer returns.
        if (row.setBackground) draw->clrTextBk = kRed;
        return row.itemAnswer;
    };
    Repaint(list);
    // Sampled to the right of the text, so the pixel shows the fill and not a glyph.
    const POINT at = InRow(list, 1);
    EXPECT_EQ(Pixel(at.x, at.y), row.want());
}

// The parent's colour wins over the selection: row 1 is selected in
// ParentsBackgroundOnTheSelection and still comes out red. With CDRF_SKIPDEFAULT the list draws
// nothing for the selected row, so the window colour from the erase remains instead of the
// highlight.
INSTANTIATE_TEST_SUITE_P(
    Colours, ListViewColourTest,
    ::testing::Values(ColourRow{"Plain", false, CDRF_DODEFAULT, false, [] { return GetSysColor(COLOR_WINDOW); }},
                      ColourRow{"Selected", true, CDRF_DODEFAULT, false, [] { return GetSysColor(COLOR_HIGHLIGHT); }},
                      ColourRow{"ParentsBackground", false, CDRF_DODEFAULT, true, [] { return kRed; }},
                      ColourRow{"ParentsBackgroundOnTheSelection", true, CDRF_DODEFAULT, true, [] { return kRed; }},
                      ColourRow{"SkippedSelectionIsNotFilled", true, CDRF_SKIPDEFAULT, false,
                                [] { return GetSysColor(COLOR_WINDOW); }}),
    [](const ::testing::TestParamInfo<ColourRow>& info) { return std::string(info.param.name); });

// The parent selects a font into the DC for item 0 and leaves item 1 alone. The font found in the
// DC at each sub-item stage then shows how long the change lasted.
TEST_F(ListViewPaintTest, ANewFontLastsForItsItemOnly) {
    HWND list = MakeList(kOptionListStyle, {100, 60});
    AddItems(list, 2, 1);
    const LOGFONTW lf = LogFontOf(u"Tahoma", -20, FW_BOLD);
    HFONT big = CreateFontIndirectW(&lf);
    std::vector<std::pair<int, HGDIOBJ>> fonts;  // per sub-item stage: the item and the DC's font
    Parent().answer = [&](NMHDR* header) -> LRESULT {
        if (header->code != NM_CUSTOMDRAW) return 0;
        auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
        switch (draw->nmcd.dwDrawStage) {
            case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
            case CDDS_ITEMPREPAINT:
                // No font is selected for item 1, so whatever its cells find in the DC is what the
                // list put there.
                if (draw->nmcd.dwItemSpec != 0) return CDRF_NOTIFYSUBITEMDRAW;
                SelectObject(draw->nmcd.hdc, big);
                // CDRF_NEWFONT tells the list that the DC's font was changed; the other flag
                // brings the sub-item stages at which the font is read.
                return CDRF_NEWFONT | CDRF_NOTIFYSUBITEMDRAW;
            // Just the sub-item prepaint stages arrive here, as no answer asks for a postpaint.
            default:
                fonts.emplace_back(static_cast<int>(draw->nmcd.dwItemSpec), GetCurrentObject(draw->nmcd.hdc, OBJ_FONT));
                return 0;
        }
    };
    Repaint(list);
    // Two items of two columns make four entries, item 0's cells first. Handles are compared, not
    // sizes: the first two must be the new font, the last two the list's own.
    ASSERT_EQ(fonts.size(), 4u);
    EXPECT_EQ(fonts[0].second, big);
    EXPECT_EQ(fonts[1].second, big);
    EXPECT_EQ(fonts[2].second, Font());
    EXPECT_EQ(fonts[3].second, Font());
    // The list goes before the font it was given to draw with, and while the locals the answer
    // captured still exist.
    DestroyWindow(list);
    DeleteObject(big);
}

// Image lists setting the row height, at 96 and 192 dpi.
struct HeightRow {
    const char* name;
    // Handed to the fixture's constructor, which makes the device; the dpi the test works with is
    // read back from the screen.
    const char* profile;
    int imageSize;   // 0: no image list
    int wantHeight;  // -1: the font's height and a pixel above and below
};
void PrintTo(const HeightRow& row, std::ostream* out) { *out << row.name; }

class ListViewRowHeightTest : public ListViewTest, public ::testing::WithParamInterface<HeightRow> {
protected:
    // The profile is needed while the base class is being constructed, since device_ is made
    // there. GetParam is static and GoogleTest sets the parameter before creating the fixture, so
    // it can be called this early.
    ListViewRowHeightTest() : ListViewTest(GetParam().profile) {}
};

TEST_P(ListViewRowHeightTest, RowsAreAsTallAsTheirImagesOrTheirText) {
    const HeightRow& row = GetParam();
    HWND list = MakeList();
    AddItems(list, 3);
    HIMAGELIST images = nullptr;
    if (row.imageSize > 0) {
        images = ImageList_Create(row.imageSize, row.imageSize, ILC_COLOR32 | ILC_MASK, 4, 4);
        // The message returns the image list it replaces, and 0 means there was none.
        EXPECT_EQ(SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images)), 0);
        EXPECT_EQ(SendMessageW(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0), reinterpret_cast<LRESULT>(images));
    }
    RECT r{LVIR_BOUNDS, 0, 0, 0};
    ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r)));
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // The margin of one pixel above and below grows with the dpi: 2 * 96 / 96 = 2, and 2 * 192 /
    // 96 = 4. Text of 8 pixels at 96 dpi thus makes rows of 10.
    const int want = row.wantHeight >= 0 ? row.wantHeight : TextHeight() + 2 * dpi / 96;
    EXPECT_EQ(r.bottom - r.top, want);
    // The list has no header, so row 1 starts exactly one row height down.
    EXPECT_EQ(r.top, want);
    const LRESULT perPage = SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0);
    // 200 is the height of MakeList's default rectangle, and whole rows alone count: rows of 18
    // give 11 and rows of 36 give 5.
    EXPECT_EQ(perPage, 200 / want);
    DestroyWindow(list);
    if (images) ImageList_Destroy(images);
}

// Images get the same margins as text: 16 + 2 = 18 at 96 dpi and 32 + 4 = 36 at 192. Images of 6
// would need just 8, less than the text row, so the text decides.
INSTANTIATE_TEST_SUITE_P(Heights, ListViewRowHeightTest,
                         ::testing::Values(HeightRow{"TextAt96", "pocketpc", 0, -1},
                                           HeightRow{"Images16At96", "pocketpc", 16, 18},
                                           HeightRow{"Images6At96AreShorterThanTheText", "pocketpc", 6, -1},
                                           HeightRow{"TextAt192", "pocketpc-vga", 0, -1},
                                           HeightRow{"Images32At192", "pocketpc-vga", 32, 36}),
                         [](const ::testing::TestParamInfo<HeightRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pal::testing
