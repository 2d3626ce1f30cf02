/*
 * Translates between numeric view ids, command-line words and display texts by scanning one
 * constant table. Keyword lookup compares words without regard to case. The three lookups by id go
 * through FindRow and differ only in the column they read and in what they return when no row
 * matches.
 */
#include "views/ViewIdTable.h"

#include "platform/crt.h"
#include "utilities/ResourceIds.h"
#include "views/ViewServices.h"

namespace {

struct CViewIdRow {
    int id;
    const WCHAR* keyword;
    UINT shortNameText;  // 0: none
    UINT nameText;       // 0: none
};

// Scanned from the top, so the first matching row wins. An id without a row here has no keyword,
// and both of its names come out as "<>".
constexpr CViewIdRow kViewIds[] = {
    {VIEW_AGENDA, u"agenda", IDS_VIEW_AGENDA_SHORT, IDS_VIEW_AGENDA},
    {VIEW_TODAY, u"today", IDS_VIEW_TODAY_SHORT, IDS_VIEW_TODAY},
    {VIEW_WEEK, u"week", IDS_VIEW_WEEK_SHORT, IDS_VIEW_WEEK},
    {VIEW_HRWEEK, u"hrweek", IDS_VIEW_HOURLY_WEEK_SHORT, IDS_VIEW_HOURLY_WEEK},
    {VIEW_HRDAY, u"hrday", IDS_VIEW_HOURLY_DAY_SHORT, IDS_VIEW_HOURLY_DAY},
    {VIEW_MONTH, u"month", IDS_VIEW_MONTH_SHORT, IDS_VIEW_MONTH},
    {VIEW_YEAR, u"year", 0, 0},
    {VIEW_TASKS, u"tasks", IDS_VIEW_TASKS_SHORT, IDS_VIEW_TASKS},
    {VIEW_CONTACTS, u"contacts", IDS_VIEW_CONTACTS_SHORT, IDS_VIEW_CONTACTS},
    {VIEW_NOTES, u"notes", IDS_VIEW_NOTES_SHORT, IDS_VIEW_NOTES},
    {VIEW_SEARCH, u"search", IDS_VIEW_SEARCH_SHORT, IDS_VIEW_SEARCH},
    {VIEW_CALENDAR, u"calendar", 0, 0},
};

const CViewIdRow* FindRow(int viewId) {
    for (const CViewIdRow& row : kViewIds)
        if (row.id == viewId) return &row;
    return nullptr;
}

}  // namespace

int ViewIdFromKeyword(const WCHAR* keyword) {
    if (!keyword) return VIEW_NONE;
    for (const CViewIdRow& row : kViewIds)
        if (_wcsicmp(keyword, row.keyword) == 0) return row.id;
    return VIEW_NONE;
}

const WCHAR* ViewIdToKeyword(int viewId) {
    const CViewIdRow* row = FindRow(viewId);
    return row ? row->keyword : u"";
}

const WCHAR* GetViewShortNameById(int viewId) {
    const CViewIdRow* row = FindRow(viewId);
    // A row whose text number is 0 still goes through ViewText; "<>" is kept for ids that have no
    // row.
    return row ? ViewText(row->shortNameText) : u"<>";
}

const WCHAR* GetViewNameById(int viewId) {
    const CViewIdRow* row = FindRow(viewId);
    return row ? ViewText(row->nameText) : u"<>";
}
