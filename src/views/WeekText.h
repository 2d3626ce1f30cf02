// What the Week view's seven boxes hold, as plain text for the view window's
// automation property kRowsProperty (RowsText.h): the view draws its boxes
// itself, and tools that read windows learn from this what each day shows.
#pragma once

#include "utilities/CeString.h"

class CDayItems;

// One block per day in week order. A day's first line is its short date,
// then " busy=" and the day's 24 hours, one character each ('.' nothing
// marked, '0' free, '1' tentative, '2' busy, '3' out of office) when
// anything is marked, and " all-day=" with the highest status of its
// all-day appointments when it has some. Its items follow one per line in
// the order the box draws them: the contacts' events, the appointments
// (their time text, subject and location in parentheses, " [conflict]" when
// they overlap another) and the tasks ("[x]" or "[ ]" and the subject).
// Every line ends with a line feed.
void DescribeWeekDays(const CDayItems* days, int count, CeString& out);
