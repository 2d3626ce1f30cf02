// The old presentation attributes and text the pages rely on: cell padding,
// rules, long words and stray carriage returns.
#include "HtmlViewTestSupport.h"
#include "ScreenPixels.h"

namespace pal::testing {
namespace {

// Loads small pages into a view 240 pixels wide and checks where text runs were drawn and, for the
// rule, which colour reached the screen. Table sets border and cell spacing to zero, so cell
// padding is the only thing in it that can shift the text.
std::u16string Table(const std::u16string& padding, const std::u16string& cell) {
    return u"<table border=\"0\" cellspacing=\"0\" cellpadding=\"" + padding + u"\"><tr><td>" + cell +
           u"</td></tr></table>";
}

TEST_F(HtmlViewTest, CellPaddingPadsOnlyTheTablesOwnCells) {
    HWND view = MakeView(240, 200);
    Load(view, u"<body style=\"margin:0\">" + Table(u"0", u"Tight") + Table(u"4", u"Loose") +
                   Table(u"4", Table(u"0", u"Inner")) + u"</body>");
    const int tight = RunsOf(view, "Tight").at(0).box.x;
    EXPECT_EQ(RunsOf(view, "Loose").at(0).box.x, tight + 4);
    // The outer table adds 4 and the inner one 0. Padding handed down to the inner cells would
    // give 8.
    EXPECT_EQ(RunsOf(view, "Inner").at(0).box.x, tight + 4);
}

TEST_F(HtmlViewTest, ARuleTakesItsSizeAndColour) {
    HWND view = MakeView(240, 200);
    Load(view, u"<body style=\"margin:0\">Above<hr size=\"3\" color=\"#ff0000\" />Below</body>");
    const auto above = RunsOf(view, "Above").at(0).box;
    const auto below = RunsOf(view, "Below").at(0).box;
    int red = 0;
    // Walks down one column between the two lines of text and counts red pixels; size 3 must give
    // exactly three.
    for (int y = above.bottom(); y < below.y; ++y) {
        POINT at{100, y};
        ClientToScreen(view, &at);
        if (Pixel(at.x, at.y) == RGB(0xff, 0, 0)) ++red;
    }
    EXPECT_EQ(red, 3);
}

TEST_F(HtmlViewTest, ALongWordWrapsInsideTheWidth) {
    HWND view = MakeView(240, 200);
    std::u16string url = u"http://example.invalid/";
    // Gives 23 + 10 * 21 = 233 characters without a blank, far too long for one line.
    for (int i = 0; i < 10; ++i) url += u"averylongpathsegment/";
    Load(view,
         u"<table width=\"100%\"><tr><td><a href=\"x\">" + url + u"</a></td></tr></table><pre>" + url + u"</pre>");
    int lines = 0;
    int lastY = -1;
    for (const auto& run : Control(view).Drawn()) {
        EXPECT_LE(run.box.right(), 240) << run.text;
        // Runs on the same line share a y, so only a change of y counts as a new line.
        if (run.box.y != lastY) ++lines, lastY = run.box.y;
    }
    // Unwrapped, the link and the pre text would make two lines.
    EXPECT_GT(lines, 2);
}

TEST_F(HtmlViewTest, ALoneCarriageReturnInPreShowsNothing) {
    HWND view = MakeView(240, 200);
    Load(view, u"<pre>one\rtwo<br />three\r\nfour</pre>");
    for (const auto& run : Control(view).Drawn()) EXPECT_EQ(run.text.find('\r'), std::string::npos);
    // The lone return leaves no gap, so both words form one run, while the br still starts a new
    // line.
    EXPECT_EQ(RunsOf(view, "onetwo").size(), 1u);
    EXPECT_GT(RunsOf(view, "three").at(0).box.y, RunsOf(view, "onetwo").at(0).box.y);
}

}  // namespace
}  // namespace pal::testing
