/*
 * Turns exported appointments into sorted text lines for a run of days. ListDays hands single
 * items straight to a DayLines collector, while AddSeries first expands a repeating item into its
 * occurrences within the same days and applies the changes made to single ones. The collector
 * drops what falls outside its range and writes each line with the date in front, so that sorting
 * the text at the end also sorts by time.
 */
#include "AgendaList.h"

#include <algorithm>

#include "pim/store/Occurrences.h"

namespace pal::ical {

namespace {

// Holds the half-open range of days from first_ up to but not including after_. On a given day
// timed items come before all-day ones, since digits sort before the letter a.
class DayLines {
public:
    DayLines(std::int64_t firstDay, int days) : first_(firstDay), after_(firstDay + days) {}

    pim::LocalTicks From() const { return pim::StartOfDay(first_); }
    pim::LocalTicks Until() const { return pim::StartOfDay(after_); }

    void Add(pim::LocalTicks start, pim::LocalTicks end, bool allDay, const std::string& subject) {
        if (!allDay) {
            // A timed item is listed on the day it starts, even when it runs past midnight.
            const std::int64_t day = pim::DayOf(start);
            if (day >= first_ && day < after_) lines_.push_back(Day(day) + " " + Time(start) + " " + subject);
            return;
        }
        // An all-day item ends at the midnight after its last day.
        const std::int64_t last = std::max(pim::DayOf(start), pim::DayOf(end - 1));
        // An item from day 10 to the midnight that opens day 12 has its last tick in day 11 and
        // gets lines for 10 and 11. If it ends where it starts, the maximum above still gives it
        // one day.
        for (std::int64_t day = std::max(first_, pim::DayOf(start)); day <= last && day < after_; ++day)
            lines_.push_back(Day(day) + " all-day " + subject);
    }

    // Callable only on an expiring collector, because it moves the lines out.
    std::vector<std::string> Sorted() && {
        std::sort(lines_.begin(), lines_.end());
        return std::move(lines_);
    }

private:
    static std::string Day(std::int64_t day) { return pim::FormatIsoLocal(pim::StartOfDay(day), true); }
    static std::string Time(pim::LocalTicks t) { return pim::FormatIsoLocal(t).substr(11, 5); }

    std::int64_t first_;
    std::int64_t after_;
    std::vector<std::string> lines_;
};

// Matches on the start the series rule gave, which still identifies an occurrence after it was
// moved.
const ChangedOccurrence* FindChange(const ExportedAppointment& a, pim::LocalTicks originalStart) {
    for (const ChangedOccurrence& c : a.changes)
        if (c.originalStart == originalStart) return &c;
    return nullptr;
}

// Needs a.rule to be set, which ListDays checks. The changes go into the expansion as exceptions,
// but those are filled only with times and the deleted flag here. Subject and all-day state are
// therefore looked up again for each occurrence.
void AddSeries(const ExportedAppointment& a, DayLines& lines) {
    pim::SeriesTimes series{*a.rule, a.start, a.end - a.start};
    std::vector<pim::AppointmentException> exceptions;
    for (const ChangedOccurrence& c : a.changes) {
        pim::AppointmentException e;
        e.originalStart = c.originalStart;
        e.deleted = c.deleted;
        e.start = c.start;
        e.end = c.end;
        exceptions.push_back(std::move(e));
    }
    for (const pim::Occurrence& o : pim::ExpandSeries(series, exceptions, lines.From(), lines.Until())) {
        const ChangedOccurrence* change = FindChange(a, o.originalStart);
        // A change overrides only what it sets; otherwise the value of the series applies.
        const bool allDay = change && change->allDay ? *change->allDay : a.allDay;
        lines.Add(o.start, o.end, allDay, change && change->subject ? *change->subject : a.subject);
    }
}

}  // namespace

std::vector<std::string> ListDays(const std::vector<ExportedAppointment>& items, std::int64_t firstDay, int days) {
    DayLines lines(firstDay, days);
    for (const ExportedAppointment& a : items) {
        if (a.rule) {
            AddSeries(a, lines);
        } else {
            lines.Add(a.start, a.end, a.allDay, a.subject);
        }
    }
    return std::move(lines).Sorted();
}

}  // namespace pal::ical
