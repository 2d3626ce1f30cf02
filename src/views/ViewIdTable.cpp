#include "views/ViewIdTable.h"

#include "platform/crt.h"

namespace {

struct CViewKeyword {
    int id;
    const WCHAR* keyword;
};

constexpr CViewKeyword kViewKeywords[] = {
    {VIEW_AGENDA, u"agenda"},   {VIEW_TODAY, u"today"},   {VIEW_WEEK, u"week"},         {VIEW_HRWEEK, u"hrweek"},
    {VIEW_HRDAY, u"hrday"},     {VIEW_MONTH, u"month"},   {VIEW_YEAR, u"year"},         {VIEW_TASKS, u"tasks"},
    {VIEW_CONTACTS, u"contacts"}, {VIEW_NOTES, u"notes"}, {VIEW_SEARCH, u"search"},     {VIEW_CALENDAR, u"calendar"},
};

}  // namespace

int ViewIdFromKeyword(const WCHAR* keyword) {
    if (!keyword) return VIEW_NONE;
    for (const CViewKeyword& row : kViewKeywords)
        if (_wcsicmp(keyword, row.keyword) == 0) return row.id;
    return VIEW_NONE;
}

const WCHAR* ViewIdToKeyword(int viewId) {
    for (const CViewKeyword& row : kViewKeywords)
        if (row.id == viewId) return row.keyword;
    return u"";
}
