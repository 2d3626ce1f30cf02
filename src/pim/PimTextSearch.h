// CPimTextSearch: one search of the store's appointments, tasks and contacts
// for a text, item by item through the object model, so that it can be
// stopped after any item. Appointments are read as series (recurrences not
// expanded), each exception of a series that is not deleted tested as an
// appointment of its own; at most kMaxAppointments appointments and
// kMaxTasks tasks are examined, every contact is.
//
// The found wrappers belong to the result; a view's rows point at them.
// Threads: Run on any thread (a view's loader), with a session of that
// thread; `keepGoing` is asked after every item and may read flags another
// thread clears.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "pim/OutlookMobilePIMItem.h"
#include "platform/types.h"

class CPoomSession;

// Which kinds a search looks at ("Search.Items").
constexpr DWORD SEARCH_APPOINTMENTS = 1;
constexpr DWORD SEARCH_TASKS = 2;
constexpr DWORD SEARCH_CONTACTS = 4;
constexpr DWORD SEARCH_ALL = 7;

struct CPimFoundItem {
    int kind = 0;  // ITEMKIND_APPOINTMENT, ITEMKIND_TASK or ITEMKIND_CONTACT
    std::unique_ptr<COutlookMobilePIMItem> item;
};

struct CPimSearchResult {
    std::vector<CPimFoundItem> found;
    BOOL appointmentsCut = FALSE;  // more appointments than the limit: the rest were not examined
    BOOL tasksCut = FALSE;
    BOOL stopped = FALSE;  // keepGoing said no before the end
};

class CPimTextSearch {
public:
    static constexpr int kMaxAppointments = 10000;
    static constexpr int kMaxTasks = 10000;
    static constexpr ULONG kScratchBytes = 65536;

    // `upperText`: the text as searched for, upper-cased; `prefixOnly`: a
    // candidate text must begin with it ("Search.Type" 1).
    CPimTextSearch(const WCHAR* upperText, BOOL prefixOnly, DWORD kinds);

    // Other limits than the store-wide ones (tests).
    void SetLimits(int appointments, int tasks);

    // FALSE when there was nothing to search with (no scratch buffer, no
    // folder); what was found until a stop stays in `out`.
    BOOL Run(CPoomSession& session, const std::function<BOOL()>& keepGoing, CPimSearchResult& out);

private:
    BOOL SearchAppointments(CPoomSession& session, const std::function<BOOL()>& keepGoing, CPimSearchResult& out);
    BOOL SearchTasks(CPoomSession& session, const std::function<BOOL()>& keepGoing, CPimSearchResult& out);
    BOOL SearchContacts(CPoomSession& session, const std::function<BOOL()>& keepGoing, CPimSearchResult& out);

    CeString text;
    BOOL prefixOnly;
    DWORD kinds;
    int maxAppointments = kMaxAppointments;
    int maxTasks = kMaxTasks;
    std::vector<BYTE> scratch;
};
