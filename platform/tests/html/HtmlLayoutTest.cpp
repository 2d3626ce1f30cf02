// Laying a page out: text in reading order inside the width, wrapped when
// the view is narrow, backgrounds and the page colour painted.
#include "HtmlViewTestSupport.h"
#include "ScreenPixels.h"
#include "platform/kernel.h"

namespace pal::testing {
namespace {

// Two table rows and a preformatted line. Subject and Dentist must share a line, Shaded spans both
// columns below them, and the pre text is long enough to wrap at 240 pixels but not at 480.
const std::u16string kPage =
    u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><html><head>"
    u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=unicode\"><title></title></head>"
    u"<body><div align=\"center\"><table border=\"0\" cellspacing=\"0\" width=\"100%\">"
    u"<tr valign=\"top\"><td class=\"subject\">Subject</td><td class=\"header\">Dentist</td></tr>"
    u"<tr><td bgcolor=\"#C0C0C0\" colspan=\"2\">Shaded</td></tr>"
    u"</table></div>"
    u"<pre>Alpha beta gamma delta epsilon zeta eta theta rho</pre>"
    u"</body></html>";

// The tabs between the rules and the a:font selector belong to the input, so the parser has to get
// past them. There is no td.header rule, which lets the layout test see whether the subject's
// colour stays in its own cell.
const std::u16string kStyle =
    u"body { background-color:#ffffff; color:#000000; font-family:Tahoma; font-size:8pt;}\t\t\t\t  "
    u"td {font-family:Tahoma; font-size:8pt; font-weight:normal;}\t\t\t\t  "
    u"td.subject {color:#800000; align:left; font-weight:bold; width:5;}\t\t\t\t  a:font {font-family:Tahoma;}";

// The parameter is the width of the view in pixels.
class HtmlLayoutTest : public HtmlViewTest, public ::testing::WithParamInterface<int> {};

// Runs as a check on geometry rather than on exact positions, so a change of font metrics does not
// break it.
TEST_P(HtmlLayoutTest, TextComesInReadingOrderInsideTheWidth) {
    const int width = GetParam();
    HWND view = MakeView(width);
    Load(view, kPage, kStyle);

    // Load ends with a repaint, so these are the runs of the page just given.
    const auto& runs = Control(view).Drawn();
    // Without this the loops below would pass on a page that drew nothing.
    ASSERT_FALSE(runs.empty());
    // Compares each run with the one drawn before it: on the same y it must lie further right,
    // otherwise further down. A run that steps back up, or overlaps the start of its neighbour,
    // fails here.
    for (size_t i = 1; i < runs.size(); ++i) {
        const auto& before = runs[i - 1].box;
        const auto& after = runs[i].box;
        if (after.y == before.y)
            EXPECT_GT(after.x, before.x) << runs[i].text;
        else
            EXPECT_GT(after.y, before.y) << runs[i].text;
    }
    for (const auto& run : runs) {
        EXPECT_GE(run.box.x, 0) << run.text;
        // A run may touch the right edge but not pass it, so right() equal to the width is
        // accepted.
        EXPECT_LE(run.box.right(), width) << run.text;
    }
    const auto subject = RunsOf(view, "Subject");
    const auto header = RunsOf(view, "Dentist");
    const auto shaded = RunsOf(view, "Shaded");
    // RunsOf matches whole runs, so a size of one also shows that the word was neither split nor
    // drawn twice. The indexing below depends on it.
    ASSERT_EQ(subject.size(), 1u);
    ASSERT_EQ(header.size(), 1u);
    ASSERT_EQ(shaded.size(), 1u);
    EXPECT_EQ(subject[0].box.y, header[0].box.y);
    EXPECT_LT(subject[0].box.x, header[0].box.x);
    EXPECT_GT(shaded[0].box.y, subject[0].box.y);
    // The style sheet's colours reach the cells.
    EXPECT_EQ(subject[0].color, RGB(0x80, 0, 0));
    // Black here means that the subject's #800000 did not leak into the cell beside it.
    EXPECT_EQ(header[0].color, RGB(0, 0, 0));
    // A centred div does not centre the cells: both start at the left.
    EXPECT_LT(shaded[0].box.x, width / 4);
}

TEST_P(HtmlLayoutTest, ANarrowViewWrapsWhatAWideOneKeepsOnOneLine) {
    const int width = GetParam();
    HWND view = MakeView(width);
    Load(view, kPage, kStyle);
    // at(0) throws when the word has no run of its own, which fails the test instead of reading
    // past the end.
    const int alpha = RunsOf(view, "Alpha").at(0).box.y;
    const int rho = RunsOf(view, "rho").at(0).box.y;
    // Any width other than 240 takes the one-line branch, so a narrower value added to the suite
    // needs its own case here.
    if (width == 240)
        EXPECT_GT(rho, alpha);
    else
        EXPECT_EQ(rho, alpha);
}

// 480 is wider than the parent window starts out, and MakeView enlarges the parent for it.
INSTANTIATE_TEST_SUITE_P(Widths, HtmlLayoutTest, ::testing::Values(240, 480));

TEST_F(HtmlViewTest, CellAndPageBackgroundsArePainted) {
    HWND view = MakeView(240, 200);
    Load(view,
         u"<html><body bgcolor=\"#00ff00\" style=\"background-color:#00ff00\"><table width=\"100%\">"
         u"<tr><td bgcolor=\"#C0C0C0\">Shaded</td></tr></table></body></html>");
    const auto shaded = RunsOf(view, "Shaded");
    ASSERT_EQ(shaded.size(), 1u);
    // 20 pixels right of the word and halfway down it: still inside the cell, which spans the
    // table's full width, but clear of the glyphs, so the pixel is pure background.
    POINT inCell{shaded[0].box.right() + 20, shaded[0].box.y + shaded[0].box.height / 2};
    ClientToScreen(view, &inCell);
    // Pixel takes screen coordinates, hence the conversion just before.
    EXPECT_EQ(Pixel(inCell.x, inCell.y), RGB(0xC0, 0xC0, 0xC0));
    // Far below the short page the body's colour still fills the view.
    POINT below{100, 190};
    ClientToScreen(view, &below);
    EXPECT_EQ(Pixel(below.x, below.y), RGB(0, 0xff, 0));
}

TEST_F(HtmlViewTest, ClearLeavesAnEmptyWhiteView) {
    HWND view = MakeView(240, 200);
    // The page is blue so that white afterwards can come from the clear and not from the page.
    Load(view, u"<body style=\"background-color:#0000ff\">Text</body>");
    SendMessageW(view, DTM_CLEAR, 0, 0);
    // Drawn() describes the last paint, so the view must paint again before it is asked.
    Repaint(view);
    EXPECT_TRUE(Control(view).Drawn().empty());
    POINT at{100, 100};
    ClientToScreen(view, &at);
    EXPECT_EQ(Pixel(at.x, at.y), RGB(0xff, 0xff, 0xff));
}

TEST_F(HtmlViewTest, MessagesToADestroyedViewFailHarmlessly) {
    HWND view = MakeView(240, 200);
    Load(view, u"<body>Text</body>");
    // From here on the handle is dead. Nothing is asserted about the results: the test passes if
    // both sends return.
    DestroyWindow(view);
    SendMessageW(view, DTM_CLEAR, 0, 0);
    SendMessageW(view, DTM_ENDOFSOURCE, 0, 0);
}

}  // namespace
}  // namespace pal::testing

namespace pal::testing {
namespace {

TEST(HtmlViewLibrary, TheLibraryHandsOutTheRegistration) {
    // Declared first, so the device exists before the library is loaded and goes away after it is
    // freed.
    TempDevice device;
    HMODULE library = LoadLibraryW(u"htmlview.dll");
    ASSERT_NE(library, nullptr);
    using Init = BOOL (*)(HINSTANCE);
    // The step through void (*)() keeps compilers from warning about a cast between unlike
    // function types.
    auto init = reinterpret_cast<Init>(reinterpret_cast<void (*)()>(GetProcAddressA(library, "InitHTMLControl")));
    ASSERT_NE(init, nullptr);
    EXPECT_TRUE(init(nullptr));
    WNDCLASSW cls{};
    EXPECT_TRUE(GetClassInfoW(nullptr, DISPLAYCLASS, &cls));
    // Freed last, because init points into the library.
    FreeLibrary(library);
}

}  // namespace
}  // namespace pal::testing
