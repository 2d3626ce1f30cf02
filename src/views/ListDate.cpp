/*
 * Hands the caller's picture to the week-aware date formatter with the user's week settings, or
 * ISO weeks and first weekday 0 when no options exist.
 */
#include "views/ListDate.h"

#include "options/AppOptions.h"
#include "utilities/DateText.h"
#include "utilities/DateTime.h"
#include "utilities/ResourceIds.h"
#include "views/ViewServices.h"

void FormatListDate(DATE date, const WCHAR* picture, WCHAR* out, int size) {
    // Even the terminator needs one character, so a buffer without room is left untouched.
    if (size <= 0) return;
    out[0] = 0;
    const CAppOptions* options = ViewServices().options;
    const int rule = options != nullptr ? static_cast<int>(options->cal.weekOne.GetCurrent()) : WEEKRULE_ISO;
    const int firstDay = options != nullptr ? static_cast<int>(options->cal.firstDayOfWeek.GetCurrent()) : 0;
    FormatDateWithWeek(date, picture, out, size, ViewText(IDS_WEEK_LABEL), rule, firstDay, FALSE, FALSE);
}
