/*
 * Turns series and their exceptions into dated occurrences, and answers which appointments a time
 * window holds. AppointmentsOverlapping reads plain rows, candidate series and exceptions within
 * one read transaction, then hands each series to ExpandSeries, which decides what really falls in
 * the window. OccurrenceOnDay asks ExpandSeries for a window of one day. Exceptions must arrive
 * sorted by original start, since they are found by binary search. An Occurrence points into the
 * caller's exception vector, so that vector must outlive it unchanged.
 */
#include "pim/store/Occurrences.h"

#include <algorithm>
#include <map>

namespace pal::pim {

namespace {

LocalTicks OccurrenceStart(const SeriesTimes& s, std::int64_t day) { return StartOfDay(day) + TimeOfDay(s.start); }

// Fills in what the exception leaves open: a missing start is the pattern's, a missing end is the
// new start plus the series' duration. For a 09:00 series of one hour, an exception with only a
// start of 14:00 gives 14:00 to 15:00.
void Apply(const SeriesTimes& s, const AppointmentException& e, Occurrence* o) {
    o->start = e.start.value_or(o->originalStart);
    o->end = e.end.value_or(o->start + s.duration);
    // With a start of 14:00 and an end of 10:00 the occurrence becomes 14:00 to 14:00, so no
    // negative length gets out.
    if (o->end < o->start) o->end = o->start;
    o->exception = &e;
}

// Matches to the exact tick, not just the day; null when the occurrence has no exception. The
// vector must be ascending by originalStart.
const AppointmentException* FindException(const std::vector<AppointmentException>& exceptions, LocalTicks original) {
    auto it = std::lower_bound(exceptions.begin(), exceptions.end(), original,
                               [](const AppointmentException& e, LocalTicks t) { return e.originalStart < t; });
    return it != exceptions.end() && it->originalStart == original ? &*it : nullptr;
}

// Expands the pattern over this single day and stops at the first hit.
bool IsOccurrenceDay(const SeriesTimes& s, std::int64_t day) {
    bool found = false;
    RecurrenceExpander(s.rule).ForEach(day, day, [&](std::int64_t) {
        found = true;
        return false;
    });
    return found;
}

}  // namespace

// Works in two passes so that no moved occurrence is missed or doubled: first the pattern's days
// near the window, then the exceptions with times of their own, which may have been moved in from
// days far outside it.
std::vector<Occurrence> ExpandSeries(const SeriesTimes& s, const std::vector<AppointmentException>& exceptions,
                                     LocalTicks from, LocalTicks until) {
    std::vector<Occurrence> out;
    if (until <= from) return out;
    // Days whose occurrence may reach into the window.
    const std::int64_t firstDay = DayOf(from - s.duration - TimeOfDay(s.start));
    // When the window ends at midnight this day is still visited; the overlap test below drops
    // what starts at or after the end.
    const std::int64_t lastDay = DayOf(until);
    RecurrenceExpander(s.rule).ForEach(firstDay, lastDay, [&](std::int64_t day) {
        Occurrence o{OccurrenceStart(s, day), 0, 0, nullptr};
        if (const AppointmentException* e = FindException(exceptions, o.originalStart)) {
            if (e->deleted || e->start || e->end) return true;  // gone, or placed by its own times below
            // This exception has no times of its own, so the times stay the pattern's and only the
            // link to it is added.
            Apply(s, *e, &o);
        } else {
            o.start = o.originalStart;
            o.end = o.start + s.duration;
        }
        // Day numbers select coarsely, this test exactly. For a 23:00 series of two hours and a
        // window from day 10 at 00:00, firstDay is 8: day 8's occurrence ends on day 9 at 01:00
        // and is dropped, day 9's ends on day 10 at 01:00 and is kept.
        if (o.end > from && o.start < until) out.push_back(o);
        return true;
    });
    // Exceptions that have times of their own are where those times put them.
    for (const AppointmentException& e : exceptions) {
        if (e.deleted || (!e.start && !e.end)) continue;
        // An exception whose original day is not in the pattern is ignored.
        if (!IsOccurrenceDay(s, DayOf(e.originalStart))) continue;
        Occurrence o{e.originalStart, 0, 0, nullptr};
        Apply(s, e, &o);
        if (o.end > from && o.start < until) out.push_back(o);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Occurrence& a, const Occurrence& b) { return a.start < b.start; });
    return out;
}

std::optional<Occurrence> OccurrenceOnDay(const SeriesTimes& s, const std::vector<AppointmentException>& exceptions,
                                          std::int64_t day) {
    // Every occurrence starting that day overlaps the day (one of no length
    // at 00:00 too, with the window begun just before it).
    const LocalTicks from = StartOfDay(day);
    std::optional<Occurrence> best;
    for (const Occurrence& o : ExpandSeries(s, exceptions, from - 1, from + kTicksPerDay)) {
        // The window also catches occurrences that began the day before and run past midnight.
        if (DayOf(o.start) != day) continue;
        if (!best || o.start < best->start) best = o;
    }
    return best;
}

Result<std::vector<CalendarEntry>> AppointmentsOverlapping(StoreSession& session, LocalTicks from, LocalTicks until,
                                                           bool expand) {
    std::vector<CalendarEntry> out;
    ReadTransaction read(session);
    if (!read.status()) return read.status();
    {
        // The bounds are strict, as in ExpandSeries: an appointment ending exactly at the window's
        // start is left out.
        Query q(session.Connection(),
                "SELECT oid, start_time, end_time FROM appointments "
                "WHERE rec_type IS NULL AND end_time > ?1 AND start_time < ?2");
        q.Bind(1, from).Bind(2, until);
        while (q.Step()) out.push_back(CalendarEntry{static_cast<CEOID>(q.Int(0)), q.Int(1), q.Int(2), false, 0});
        if (!q.status()) return q.status();
    }
    // The stored end is kept beside the duration, because the duration is clamped at 0 and the
    // unexpanded entry reports the row's own end.
    struct Series {
        CEOID oid;
        SeriesTimes times;
        LocalTicks end;
    };
    std::vector<Series> series;
    {
        // Only a preselection: the pattern's span touches the window, or a moved exception lies in
        // it. A weekly series passes even when the window falls between two of its days.
        Query q(session.Connection(),
                "SELECT oid, start_time, end_time, rec_type, rec_interval, rec_day_mask, rec_day_of_month, "
                "rec_instance, rec_month, rec_start, rec_end, rec_occurrences, rec_end_kind FROM appointments "
                "WHERE rec_type IS NOT NULL AND ((rec_start < ?2 AND (rec_until IS NULL OR rec_until > ?1)) OR "
                "EXISTS (SELECT 1 FROM appointment_exceptions e WHERE e.series_oid = appointments.oid AND "
                "e.deleted = 0 AND e.start_time < ?2 AND e.end_time > ?1))");
        q.Bind(1, from).Bind(2, until);
        while (q.Step()) {
            Series s;
            s.oid = static_cast<CEOID>(q.Int(0));
            s.times.start = q.Int(1);
            s.end = q.Int(2);
            s.times.duration = std::max<LocalTicks>(0, s.end - s.times.start);
            RecurrenceRule& r = s.times.rule;
            r.type = static_cast<RecurrenceType>(q.Int(3));
            r.interval = static_cast<int>(q.Int(4));
            r.dayOfWeekMask = static_cast<int>(q.Int(5));
            r.dayOfMonth = static_cast<int>(q.Int(6));
            r.instance = static_cast<int>(q.Int(7));
            r.monthOfYear = static_cast<int>(q.Int(8));
            r.startDay = DayOf(q.Int(9));
            r.endDay = q.IsNull(10) ? 0 : DayOf(q.Int(10));
            r.occurrences = static_cast<int>(q.Int(11));
            r.end = static_cast<RecurrenceEnd>(q.Int(12));
            // Checked once all fields are filled; a row with an invalid rule is skipped without
            // failing the whole query.
            if (IsValidRule(r)) series.push_back(std::move(s));
        }
        if (!q.status()) return q.status();
    }
    // The exceptions of those series (moved ones may come from far away).
    std::map<CEOID, std::vector<AppointmentException>> exceptions;
    if (!series.empty()) {
        // The order by original_start is what FindException relies on. Only the times are loaded,
        // as the entries need nothing else.
        Query q(session.Connection(),
                "SELECT series_oid, original_start, deleted, start_time, end_time FROM appointment_exceptions "
                "ORDER BY series_oid, original_start");
        while (q.Step()) {
            AppointmentException e;
            e.originalStart = q.Int(1);
            e.deleted = q.Int(2) != 0;
            // NULL stays unset, so that Apply falls back to the pattern's time.
            if (!q.IsNull(3)) e.start = q.Int(3);
            if (!q.IsNull(4)) e.end = q.Int(4);
            exceptions[static_cast<CEOID>(q.Int(0))].push_back(std::move(e));
        }
        if (!q.status()) return q.status();
    }
    static const std::vector<AppointmentException> kNone;
    for (const Series& s : series) {
        auto it = exceptions.find(s.oid);
        const auto& ex = it == exceptions.end() ? kNone : it->second;
        std::vector<Occurrence> occurrences = ExpandSeries(s.times, ex, from, until);
        // Drops the series that passed the preselection without an occurrence in the window.
        if (occurrences.empty()) continue;
        if (expand) {
            for (const Occurrence& o : occurrences) {
                out.push_back(CalendarEntry{s.oid, o.start, o.end, true, o.originalStart});
            }
        } else {
            // These times are the series' own and may lie outside the window.
            out.push_back(CalendarEntry{s.oid, s.times.start, s.end, false, 0});
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const CalendarEntry& a, const CalendarEntry& b) {
        return a.start != b.start ? a.start < b.start : a.oid < b.oid;
    });
    return out;
}

}  // namespace pal::pim
