// One-line painters: an appointment, a task or a contact's event of the day
// on a single line, for compressed list rows and the Week view's day boxes.
// The caller selects the font; the line's height sets the icon size (height
// minus 2). Any thread, on the caller's DC.
#pragma once

#include "platform/gdi.h"
#include "utilities/DateTime.h"

class COutlookMobileAppointment;
class COutlookMobileTask;
class COutlookMobileContact;

struct CLinePaint {
    DATE day = DATE_NONE;  // the day the line is shown on
    DATE now = DATE_NONE;  // past and overdue colouring; DATE_NONE: the current time
    int maxCategoryIcons = 3;
    int linkKinds = 0;          // LINKKIND_* of the row
    BOOL noIndicators = FALSE;  // appointments: no state or mark icons
    BOOL showNormalImportance = FALSE;
};

void PaintAppointmentLine(const COutlookMobileAppointment& appointment, const CLinePaint& paint, HDC dc,
                          const RECT& rect);
// `complete` is how the task shows (a toggle may be on its way to the
// store); `checkBox` receives the check box's rectangle (empty when none was
// drawn).
void PaintTaskLine(const COutlookMobileTask& task, BOOL complete, const CLinePaint& paint, HDC dc, const RECT& rect,
                   RECT* checkBox);
void PaintContactEventLine(const COutlookMobileContact& contact, const CLinePaint& paint, HDC dc, const RECT& rect);

// The time part of an appointment on a day, for the one-line painter: which
// of its days the day is.
enum class SpanDay { single, first, middle, last };
SpanDay GetSpanDay(const COutlookMobileAppointment& appointment, DATE day);
// The last day an appointment covers: an end at exactly 00:00 belongs to the
// day before (an appointment of no length keeps its day).
DWORD LastCoveredDay(DATE start, DATE end);
