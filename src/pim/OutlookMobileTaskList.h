// COutlookMobileTaskList: every task of the PIM store in memory, loaded on a
// short-lived thread and kept current by the tasks folder's change
// notifications; it answers the day queries and the Tasks view's filtered
// query. By default the tasks are read from the volume's tasks database
// directly; a file "pvtapi.txt" in the program's folder makes the list load
// them through the object model instead (the two give the same wrappers).
#pragma once

#include "pim/OutlookMobilePIMItemList.h"
#include "pim/OutlookMobileTask.h"

class CCategoryItemsBase;
class CPtrList;

class COutlookMobileTaskList : public COutlookMobilePIMItemList {
public:
    static constexpr int kListPropCount = 13;
    static const CEPROPID kListProps[kListPropCount];

    explicit COutlookMobileTaskList(CPoomSession* session);
    ~COutlookMobileTaskList() override;

    COutlookMobilePIMItem* CreateItem(BOOL append) override;
    const CEPROPID* GetPropIds(int* countOut, BOOL rebuild) override;
    // The main window loads with `async` and APPMSG_TASKS_READY: wParam 0
    // (LIST_LOAD_FAILED when the store could not be read), lParam the count.
    int Load(BOOL async, HWND window, UINT message);
    // A change of the tasks folder (on the UI thread).
    void OnItemChanged(CEOID oid, UINT message);
    // The day's tasks into `out` (emptied first): on today the overdue and
    // undated ones when asked, else those completed on the day (when asked),
    // starting or due on it, or (wholeSpan) active on it; filtered by
    // category. The list's count (the number taken without a list).
    int GetDayTasks(DWORD day, CPtrList* out, BOOL completed, BOOL undated, BOOL overdue, BOOL wholeSpan,
                    const CCategoryItemsBase* filter, int mode);
    int GetDayTasksAt(DWORD day, const SYSTEMTIME& today, CPtrList* out, BOOL completed, BOOL undated, BOOL overdue,
                      BOOL wholeSpan, const CCategoryItemsBase* filter, int mode);
    // Every task passing the category filter (complete ones only when
    // asked), appended to `out` when given; how many.
    int GetFiltered(CPtrList* out, BOOL includeCompleted, const CCategoryItemsBase* filter, int mode);
    // Whether this list reads the tasks database directly.
    BOOL UsesDatabaseLoader() const { return databaseLoader; }

protected:
    BOOL RunLoader(int* countOut) override;
    // The database the direct load reads (PIMDB_TASKS).
    virtual int GetTasksDatabase() const;

private:
    BOOL LoadFromDatabase(int* countOut);
    BOOL LoadThroughObjectModel(int* countOut);

    BOOL databaseLoader = TRUE;
};
