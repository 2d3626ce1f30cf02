// The recurrence row of the item editors: a short list of the patterns a
// user most often wants, built for the item's start day D ("Every
// Tuesday", "Day 14 of every 2 months", "The last Friday of every month"),
// how a pattern read from the store maps onto that list, and the pattern
// each entry writes back.
//
// Values (RECURCHOICE_*): 0 once; 1 to 4 every 1 to 4 weeks on D's weekday;
// 5 to 8 on D's day of month every 1, 2, 3 or 6 months; 9 to 13 on the
// first .. fourth or last D's weekday of every month (only the one that
// fits D is offered); 14 every year on D's day and month; 15 the pattern as
// loaded, for anything else.
#pragma once

#include <vector>

#include "options/OptionDword.h"
#include "pim/RecurrenceInfo.h"
#include "utilities/CeString.h"

constexpr DWORD RECURCHOICE_NONE = 0;
constexpr DWORD RECURCHOICE_WEEKLY = 1;     // 1..4: every 1..4 weeks
constexpr DWORD RECURCHOICE_MONTHLY = 5;    // 5..8: every 1, 2, 3, 6 months
constexpr DWORD RECURCHOICE_MONTH_NTH = 9;  // 9..13: instance 1..5 (5 the last)
constexpr DWORD RECURCHOICE_YEARLY = 14;
constexpr DWORD RECURCHOICE_AS_LOADED = 15;  // "other": the loaded pattern, kept

// The choice a loaded pattern shows as. A pattern the list cannot write back
// exactly (two weekdays, every 5 weeks, the second Monday of every other
// month, a daily pattern...) is RECURCHOICE_AS_LOADED, so that saving
// without touching the row keeps it.
DWORD MapRecurrenceToChoice(const CRecurrenceInfo& pattern);

// Whether `choice` is one the list can write (0 to 14).
inline BOOL IsWritableRecurrenceChoice(DWORD choice) { return choice <= RECURCHOICE_YEARLY; }

// The list of choices for start day `day`, in value order, with the "other"
// entry when `withAsLoaded`. The texts are owned by the list; `Table` hands
// them out in the form COptionDword::SetChoices takes.
class CRecurrenceChoiceList {
public:
    CRecurrenceChoiceList(DATE day, BOOL withAsLoaded);

    int GetCount() const { return static_cast<int>(values.size()); }
    const std::vector<COptionChoice>& Table() const { return table; }
    // The text of a value, or an empty text when the list does not offer it.
    CeString GetText(DWORD value) const;

private:
    void Add(DWORD value, const CeString& text);

    std::vector<DWORD> values;
    std::vector<CeString> texts;
    std::vector<COptionChoice> table;  // points into `texts`
};

// The nth-weekday choice (9 to 13) that fits `day`: its weekday's first
// (days 1-7) .. fourth (22-28) or last (29-31) in its month.
DWORD MonthNthChoiceFor(DATE day);

// How ApplyRecurrenceChoice treats the pattern's end: a newly chosen entry
// recurs for ever; the same entry written again for a moved start keeps
// the count or the end date it had.
enum class RecurrenceEnd { Never, Keep };

// Writes the pattern of choice `choice` (0 to 14) for an item starting at
// `start` into `pattern`: recurring from that day on. Choice 0 leaves it not
// recurring. Other values leave the record alone and answer FALSE.
BOOL ApplyRecurrenceChoice(DWORD choice, DATE start, RecurrenceEnd end, CRecurrenceInfo& pattern);
