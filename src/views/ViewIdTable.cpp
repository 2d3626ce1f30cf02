#include "views/ViewIdTable.h"

#include "platform/crt.h"
#include "views/ViewServices.h"

namespace {

struct CViewIdRow {
    int id;
    const WCHAR* keyword;
    UINT shortNameText;  // 0: none
    UINT nameText;       // 0: none
};

constexpr CViewIdRow kViewIds[] = {
    {VIEW_AGENDA, u"agenda", 1320, 1300},
    {VIEW_TODAY, u"today", 1323, 1303},
    {VIEW_WEEK, u"week", 1321, 1301},
    {VIEW_HRWEEK, u"hrweek", 1324, 1304},
    {VIEW_HRDAY, u"hrday", 1325, 1305},
    {VIEW_MONTH, u"month", 1322, 1302},
    {VIEW_YEAR, u"year", 0, 0},
    {VIEW_TASKS, u"tasks", 1326, 1306},
    {VIEW_CONTACTS, u"contacts", 1327, 1307},
    {VIEW_NOTES, u"notes", 1328, 1308},
    {VIEW_SEARCH, u"search", 1330, 1310},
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
    return row ? ViewText(row->shortNameText) : u"<>";
}

const WCHAR* GetViewNameById(int viewId) {
    const CViewIdRow* row = FindRow(viewId);
    return row ? ViewText(row->nameText) : u"<>";
}
