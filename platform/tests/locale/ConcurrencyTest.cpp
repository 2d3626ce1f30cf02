/*
 * Runs date and time formatting, string comparison, item lookup, upper-casing and date conversion
 * on six threads at once, 300 rounds each, over one shared device. The expected date and time
 * texts are worked out on the main thread before a worker starts, so a mismatch later comes from
 * running in parallel. Workers only add to an atomic counter, which is compared with zero after
 * the last join.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "LocaleTesting.h"
#include "platform/ole.h"

namespace {

using localetest::Date;
using localetest::DeviceWithLocale;
using localetest::Info;
using localetest::SystemTimeOf;
using localetest::TimeText;

// Painters and loaders format and compare on their own threads while the UI
// thread does the same: every answer must be the single-threaded one.
TEST(LocaleConcurrency, ThreadsFormatAndCompareAtOnce) {
    auto device = DeviceWithLocale("en-US", 0x0409);
    const SYSTEMTIME t = SystemTimeOf(2008, 1, 6, 21, 5, 0);
    const std::u16string longDate = Date(t, nullptr, DATE_LONGDATE);
    const std::u16string germanDate = Date(t, nullptr, DATE_LONGDATE, 0x0407);
    const std::u16string time = TimeText(t, nullptr, TIME_NOSECONDS);

    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int n = 0; n < 6; ++n) {
        threads.emplace_back([&, n] {
            for (int i = 0; i < 300; ++i) {
                if (Date(t, nullptr, DATE_LONGDATE) != longDate) ++failures;
                if (Date(t, nullptr, DATE_LONGDATE, 0x0407) != germanDate) ++failures;
                if (TimeText(t, nullptr, TIME_NOSECONDS) != time) ++failures;
                // Odd threads compare in Swedish, where a-umlaut sorts after z; even threads use
                // the device's en-US, where it sorts beside a. Both orders run side by side, so
                // comparison state mixed up between locales would show as a wrong sign.
                if (CompareStringW(n % 2 ? 0x041D : LOCALE_USER_DEFAULT, NORM_IGNORECASE, u"\u00e4", -1, u"z", -1) !=
                    (n % 2 ? CSTR_GREATER_THAN : CSTR_LESS_THAN))
                    ++failures;
                if (Info(0x040C, LOCALE_SDAYNAME1) != u"lundi") ++failures;
                WCHAR upper[] = u"abc";
                CharUpperW(upper);
                if (std::u16string(upper) != u"ABC") ++failures;
                // 21:05 becomes a fraction of a day and must come back with hour 21.
                SYSTEMTIME back;
                DATE date;
                if (!SystemTimeToVariantTime(&t, &date) || !VariantTimeToSystemTime(date, &back) || back.wHour != 21)
                    ++failures;
            }
        });
    }
    // The workers hold references to this function's locals, so they must end before those go
    // away.
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(failures, 0);
}

}  // namespace
