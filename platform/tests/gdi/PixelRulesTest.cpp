// The platform's pixel rules on small surfaces: what each call touches,
// pixel by pixel.
#include <gtest/gtest.h>

#include "Canvas.h"
#include "TempDevice.h"
#include "platform/gdi.h"

namespace {

using pal::testing::Canvas;

// Draws on canvases of a few pixels and compares the result with pictures, pixel counts or single
// colours, so an edge that is off by one shows at once. In a picture '#' marks the colour asked
// for, '.' the background and '?' another colour. Most shapes leave out their right and bottom
// edges, and lines leave out their last point. DC state such as clipping, origin and colours is
// tested by its effect on later drawing. Tests select their pens and brushes and put the old ones
// back before deleting them, either by hand or through Tools.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class PixelRules : public pal::testing::DeviceTest {};

// Selects a pen and a brush for the scope of a test.
struct Tools {
    // Takes over both handles: callers pass freshly created objects straight in, and the
    // destructor deletes them. Stock objects or shared handles do not belong here.
    Tools(HDC dc, HPEN pen, HBRUSH brush) : dc_(dc), pen_(pen), brush_(brush) {
        oldPen_ = SelectObject(dc, pen);
        oldBrush_ = SelectObject(dc, brush);
    }
    // The old objects go back first so that the pen and brush are no longer in use when deleted.
    // The DC must still exist at this point, which is why each test declares its Canvas before its
    // Tools.
    ~Tools() {
        SelectObject(dc_, oldPen_);
        SelectObject(dc_, oldBrush_);
        DeleteObject(pen_);
        DeleteObject(brush_);
    }
    HDC dc_;
    HPEN pen_;
    HBRUSH brush_;
    HGDIOBJ oldPen_, oldBrush_;
};

TEST_F(PixelRules, FillRectFillsExactlyTheRectangleWithoutRightAndBottomEdges) {
    Canvas c(8, 6);
    HBRUSH red = CreateSolidBrush(kRed);
    // Columns 2 to 4 and rows 1 to 3 are painted, 3 * 3 = 9 pixels. The count further down must
    // still be 9 after the empty and inverted rectangles.
    RECT r{2, 1, 5, 4};
    ASSERT_TRUE(FillRect(c.dc(), &r, red));
    EXPECT_EQ(c.Picture(kRed),
              "........\n"
              "..###...\n"
              "..###...\n"
              "..###...\n"
              "........\n"
              "........\n");
    // An empty or inverted rectangle fills nothing.
    RECT empty{5, 1, 5, 4}, inverted{5, 4, 2, 1};
    FillRect(c.dc(), &empty, red);
    FillRect(c.dc(), &inverted, red);
    EXPECT_EQ(c.CountOf(kRed), 9);
    DeleteObject(red);
}

TEST_F(PixelRules, FillRectTakesASystemColourIndexPlusOne) {
    Canvas c(4, 4, kBlack);
    RECT r{0, 0, 4, 4};
    // A small integer in place of a brush handle means a system colour index plus one. The added
    // one keeps index 0 apart from a null handle. The canvas starts black so that a fill that does
    // nothing is noticed.
    FillRect(c.dc(), &r, reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_WINDOW + 1)));
    EXPECT_EQ(c.At(2, 2), GetSysColor(COLOR_WINDOW));
}

TEST_F(PixelRules, FrameRectDrawsOnePixelInsideTheRectangle) {
    Canvas c(7, 6);
    HBRUSH blue = CreateSolidBrush(kBlue);
    // Right 6 and bottom 5 are excluded, so the frame runs along columns 1 and 5 and rows 1 and 4,
    // and the inside stays untouched.
    RECT r{1, 1, 6, 5};
    FrameRect(c.dc(), &r, blue);
    EXPECT_EQ(c.Picture(kBlue),
              ".......\n"
              ".#####.\n"
              ".#...#.\n"
              ".#...#.\n"
              ".#####.\n"
              ".......\n");
    DeleteObject(blue);
}

TEST_F(PixelRules, RectangleOutlinesInsideItsBoxAndFillsTheInside) {
    Canvas c(8, 7);
    Tools t(c.dc(), CreatePen(PS_SOLID, 1, kBlack), CreateSolidBrush(kRed));
    ASSERT_TRUE(Rectangle(c.dc(), 1, 1, 7, 6));
    // The picture asks for the pen's black, so the red inside appears as '?'. That proves it
    // differs from both outline and background, and the single pixel read below settles that it is
    // red.
    std::string picture = c.Picture(kBlack);
    EXPECT_EQ(picture,
              "........\n"
              ".######.\n"
              ".#????#.\n"
              ".#????#.\n"
              ".#????#.\n"
              ".######.\n"
              "........\n");
    EXPECT_EQ(c.At(3, 3), kRed);
}

TEST_F(PixelRules, RectangleWithTheNullPenIsOnePixelSmaller) {
    Canvas c(6, 5);
    Tools t(c.dc(), CreatePen(PS_NULL, 1, kBlack), CreateSolidBrush(kRed));
    // With a visible pen the box would reach column 4 and row 3. The null pen draws nothing there
    // and the fill does not grow into the gap, which leaves columns 1 to 3 and rows 1 to 2.
    Rectangle(c.dc(), 1, 1, 5, 4);
    EXPECT_EQ(c.Picture(kRed),
              "......\n"
              ".###..\n"
              ".###..\n"
              "......\n"
              "......\n");
}

TEST_F(PixelRules, LineToLeavesOutItsLastPointAndMovesThePen) {
    Canvas c(8, 4);
    MoveToEx(c.dc(), 1, 1, nullptr);
    // The first line paints columns 1 to 5 and leaves the current position at 6,1. The second
    // starts there, paints rows 1 and 2, and leaves out 6,3.
    ASSERT_TRUE(LineTo(c.dc(), 6, 1));
    ASSERT_TRUE(LineTo(c.dc(), 6, 3));
    EXPECT_EQ(c.Picture(kBlack),
              "........\n"
              ".######.\n"  // the second line starts where the first left out its end
              "......#.\n"
              "........\n");
    POINT previous;
    // MoveToEx hands back the position it replaces. It is 6,3, the end of the last line, although
    // that pixel was never painted.
    MoveToEx(c.dc(), 0, 0, &previous);
    EXPECT_EQ(previous.x, 6);
    EXPECT_EQ(previous.y, 3);
}

TEST_F(PixelRules, PolylineJoinsItsSegmentsAndLeavesOutOnlyTheFinalPoint) {
    Canvas c(7, 7);
    // The last point repeats the first. The pixel left out at the end was already painted by the
    // first segment, so the frame has no gap.
    POINT frame[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}, {1, 1}};
    ASSERT_TRUE(Polyline(c.dc(), frame, 5));
    EXPECT_EQ(c.Picture(kBlack),
              ".......\n"
              ".#####.\n"
              ".#...#.\n"
              ".#...#.\n"
              ".#...#.\n"
              ".#####.\n"
              ".......\n");
    // A two-point polyline is one line without its end.
    Canvas d(5, 2);
    POINT line[] = {{0, 0}, {4, 0}};
    Polyline(d.dc(), line, 2);
    EXPECT_EQ(d.Picture(kBlack), "####.\n.....\n");
}

TEST_F(PixelRules, OnePixelLinesAreCrispAtEveryAngle) {
    Canvas c(20, 20);
    HPEN pen = CreatePen(PS_SOLID, 1, kBlue);
    HGDIOBJ old = SelectObject(c.dc(), pen);
    // The end points run from horizontal through shallow, diagonal and steep to vertical, so
    // stepping along x as well as along y is covered.
    const POINT ends[] = {{19, 0}, {19, 7}, {19, 19}, {12, 19}, {0, 19}};
    for (POINT e : ends) {
        MoveToEx(c.dc(), 0, 0, nullptr);
        LineTo(c.dc(), e.x, e.y);
    }
    // Only the pen's colour or the background: no blended pixels.
    EXPECT_EQ(c.CountOf(kBlue) + c.CountOf(kWhite), 20 * 20);
    // The 45-degree line is the diagonal, one pixel per row.
    for (int i = 0; i < 19; ++i) EXPECT_EQ(c.At(i, i), kBlue) << i;
    SelectObject(c.dc(), old);
    DeleteObject(pen);
}

TEST_F(PixelRules, DashedPenGapsTakeTheBackgroundOnlyWhenOpaque) {
    // The green surface differs from both the pen and the background colour. A gap that was left
    // alone can thus be told from one that was painted red.
    Canvas c(30, 2, RGB(0, 255, 0));
    HPEN pen = CreatePen(PS_DASH, 1, kBlack);
    HGDIOBJ old = SelectObject(c.dc(), pen);
    SetBkColor(c.dc(), kRed);
    SetBkMode(c.dc(), TRANSPARENT);
    MoveToEx(c.dc(), 0, 0, nullptr);
    LineTo(c.dc(), 30, 0);
    SetBkMode(c.dc(), OPAQUE);
    MoveToEx(c.dc(), 0, 1, nullptr);
    LineTo(c.dc(), 30, 1);
    // 18 on, 6 off.
    for (int x = 0; x < 30; ++x) {
        // The pattern repeats every 24 pixels: x 0 to 17 is dash, 18 to 23 is gap, and 24 to 29 is
        // dash again.
        bool on = x % 24 < 18;
        EXPECT_EQ(c.At(x, 0), on ? kBlack : RGB(0, 255, 0)) << x;
        EXPECT_EQ(c.At(x, 1), on ? kBlack : kRed) << x;
    }
    SelectObject(c.dc(), old);
    DeleteObject(pen);
}

TEST_F(PixelRules, RoundRectAndEllipseStayInsideTheirBox) {
    for (bool ellipse : {false, true}) {
        Canvas c(24, 20);
        Tools t(c.dc(), CreatePen(PS_SOLID, 1, kBlack), CreateSolidBrush(kRed));
        if (ellipse)
            Ellipse(c.dc(), 2, 3, 21, 17);
        else
            RoundRect(c.dc(), 2, 3, 21, 17, 8, 6);
        // The box passed in ends at 21 and 17, which are excluded, so the last inked column is 20
        // and the last row 16. The corner and edge checks below use those inner coordinates.
        RECT ink = c.InkBox();
        EXPECT_EQ(ink.left, 2) << ellipse;
        EXPECT_EQ(ink.top, 3) << ellipse;
        EXPECT_EQ(ink.right, 21) << ellipse;
        EXPECT_EQ(ink.bottom, 17) << ellipse;
        // The corners are cut; the middles of the edges are outlined; the middle is filled.
        EXPECT_EQ(c.At(2, 3), kWhite);
        EXPECT_EQ(c.At(20, 16), kWhite);
        EXPECT_EQ(c.At(11, 3), kBlack);
        EXPECT_EQ(c.At(11, 16), kBlack);
        EXPECT_EQ(c.At(2, 10), kBlack);
        EXPECT_EQ(c.At(20, 10), kBlack);
        EXPECT_EQ(c.At(11, 10), kRed);
        // No antialiasing: pen, brush or background only.
        EXPECT_EQ(c.CountOf(kBlack) + c.CountOf(kRed) + c.CountOf(kWhite), 24 * 20);
    }
}

TEST_F(PixelRules, PolygonFillsAndOutlinesEveryVertex) {
    Canvas c(9, 9);
    Tools t(c.dc(), CreatePen(PS_SOLID, 1, kBlack), CreateSolidBrush(kRed));
    POINT triangle[] = {{1, 7}, {4, 1}, {7, 7}};
    ASSERT_TRUE(Polygon(c.dc(), triangle, 3));
    // Polygon closes the figure itself, so no end point is left out and all three corners carry
    // the pen's colour.
    for (POINT p : triangle) EXPECT_EQ(c.At(p.x, p.y), kBlack);
    EXPECT_EQ(c.At(4, 5), kRed);
    RECT ink = c.InkBox();
    EXPECT_EQ(ink.left, 1);
    EXPECT_EQ(ink.top, 1);
    // Vertices name painted pixels, unlike the right and bottom of Rectangle. The largest
    // coordinate is 7, so the exclusive edge of the ink box is 8.
    EXPECT_EQ(ink.right, 8);
    EXPECT_EQ(ink.bottom, 8);
}

TEST_F(PixelRules, ClippingLimitsEveryCall) {
    Canvas c(10, 6);
    HBRUSH red = CreateSolidBrush(kRed);
    IntersectClipRect(c.dc(), 2, 1, 8, 5);
    // The first call leaves columns 2 to 7 and rows 1 to 4. This one cuts columns 4 and 5 of rows
    // 2 and 3 out of them, so the two calls add up rather than replace each other.
    ExcludeClipRect(c.dc(), 4, 2, 6, 4);
    RECT all{0, 0, 10, 6};
    FillRect(c.dc(), &all, red);
    EXPECT_EQ(c.Picture(kRed),
              "..........\n"
              "..######..\n"
              "..##..##..\n"
              "..##..##..\n"
              "..######..\n"
              "..........\n");
    RECT box;
    // The hole makes the region complex, but the box reports only its outer bounds and does not
    // show the hole.
    EXPECT_EQ(GetClipBox(c.dc(), &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.top, 1);
    EXPECT_EQ(box.right, 8);
    EXPECT_EQ(box.bottom, 5);
    // Lines and pixels are clipped as well.
    c.Fill(kWhite);
    MoveToEx(c.dc(), 0, 1, nullptr);
    LineTo(c.dc(), 10, 1);
    // The line covers all ten columns of row 1, and the clip lets through columns 2 to 7, which
    // are six pixels.
    EXPECT_EQ(c.CountOf(kBlack), 6);
    EXPECT_EQ(SetPixel(c.dc(), 0, 0, kRed), CLR_INVALID);
    EXPECT_EQ(GetPixel(c.dc(), 0, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(c.dc(), 3, 1), kBlack);
    DeleteObject(red);
}

TEST_F(PixelRules, SaveDcAndRestoreDcBringBackClipOriginAndColours) {
    Canvas c(6, 4);
    int level = SaveDC(c.dc());
    EXPECT_EQ(level, 1);
    IntersectClipRect(c.dc(), 0, 0, 2, 2);
    SetViewportOrgEx(c.dc(), 1, 1, nullptr);
    SetTextColor(c.dc(), kRed);
    // Levels count from 1. Clip, origin and text colour were changed before this second save and
    // belong to it; the background colour set afterwards does not.
    EXPECT_EQ(SaveDC(c.dc()), 2);
    SetBkColor(c.dc(), kBlue);
    // Going back one level undoes only the blue background. The red text colour stays because it
    // was already set when level 2 was saved.
    ASSERT_TRUE(RestoreDC(c.dc(), -1));
    EXPECT_EQ(GetBkColor(c.dc()), kWhite);
    EXPECT_EQ(GetTextColor(c.dc()), kRed);
    // A positive number names a level directly. Restoring it also uses it up, which is why asking
    // for level 1 again fails at the end.
    ASSERT_TRUE(RestoreDC(c.dc(), level));
    EXPECT_EQ(GetTextColor(c.dc()), kBlack);
    POINT origin;
    GetViewportOrgEx(c.dc(), &origin);
    EXPECT_EQ(origin.x, 0);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(c.dc(), region), 0);
    EXPECT_FALSE(RestoreDC(c.dc(), 1));  // that level is gone
    DeleteObject(region);
}

TEST_F(PixelRules, ViewportOriginMovesLogicalCoordinates) {
    Canvas c(6, 4);
    HBRUSH red = CreateSolidBrush(kRed);
    // Device position is logical position plus the origin, so the rectangle at 0,0 lands on
    // columns 2 and 3, rows 1 and 2. GetPixel takes logical coordinates as well and finds red at
    // 0,0.
    SetViewportOrgEx(c.dc(), 2, 1, nullptr);
    RECT r{0, 0, 2, 2};
    FillRect(c.dc(), &r, red);
    EXPECT_EQ(c.Picture(kRed),
              "......\n"
              "..##..\n"
              "..##..\n"
              "......\n");
    EXPECT_EQ(GetPixel(c.dc(), 0, 0), kRed);
    DeleteObject(red);
}

TEST_F(PixelRules, GradientFillRunsFromTheFirstVertexToJustBeforeTheSecond) {
    Canvas c(5, 3);
    // Vertex colours have 16 bits per channel with the 8-bit value in the high byte, so 0xFF00 is
    // 255. Over 4 columns, x = 2 gives 255 * 2 / 4 = 127 and x = 3 gives red 191 and blue 63, with
    // fractions dropped.
    TRIVERTEX v[2] = {{0, 0, 0x0000, 0x0000, 0xFF00, 0}, {4, 2, 0xFF00, 0x0000, 0x0000, 0}};
    GRADIENT_RECT g{0, 1};
    ASSERT_TRUE(GradientFill(c.dc(), v, 2, &g, 1, GRADIENT_FILL_RECT_H));
    EXPECT_EQ(c.At(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(c.At(0, 1), RGB(0, 0, 255));
    EXPECT_EQ(c.At(2, 0), RGB(127, 0, 127));
    EXPECT_EQ(c.At(3, 1), RGB(191, 0, 63));
    for (int x = 0; x < 5; ++x) EXPECT_EQ(c.At(x, 2), kWhite) << "bottom edge excluded";
    for (int y = 0; y < 3; ++y) EXPECT_EQ(c.At(4, y), kWhite) << "right edge excluded";
    // The indices refer to the vertex array. Index 7 lies beyond its two elements, so the call
    // must fail instead of reading past the end.
    GRADIENT_RECT bad{0, 7};
    EXPECT_FALSE(GradientFill(c.dc(), v, 2, &bad, 1, GRADIENT_FILL_RECT_H));
}

TEST_F(PixelRules, PatBltInvertRectAndFocusRect) {
    Canvas c(6, 6, kBlack);
    HBRUSH red = CreateSolidBrush(kRed);
    HGDIOBJ old = SelectObject(c.dc(), red);
    PatBlt(c.dc(), 0, 0, 3, 3, PATCOPY);
    EXPECT_EQ(c.At(2, 2), kRed);
    PatBlt(c.dc(), 0, 0, 1, 1, DSTINVERT);
    // Inverting flips every channel, so red 255,0,0 becomes 0,255,255.
    EXPECT_EQ(c.At(0, 0), RGB(0, 255, 255));
    // From 5,5 a size of -2 covers columns and rows 3 and 4. The starting pixel itself is excluded
    // and stays black.
    PatBlt(c.dc(), 5, 5, -2, -2, WHITENESS);  // negative sizes reach back
    EXPECT_EQ(c.At(3, 3), kWhite);
    EXPECT_EQ(c.At(4, 4), kWhite);
    EXPECT_EQ(c.At(5, 5), kBlack);
    RECT r{0, 0, 6, 6};
    InvertRect(c.dc(), &r);
    EXPECT_EQ(c.At(2, 2), RGB(0, 255, 255));
    InvertRect(c.dc(), &r);
    c.Fill(kWhite);
    // The focus rectangle inverts pixels along the border only, so the centre stays white and a
    // second call restores all 6 * 6 = 36 pixels.
    DrawFocusRect(c.dc(), &r);
    EXPECT_GT(c.CountOf(kBlack), 0);
    EXPECT_EQ(c.At(3, 3), kWhite);
    DrawFocusRect(c.dc(), &r);
    EXPECT_EQ(c.CountOf(kWhite), 36) << "drawing it twice takes it away";
    SelectObject(c.dc(), old);
    DeleteObject(red);
}

TEST_F(PixelRules, SetPixelReportsTheColourTheFormatKeeps) {
    Canvas c(3, 3);
    // Such small channel values would be lost in a 16-bit format. Getting them back unchanged
    // shows that the canvas keeps 8 bits per channel.
    EXPECT_EQ(SetPixel(c.dc(), 1, 1, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(c.dc(), 1, 1), RGB(1, 2, 3));
    // On a surface 3 wide the last column is 2, so x = 3 is already outside and no colour is
    // reported.
    EXPECT_EQ(SetPixel(c.dc(), 3, 0, kRed), CLR_INVALID);
    EXPECT_EQ(GetPixel(c.dc(), -1, 0), CLR_INVALID);
}

}  // namespace
