/*
 * Carries a recurrence between the store's pattern object and a plain CRecurrenceInfo, and puts it
 * into words. Reading and writing both switch on the recurrence type and touch the fields that
 * type uses, besides the start and end of the range. Writing compares each value with the
 * pattern's own first, so an unchanged recurrence causes no puts and reports FALSE. The text is
 * built from the record alone; the overload that takes a pattern reads a record from it and passes
 * that on.
 */
#include "pim/Recurrence.h"

#include "pim/PimText.h"
#include "platform/crt.h"
#include "utilities/DateText.h"
#include "utilities/DateTime.h"
#include "utilities/ResourceIds.h"

namespace {

// Day masks have one bit per weekday, bit 0 for Sunday up to bit 6 for Saturday: 1 + 64 = 65 is
// the weekend, 2 + 4 + 8 + 16 + 32 = 62 the working days, and together they make 127.
constexpr LONG kAllDays = 127;
constexpr LONG kWeekendDays = 65;  // Saturday and Sunday
constexpr LONG kWeekdays = 62;     // Monday to Friday

DATE DateOf(const SYSTEMTIME& time) { return SystemTimeToDate(time); }

void TimeOf(DATE date, SYSTEMTIME& time) {
    // Cleared first, so no field keeps an old value if the conversion does not fill it.
    time = SYSTEMTIME{};
    DateToSystemTime(date, time);
}

// Writes a long field when the pattern's value differs or cannot be read.
template <typename Get, typename Put>
BOOL WriteLong(IRecurrencePattern* pattern, Get get, Put put, LONG value) {
    long current = 0;
    // A failed read counts as a difference and leads to a write. FALSE therefore means either that
    // the value was already there or that the put failed; TRUE means the pattern took a new value.
    if (SUCCEEDED((pattern->*get)(&current)) && current == value) return FALSE;
    return SUCCEEDED((pattern->*put)(value));
}

// The date counterpart of WriteLong, with the same meaning of its result.
BOOL WriteDate(IRecurrencePattern* pattern, HRESULT (STDMETHODCALLTYPE IRecurrencePattern::*get)(DATE*),
               HRESULT (STDMETHODCALLTYPE IRecurrencePattern::*put)(DATE), const SYSTEMTIME& value) {
    const DATE wanted = DateOf(value);
    DATE current = 0;
    // Day numbers are compared, not the raw dates, so another time on the same day is no change
    // and causes no write.
    if (SUCCEEDED((pattern->*get)(&current)) && DayNumber(current) == DayNumber(wanted)) return FALSE;
    return SUCCEEDED((pattern->*put)(wanted));
}

// Appends a text and a blank.
void Word(CeString& out, const WCHAR* text) {
    out.Append(text);
    out.Append(u" ");
}

void Number(CeString& out, LONG n) {
    // The longest LONG takes 11 characters with its sign; with the blank and the terminator that
    // is 13 of the 16.
    WCHAR digits[16];
    swprintf(digits, 16, u"%d ", static_cast<int>(n));
    out.Append(digits);
}

void MonthName(CeString& out, LONG month) {
    WCHAR name[64];
    GetMonthName(static_cast<int>(month), name, 64);
    Word(out, name);
}

void LongDate(CeString& out, const SYSTEMTIME& day) {
    WCHAR text[128];
    FormatLongDateAbbrev(DateOf(day), text, 128);
    Word(out, text);
}

}  // namespace

// Fills the record from the pattern and returns 1 in every case; with a null pattern the record
// stays as it was. Fields the type does not use are not reset, so a record that is used again
// keeps their earlier values.
int ReadRecurrence(CRecurrenceInfo& record, IRecurrencePattern* pattern) {
    if (!pattern) return 1;
    long value = 0;
    pattern->get_RecurrenceType(&value);
    record.type = value;
    long interval = 0, mask = 0, dayOfMonth = 0, instance = 0, month = 0;
    switch (record.type) {
        case olRecursDaily:
            pattern->get_Interval(&interval);
            record.interval = interval;
            // The mask matters for a daily pattern just when the interval is 0: WriteRecurrence
            // needs it to recognise the every-weekday case.
            if (interval == 0) {
                pattern->get_DayOfWeekMask(&mask);
                record.dayOfWeekMask = mask;
            }
            break;
        case olRecursWeekly:
            pattern->get_Interval(&interval);
            // An interval in minutes (a week is 10080) counts in weeks.
            record.interval = interval > 999 ? interval / 1440 : interval;
            pattern->get_DayOfWeekMask(&mask);
            // A weekly record gets at least one day: an empty mask becomes 1, Sunday, as otherwise
            // the text would name no day.
            record.dayOfWeekMask = mask == 0 ? 1 : mask;
            break;
        case olRecursMonthly:
            pattern->get_Interval(&interval);
            pattern->get_DayOfMonth(&dayOfMonth);
            record.interval = interval;
            record.dayOfMonth = dayOfMonth;
            break;
        case olRecursMonthNth:
            pattern->get_Interval(&interval);
            pattern->get_DayOfWeekMask(&mask);
            pattern->get_Instance(&instance);
            record.interval = interval;
            record.dayOfWeekMask = mask;
            record.instance = instance;
            break;
        case olRecursYearly:
            pattern->get_MonthOfYear(&month);
            pattern->get_DayOfMonth(&dayOfMonth);
            record.monthOfYear = month;
            record.dayOfMonth = dayOfMonth;
            break;
        case olRecursYearNth:
            pattern->get_DayOfWeekMask(&mask);
            pattern->get_Instance(&instance);
            pattern->get_MonthOfYear(&month);
            record.dayOfWeekMask = mask;
            record.instance = instance;
            record.monthOfYear = month;
            break;
        default: break;
    }
    DATE start = 0;
    pattern->get_PatternStartDate(&start);
    TimeOf(start, record.patternStart);
    VARIANT_BOOL noEnd = VARIANT_FALSE;
    pattern->get_NoEndDate(&noEnd);
    record.noEnd = noEnd;
    // For an endless pattern the end date and the count are not read, and the record's own stay
    // untouched; look at noEnd before using either.
    if (!noEnd) {
        DATE end = 0;
        pattern->get_PatternEndDate(&end);
        TimeOf(end, record.patternEnd);
        long occurrences = 0;
        pattern->get_Occurrences(&occurrences);
        record.occurrences = occurrences;
    }
    return 1;
}

// Brings the pattern into line with the record and returns TRUE when at least one property was
// written. It changes the pattern object alone and makes no call to save the item. Each step joins
// its result with |=, which always runs the right-hand side, so a failed or needless write does
// not keep the later ones from being tried.
BOOL WriteRecurrence(const CRecurrenceInfo& record, IRecurrencePattern* pattern) {
    if (!pattern) return FALSE;
    using P = IRecurrencePattern;
    BOOL wrote = WriteDate(pattern, &P::get_PatternStartDate, &P::put_PatternStartDate, record.patternStart);

    VARIANT_BOOL noEnd = VARIANT_FALSE;
    const VARIANT_BOOL wantNoEnd = record.noEnd ? VARIANT_TRUE : VARIANT_FALSE;
    // VARIANT_TRUE is -1, so both sides are reduced to zero or non-zero before they are compared.
    // A flag that cannot be read is written.
    if (FAILED(pattern->get_NoEndDate(&noEnd)) || (noEnd != 0) != (wantNoEnd != 0))
        wrote |= SUCCEEDED(pattern->put_NoEndDate(wantNoEnd));
    if (!record.noEnd) {
        // The store keeps the count and the end date in step: a record that
        // ends after a count writes the count, one that ends on a day (count
        // below 1) its end date.
        if (record.occurrences >= 1) {
            wrote |= WriteLong(pattern, &P::get_Occurrences, &P::put_Occurrences, record.occurrences);
        } else {
            wrote |= WriteDate(pattern, &P::get_PatternEndDate, &P::put_PatternEndDate, record.patternEnd);
        }
    }

    // Every weekday is held in the record as daily, interval 0, mask 62, and goes to the pattern
    // as weekly, interval 1, mask 62. Reading it back gives that weekly form, whose text lists the
    // five days by name.
    const bool everyWeekday = record.type == olRecursDaily && record.interval == 0 && record.dayOfWeekMask == kWeekdays;
    const LONG type = everyWeekday ? olRecursWeekly : record.type;
    wrote |= WriteLong(pattern, &P::get_RecurrenceType, &P::put_RecurrenceType, type);
    // The switch is on the type being stored, not on record.type, so the every-weekday record
    // takes the weekly branch.
    switch (type) {
        case olRecursDaily: wrote |= WriteLong(pattern, &P::get_Interval, &P::put_Interval, record.interval); break;
        case olRecursWeekly:
            // The every-weekday record holds interval 0 here, so 1 is written in its place; its
            // mask of 62 is written as it stands.
            wrote |= WriteLong(pattern, &P::get_Interval, &P::put_Interval, everyWeekday ? 1 : record.interval);
            wrote |= WriteLong(pattern, &P::get_DayOfWeekMask, &P::put_DayOfWeekMask, record.dayOfWeekMask);
            break;
        case olRecursMonthly:
            wrote |= WriteLong(pattern, &P::get_Interval, &P::put_Interval, record.interval);
            wrote |= WriteLong(pattern, &P::get_DayOfMonth, &P::put_DayOfMonth, record.dayOfMonth);
            break;
        case olRecursMonthNth:
            wrote |= WriteLong(pattern, &P::get_Interval, &P::put_Interval, record.interval);
            wrote |= WriteLong(pattern, &P::get_DayOfWeekMask, &P::put_DayOfWeekMask, record.dayOfWeekMask);
            wrote |= WriteLong(pattern, &P::get_Instance, &P::put_Instance, record.instance);
            break;
        case olRecursYearly:
            wrote |= WriteLong(pattern, &P::get_MonthOfYear, &P::put_MonthOfYear, record.monthOfYear);
            wrote |= WriteLong(pattern, &P::get_DayOfMonth, &P::put_DayOfMonth, record.dayOfMonth);
            break;
        case olRecursYearNth:
            wrote |= WriteLong(pattern, &P::get_DayOfWeekMask, &P::put_DayOfWeekMask, record.dayOfWeekMask);
            wrote |= WriteLong(pattern, &P::get_Instance, &P::put_Instance, record.instance);
            wrote |= WriteLong(pattern, &P::get_MonthOfYear, &P::put_MonthOfYear, record.monthOfYear);
            break;
        default: break;
    }
    return wrote;
}

// Lists the mask's days from Sunday to Saturday. Mask 42 (2 + 8 + 32) gives days 1, 3 and 5,
// written as Monday, Wednesday & Friday in whatever names GetWeekdayName supplies. Bits above 6
// are ignored, and mask 0 leaves the text empty.
void FormatDayMask(LONG mask, CeString& out) {
    out = CeString();
    int days[7];
    int count = 0;
    for (int day = 0; day < 7; ++day)
        if (mask & (1 << day)) days[count++] = day;
    for (int i = 0; i < count; ++i) {
        // The ampersand goes before the last name and commas before the others, so two days are
        // joined by the ampersand alone.
        if (i > 0) out.Append(i == count - 1 ? u" & " : u", ");
        WCHAR name[64];
        GetWeekdayName(days[i], name, 64);
        out.Append(name);
    }
}

// Words an instance and its days, such as the third weekday. The result ends in a blank of its
// own, so callers add it with Append; Word would put a second blank after it.
void FormatDayRange(LONG instance, LONG mask, CeString& out) {
    out = CeString();
    static_assert(IDS_RECUR_LAST == IDS_RECUR_FIRST + 4, "the instances' texts run from the first to the last");
    // The instance is an offset into consecutive text ids: 3 picks IDS_RECUR_FIRST + 2. Outside 1
    // to 5 no ordinal is written and the text starts with the blank.
    if (instance >= 1 && instance <= 5) out.Append(PimText(IDS_RECUR_FIRST + static_cast<UINT>(instance) - 1));
    out.Append(u" ");
    // Only an exact mask gets a collective word: 62 is the weekday text, while 63 is spelled out
    // as six names.
    if (mask == kAllDays) {
        out.Append(PimText(IDS_RECUR_DAY));
    } else if (mask == kWeekendDays) {
        out.Append(PimText(IDS_RECUR_WEEKEND_DAY));
    } else if (mask == kWeekdays) {
        out.Append(PimText(IDS_RECUR_WEEKDAY));
    } else {
        CeString names;
        FormatDayMask(mask, names);
        out.Append(names);
    }
    out.Append(u" ");
}

// Builds the text in order: the phrase for the type, the start date, the end date if there is one,
// then the times. Times appear only when withTimes is set and withoutTimes is not. Nearly every
// piece brings its own trailing blank, so the pieces can be chained without looking at what came
// before.
void FormatRecurrenceText(const CRecurrenceInfo& r, DATE startTime, DATE endTime, CeString& out, BOOL withoutTimes,
                          BOOL withTimes) {
    out = CeString();
    CeString days;
    switch (r.type) {
        case olRecursDaily:
            Word(out, PimText(IDS_RECUR_EVERY));
            if (r.interval == 0) {
                // Interval 0 is every weekday (see WriteRecurrence).
                Word(out, PimText(IDS_RECUR_WEEKDAY));
            } else if (r.interval == 1) {
                Word(out, PimText(IDS_RECUR_DAY));
            } else {
                Number(out, r.interval);
                Word(out, PimText(IDS_RECUR_DAYS));
            }
            Word(out, PimText(IDS_RECUR_EFFECTIVE));
            break;
        case olRecursWeekly:
            Word(out, PimText(IDS_RECUR_EVERY));
            // With an interval of 1 or less the day names follow the word for every directly.
            // Interval 2 with mask 10 gives the texts for every, 2, weeks and on, then Monday &
            // Wednesday.
            if (r.interval > 1) {
                Number(out, r.interval);
                Word(out, PimText(IDS_RECUR_WEEKS));
                Word(out, PimText(IDS_RECUR_ON));
            }
            FormatDayMask(r.dayOfWeekMask, days);
            Word(out, days);
            Word(out, PimText(IDS_RECUR_EFFECTIVE));
            break;
        case olRecursMonthly:
            Word(out, PimText(IDS_RECUR_MONTHDAY));
            Number(out, r.dayOfMonth);
            Word(out, PimText(IDS_RECUR_OF_EVERY));
            // Unlike the daily and weekly texts, the monthly ones show the interval even when it
            // is 1.
            Number(out, r.interval);
            Word(out, PimText(IDS_RECUR_MONTHS));
            Word(out, PimText(IDS_RECUR_EFFECTIVE));
            break;
        case olRecursMonthNth:
            FormatDayRange(r.instance, r.dayOfWeekMask, days);
            out.Append(days);
            Word(out, PimText(IDS_RECUR_OF_EVERY));
            Number(out, r.interval);
            Word(out, PimText(IDS_RECUR_MONTHS));
            Word(out, PimText(IDS_RECUR_EFFECTIVE));
            break;
        case olRecursYearly:
            Word(out, PimText(IDS_RECUR_EVERY));
            MonthName(out, r.monthOfYear);
            Number(out, r.dayOfMonth);
            Word(out, PimText(IDS_RECUR_EFFECTIVE));
            break;
        case olRecursYearNth:
            FormatDayRange(r.instance, r.dayOfWeekMask, days);
            out.Append(days);
            Word(out, PimText(IDS_RECUR_OF));
            MonthName(out, r.monthOfYear);
            Word(out, PimText(IDS_RECUR_EFFECTIVE));
            break;
        // An unknown type adds no phrase, and the text then begins with the start date.
        default: break;
    }
    LongDate(out, r.patternStart);
    // The end is always worded as a date, even for a record that ends after a count, so patternEnd
    // must be filled whenever noEnd is not set.
    if (!r.noEnd) {
        Word(out, PimText(IDS_RECUR_UNTIL));
        LongDate(out, r.patternEnd);
    }
    if (withTimes && !withoutTimes) {
        WCHAR from[32], to[32];
        FormatTime(startTime, from, 32, FALSE);
        FormatTime(endTime, to, 32, FALSE);
        Word(out, PimText(IDS_RECUR_FROM));
        out.Append(from);
        out.Append(u" - ");
        out.Append(to);
    }
    // The pieces are joined by single blanks; none is left at the end.
    out.TrimRight();
}

// Words a pattern straight from the store; a null pattern gives an empty text.
void FormatRecurrenceText(IRecurrencePattern* pattern, CeString& out, BOOL withoutTimes, BOOL withTimes) {
    out = CeString();
    if (!pattern) return;
    CRecurrenceInfo record;
    ReadRecurrence(record, pattern);
    DATE start = 0, end = 0;
    // ReadRecurrence does not fetch the times of day, so they are read here and passed beside the
    // record.
    pattern->get_StartTime(&start);
    pattern->get_EndTime(&end);
    FormatRecurrenceText(record, start, end, out, withoutTimes, withTimes);
}
