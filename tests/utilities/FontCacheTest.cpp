/*
 * Checks a cache that makes fonts on demand from a point size and a style, using the screen's dpi
 * and language of the simulated device. Most tests ask for a font, read its LOGFONT back and
 * compare handles: an equal handle means the font was kept, a different one that a new face or
 * ClearType setting made it anew. The threaded tests hold a painter scope while settings change,
 * and a replaced font must then outlive its replacement until the scope closes. The list of
 * installed font families is checked here too. Where a test makes its own device, that has to
 * exist before the cache.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "TempDevice.h"
#include "Utf8.h"
#include "platform/crt.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "utilities/FontCache.h"
#include "utilities/FontFamilies.h"

namespace {

using pal::testing::TempDevice;

// Starts from zeroes, so a null or deleted font fails the size check and yields an empty
// description instead of stray memory.
LOGFONTW Describe(HFONT font) {
    LOGFONTW logFont{};
    EXPECT_EQ(GetObjectW(font, sizeof logFont, &logFont), static_cast<int>(sizeof logFont));
    return logFont;
}

class FontCacheTest : public pal::testing::DeviceTest {};

TEST_F(FontCacheTest, SizesAndStylesOutsideTheTableGiveNoFont) {
    CFontCache cache;
    // Point sizes run from 4 to 12. These two lie just outside, and the last two checks of the
    // test take both ends.
    EXPECT_EQ(cache.GetFont(13, FONTSTYLE_REGULAR), nullptr);
    EXPECT_EQ(cache.GetFont(3, FONTSTYLE_REGULAR), nullptr);
    EXPECT_EQ(cache.GetFont(9, 10), nullptr);
    EXPECT_EQ(cache.GetFont(9, -1), nullptr);
    EXPECT_NE(cache.GetFont(4, FONTSTYLE_BOLD_UNDERLINE), nullptr);
    EXPECT_NE(cache.GetFont(12, FONTSTYLE_REGULAR), nullptr);
}

TEST_F(FontCacheTest, HeightsFollowThePointSizeAt96Dpi) {
    CFontCache cache;
    // -trunc(points x 96 / 72)
    const int heights[] = {-5, -6, -8, -9, -10, -12, -13, -14, -16};
    // The table starts at 4 points, hence the index: 9 points are 9 x 96 / 72 = 12, found at
    // heights[5] as -12. A negative lfHeight asks for the character height without internal
    // leading.
    for (int points = 4; points <= 12; ++points)
        EXPECT_EQ(Describe(cache.GetFont(points, FONTSTYLE_REGULAR)).lfHeight, heights[points - 4]) << points;
}

TEST(FontCacheVga, HeightsFollowTheScreensDpi) {
    // Declared before the cache, so the device is still there when the cache is destroyed.
    TempDevice device("pocketpc-vga");
    CFontCache cache;
    // 24 pixels for 9 points means 192 dpi: 9 x 192 / 72 = 24.
    EXPECT_EQ(Describe(cache.GetFont(9, FONTSTYLE_REGULAR)).lfHeight, -24);
    EXPECT_EQ(Describe(cache.GetFont(7, FONTSTYLE_REGULAR)).lfHeight, -18);  // 18.67 truncated
}

TEST_F(FontCacheTest, StylesSetWeightItalicUnderlineAndStrikeOut) {
    CFontCache cache;
    // Each row gives a style and the LOGFONT fields it must produce; 400 is normal weight and 700
    // bold.
    struct Case {
        int style;
        LONG weight;
        BYTE italic, underline, strikeOut;
    } cases[] = {
        {FONTSTYLE_REGULAR, 400, 0, 0, 0},          {FONTSTYLE_BOLD, 700, 0, 0, 0},
        {FONTSTYLE_ITALIC, 400, 1, 0, 0},           {FONTSTYLE_STRIKEOUT, 400, 0, 0, 1},
        {FONTSTYLE_ITALIC_STRIKEOUT, 400, 1, 0, 1}, {FONTSTYLE_BOLD_ITALIC, 700, 1, 0, 0},
        {FONTSTYLE_BOLD_STRIKEOUT, 700, 0, 0, 1},   {FONTSTYLE_BOLD_ITALIC_STRIKEOUT, 700, 1, 0, 1},
        {FONTSTYLE_UNDERLINE, 400, 0, 1, 0},        {FONTSTYLE_BOLD_UNDERLINE, 700, 0, 1, 0},
        {FONTSTYLE_BOLD_ALWAYS, 700, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // One cache serves all rows, so fonts made for earlier styles must not be handed out for
        // later ones. The style added to each message tells which row failed.
        const LOGFONTW f = Describe(cache.GetFont(8, c.style));
        EXPECT_EQ(f.lfWeight, c.weight) << c.style;
        EXPECT_EQ(f.lfItalic, c.italic) << c.style;
        EXPECT_EQ(f.lfUnderline, c.underline) << c.style;
        EXPECT_EQ(f.lfStrikeOut, c.strikeOut) << c.style;
    }
}

TEST_F(FontCacheTest, FontsAreMadeOnceAndRemadeAfterAClearTypeChange) {
    CFontCache cache;
    HFONT first = cache.GetFont(9, FONTSTYLE_BOLD);
    ASSERT_NE(first, nullptr);
    // The same size and style must give the same handle, not an equal copy.
    EXPECT_EQ(cache.GetFont(9, FONTSTYLE_BOLD), first);
    EXPECT_EQ(Describe(first).lfQuality, 0);

    cache.SetClearType(FALSE);  // no change: nothing dirty
    EXPECT_EQ(cache.GetFont(9, FONTSTYLE_BOLD), first);

    cache.SetClearType(TRUE);
    // The setting reaches a font through the next request: callers have to ask again after a
    // change instead of keeping a handle.
    HFONT second = cache.GetFont(9, FONTSTYLE_BOLD);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(Describe(second).lfQuality, CLEARTYPE_COMPAT_QUALITY);
    // GetObjectType answers 0 for a handle that no longer names an object.
    EXPECT_EQ(GetObjectType(first), 0u) << "with no painter drawing, the old font is deleted at once";
    EXPECT_EQ(cache.GetRetiredCount(), 0u);
}

TEST_F(FontCacheTest, TheSameFaceInAnotherCaseKeepsEveryFont) {
    CFontCache cache;
    cache.SetFaceName(u"DejaVu Sans");
    HFONT font = cache.GetFont(10, FONTSTYLE_REGULAR);
    // Face names are compared without regard to case, so this counts as no change and the font
    // made before stays valid.
    cache.SetFaceName(u"DEJAVU SANS");
    EXPECT_EQ(cache.GetFont(10, FONTSTYLE_REGULAR), font);
    EXPECT_EQ(GetObjectType(font), OBJ_FONT);

    cache.SetFaceName(u"DejaVu Serif");
    HFONT serif = cache.GetFont(10, FONTSTYLE_REGULAR);
    EXPECT_NE(serif, font);
    EXPECT_EQ(std::u16string(Describe(serif).lfFaceName), u"DejaVu Serif");
    WCHAR face[LF_FACESIZE];
    cache.GetFaceName(face);
    EXPECT_EQ(std::u16string(face), u"DejaVu Serif");
}

TEST_F(FontCacheTest, ANullFaceGoesBackToTheSystemFace) {
    LOGFONTW system{};
    // The expected face is read from the stock system font, so the test does not depend on which
    // face the device has.
    GetObjectW(GetStockObject(SYSTEM_FONT), sizeof system, &system);
    CFontCache cache;
    WCHAR face[LF_FACESIZE];
    cache.GetFaceName(face);
    EXPECT_EQ(std::u16string(face), std::u16string(system.lfFaceName));
    cache.SetFaceName(u"DejaVu Serif");
    HFONT serif = cache.GetFont(9, FONTSTYLE_REGULAR);
    cache.SetFaceName(nullptr);
    cache.GetFaceName(face);
    EXPECT_EQ(std::u16string(face), std::u16string(system.lfFaceName));
    // Going back to the system face replaces fonts just as a named face does.
    EXPECT_NE(cache.GetFont(9, FONTSTYLE_REGULAR), serif);
}

TEST(FontCacheJapanese, BoldIsDroppedExceptTheAlwaysBoldStyle) {
    // 1041 is the Japanese language identifier; the cache must see it when it decides whether to
    // keep bold.
    TempDevice device(
        "pocketpc",
        {{"UILanguage", "1041"}, {"SystemUILanguage", "1041"}, {"UserLocale", "1041"}, {"LocaleName", "ja-JP"}});
    CFontCache cache;
    EXPECT_EQ(cache.MapStyle(FONTSTYLE_BOLD), FONTSTYLE_REGULAR);
    EXPECT_EQ(cache.MapStyle(FONTSTYLE_BOLD_ITALIC), FONTSTYLE_ITALIC);
    EXPECT_EQ(cache.MapStyle(FONTSTYLE_BOLD_STRIKEOUT), FONTSTYLE_STRIKEOUT);
    EXPECT_EQ(cache.MapStyle(FONTSTYLE_BOLD_ITALIC_STRIKEOUT), FONTSTYLE_ITALIC_STRIKEOUT);
    // The underlined bold style passes through unchanged, unlike the four above it.
    EXPECT_EQ(cache.MapStyle(FONTSTYLE_BOLD_UNDERLINE), FONTSTYLE_BOLD_UNDERLINE);
    // Bold and regular map to one style here and so share a single font.
    EXPECT_EQ(cache.GetFont(9, FONTSTYLE_BOLD), cache.GetFont(9, FONTSTYLE_REGULAR));
    EXPECT_EQ(Describe(cache.GetFont(9, FONTSTYLE_BOLD_ALWAYS)).lfWeight, FW_BOLD);
    // The default font: 9 points rounded, regular.
    const LOGFONTW f = Describe(cache.GetDefaultFont());
    EXPECT_EQ(f.lfHeight, -12);
    EXPECT_EQ(f.lfWeight, FW_NORMAL);
}

TEST_F(FontCacheTest, StylesAreKeptOnOtherDevices) {
    CFontCache cache;
    EXPECT_EQ(cache.MapStyle(FONTSTYLE_BOLD), FONTSTYLE_BOLD);
    // Away from Japanese, the always-bold style is simply bold; it needs no slot of its own.
    EXPECT_EQ(cache.MapStyle(FONTSTYLE_BOLD_ALWAYS), FONTSTYLE_BOLD);
    EXPECT_NE(cache.GetFont(9, FONTSTYLE_BOLD), cache.GetFont(9, FONTSTYLE_REGULAR));
}

TEST_F(FontCacheTest, TheDefaultFontIsMadeOnceWithItsMetrics) {
    CFontCache cache;
    // Started at -1 so that the later checks show both values were really written.
    int height = -1, lineHeight = -1;
    // Asking for the metrics does not make the font. Until GetDefaultFont has run there is nothing
    // to report and the result is null.
    EXPECT_EQ(cache.GetDefaultFontMetrics(&height, &lineHeight), nullptr);
    HFONT font = cache.GetDefaultFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(cache.GetDefaultFont(), font);
    const LOGFONTW f = Describe(font);
    EXPECT_EQ(f.lfHeight, -11);  // 8.5 points at 96 dpi, truncated
    EXPECT_EQ(f.lfWeight, FW_BOLD);
    EXPECT_EQ(cache.GetDefaultFontMetrics(&height, &lineHeight), font);
    EXPECT_GT(height, 0);
    EXPECT_GE(lineHeight, height);
    // Either output may be left out by a caller who wants only the handle.
    EXPECT_EQ(cache.GetDefaultFontMetrics(nullptr, nullptr), font);
}

TEST(FontCacheDefaultFont, SmartphoneUsesTenPoints) {
    TempDevice device("smartphone");
    CFontCache cache;
    // 10 points at 96 dpi are 13.33 pixels, truncated to 13.
    EXPECT_EQ(Describe(cache.GetDefaultFont()).lfHeight, -13);
}

TEST(FontCacheDefaultFont, HighDpiUsesEightPoints) {
    TempDevice device("pocketpc-vga");
    CFontCache cache;
    // 8 points at 192 dpi are 21.33 pixels, truncated to 21.
    EXPECT_EQ(Describe(cache.GetDefaultFont()).lfHeight, -21);
}

// A painter thread holds a font of the cache while the UI thread changes the
// face: the painter's font stays usable until the painter lets go.
TEST_F(FontCacheTest, AFontAPainterHoldsIsNotDeletedUnderIt) {
    CFontCache cache;
    // Orders the two threads: 1 says the painter has its font, 2 that the font has been replaced.
    // The atomic also makes the plain painterFont readable here, because it is written before step
    // becomes 1.
    std::atomic<int> step{0};
    HFONT painterFont = nullptr;
    bool drewWithIt = false;
    std::thread painter([&] {
        // Opened before the font is fetched and closed last, after the DC is gone, so the font is
        // covered for as long as it is used.
        CFontCache::CPainterScope scope(cache);
        painterFont = cache.GetFont(9, FONTSTYLE_REGULAR);
        step = 1;
        while (step.load() != 2) std::this_thread::yield();
        // The UI thread has replaced the font meanwhile; it must still draw.
        HDC dc = CreateCompatibleDC(nullptr);
        // Selecting a deleted font returns null, which is how a font lost too early would show.
        HGDIOBJ old = SelectObject(dc, painterFont);
        SIZE size{};
        drewWithIt = old != nullptr && GetTextExtentPoint32W(dc, u"Busy", 4, &size) && size.cx > 0;
        SelectObject(dc, old);
        DeleteDC(dc);
    });
    while (step.load() != 1) std::this_thread::yield();
    cache.SetFaceName(u"DejaVu Serif");
    HFONT replacement = cache.GetFont(9, FONTSTYLE_REGULAR);
    EXPECT_NE(replacement, painterFont);
    EXPECT_EQ(GetObjectType(painterFont), OBJ_FONT) << "retired, not deleted, while a painter draws";
    // Only one font had been made when the face changed, so exactly one is waiting to be deleted.
    EXPECT_EQ(cache.GetRetiredCount(), 1u);
    step = 2;
    // The join comes before the checks: it guarantees that the scope has closed and that
    // drewWithIt is final.
    painter.join();
    EXPECT_TRUE(drewWithIt);
    EXPECT_EQ(GetObjectType(painterFont), 0u) << "deleted once the last painter let go";
    EXPECT_EQ(cache.GetRetiredCount(), 0u);
    EXPECT_EQ(GetObjectType(replacement), OBJ_FONT);
}

// Painters on several threads ask for fonts while the UI thread keeps
// switching ClearType; every handle a painter got stays drawable.
TEST_F(FontCacheTest, PaintersAndDirtyingRace) {
    CFontCache cache;
    std::atomic<bool> stop{false};
    std::atomic<int> failures{0};
    // Both threads run this body, each with a DC of its own; the cache and the two atomics are all
    // they share.
    auto paint = [&] {
        HDC dc = CreateCompatibleDC(nullptr);
        while (!stop.load()) {
            // A new scope for each pass, so the painters keep letting go and retired fonts get
            // chances to be deleted during the race.
            CFontCache::CPainterScope scope(cache);
            for (int points = 4; points <= 12; ++points) {
                // The remainder varies the style with the size: 4 to 9 points use styles 4 to 9,
                // and 10, 11 and 12 use 0, 1 and 2.
                HFONT font = cache.GetFont(points, points % 10);
                HGDIOBJ old = SelectObject(dc, font);
                if (!old) ++failures;
                SIZE size{};
                GetTextExtentPoint32W(dc, u"x", 1, &size);
                // The font leaves the DC before the scope closes, since it may be deleted from
                // then on.
                if (old) SelectObject(dc, old);
            }
        }
        DeleteDC(dc);
    };
    std::thread a(paint), b(paint);
    for (int i = 0; i < 200; ++i) {
        // The setting flips on every round after the first, so fonts go stale all the time.
        cache.SetClearType(i % 2 ? TRUE : FALSE);
        // Every seventh round also switches the face: Sans at 0 and 14, Serif at 7 and 21.
        if (i % 7 == 0) cache.SetFaceName(i % 14 ? u"DejaVu Serif" : u"DejaVu Sans");
        cache.GetFont(9, FONTSTYLE_REGULAR);
    }
    stop = true;
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    // With both painters gone, nothing may be left waiting, however the threads interleaved.
    EXPECT_EQ(cache.GetRetiredCount(), 0u);
}

TEST_F(FontCacheTest, FamilyNamesAreInstalledFaces) {
    CFontFamilies families;
    ASSERT_GT(families.GetCount(), 0);
    // Indexes on either side of the list give null, so a caller can tell them from a name.
    EXPECT_EQ(families.GetName(-1), nullptr);
    EXPECT_EQ(families.GetName(families.GetCount()), nullptr);
    bool systemFace = false;
    for (int i = 0; i < families.GetCount(); ++i) {
        const WCHAR* name = families.GetName(i);
        ASSERT_NE(name, nullptr);
        EXPECT_GT(wcslen(name), 0u);
        if (_wcsicmp(name, u"Tahoma") == 0) systemFace = true;
        // Each name makes a font the device can draw with (the device's own
        // face names map to installed families).
        LOGFONTW logFont{};
        // At most 31 characters are copied into the zeroed structure, so the name is always
        // terminated.
        wcsncpy(logFont.lfFaceName, name, LF_FACESIZE - 1);
        HFONT font = CreateFontIndirectW(&logFont);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, font);
        WCHAR used[LF_FACESIZE] = {};
        // Only some face has to be selected; its name is not compared, because a device name may
        // map to another family.
        EXPECT_GT(GetTextFaceW(dc, LF_FACESIZE, used), 0) << pal::testing::ToUtf8(name);
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(font);
    }
    EXPECT_TRUE(systemFace) << "the device's system face is offered";
    // Clear leaves a usable, empty object, and Enumerate fills it again.
    families.Clear();
    EXPECT_EQ(families.GetCount(), 0);
    EXPECT_EQ(families.GetName(0), nullptr);
    families.Enumerate();
    EXPECT_GT(families.GetCount(), 0);
}

// GoogleTest runs suites whose names end in DeathTest before the others, hence a separate name for
// the same fixture.
class FontCacheDeathTest : public FontCacheTest {};

TEST_F(FontCacheDeathTest, ACacheGoesOnlyOnceNoPainterDrawsWithItsFonts) {
    // This style runs the test program afresh for the child process instead of only forking, which
    // suits a program that also starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The cache is held by pointer so that it can be destroyed while the painter scope is still
    // open. The process must then stop with a message containing this text.
    EXPECT_DEATH(
        {
            auto cache = std::make_unique<CFontCache>();
            CFontCache::CPainterScope painter(*cache);
            cache->GetFont(9, FONTSTYLE_REGULAR);
            cache.reset();
        },
        "no painter draws with its fonts");
}

}  // namespace
