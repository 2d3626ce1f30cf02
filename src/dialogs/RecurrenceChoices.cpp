/*
 * Translates between recurrence patterns and the entries of a short choice list.
 * MapRecurrenceToChoice finds the value for a loaded pattern, CRecurrenceChoiceList builds the
 * texts offered for a start day, and ApplyRecurrenceChoice writes the pattern for a chosen value.
 * They share the value ranges and interval tables, so a new or moved choice has to be carried
 * through all of them.
 */
#include "dialogs/RecurrenceChoices.h"

#include "platform/locale.h"
#include "platform/poom.h"
#include "ui/UiServices.h"
#include "utilities/DateText.h"
#include "utilities/DateTime.h"
#include "utilities/ResourceIds.h"

namespace {

constexpr LONG kWeeklyIntervals[] = {1, 2, 3, 4};
constexpr LONG kMonthlyIntervals[] = {1, 2, 3, 6};
constexpr LONG kLastInstance = 5;

const WCHAR* Text(UINT stringId) { return LoadModuleString(UiServices().languageModule, stringId); }

// One bit of the store's day mask, Sunday first.
LONG WeekdayBit(int weekday) { return 1L << weekday; }

// Clearing the lowest set bit leaves 0 only if it was the sole one: Tuesday is 4 and 4 & 3 is 0,
// while Monday with Tuesday is 6 and 6 & 5 is 4. Bits above Saturday's are refused.
BOOL HasOneDay(LONG mask) { return mask != 0 && (mask & (mask - 1)) == 0 && (mask & ~0x7FL) == 0; }

// The day's date in a picture of the user locale ("MMMM", "dddd").
CeString DatePicture(const SYSTEMTIME& day, const WCHAR* picture) {
    WCHAR text[64] = {};
    GetDateFormatW(LOCALE_USER_DEFAULT, 0, &day, picture, text, 64);
    return CeString(text);
}

// Day 14 gives 13 / 7 + 1 = 2, the second. Days 29 to 31 are a fifth occurrence, which not every
// month has, so they count as the last.
LONG InstanceOfDay(int dayOfMonth) { return dayOfMonth >= 29 ? kLastInstance : (dayOfMonth - 1) / 7 + 1; }

// The arguments have to fit the placeholders of the string resource in number, type and order.
CeString Formatted(UINT stringId, auto... args) {
    CeString out;
    out.Format(Text(stringId), args...);
    return out;
}

}  // namespace

DWORD MapRecurrenceToChoice(const CRecurrenceInfo& p) {
    if (!p.recurring) return RECURCHOICE_NONE;
    switch (p.type) {
        case olRecursWeekly:
            // The value comes from the interval itself and not from kWeeklyIntervals, so that
            // table has to stay 1 to 4: every 3 weeks gives 1 + 2 = 3.
            if (HasOneDay(p.dayOfWeekMask) && p.interval >= 1 && p.interval <= 4)
                return RECURCHOICE_WEEKLY + static_cast<DWORD>(p.interval - 1);
            break;
        case olRecursMonthly:
            // Every 6 months is found at index 3 and gives 5 + 3 = 8; an interval outside the
            // table, such as 4, ends as RECURCHOICE_AS_LOADED.
            for (DWORD i = 0; i < 4; ++i)
                if (p.interval == kMonthlyIntervals[i]) return RECURCHOICE_MONTHLY + i;
            break;
        case olRecursMonthNth:
            // The list offers the nth weekday of every month only: another
            // interval shown as one of those would be written back as every
            // month.
            if (HasOneDay(p.dayOfWeekMask) && p.instance >= 1 && p.instance <= kLastInstance && p.interval == 1)
                return RECURCHOICE_MONTH_NTH + static_cast<DWORD>(p.instance - 1);
            break;
        case olRecursYearly: return RECURCHOICE_YEARLY;
        default: break;
    }
    return RECURCHOICE_AS_LOADED;
}

DWORD MonthNthChoiceFor(DATE day) {
    SYSTEMTIME t{};
    DateToSystemTime(day, t);
    return RECURCHOICE_MONTH_NTH + static_cast<DWORD>(InstanceOfDay(t.wDay) - 1);
}

CRecurrenceChoiceList::CRecurrenceChoiceList(DATE day, BOOL withAsLoaded) {
    SYSTEMTIME d{};
    DateToSystemTime(day, d);
    const CeString weekday = DatePicture(d, u"dddd");
    const CeString month = DatePicture(d, u"MMMM");
    const int dayOfMonth = d.wDay;

    Add(RECURCHOICE_NONE, Text(IDS_RECURCHOICE_ONCE));
    Add(RECURCHOICE_WEEKLY, Formatted(IDS_RECURCHOICE_WEEKLY, weekday.c_str()));
    // Starts at 1 because the interval of one week has its own wording above; the months below do
    // the same.
    for (DWORD i = 1; i < 4; ++i)
        Add(RECURCHOICE_WEEKLY + i,
            Formatted(IDS_RECURCHOICE_EVERY_N_WEEKS, static_cast<int>(kWeeklyIntervals[i]), weekday.c_str()));
    Add(RECURCHOICE_MONTHLY, Formatted(IDS_RECURCHOICE_MONTHLY, dayOfMonth));
    for (DWORD i = 1; i < 4; ++i)
        Add(RECURCHOICE_MONTHLY + i,
            Formatted(IDS_RECURCHOICE_EVERY_N_MONTHS, dayOfMonth, static_cast<int>(kMonthlyIntervals[i])));
    const DWORD nth = MonthNthChoiceFor(day);
    // The weekday texts need consecutive string ids in instance order: day 10 is a second weekday,
    // value 10, and so takes the first id plus 1.
    Add(nth, Formatted(IDS_RECURCHOICE_FIRST_WEEKDAY + (nth - RECURCHOICE_MONTH_NTH), weekday.c_str()));
    CeString dayAndMonth;
    if (IsMonthBeforeDay(FALSE))
        dayAndMonth.Format(u"%s %d", month.c_str(), dayOfMonth);
    else
        dayAndMonth.Format(u"%d %s", dayOfMonth, month.c_str());
    Add(RECURCHOICE_YEARLY, Formatted(IDS_RECURCHOICE_YEARLY, dayAndMonth.c_str()));
    if (withAsLoaded) Add(RECURCHOICE_AS_LOADED, Text(IDS_RECURCHOICE_OTHER));

    // The table points into the strings of `texts`, so it is built after the last Add; a later one
    // could move the strings and leave the pointers stale.
    table.reserve(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) table.push_back(COptionChoice{values[i], 0, texts[i].c_str()});
}

void CRecurrenceChoiceList::Add(DWORD value, const CeString& text) {
    values.push_back(value);
    texts.push_back(text);
}

CeString CRecurrenceChoiceList::GetText(DWORD value) const {
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] == value) return texts[i];
    return CeString();
}

BOOL ApplyRecurrenceChoice(DWORD choice, DATE start, RecurrenceEnd end, CRecurrenceInfo& p) {
    if (!IsWritableRecurrenceChoice(choice)) return FALSE;
    if (choice == RECURCHOICE_NONE) {
        p.recurring = FALSE;
        return TRUE;
    }
    SYSTEMTIME d{};
    // Converted before the first write to the record, so a date that fails leaves the pattern as
    // it was.
    if (!DateToSystemTime(start, d)) return FALSE;
    p.recurring = TRUE;
    // Day fields of the previous pattern type are cleared first; each branch then sets just those
    // its own type uses.
    p.dayOfWeekMask = 0;
    p.dayOfMonth = 0;
    p.instance = 0;
    p.monthOfYear = 0;
    // The tests go upwards through the value ranges, so their order matters. Choice 7 fails this
    // one, passes the next and takes index 2 of the monthly table, every 3 months.
    if (choice < RECURCHOICE_MONTHLY) {
        p.type = olRecursWeekly;
        p.interval = kWeeklyIntervals[choice - RECURCHOICE_WEEKLY];
        p.dayOfWeekMask = WeekdayBit(d.wDayOfWeek);
    } else if (choice < RECURCHOICE_MONTH_NTH) {
        p.type = olRecursMonthly;
        p.interval = kMonthlyIntervals[choice - RECURCHOICE_MONTHLY];
        p.dayOfMonth = d.wDay;
    } else if (choice < RECURCHOICE_YEARLY) {
        p.type = olRecursMonthNth;
        p.interval = 1;
        p.dayOfWeekMask = WeekdayBit(d.wDayOfWeek);
        p.instance = static_cast<LONG>(choice - RECURCHOICE_MONTH_NTH) + 1;
    } else {
        p.type = olRecursYearly;
        p.interval = 1;
        p.dayOfMonth = d.wDay;
        p.monthOfYear = d.wMonth;
    }
    // Done after the weekday and day of month have been read; the pattern start is a date without
    // a time.
    ClearTimeOfDay(d);
    p.patternStart = d;
    if (end == RecurrenceEnd::Never) {
        p.noEnd = 1;
        p.occurrences = 0;
        p.patternEnd = SYSTEMTIME{};
    }
    return TRUE;
}
