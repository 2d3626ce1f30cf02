// The time calls, on the device clock. SYSTEMTIME and FILETIME use the
// proleptic Gregorian calendar; a FILETIME counts 100-nanosecond intervals
// from 1 January 1601 and the platform accepts values below 2^63.
#include <cstdint>

#include "device/Device.h"
#include "device/DeviceClock.h"
#include "kernel/HostError.h"
#include "platform/kernel.h"
#include "registry/DeviceStateKeeper.h"
#include "runtime/CivilDate.h"
#include "runtime/Result.h"

namespace {

constexpr std::int64_t k100nsPerMs = 10000;
constexpr std::int64_t k100nsPerDay = 864000000000LL;
constexpr std::uint64_t kFileTimeLimit = 0x8000000000000000ull;
const std::int64_t kDays1601 = pal::DaysFromCivil(1601, 1, 1);  // negative: before 1970

std::uint64_t ToU64(const FILETIME& t) {
    return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

FILETIME FromU64(std::uint64_t v) {
    FILETIME t;
    t.dwLowDateTime = static_cast<DWORD>(v);
    t.dwHighDateTime = static_cast<DWORD>(v >> 32);
    return t;
}

// Every field in its range; the day of the week is not looked at.
bool IsValid(const SYSTEMTIME& t) {
    return t.wYear >= 1601 && t.wYear <= 30827 && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 &&
           t.wDay <= static_cast<int>(pal::DaysInMonth(t.wYear, t.wMonth)) && t.wHour <= 23 && t.wMinute <= 59 &&
           t.wSecond <= 59 && t.wMilliseconds <= 999;
}

std::uint64_t ToFileTimeValue(const SYSTEMTIME& t) {
    std::int64_t days = pal::DaysFromCivil(t.wYear, t.wMonth, t.wDay) - kDays1601;
    std::int64_t ms = ((static_cast<std::int64_t>(t.wHour) * 60 + t.wMinute) * 60 + t.wSecond) * 1000 + t.wMilliseconds;
    return static_cast<std::uint64_t>(days * k100nsPerDay + ms * k100nsPerMs);
}

SYSTEMTIME FromFileTimeValue(std::uint64_t value) {
    auto days = static_cast<std::int64_t>(value / k100nsPerDay);
    auto ms = static_cast<std::int64_t>((value % k100nsPerDay) / k100nsPerMs);
    pal::CivilDate date = pal::CivilFromDays(days + kDays1601);
    SYSTEMTIME t;
    t.wYear = static_cast<WORD>(date.year);
    t.wMonth = static_cast<WORD>(date.month);
    t.wDayOfWeek = static_cast<WORD>(pal::WeekdayFromDays(days + kDays1601));
    t.wDay = static_cast<WORD>(date.day);
    t.wHour = static_cast<WORD>(ms / 3600000);
    t.wMinute = static_cast<WORD>(ms / 60000 % 60);
    t.wSecond = static_cast<WORD>(ms / 1000 % 60);
    t.wMilliseconds = static_cast<WORD>(ms % 1000);
    return t;
}

// Moves the device clock to `utc` and records the new offset in the profile,
// so that every process the device starts from now on reads the same time.
BOOL SetClock(std::uint64_t utc) {
    std::int64_t shift = static_cast<std::int64_t>(utc) - static_cast<std::int64_t>(pal::DeviceClock::NowUtc());
    pal::Profile profile = pal::Device::Current().GetProfile();
    profile.clockOffsetSeconds = pal::DeviceClock::OffsetSeconds() + shift / 10000000LL;
    if (pal::Status saved = pal::Device::Current().UpdateProfile(profile); !saved) return pal::FailWith(saved, FALSE);
    pal::DeviceClock::SetNowUtc(utc);
    // The device's date and time value tells every process of the device.
    pal::DeviceStateKeeper::ClockWasSet();
    return TRUE;
}

}  // namespace

void GetSystemTime(LPSYSTEMTIME time) {
    if (time) *time = FromFileTimeValue(pal::DeviceClock::NowUtc());
}

void GetLocalTime(LPSYSTEMTIME time) {
    if (time) *time = FromFileTimeValue(pal::DeviceClock::UtcToLocal(pal::DeviceClock::NowUtc()));
}

BOOL SetSystemTime(const SYSTEMTIME* time) {
    if (!time || !IsValid(*time)) return pal::Fail(ERROR_INVALID_PARAMETER);
    return SetClock(ToFileTimeValue(*time));
}

BOOL SetLocalTime(const SYSTEMTIME* time) {
    if (!time || !IsValid(*time)) return pal::Fail(ERROR_INVALID_PARAMETER);
    std::uint64_t utc = pal::DeviceClock::LocalToUtc(ToFileTimeValue(*time));
    if (utc >= kFileTimeLimit) return pal::Fail(ERROR_INVALID_PARAMETER);
    return SetClock(utc);
}

// Milliseconds of the host's monotonic clock; the count wraps after 2^32 ms
// (49.7 days), as the platform's does.
DWORD GetTickCount() { return static_cast<DWORD>(pal::DeviceClock::MonotonicMs()); }

BOOL SystemTimeToFileTime(const SYSTEMTIME* time, LPFILETIME fileTime) {
    if (!time || !fileTime || !IsValid(*time)) return pal::Fail(ERROR_INVALID_PARAMETER);
    *fileTime = FromU64(ToFileTimeValue(*time));
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME time) {
    if (!fileTime || !time) return pal::Fail(ERROR_INVALID_PARAMETER);
    std::uint64_t value = ToU64(*fileTime);
    if (value >= kFileTimeLimit) return pal::Fail(ERROR_INVALID_PARAMETER);
    *time = FromFileTimeValue(value);
    return TRUE;
}

// Local time is the device time zone's wall clock at that instant (its
// daylight-saving rule for that date), not the offset in force today.
BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime) {
    if (!fileTime || !localFileTime) return pal::Fail(ERROR_INVALID_PARAMETER);
    std::uint64_t value = ToU64(*fileTime);
    if (value >= kFileTimeLimit) return pal::Fail(ERROR_INVALID_PARAMETER);
    std::uint64_t local = pal::DeviceClock::UtcToLocal(value);
    // A shift past either end of the range (a negative result wraps) fails.
    if (local >= kFileTimeLimit) return pal::Fail(ERROR_INVALID_PARAMETER);
    *localFileTime = FromU64(local);
    return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, LPFILETIME fileTime) {
    if (!localFileTime || !fileTime) return pal::Fail(ERROR_INVALID_PARAMETER);
    std::uint64_t value = ToU64(*localFileTime);
    if (value >= kFileTimeLimit) return pal::Fail(ERROR_INVALID_PARAMETER);
    std::uint64_t utc = pal::DeviceClock::LocalToUtc(value);
    if (utc >= kFileTimeLimit) return pal::Fail(ERROR_INVALID_PARAMETER);
    *fileTime = FromU64(utc);
    return TRUE;
}

LONG CompareFileTime(const FILETIME* a, const FILETIME* b) {
    std::uint64_t x = ToU64(*a), y = ToU64(*b);
    return x < y ? -1 : (x > y ? 1 : 0);
}
