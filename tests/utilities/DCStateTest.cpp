/*
 * Checks a wrapper that saves a device context's state when bound and puts it back when detached
 * or destroyed, along with its off-screen buffer and its drawing and measuring helpers. Drawing
 * goes to a small white memory bitmap and is read back pixel by pixel, with probes just inside and
 * just outside the expected edges. Ownership is checked by asking GDI whether a handle still names
 * an object. The surface is declared before the state bound to it, so the state is destroyed
 * first, while its DC still exists.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "TempDevice.h"
#include "platform/crt.h"
#include "platform/gdi.h"
#include "utilities/DCState.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// A memory DC with a white colour bitmap of its own, compatible with the
// screen.
class Surface {
public:
    Surface(int width, int height) {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        // Made from the screen DC, as a new memory DC holds a monochrome bitmap and a bitmap
        // compatible with that would have no colours.
        bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bitmap);
        RECT all = {0, 0, width, height};
        HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        FillRect(dc, &all, white);
    }
    ~Surface() {
        // A bitmap should not be deleted while a DC holds it, so the original goes back in first.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;

private:
    HBITMAP bitmap;
    HGDIOBJ old;
};

class DCStateTest : public pal::testing::DeviceTest {};

TEST_F(DCStateTest, DetachPutsBackEverythingThePainterChanged) {
    Surface surface(8, 8);
    HDC dc = surface.dc;
    const HGDIOBJ pen = GetCurrentObject(dc, OBJ_PEN);
    const HGDIOBJ brush = GetCurrentObject(dc, OBJ_BRUSH);
    const HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
    const HGDIOBJ bitmap = GetCurrentObject(dc, OBJ_BITMAP);
    // Blue differs from a new DC's white background, so a restore to the defaults instead of the
    // saved values would show.
    SetBkColor(dc, kBlue);
    SetBkMode(dc, OPAQUE);

    HPEN redPen = CreatePen(PS_SOLID, 1, kRed);
    HBRUSH redBrush = CreateSolidBrush(kRed);
    LOGFONTW logFont{};
    logFont.lfHeight = -20;
    HFONT bigFont = CreateFontIndirectW(&logFont);
    {
        // No Detach is called in this block; leaving the scope has to do the restoring.
        CDCState state(dc);
        EXPECT_TRUE(state.IsAttached());
        SelectObject(dc, redPen);
        SelectObject(dc, redBrush);
        SelectObject(dc, bigFont);
        SetBkColor(dc, kRed);
        SetBkMode(dc, TRANSPARENT);
    }
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), bitmap);
    EXPECT_EQ(GetBkColor(dc), kBlue);
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    // Nothing of ours is held by the DC any more, so these go at once.
    EXPECT_TRUE(DeleteObject(redPen));
    EXPECT_TRUE(DeleteObject(redBrush));
    EXPECT_TRUE(DeleteObject(bigFont));
    // A type of 0 means the handle no longer names an object.
    EXPECT_EQ(GetObjectType(bigFont), 0u);
}

TEST_F(DCStateTest, DetachingTwiceRestoresOnce) {
    Surface surface(4, 4);
    HDC dc = surface.dc;
    SetBkMode(dc, OPAQUE);
    CDCState state(dc);
    SetBkMode(dc, TRANSPARENT);
    state.Detach();
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_FALSE(state.IsAttached());
    EXPECT_EQ(state.GetDC(), nullptr);
    // Changed once more after the detach, so a second restore would be seen as a return to OPAQUE.
    SetBkMode(dc, TRANSPARENT);
    state.Detach();
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT) << "a second detach must not restore again";

    CDCState unbound;
    unbound.Detach();  // nothing to do, nothing to break
    // A null DC is refused and leaves the state unbound.
    EXPECT_FALSE(unbound.Attach(nullptr));
    EXPECT_FALSE(unbound.IsAttached());
}

TEST_F(DCStateTest, DoubleBufferingCopiesTheBufferWhole) {
    Surface surface(20, 20);
    CDCState state(surface.dc);
    // The buffer belongs to the state, which frees it on detaching or on making another; callers
    // must not delete it.
    CDCState* buffer = state.CreateBuffer(10, 6);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(state.GetBufferWidth(), 10);
    EXPECT_EQ(state.GetBufferHeight(), 6);
    RECT all = {0, 0, 10, 6};
    HBRUSH red = CreateSolidBrush(kRed);
    FillRect(buffer->GetDC(), &all, red);
    DeleteObject(red);
    EXPECT_EQ(GetPixel(surface.dc, 3, 3), kWhite) << "nothing reaches the DC before the blit";
    // Placed at (2,3), the 10 x 6 buffer covers x 2 to 11 and y 3 to 8. The red probes are its
    // opposite corners, the white ones lie one pixel outside.
    EXPECT_TRUE(state.BlitBuffer(2, 3));
    EXPECT_EQ(GetPixel(surface.dc, 1, 3), kWhite);
    EXPECT_EQ(GetPixel(surface.dc, 2, 3), kRed);
    EXPECT_EQ(GetPixel(surface.dc, 11, 8), kRed);
    EXPECT_EQ(GetPixel(surface.dc, 12, 8), kWhite);
    EXPECT_EQ(GetPixel(surface.dc, 11, 9), kWhite);
}

TEST_F(DCStateTest, ASecondBufferReplacesTheFirst) {
    Surface surface(8, 8);
    CDCState state(surface.dc);
    CDCState* first = state.CreateBuffer(4, 4);
    ASSERT_NE(first, nullptr);
    // The handles are noted now because `first` must not be used once another buffer has been
    // made.
    HDC firstDc = first->GetDC();
    HGDIOBJ firstBitmap = GetCurrentObject(firstDc, OBJ_BITMAP);
    // Shows that the handle is a live bitmap now; without this, the type 0 expected later would
    // prove nothing.
    ASSERT_EQ(GetObjectType(firstBitmap), OBJ_BITMAP);

    CDCState* second = state.CreateBuffer(6, 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(state.GetBuffer(), second);
    EXPECT_EQ(GetObjectType(firstDc), 0u) << "the first memory DC is deleted";
    EXPECT_EQ(GetObjectType(firstBitmap), 0u) << "the first buffer's bitmap is deleted";
    EXPECT_EQ(state.GetBufferWidth(), 6);

    // Read before Detach for the same reason: the buffer object goes with it.
    HDC secondDc = second->GetDC();
    state.Detach();
    EXPECT_EQ(GetObjectType(secondDc), 0u) << "detaching releases the buffer";
    EXPECT_EQ(state.GetBuffer(), nullptr);
}

TEST_F(DCStateTest, ABufferWhoseBitmapCannotBeMadeFailsCleanly) {
    Surface surface(8, 8);
    CDCState state(surface.dc);
    // A good buffer comes first, so the first failing case also shows that a failure drops the old
    // buffer instead of leaving it in use.
    ASSERT_NE(state.CreateBuffer(4, 4), nullptr);
    struct Case {
        const char* edge;
        int width, height;
    } cases[] = {{"wider than any bitmap", 40000, 10}, {"negative width", -1, 5}, {"negative height", 5, -3}};
    for (const Case& c : cases) {
        EXPECT_EQ(state.CreateBuffer(c.width, c.height), nullptr) << c.edge;
        EXPECT_EQ(state.GetBuffer(), nullptr) << c.edge;
        EXPECT_EQ(state.GetBufferWidth(), 0) << c.edge;
        EXPECT_FALSE(state.BlitBuffer(0, 0)) << c.edge;
    }
    CDCState unbound;
    EXPECT_EQ(unbound.CreateBuffer(4, 4), nullptr);
}

class DCStateDeathTest : public DCStateTest {};

TEST_F(DCStateDeathTest, AStateIsBoundAndBufferedOnTheThreadThatMadeItOnly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Surface surface(8, 8);
    // Left unbound so that Attach itself can be tried on the other thread.
    CDCState state;
    // The join keeps the thread object from being destroyed while joinable, which would end the
    // program for another reason. The dying call runs in a child process, so `state` here is still
    // unbound and can be attached below.
    EXPECT_DEATH(std::thread([&] { state.Attach(surface.dc); }).join(), "on the thread that made it");
    ASSERT_TRUE(state.Attach(surface.dc));
    EXPECT_DEATH(std::thread([&] { state.CreateBuffer(4, 4); }).join(), "on the thread that made it");
}

TEST_F(DCStateTest, LinesAndFramesFollowThePixelRules) {
    Surface surface(10, 10);
    CDCState state(surface.dc);
    // The frame covers x 1 to 5 and y 1 to 4, one column and one row more than FillRect would for
    // the same rectangle.
    const RECT frame = {1, 1, 5, 4};
    state.FrameRectWithPen(frame, kBlue, PS_SOLID);
    // The right and bottom edges lie on the rectangle's coordinates.
    for (POINT p : {POINT{1, 1}, POINT{5, 1}, POINT{5, 4}, POINT{1, 4}, POINT{3, 1}, POINT{5, 2}, POINT{1, 3}})
        EXPECT_EQ(GetPixel(surface.dc, p.x, p.y), kBlue) << p.x << "," << p.y;
    // One pixel beyond the right edge, then one inside the frame, which is outlined and not
    // filled.
    EXPECT_EQ(GetPixel(surface.dc, 6, 1), kWhite);
    EXPECT_EQ(GetPixel(surface.dc, 3, 2), kWhite);

    HBRUSH red = CreateSolidBrush(kRed);
    // Covers x and y from 6 to 8, three pixels each way; plain FillRect would stop at 7.
    state.FillRectInclusive(RECT{6, 6, 8, 8}, red);
    DeleteObject(red);
    EXPECT_EQ(GetPixel(surface.dc, 8, 8), kRed) << "inclusive of right and bottom";
    EXPECT_EQ(GetPixel(surface.dc, 9, 8), kWhite);
    EXPECT_EQ(GetPixel(surface.dc, 5, 6), kWhite);

    state.DrawLineWithPen(0, 9, 4, 9, PS_SOLID, 1, kBlack);
    EXPECT_EQ(GetPixel(surface.dc, 0, 9), kBlack);
    EXPECT_EQ(GetPixel(surface.dc, 3, 9), kBlack);
    EXPECT_EQ(GetPixel(surface.dc, 4, 9), kWhite) << "the last point is left out";
}

TEST_F(DCStateTest, MeasuringHelpers) {
    Surface surface(4, 4);
    CDCState state(surface.dc);
    LOGFONTW logFont{};
    logFont.lfHeight = -24;
    HFONT big = CreateFontIndirectW(&logFont);
    TEXTMETRICW metrics{};
    GetTextMetricsW(surface.dc, &metrics);
    // A line's height includes the external leading, the gap the font asks for between lines.
    const int selectedHeight = metrics.tmHeight + metrics.tmExternalLeading;
    EXPECT_EQ(state.GetLineHeight(), selectedHeight);
    const int bigHeight = state.GetLineHeight(big);
    EXPECT_GT(bigHeight, selectedHeight);
    EXPECT_NE(GetCurrentObject(surface.dc, OBJ_FONT), big) << "the font is deselected after measuring";
    // Padding and leading both count twice, above and below the text.
    EXPECT_EQ(state.GetPaddedLineHeight(3), metrics.tmHeight + 2 * (3 + metrics.tmExternalLeading));

    SIZE whole{}, part{};
    EXPECT_TRUE(state.GetTextExtent(u"Palvero", &whole));
    // Without a font the selected one is used; the 3 limits the measuring to "Pal".
    EXPECT_TRUE(state.GetTextExtent(u"Palvero", &part, nullptr, 3));
    EXPECT_LT(part.cx, whole.cx);
    SIZE inBig{};
    EXPECT_TRUE(state.GetTextExtent(u"Palvero", &inBig, big));
    EXPECT_GT(inBig.cx, whole.cx);

    // A writable array, because the text is cut in place by a terminator.
    WCHAR text[] = u"Appointments";
    EXPECT_EQ(state.TruncateToWidth(text, 0), 0);
    EXPECT_EQ(text[0], 0);
    WCHAR longer[] = u"Appointments";
    SIZE four{};
    state.GetTextExtent(u"Appo", &four);
    // The limit is exactly the width of "Appo", so a text as wide as the limit still fits.
    EXPECT_EQ(state.TruncateToWidth(longer, four.cx), 4);
    EXPECT_EQ(std::u16string(longer), u"Appo");
    DeleteObject(big);
}

TEST_F(DCStateTest, DrawStyledTextMeasuresAndRestores) {
    Surface surface(60, 30);
    CDCState state(surface.dc);
    LOGFONTW logFont{};
    logFont.lfHeight = -13;
    HFONT font = CreateFontIndirectW(&logFont);
    const HGDIOBJ before = GetCurrentObject(surface.dc, OBJ_FONT);
    SIZE size{};
    RECT rect = {0, 0, 60, 30};
    const int height = DrawStyledText(state, u"Hi", -1, &rect, DT_SINGLELINE | DT_NOPREFIX, font, kRed, CLR_INVALID,
                                      TRANSPARENT, TRUE, &size);
    EXPECT_GT(height, 0);
    RECT measured = {0, 0, 4, 4};
    SelectObject(surface.dc, font);
    DrawTextW(surface.dc, u"Hi", -1, &measured, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    SelectObject(surface.dc, before);
    // The reported size is one pixel larger each way than the rectangle DrawTextW calculates for
    // the same text and font.
    EXPECT_EQ(size.cx, measured.right + 1);
    EXPECT_EQ(size.cy, measured.bottom + 1);
    EXPECT_EQ(GetCurrentObject(surface.dc, OBJ_FONT), before) << "restored after drawing";
    EXPECT_NE(GetTextColor(surface.dc), kRed);

    // Only measuring leaves the font selected for the caller's drawing.
    DrawStyledText(state, u"Hi", -1, nullptr, DT_SINGLELINE, font, CLR_INVALID, CLR_INVALID, 0, TRUE, &size);
    EXPECT_EQ(GetCurrentObject(surface.dc, OBJ_FONT), font);
    state.Detach();
    // The font left selected by measuring is undone by the state's detach, and only then can it be
    // deleted properly.
    EXPECT_EQ(GetCurrentObject(surface.dc, OBJ_FONT), before);
    DeleteObject(font);
}

class FitTextTest : public DCStateTest {
protected:
    // Measures with the font selected in the same DC, so the cases can set limits exact to the
    // pixel without knowing the font.
    int Width(const std::u16string& text) {
        SIZE size{};
        state.GetSelectedTextExtent(text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx;
    }
    std::u16string Fit(const WCHAR* text, const WCHAR* suffix, int width, int outputSize = 300) {
        // Eight characters beyond the stated size are filled with a mark; the first of them is
        // checked afterwards to catch a write past the end.
        std::u16string out(static_cast<size_t>(outputSize) + 8, u'#');
        const int length = FitTextWithSuffix(state, text, suffix, width, out.data(), outputSize);
        EXPECT_EQ(out[static_cast<size_t>(length)], 0) << "terminated";
        EXPECT_EQ(out[static_cast<size_t>(outputSize)], u'#') << "nothing written past the output";
        // The returned length leaves out the terminator, so this is the text alone.
        return out.substr(0, static_cast<size_t>(length));
    }
    // Must stay before `state`: members are destroyed in reverse order, and the state needs the DC
    // to restore it.
    Surface surface{4, 4};
    CDCState state{surface.dc};
};

TEST_F(FitTextTest, WholeTextThatFitsGetsABlank) {
    EXPECT_EQ(Fit(u"Meeting", u"(3)", 1000), u"Meeting (3)");
    // A width that exactly matches the text counts as fitting.
    EXPECT_EQ(Fit(u"Meeting", u"(3)", Width(u"Meeting (3)")), u"Meeting (3)");
}

TEST_F(FitTextTest, ShortenedTextIsMarked) {
    // A wide last character: dropping it makes room for the marker.
    const int width = Width(u"MeetinW (3)") - 1;
    // The limit is a pixel too narrow for "MeetinW (3)", so both wide letters must go. This makes
    // sure that the selected font leaves room for the marker in their place.
    ASSERT_LE(Width(u"Meetin.. (3)"), width);
    EXPECT_EQ(Fit(u"MeetinWW", u"(3)", width), u"Meetin.. (3)");
}

TEST_F(FitTextTest, NothingFitsGivesTheWholeText) {
    // When not even the shortest form fits, the text comes back uncut instead of empty; a null
    // text or suffix gives the empty text.
    EXPECT_EQ(Fit(u"Meeting", u"(3)", 1), u"Meeting (3)");
    EXPECT_EQ(Fit(nullptr, u"(3)", 100), u"");
    EXPECT_EQ(Fit(u"Meeting", nullptr, 100), u"");
}

TEST_F(FitTextTest, TextBeyondTheFirst128CharactersIsMarkedAsCut) {
    const std::u16string text(200, u'i');
    // The width is ample, so the cut comes from the 128-character limit alone; the marker, blank
    // and suffix are added after it.
    const std::u16string fitted = Fit(text.c_str(), u"(1)", 100000);
    EXPECT_EQ(fitted, std::u16string(128, u'i') + u".. (1)");
}

TEST_F(FitTextTest, LongSuffixesAndSmallOutputsStayInBounds) {
    const std::u16string suffix(400, u'x');
    const std::u16string fitted = Fit(u"Meeting", suffix.c_str(), 100000, 300);
    // An output of 300 holds 299 characters and the terminator. "Meeting " takes eight, the suffix
    // fills up to index 296, and the marker takes 297 and 298.
    ASSERT_EQ(fitted.size(), 299u);
    EXPECT_EQ(fitted.substr(0, 8), u"Meeting ");
    EXPECT_EQ(fitted.substr(297), u"..") << "a cut output is marked";
    // Six places leave five for text: three letters and the two dots. A size of 1 has room for the
    // terminator only.
    EXPECT_EQ(Fit(u"Meeting", u"(3)", 1000, 6), u"Mee..");
    EXPECT_EQ(Fit(u"Meeting", u"(3)", 1000, 1), u"");
}

TEST_F(DCStateTest, DrawIconAdvanceMovesRightAndCentres) {
    Surface surface(40, 40);
    HDC screen = GetDC(nullptr);
    HBITMAP color = CreateCompatibleBitmap(screen, 4, 4);
    ReleaseDC(nullptr, screen);
    HBITMAP mask = CreateBitmap(4, 4, 1, 1, nullptr);  // all 0: opaque
    {
        HDC memory = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(memory, color);
        RECT all = {0, 0, 4, 4};
        HBRUSH red = CreateSolidBrush(kRed);
        FillRect(memory, &all, red);
        DeleteObject(red);
        // The bitmap is taken out of the DC before the icon is made from it and before it is
        // deleted.
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so the originals are still ours to delete.
    DeleteObject(mask);
    DeleteObject(color);
    ASSERT_NE(icon, nullptr);

    POINT at = {2, 2};
    // The point is passed by reference and moves right by the icon's width, 2 + 4 = 6, so icons
    // can be drawn in a row.
    EXPECT_TRUE(DrawIconAdvance(icon, 4, surface.dc, at, 2, TRUE));
    EXPECT_EQ(at.x, 6);
    EXPECT_EQ(GetPixel(surface.dc, 2, 2), kRed) << "height below width: y unchanged";
    EXPECT_TRUE(DrawIconAdvance(icon, 4, surface.dc, at, 10, TRUE));
    EXPECT_EQ(at.x, 10);
    EXPECT_EQ(GetPixel(surface.dc, 6, 2), kWhite);
    // The 4-pixel icon is centred in a height of 10, so its top row is at 2 + 3 = 5 and y 2 above
    // it stays white.
    EXPECT_EQ(GetPixel(surface.dc, 6, 5), kRed) << "centred: moved down by (10 - 4) / 2";
    // A null icon fails and must not move the point, so the next icon leaves no gap.
    EXPECT_FALSE(DrawIconAdvance(nullptr, 4, surface.dc, at, 10, TRUE));
    EXPECT_EQ(at.x, 10);
    DestroyIcon(icon);
}

}  // namespace
