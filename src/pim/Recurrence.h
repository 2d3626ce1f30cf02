// Reading and writing a wrapper's recurrence record from and to the store's
// recurrence pattern, and the sentences that describe a recurrence
// ("Every 2 weeks on Monday & Friday effective ...").
#pragma once

#include "pim/RecurrenceInfo.h"
#include "platform/poom.h"
#include "utilities/CeString.h"

// Reads the pattern into the record (the fields its type uses, its start,
// and its end when it has one). Returns 1.
int ReadRecurrence(CRecurrenceInfo& record, IRecurrencePattern* pattern);
// Writes the record into the pattern, each value only where it differs from
// the pattern's (a value that cannot be read counts as different). A record
// that ends writes its count when it has one (1 or more), else its end date.
// A daily record of every weekday (interval 0, Monday to Friday) is written
// as a weekly pattern of those days. TRUE when anything was written.
BOOL WriteRecurrence(const CRecurrenceInfo& record, IRecurrencePattern* pattern);

// The full weekday names of the mask's days, Sunday first: "A", "A & B",
// "A, B & C".
void FormatDayMask(LONG mask, CeString& out);
// The instance's text ("The first" .. "The last"; nothing for another
// instance), a blank, then "day" (all seven days), "weekend day" (exactly
// Saturday and Sunday), "weekday" (exactly Monday to Friday) or the day
// names, and a blank.
void FormatDayRange(LONG instance, LONG mask, CeString& out);
// The sentence of a recurrence: how it recurs, from which day (and until
// which), and with `withTimes` (unless `withoutTimes`) its times of day.
void FormatRecurrenceText(const CRecurrenceInfo& record, DATE startTime, DATE endTime, CeString& out, BOOL withoutTimes,
                          BOOL withTimes);
void FormatRecurrenceText(IRecurrencePattern* pattern, CeString& out, BOOL withoutTimes, BOOL withTimes);
