// Feeds the recurrence sentence what a stored item's recurrence pattern and
// times could hold: any type, interval, day mask, day, instance and month,
// pattern start and end days with any fields, and any start and end times
// (NaN and infinities among them). The input's bytes are the fields in
// turn. The sentence is made with and without times, and the day-mask and
// day-range pieces on their own; the date texts of the preview and the
// lists are made of the same times.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

#include "FuzzDevice.h"
#include "pim/PimText.h"
#include "pim/Recurrence.h"
#include "utilities/DateText.h"

namespace {

constexpr LONG kTypes[] = {0, 1, 2, 3, 5, 6};

SYSTEMTIME AnyDay(FuzzedDataProvider& in) {
    SYSTEMTIME day{};
    WORD* fields[] = {&day.wYear, &day.wMonth,  &day.wDayOfWeek, &day.wDay,
                      &day.wHour, &day.wMinute, &day.wSecond,    &day.wMilliseconds};
    for (WORD* field : fields) *field = in.ConsumeIntegral<WORD>();
    return day;
}

void FormatDates(DATE date) {
    WCHAR text[128];
    FormatLongDateAbbrev(date, text, 128);
    FormatShortDate(date, text, 128);
    FormatTime(date, text, 128, TRUE);
    FormatDateTime(date, text, 128);
    FormatTimeShortAmPm(date, text, 128);
    FormatCompactTime(date, text, 128, FALSE);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const HMODULE module = fuzz::OpenDeviceWithLanguageModule();
    SetPimTextModule(module);
    return module ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    CRecurrenceInfo record;
    record.recurring = TRUE;
    record.type = in.ConsumeBool() ? in.PickValueInArray(kTypes) : in.ConsumeIntegral<LONG>();
    record.interval = in.ConsumeIntegral<LONG>();
    record.dayOfWeekMask = in.ConsumeIntegral<LONG>();
    record.dayOfMonth = in.ConsumeIntegral<LONG>();
    record.instance = in.ConsumeIntegral<LONG>();
    record.monthOfYear = in.ConsumeIntegral<LONG>();
    record.patternStart = AnyDay(in);
    record.patternEnd = AnyDay(in);
    record.noEnd = in.ConsumeIntegral<SHORT>();
    record.occurrences = in.ConsumeIntegral<LONG>();
    const DATE start = in.ConsumeFloatingPoint<double>();
    const DATE end = in.ConsumeFloatingPoint<double>();

    CeString text;
    FormatRecurrenceText(record, start, end, text, FALSE, TRUE);
    FormatRecurrenceText(record, start, end, text, TRUE, FALSE);
    FormatDayMask(record.dayOfWeekMask, text);
    FormatDayRange(record.instance, record.dayOfWeekMask, text);
    FormatDates(start);
    FormatDates(end);
    return 0;
}
