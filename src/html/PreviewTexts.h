// The texts of one appointment or one task as its preview page shows them,
// made from a loaded wrapper: the subject line, the time line, the label
// rows and the notes. Each record owns its texts; Info() lends them to the
// page builder's input record, which must not outlive the record.
//
// Dates are written the way the rest of the preview reads them: the
// locale's long date with abbreviated names, times without seconds, and
// "Today", "Tomorrow" or "Yesterday" for a timed appointment of those days
// (on the device clock). UI thread only: the texts come from the language
// module of the services record.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "html/PreviewInfo.h"

class COutlookMobileAppointment;
class COutlookMobileTask;

struct CApptPreviewTexts {
    std::u16string subject;
    std::u16string location;
    std::u16string time;  // two lines, CR LF between them
    std::u16string reminder;
    std::u16string categories;
    std::vector<std::pair<std::u16string, std::u16string>> attendees;  // name, e-mail address
    std::u16string status;
    std::u16string recurrence;
    std::u16string notes;

    // The texts of `appointment`; `recurrence` is the sentence of its
    // series' pattern (empty when it does not recur).
    static CApptPreviewTexts From(const COutlookMobileAppointment& appointment, std::u16string recurrence);
    // Borrows the texts; the labels are the language module's. No icons.
    CApptPreviewInfo Info() const;
};

struct CTaskPreviewTexts {
    std::u16string subject;
    std::u16string completed;
    std::u16string start;
    std::u16string due;
    std::u16string categories;
    std::u16string reminder;
    std::u16string recurrence;
    std::u16string notes;

    // The texts of `task`, its recurrence sentence made from its own
    // record.
    static CTaskPreviewTexts From(const COutlookMobileTask& task);
    CTaskPreviewInfo Info() const;
};

// The time line of an appointment from `start` to `end`.
std::u16string FormatPreviewTimeLine(DATE start, DATE end, BOOL allDay);
