/*
 * Walks the store's folders one after the other and collects a wrapper for every item whose text
 * matches. Run goes through appointments, tasks and contacts in that order, and a stop in one
 * folder ends the whole search. Each folder search tests items with one wrapper that is reused
 * until it matches; then the result takes it over and a fresh one is made. All tests share one
 * scratch buffer, so one search object must not run on two threads at once.
 */
#include "pim/PimTextSearch.h"

#include <algorithm>

#include "pim/ComRef.h"
#include "pim/OutlookMobileAppointment.h"
#include "pim/OutlookMobileContact.h"
#include "pim/OutlookMobileTask.h"
#include "pim/PimDefs.h"
#include "pim/PoomSession.h"
#include "platform/poom.h"

namespace {

// The folder's items in store order, series not expanded; null without.
CComRef<IPOutlookItemCollection> ItemsOf(IFolder* folder, int* count) {
    // Recurrences are switched off before the count is taken, so a series counts as one item and
    // is tested once. If the count cannot be read it is 0, and the folder is then treated as
    // empty.
    CComRef<IPOutlookItemCollection> items;
    *count = 0;
    if (folder == nullptr || FAILED(folder->get_Items(items.Out())) || !items) return {};
    items->put_IncludeRecurrences(VARIANT_FALSE);
    if (FAILED(items->get_Count(count))) *count = 0;
    return items;
}

// Runs `test` on the first `limit` items (1-based in the collection) until
// `keepGoing` says no; FALSE when it stopped early.
template <typename Test>
BOOL ForEachItem(IPOutlookItemCollection* items, int limit, const std::function<BOOL()>& keepGoing, Test test) {
    // An item that cannot be fetched is passed over, but the stop is still asked for after it.
    // With a limit of 0 the result is TRUE and keepGoing is not asked at all.
    for (int i = 1; i <= limit; ++i) {
        CComRef<IDispatch> item;
        if (SUCCEEDED(items->Item(i, item.Out())) && item) test(item.Get());
        if (!keepGoing()) return FALSE;
    }
    return TRUE;
}

}  // namespace

CPimTextSearch::CPimTextSearch(const WCHAR* upperText, BOOL prefix, DWORD kindMask)
    : text(upperText != nullptr ? upperText : u""), prefixOnly(prefix), kinds(kindMask) {}

void CPimTextSearch::SetLimits(int appointments, int tasks) {
    maxAppointments = appointments;
    maxTasks = tasks;
}

// A stopped search also returns TRUE; the caller learns of it from out.stopped. Matches are
// appended to out.found, which is not emptied here. The mask picks the folders by bits: 5 searches
// appointments (1) and contacts (4) and leaves out tasks (2).
BOOL CPimTextSearch::Run(CPoomSession& session, const std::function<BOOL()>& keepGoing, CPimSearchResult& out) {
    scratch.assign(kScratchBytes, 0);
    if (scratch.size() != kScratchBytes || text.IsEmpty()) return FALSE;
    if ((kinds & SEARCH_APPOINTMENTS) && !SearchAppointments(session, keepGoing, out)) return TRUE;
    if ((kinds & SEARCH_TASKS) && !SearchTasks(session, keepGoing, out)) return TRUE;
    if (kinds & SEARCH_CONTACTS) SearchContacts(session, keepGoing, out);
    return TRUE;
}

BOOL CPimTextSearch::SearchAppointments(CPoomSession& session, const std::function<BOOL()>& keepGoing,
                                        CPimSearchResult& out) {
    int count = 0;
    CComRef<IPOutlookItemCollection> items = ItemsOf(session.GetCalendarFolder(), &count);
    if (!items) return TRUE;
    // With 12000 appointments and a limit of 10000 this is TRUE, and items 1 to 10000 are
    // examined.
    out.appointmentsCut = count > maxAppointments;
    auto wrapper = std::make_unique<COutlookMobileAppointment>();
    // Tests one appointment (the wrapper is reused until one matches);
    // TRUE when it is a series.
    auto test = [&](IDispatch* item, BOOL exception) {
        // The wrapper may still carry the flag from the item before; without clearing it a single
        // appointment could pass for a series.
        wrapper->SetFlag(ITEMFLAG_RECURRING, FALSE);
        const BOOL matched = wrapper->MatchText(item, text.c_str(), prefixOnly, scratch.data(), kScratchBytes);
        // Must be read before the push below, which moves the wrapper away and leaves a new one in
        // its place.
        const BOOL recurs = wrapper->HasFlag(ITEMFLAG_RECURRING);
        // A stop that arrives while the text is being compared drops this match.
        if (matched && keepGoing()) {
            if (exception) wrapper->SetFlag(ITEMFLAG_ALTRECURRENCE, TRUE);
            out.found.push_back(CPimFoundItem{ITEMKIND_APPOINTMENT, std::move(wrapper)});
            wrapper = std::make_unique<COutlookMobileAppointment>();
        }
        return recurs;
    };
    const BOOL finished = ForEachItem(items.Get(), std::min(count, maxAppointments), keepGoing, [&](IDispatch* item) {
        // Only a series has exceptions to look through. If its pattern or its exceptions cannot be
        // read, the match of the series itself still stands.
        if (!test(item, FALSE)) return;
        CComRef<IAppointment> appointment;
        item->QueryInterface(IID_IAppointment, appointment.OutVoid());
        CComRef<IRecurrencePattern> pattern;
        CComRef<IExceptions> exceptions;
        int exceptionCount = 0;
        if (!appointment || FAILED(appointment->GetRecurrencePattern(pattern.Out())) || !pattern ||
            FAILED(pattern->get_Exceptions(exceptions.Out())) || !exceptions ||
            FAILED(exceptions->get_Count(&exceptionCount)))
            return;
        // A stop only leaves this loop; ForEachItem asks keepGoing again after the item and ends
        // the walk.
        for (int e = 1; e <= exceptionCount && keepGoing(); ++e) {
            CComRef<IException> exception;
            VARIANT_BOOL deleted = VARIANT_FALSE;
            if (FAILED(exceptions->Item(e, exception.Out())) || !exception ||
                FAILED(exception->get_Deleted(&deleted)) || deleted != VARIANT_FALSE)
                continue;
            CComRef<IAppointment> changed;
            if (FAILED(exception->get_AppointmentItem(changed.Out())) || !changed) continue;
            test(changed.Get(), TRUE);
        }
    });
    if (!finished) out.stopped = TRUE;
    return finished;
}

BOOL CPimTextSearch::SearchTasks(CPoomSession& session, const std::function<BOOL()>& keepGoing, CPimSearchResult& out) {
    int count = 0;
    CComRef<IPOutlookItemCollection> items = ItemsOf(session.GetTasksFolder(), &count);
    if (!items) return TRUE;
    out.tasksCut = count > maxTasks;
    auto wrapper = std::make_unique<COutlookMobileTask>();
    const BOOL finished = ForEachItem(items.Get(), std::min(count, maxTasks), keepGoing, [&](IDispatch* item) {
        // On no match the same wrapper serves the next task, so an allocation is made only for a
        // task that is kept.
        if (!wrapper->MatchText(item, text.c_str(), prefixOnly, scratch.data(), kScratchBytes) || !keepGoing()) return;
        out.found.push_back(CPimFoundItem{ITEMKIND_TASK, std::move(wrapper)});
        wrapper = std::make_unique<COutlookMobileTask>();
    });
    if (!finished) out.stopped = TRUE;
    return finished;
}

BOOL CPimTextSearch::SearchContacts(CPoomSession& session, const std::function<BOOL()>& keepGoing,
                                    CPimSearchResult& out) {
    int count = 0;
    CComRef<IPOutlookItemCollection> items = ItemsOf(session.GetContactsFolder(), &count);
    if (!items) return TRUE;
    auto wrapper = std::make_unique<COutlookMobileContact>();
    // The limit is the full count, as contacts have no upper bound and no flag for a shortened
    // search.
    const BOOL finished = ForEachItem(items.Get(), count, keepGoing, [&](IDispatch* item) {
        if (!wrapper->MatchText(item, text.c_str(), prefixOnly, scratch.data(), kScratchBytes) || !keepGoing()) return;
        out.found.push_back(CPimFoundItem{ITEMKIND_CONTACT, std::move(wrapper)});
        wrapper = std::make_unique<COutlookMobileContact>();
    });
    if (!finished) out.stopped = TRUE;
    return finished;
}
