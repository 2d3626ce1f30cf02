// A day's busy map and conflicts as plain text, for the automation
// properties of the views that draw a busy bar (tools that read windows
// learn from them what the bar shows, as they learn the rows from
// RowsText.h).
#pragma once

#include "utilities/CeString.h"

class CDayItems;

// The names of the automation properties that hold them.
inline constexpr const WCHAR* kBusyProperty = u"busy";
inline constexpr const WCHAR* kConflictsProperty = u"conflicts";

// One character per hour of the day, 0 to 23, for the highest busy status
// marked in it: '.' nothing, 'f' free, 't' tentative, 'b' busy, 'o' out of
// office. When an all-day appointment was marked, " all-day " and its
// status's character follow.
void DescribeBusyMap(const CDayItems& day, CeString& out);
// The titles of the day's appointments marked as conflicting, in the day's
// order, one per line, each ending with a line feed; empty when none.
void DescribeConflicts(const CDayItems& day, CeString& out);
