/*
 * Turns a loaded appointment or task into display strings and lends them to the page builder as
 * plain pointers. From reads the item once and stores finished texts, leaving a string empty where
 * a row should not appear; Info then maps each empty string to null, apart from the notes, and
 * adds the labels. The small helpers wrap the fixed-buffer formatters so that From can work with
 * owned strings. The pointers Info hands out stay good only while the record's strings are neither
 * changed nor destroyed.
 */
#include "html/PreviewTexts.h"

#include "options/AppOptions.h"
#include "options/Option.h"
#include "options/OptionDuration.h"
#include "pim/OutlookMobileAppointment.h"
#include "pim/OutlookMobileTask.h"
#include "pim/PimDefs.h"
#include "pim/Recurrence.h"
#include "ui/UiServices.h"
#include "utilities/DateText.h"
#include "utilities/DateTime.h"
#include "utilities/ResourceIds.h"

namespace {

// The subject line with its organizer, and the joined categories, are
// limited as the page's fragments are.
constexpr size_t kSubjectChars = 2047;
constexpr int kCategoriesChars = 1024;
constexpr int kDateChars = 128;

// A missing string becomes an empty one, never null, because callers build std::u16string from the
// result and a null pointer there is undefined behaviour.
const WCHAR* LangText(UINT id) {
    const WCHAR* text = LoadModuleString(UiServices().languageModule, id);
    return text ? text : u"";
}

std::u16string Text(const WCHAR* text) { return text ? std::u16string(text) : std::u16string(); }

// The zeroed buffer makes the result an empty string if the formatter writes nothing.
std::u16string LongDate(DATE date) {
    WCHAR out[kDateChars] = {};
    FormatLongDateAbbrev(date, out, kDateChars);
    return out;
}

std::u16string TimeOfDay(DATE date) {
    WCHAR out[kDateChars] = {};
    FormatTime(date, out, kDateChars, FALSE);
    return out;
}

std::u16string TimeAndDate(DATE date) { return TimeOfDay(date) + u" " + LongDate(date); }

// Compares whole days, so a time of day added to DATE_NONE still counts as no date.
bool NoDate(DATE date) { return DayNumber(date) == DayNumber(DATE_NONE); }

// The day's word for a timed appointment of today, tomorrow or yesterday;
// the date itself on any other day.
std::u16string DayText(DATE start) {
    if (IsToday(start)) return LangText(IDS_DATE_TODAY);
    const DWORD day = DayNumber(start);
    if (day == DayNumber(TodayPlusDays(1))) return LangText(IDS_DATE_TOMORROW);
    if (day == DayNumber(TodayPlusDays(-1))) return LangText(IDS_DATE_YESTERDAY);
    return LongDate(start);
}

std::u16string StatusText(LONG busyStatus) {
    switch (busyStatus) {
        case BUSY_FREE: return LangText(IDS_STATUS_FREE);
        case BUSY_TENTATIVE: return LangText(IDS_STATUS_TENTATIVE);
        case BUSY_BUSY: return LangText(IDS_STATUS_BUSY);
        case BUSY_OUTOFOFFICE: return LangText(IDS_STATUS_OUT_OF_OFFICE);
        // An unknown status gives an empty text, which Info turns into null, so the page shows no
        // status row.
        default: return {};
    }
}

std::u16string CategoriesText(const COutlookMobilePIMItem& item) {
    WCHAR out[kCategoriesChars] = {};
    item.categories.Join(out, kCategoriesChars);
    return out;
}

std::u16string SubjectOr(const CeString& subject) {
    return subject.IsEmpty() ? std::u16string(LangText(IDS_NO_SUBJECT)) : std::u16string(subject.c_str());
}

// The units of a duration come from an option's texts: the program's
// reminder option when there are options, else the options' own module.
const COption* DurationTexts() {
    CAppOptions* options = UiServices().options;
    return options != nullptr ? &options->rmd.appt : nullptr;
}

// A null pointer for an empty text: the page builder leaves its row out.
const WCHAR* Lend(const std::u16string& text) { return text.empty() ? nullptr : text.c_str(); }

}  // namespace

std::u16string FormatPreviewTimeLine(DATE start, DATE end, BOOL allDay) {
    const std::u16string lineBreak = u"\r\n";
    if (allDay) {
        // One day, 1 May 00:00 to 2 May 00:00, differs by 1 and shows a single date; an end of 4
        // May differs by 3 and shows 1 May-3 May. The subtraction is signed so that an end before
        // the start gives a negative number, not a huge unsigned one.
        std::u16string line = LangText(IDS_ALL_DAY_EVENT) + lineBreak + LongDate(start);
        // An all-day event ends at 00:00 of the day after its last one.
        if (static_cast<long>(DayNumber(end)) - static_cast<long>(DayNumber(start)) > 1)
            line += u"-" + LongDate(end - 1.0);
        return line;
    }
    // Within one day the date stands once, as in 9:00-10:00 over Today, and equal start and end
    // leave only one time. A timed appointment ending at 00:00 of the next day has another day
    // number and takes the two-date form below.
    if (DayNumber(start) == DayNumber(end)) {
        std::u16string line = TimeOfDay(start);
        if (end != start) line += u"-" + TimeOfDay(end);
        return line + lineBreak + DayText(start);
    }
    return TimeAndDate(start) + u" " + LangText(IDS_TIME_UNTIL) + lineBreak + TimeAndDate(end);
}

CApptPreviewTexts CApptPreviewTexts::From(const COutlookMobileAppointment& appointment, std::u16string recurrence) {
    CApptPreviewTexts texts;
    // The organizer is added only when attendees were loaded, so the item's attendee list must be
    // read before this call. The cut at 2047 characters comes after that and may remove the
    // closing parenthesis.
    texts.subject = SubjectOr(appointment.subject);
    if (appointment.attendees.GetLoadedCount() > 0 && !appointment.organizer.IsEmpty())
        texts.subject += u" (" + std::u16string(appointment.organizer.c_str()) + u")";
    if (texts.subject.size() > kSubjectChars) texts.subject.resize(kSubjectChars);
    if (!appointment.location.IsEmpty()) texts.location = u"(" + std::u16string(appointment.location.c_str()) + u")";
    texts.time = FormatPreviewTimeLine(appointment.start, appointment.end, appointment.IsAllDay());
    if (appointment.HasFlag(ITEMFLAG_REMINDER)) {
        WCHAR out[kDateChars] = {};
        FormatDuration(static_cast<DWORD>(appointment.reminderMinutes), FALSE, out, kDateChars, DurationTexts());
        texts.reminder = out;
    }
    texts.categories = CategoriesText(appointment);
    // Null slots are skipped; an attendee lacking a name or address keeps an empty string for it,
    // so the pair stays aligned.
    for (int i = 0; i < appointment.attendees.GetLoadedCount(); ++i) {
        const CAttendee* attendee = appointment.attendees.GetAt(i);
        if (attendee != nullptr) texts.attendees.emplace_back(Text(attendee->name), Text(attendee->address));
    }
    texts.status = StatusText(appointment.busyStatus);
    // A sentence passed for an appointment without the recurring flag is dropped.
    if (appointment.HasFlag(ITEMFLAG_RECURRING)) texts.recurrence = std::move(recurrence);
    texts.notes = Text(appointment.GetNotes());
    return texts;
}

CApptPreviewInfo CApptPreviewTexts::Info() const {
    CApptPreviewInfo info;
    info.subject = Lend(subject);
    info.location = Lend(location);
    info.time = Lend(time);
    info.reminderLabel = LangText(IDS_LABEL_REMINDER);
    info.reminder = Lend(reminder);
    info.categoriesLabel = LangText(IDS_FIELD_CATEGORY);
    info.categories = Lend(categories);
    info.attendeesLabel = LangText(IDS_LABEL_ATTENDEES);
    for (const auto& [name, email] : attendees) info.attendees.push_back({Lend(name), Lend(email)});
    info.statusLabel = LangText(IDS_LABEL_STATUS);
    info.status = Lend(status);
    info.recurrenceLabel = LangText(IDS_LABEL_OCCURS);
    info.recurrence = Lend(recurrence);
    // Notes are always handed over, empty ones as "": the page leaves an
    // empty text out all the same.
    info.notes = notes.c_str();
    return info;
}

CTaskPreviewTexts CTaskPreviewTexts::From(const COutlookMobileTask& task) {
    CTaskPreviewTexts texts;
    texts.subject = SubjectOr(task.subject);
    if (task.HasFlag(ITEMFLAG_COMPLETE)) texts.completed = LongDate(task.completionDate);
    // Without a date the word for none is stored, so the start and due rows stay on the page,
    // whereas completed is left empty for an open task and its row goes.
    texts.start = NoDate(task.startDate) ? std::u16string(LangText(IDS_NONE)) : LongDate(task.startDate);
    texts.due = NoDate(task.dueDate) ? std::u16string(LangText(IDS_NONE)) : LongDate(task.dueDate);
    texts.categories = CategoriesText(task);
    if (task.HasFlag(ITEMFLAG_REMINDER))
        texts.reminder = LongDate(task.reminderTime) + u" " + TimeOfDay(task.reminderTime);
    if (task.HasFlag(ITEMFLAG_RECURRING)) {
        CeString sentence;
        FormatRecurrenceText(task.recurrence, task.startDate, task.dueDate, sentence, FALSE, FALSE);
        texts.recurrence = sentence.c_str();
    }
    texts.notes = Text(task.GetNotes());
    return texts;
}

CTaskPreviewInfo CTaskPreviewTexts::Info() const {
    CTaskPreviewInfo info;
    info.subject = Lend(subject);
    info.completedLabel = LangText(IDS_LABEL_COMPLETED);
    info.completed = Lend(completed);
    info.startLabel = LangText(IDS_LABEL_START);
    info.start = Lend(start);
    info.dueLabel = LangText(IDS_LABEL_DUE);
    info.due = Lend(due);
    info.categoriesLabel = LangText(IDS_FIELD_CATEGORY);
    info.categories = Lend(categories);
    info.reminderLabel = LangText(IDS_LABEL_REMINDER);
    info.reminder = Lend(reminder);
    info.recurrenceLabel = LangText(IDS_LABEL_OCCURS);
    info.recurrence = Lend(recurrence);
    info.notes = notes.c_str();
    return info;
}
