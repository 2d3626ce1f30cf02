// CRecurrenceInfo: a recurring item's pattern as the wrappers keep it, read
// from and written to the store's recurrence pattern (Recurrence.h).
#pragma once

#include "platform/types.h"

struct CRecurrenceInfo {
    BOOL recurring = FALSE;
    LONG type = 0;           // 0 daily, 1 weekly, 2 monthly, 3 monthly nth, 5 yearly, 6 yearly nth
    LONG interval = 0;       // every n days, weeks or months; daily 0: every weekday
    LONG dayOfWeekMask = 0;  // bit 0 Sunday .. bit 6 Saturday
    LONG dayOfMonth = 0;     // 1..31
    LONG instance = 0;       // 1..5, 5 the last
    LONG monthOfYear = 0;    // 1..12
    SYSTEMTIME patternStart{};
    SYSTEMTIME patternEnd{};  // valid when noEnd is 0
    SHORT noEnd = 0;          // non-zero: the pattern has no end
    LONG occurrences = 0;     // with an end: the number of occurrences
};
