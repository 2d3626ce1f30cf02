/*
 * Checks the rounding that scales a size by a ratio of dpi values, and the table of scaled sizes
 * for the current screen. The device profile sets the dpi, so a TempDevice has to exist before
 * InitScaledSizeTable runs; the getters then answer from what that call found. The table is shared
 * by the whole process, and the first test to read it expects a dpi of 0 until it is filled.
 */
#include <gtest/gtest.h>

#include <climits>

#include "TempDevice.h"
#include "platform/gdi.h"
#include "utilities/ScreenScale.h"

namespace {

using pal::testing::TempDevice;

TEST(ScaleMulDiv, RoundsTheMagnitudeHalfUpSymmetricAroundZero) {
    // The last column is value * numerator / denominator, rounded. For 1 at 144 dpi that is 144 /
    // 96 = 1.5, so 2. Doubling 1 << 30 gives 2^31, one more than INT_MAX, so the result stops
    // there, while the negative twin comes to exactly INT_MIN.
    struct Case {
        const char* edge;
        int value, numerator, denominator, expected;
    } cases[] = {
        {"zero stays zero", 0, 120, 96, 0},
        {"zero at any dpi", 0, 12345, 96, 0},
        {"one pixel at 120 dpi (1.25)", 1, 120, 96, 1},
        {"minus one at 120 dpi (-1.25)", -1, 120, 96, -1},
        {"three at 120 dpi (3.75) rounds up", 3, 120, 96, 4},
        {"minus three at 120 dpi rounds away from zero", -3, 120, 96, -4},
        {"one at 144 dpi: exactly half rounds up", 1, 144, 96, 2},
        {"minus one at 144 dpi: exactly half rounds away", -1, 144, 96, -2},
        {"just below half rounds down (1.364)", 1, 131, 96, 1},
        {"96 dpi keeps the value", 7, 96, 96, 7},
        {"192 dpi doubles", 22, 192, 96, 44},
        {"shrinking: 13 at 72 dpi (9.75)", 13, 72, 96, 10},
        {"shrinking negative", -13, 72, 96, -10},
        {"a large value does not overflow in between", 1 << 30, 192, 96, INT_MAX},
        {"a large negative value clamps", -(1 << 30), 192, 96, INT_MIN},
        {"no denominator gives 0", 5, 96, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ScaleMulDiv(c.value, c.numerator, c.denominator), c.expected) << c.edge;
}

TEST(ScreenScale, DpiAndTableComeFromTheDevice) {
    TempDevice device("pocketpc-vga");
    EXPECT_EQ(GetScreenDeviceCaps(LOGPIXELSX), 192);
    EXPECT_EQ(GetScreenDpiX(), 192);
    EXPECT_EQ(GetScreenDpiY(), 192);
    EXPECT_EQ(GetScaledSizeTable().dpiX, 0);
    InitScaledSizeTable();
    const CScaledSizeTable& table = GetScaledSizeTable();
    EXPECT_EQ(table.dpiX, 192);
    EXPECT_EQ(table.dpiY, 192);
    // Slot 0 holds the scaled -1, not a scaled 0: -1 * 192 / 96 = -2. Slots 1 to 12 hold their own
    // index scaled.
    EXPECT_EQ(table.x[0], -2);
    for (int n = 1; n <= 12; ++n) {
        EXPECT_EQ(table.x[n], 2 * n);
        EXPECT_EQ(table.y[n], 2 * n);
    }
    EXPECT_EQ(ScaledX(-1), -2);
    EXPECT_EQ(ScaledY(12), 24);
    EXPECT_EQ(ScaledX(13), 26);  // outside the table: scaled on the spot
    EXPECT_EQ(Scaled2Pixels(), 4);
}

TEST(ScreenScale, TheTableIsFilledOnce) {
    TempDevice device("pocketpc");
    InitScaledSizeTable();
    EXPECT_EQ(GetScaledSizeTable().dpiX, 96);
    EXPECT_EQ(GetScaledSizeTable().x[5], 5);
    // A second call keeps what the first one found.
    InitScaledSizeTable();
    EXPECT_EQ(GetScaledSizeTable().x[0], -1);
    EXPECT_EQ(Scaled2Pixels(), 2);
}

TEST(ScreenScale, ZeroRectClearsAllFour) {
    RECT rect = {1, 2, 3, 4};
    ZeroRect(rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 0);
    EXPECT_EQ(rect.bottom, 0);
}

}  // namespace
