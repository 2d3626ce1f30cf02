// The device's date and time value: kept at the device clock's minute,
// changed at midnight and whenever the clock is set.
#include "BrokerTestSupport.h"
#include "device/DeviceClock.h"

namespace pal::testing {
namespace {

using DateTimeTest = BrokerTest;

// Reads the stored number, or nothing when the key or the value is missing, so that an absent
// value is told apart from a stored 0.
std::optional<DWORD> Synchronizing() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"System\\State\\ActiveSync", 0, 0, &key) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD value = 0;
    DWORD size = sizeof value;
    const LONG rc = RegQueryValueExW(key, u"Synchronizing", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS) return std::nullopt;
    return value;
}

TEST_F(DateTimeTest, TheFirstWatchFindsBothValuesKept) {
    DeviceClock::Freeze(*DeviceClock::ParseLocalIso("2026-12-31T23:59:30"));
    EXPECT_FALSE(StoredTime().has_value()) << "a new device";
    Watch(u"System\\State\\DateTime", u"Time", kTimeData);
    // The seconds are dropped: 23:59:30 on the clock is kept as 23:59.
    EXPECT_EQ(StoredTime(), LocalFileTime("2026-12-31T23:59"));
    EXPECT_EQ(Synchronizing(), 0u);
    EXPECT_TRUE(Take().empty()) << "the value was there before the watch";
}

TEST_F(DateTimeTest, TheValueChangesWhenTheDeviceClocksDayChanges) {
    DeviceClock::Freeze(*DeviceClock::ParseLocalIso("2026-12-31T23:59:30"));
    Watch(u"System\\State\\DateTime", u"Time", kTimeData);
    // 23:59:30 plus 31 seconds is 00:00:01 of the next day, just past midnight, and is kept as
    // 00:00.
    DeviceClock::Advance(31);
    // Waits for the message, as it need not be queued yet when Advance returns.
    const std::vector<Posted> got = TakeAtLeast(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].wParam, 0u) << "no number for a binary value";
    EXPECT_EQ(got[0].lParam, static_cast<LPARAM>(kTimeData));
    EXPECT_EQ(StoredTime(), LocalFileTime("2027-01-01T00:00"));
}

TEST_F(DateTimeTest, SettingTheClockChangesTheValueAtOnce) {
    DeviceClock::Freeze(*DeviceClock::ParseLocalIso("2026-06-01T09:00:00"));
    Watch(u"System\\State\\DateTime", u"Time", kTimeData);
    const SYSTEMTIME t = SystemTimeOf(2027, 3, 1, 8, 15);
    ASSERT_TRUE(SetLocalTime(&t));
    // Take does not wait for a count as TakeAtLeast does, so a message that came late would be
    // missed and fail the test.
    const std::vector<Posted> got = Take();
    ASSERT_EQ(got.size(), 1u) << "posted before SetLocalTime returned";
    EXPECT_EQ(StoredTime(), LocalFileTime("2027-03-01T08:15"));
}

TEST_F(DateTimeTest, ATimeSetWithinTheSameMinuteChangesNothingAWatchSees) {
    DeviceClock::Freeze(*DeviceClock::ParseLocalIso("2026-06-01T09:00:10"));
    Watch(u"System\\State\\DateTime", u"Time", kTimeData);
    SYSTEMTIME t{};
    GetLocalTime(&t);
    // From 09:00:10 to 09:00:50 the minute stays 09:00, so the stored value is the same before and
    // after and there is no change to post.
    t.wSecond = 50;
    ASSERT_TRUE(SetLocalTime(&t));
    EXPECT_TRUE(Take().empty());
}

}  // namespace
}  // namespace pal::testing
