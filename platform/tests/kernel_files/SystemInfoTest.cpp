/*
 * Checks system calls whose answers come from arithmetic, the device profile or the environment.
 * The memory and version tests each start a temporary device with an edited profile, call the
 * platform function and compare the structure it fills. The MulDiv table needs no device, and the
 * debug output test captures standard error while changing one environment variable.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include "TempDevice.h"
#include "device/Profile.h"
#include "platform/crt.h"
#include "platform/kernel.h"

namespace {

using pal::testing::TempDevice;

struct MulDivCase {
    int number, numerator, denominator;
    int result;
};

TEST(MulDiv, RoundsHalvesAwayFromZero) {
    // 3 * 120 / 96 is 3.75 and gives 4, while 10 * 10 / 3 gives 33. Exact halves move away from
    // zero, so 1 / 2 gives 1 and -1 / 2 gives -1. 65536 * 65536 / 2 is 2^31, one more than
    // INT_MAX, and so gives -1. That value can also be a true quotient, so the result alone does
    // not tell failure from success.
    const MulDivCase cases[] = {
        {1, 1, 2, 1},
        {-1, 1, 2, -1},
        {1, -1, 2, -1},
        {1, 1, -2, -1},
        {-1, -1, -2, -1},
        {3, 1, 2, 2},
        {-3, 1, 2, -2},
        {5, 1, 3, 2},
        {4, 1, 3, 1},
        {-4, 1, 3, -1},
        {3, 120, 96, 4},
        {-3, 120, 96, -4},
        {1, 144, 96, 2},
        {22, 192, 96, 44},
        {0, 5, 7, 0},
        {7, 0, 3, 0},
        {10, 10, 3, 33},
        {2, 5, 3, 3},
        // The product needs 64 bits.
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {INT_MIN, INT_MIN, INT_MIN, INT_MIN},
        {INT_MAX, 2, 2, INT_MAX},
        {65536, 65536, 2, -1},
        // Overflow and a zero denominator give -1.
        {INT_MAX, 2, 1, -1},
        {INT_MIN, 2, 1, -1},
        {INT_MIN, -1, 1, -1},
        {1, 1, 0, -1},
        {INT_MIN, 1, 1, INT_MIN},
    };
    for (const MulDivCase& c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.result)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}

TEST(GlobalMemoryStatus, ProfileFiguresClampedTo32Bits) {
    TempDevice device("pocketpc", [](pal::Profile& p) {
        // The ull suffix is needed because 6 << 30 does not fit a 32-bit int. Both figures exceed
        // 4 GB, so both reported sizes must hit the 32-bit limit.
        p.totalPhys = 6ull << 30;
        p.availPhys = 4608ull << 20;  // 4.5 GB free of 6
    });
    MEMORYSTATUS status{};
    GlobalMemoryStatus(&status);
    EXPECT_EQ(status.dwLength, sizeof(MEMORYSTATUS));
    EXPECT_EQ(status.dwTotalPhys, 0xFFFFFFFFu);
    // With both sizes clamped to the same value, a load computed from them would come out as 0
    // instead of 25.
    EXPECT_EQ(status.dwAvailPhys, 0xFFFFFFFFu);
    // Worked out from the full figures: 1.5 of 6 GB in use.
    EXPECT_EQ(status.dwMemoryLoad, 25u);
}

TEST(GlobalMemoryStatus, SmallDevice) {
    TempDevice device("pocketpc", [](pal::Profile& p) {
        p.totalPhys = 128ull << 20;
        p.availPhys = 32ull << 20;
    });
    MEMORYSTATUS status{};
    GlobalMemoryStatus(&status);
    EXPECT_EQ(status.dwTotalPhys, 128u << 20);
    EXPECT_EQ(status.dwAvailPhys, 32u << 20);
    // 128 - 32 = 96 MB in use, which is 75 percent of 128.
    EXPECT_EQ(status.dwMemoryLoad, 75u);
}

TEST(GetVersionEx, FromTheProfile) {
    TempDevice device("smartphone", [](pal::Profile& p) {
        p.osMajor = 5, p.osMinor = 2, p.osBuild = 1236;
        p.csdVersion = "Build 1236.5.1.0";
    });
    OSVERSIONINFOW info{};
    // The caller must fill in the size before the call, since the function checks it.
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExW(&info));
    EXPECT_EQ(info.dwMajorVersion, 5u);
    EXPECT_EQ(info.dwMinorVersion, 2u);
    EXPECT_EQ(info.dwBuildNumber, 1236u);
    EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_CE);
    EXPECT_EQ(wcscmp(info.szCSDVersion, u"Build 1236.5.1.0"), 0);

    OSVERSIONINFOW wrong{};
    // 20 bytes is less than the structure needs, so the call must fail and report the reason.
    wrong.dwOSVersionInfoSize = 20;
    EXPECT_FALSE(GetVersionExW(&wrong));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

}  // namespace

namespace {

TEST(OutputDebugString, ReachesStandardErrorOnlyWhenAsked) {
    ::unsetenv("PALVERO_DEBUG");
    ::testing::internal::CaptureStderr();
    OutputDebugStringW(u"quiet\n");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ::setenv("PALVERO_DEBUG", "1", 1);
    ::testing::internal::CaptureStderr();
    // The variable has changed since the quiet call, so its value must not be remembered from
    // there. U+00E9 has to come out as the two UTF-8 bytes C3 A9.
    OutputDebugStringW(u"caf\u00e9\n");
    // A null string adds nothing to the output, so the capture below holds the first text alone.
    OutputDebugStringW(nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "caf\xC3\xA9\n");
}

}  // namespace
