#include "pim/OutlookMobileTaskList.h"

#include <cstring>
#include <memory>

#include "pim/CategoryItemsBase.h"
#include "pim/ComRef.h"
#include "pim/ListRecordReader.h"
#include "pim/PimDatabase.h"
#include "pim/PimDefs.h"
#include "pim/PoomSession.h"
#include "pim/PtrList.h"
#include "platform/crt.h"
#include "utilities/DateTime.h"

const CEPROPID COutlookMobileTaskList::kListProps[kListPropCount] = {
    PIMPR_OID,
    PIMPR_CATEGORIES,
    PIMPR_SUBJECT,
    PIMPR_SENSITIVITY,
    PIMPR_IS_RECURRING,
    PIMPR_REMINDER_SET,
    PIMPR_IMPORTANCE,
    PIMPR_TEAM_TASK,
    PIMPR_START_DATE,
    PIMPR_DUE_DATE,
    PIMPR_DATE_COMPLETED,
    PIMPR_COMPLETE,
    PIMPR_RECURRING_REGENERATING,
};

namespace {

constexpr DWORD kRecordBufferBytes = 20480;
// A body stream longer than this holds notes of 5 characters or more (the
// platform's 30 bytes with its 16-byte value), as the object model's notes
// test finds.
constexpr DWORD kNotesStreamBytes = sizeof(CEPROPVAL) + 14;

// The program folder's marker file that turns the direct read off.
BOOL MarkerFileExists() {
    WCHAR path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (n == 0) return FALSE;
    WCHAR* slash = wcsrchr(path, u'\\');
    if (!slash) return FALSE;
    slash[0] = 0;
    if (wcslen(path) + 12 >= MAX_PATH) return FALSE;
    wcscat(path, u"\\pvtapi.txt");
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

COutlookMobileTaskList::COutlookMobileTaskList(CPoomSession* owner) : COutlookMobilePIMItemList(ITEMKIND_TASK, owner) {
    databaseLoader = !MarkerFileExists();
}

COutlookMobileTaskList::~COutlookMobileTaskList() { StopLoader(TRUE); }

COutlookMobilePIMItem* COutlookMobileTaskList::CreateItem(BOOL append) {
    auto* task = new COutlookMobileTask;
    if (append) {
        Guard guard(*this);
        Append(task);
    }
    return task;
}

const CEPROPID* COutlookMobileTaskList::GetPropIds(int* countOut, BOOL rebuild) {
    Guard guard(*this);
    if (propIds.empty() || rebuild) propIds.assign(kListProps, kListProps + kListPropCount);
    if (countOut) *countOut = static_cast<int>(propIds.size());
    return propIds.data();
}

int COutlookMobileTaskList::Load(BOOL async, HWND window, UINT message) { return StartLoad(async, window, message); }

int COutlookMobileTaskList::GetTasksDatabase() const { return PIMDB_TASKS; }

BOOL COutlookMobileTaskList::RunLoader(int* countOut) {
    return databaseLoader ? LoadFromDatabase(countOut) : LoadThroughObjectModel(countOut);
}

BOOL COutlookMobileTaskList::LoadFromDatabase(int* countOut) {
    *countOut = 0;
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
    Sleep(50);
    Guard guard(*this);
    SetBusy(FALSE);
    // Changes handled between the reload's start and this point are in what
    // the load reads: what they added goes, so nothing is listed twice.
    DeleteAll();
    CListRecordReader reader(kRecordBufferBytes);
    int idCount = 0;
    const CEPROPID* ids = GetPropIds(&idCount, FALSE);
    if (!reader.HasBuffer()) return FALSE;
    const CPimVolumeMount volume;
    if (!volume.IsMounted()) return FALSE;
    // A volume without a readable tasks database still makes a loaded list:
    // the tasks the change handling adds later are found by the day queries.
    CPimDatabase tasks(GetTasksDatabase());
    if (tasks.IsOpen()) SetBusy(TRUE);
    const DWORD total = tasks.GetRecordCount();
    const DWORD pause = total / 8;
    int read = 0;
    for (DWORD i = 0; i < total && KeepRunning(); ++i) {
        if (!(i == 0 ? tasks.SeekFirst() : tasks.SeekNext())) break;
        // The load yields to the program about eight times a pass.
        if (pause > 0 && i % pause == 0) Sleep(100);
        WORD count = 0;
        const CEPROPVAL* values = reader.Read(tasks.handle.Get(), ids, idCount, &count);
        if (!values || count == 0) continue;
        auto* task = new COutlookMobileTask;
        task->LoadFromRecord(nullptr, values, count);
        Append(task);
        ++read;
        // The size of the body stream, without reading it.
        CEPROPID bodyId = PIMPR_BODY_BINARY;
        WORD bodyCount = 1;
        LPBYTE none = nullptr;
        DWORD bodySize = 0;
        CeReadRecordProps(tasks.handle.Get(), 0, &bodyCount, &bodyId, &none, &bodySize);
        if (bodySize > kNotesStreamBytes) task->hasNotes.store(TRUE, std::memory_order_relaxed);
    }
    tasks.Close();
    AddVolumeCategories(Head());
    SetLoaded();
    SetBusy(FALSE);
    *countOut = read;
    return TRUE;
}

BOOL COutlookMobileTaskList::LoadThroughObjectModel(int* countOut) {
    *countOut = 0;
    Guard guard(*this);
    SetBusy(FALSE);
    // Changes handled between the reload's start and this point are in what
    // the load reads: what they added goes, so nothing is listed twice.
    DeleteAll();
    std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[kRecordBufferBytes]);
    if (!buffer) return FALSE;
    int idCount = 0;
    const CEPROPID* ids = GetPropIds(&idCount, FALSE);
    CComRef<IPOutlookItemCollection> items(session ? session->GetSortedItems(PIMFOLDER_TASKS, nullptr, FALSE)
                                                   : nullptr);
    if (!items) return FALSE;
    SetBusy(TRUE);
    int total = 0;
    items->get_Count(&total);
    int read = 0;
    for (int i = 1; i <= total && KeepRunning(); ++i) {
        CComRef<IDispatch> item;
        if (FAILED(items->Item(i, item.Out())) || !item) continue;
        auto* task = new COutlookMobileTask;
        // A task too large for the buffer is read into one the store sizes.
        if (task->LoadFromItem(item.Get(), ids, idCount, TRUE, buffer.get(), kRecordBufferBytes, TRUE, 0, nullptr) ||
            task->LoadFromItem(item.Get(), ids, idCount, FALSE, nullptr, 0, TRUE, 0, nullptr)) {
            Append(task);
            ++read;
        } else {
            delete task;
        }
        std::memset(buffer.get(), 0, kRecordBufferBytes);
    }
    SetLoaded();
    SetBusy(FALSE);
    *countOut = read;
    return TRUE;
}

void COutlookMobileTaskList::OnItemChanged(CEOID oid, UINT message) {
    if (IsCreateNotification(message) || IsChangeNotification(message)) {
        // Through the object model, whichever loader filled the list.
        Refresh(oid, nullptr);
    } else if (IsDeleteNotification(message)) {
        // Marked, not unlinked: the wrapper stays (views may still show it)
        // and goes with the list.
        MarkDeleted(oid);
    }
}

int COutlookMobileTaskList::GetDayTasks(DWORD day, CPtrList* out, BOOL completed, BOOL undated, BOOL overdue,
                                        BOOL wholeSpan, const CCategoryItemsBase* filter, int mode) {
    SYSTEMTIME today;
    GetLocalTime(&today);
    return GetDayTasksAt(day, today, out, completed, undated, overdue, wholeSpan, filter, mode);
}

int COutlookMobileTaskList::GetDayTasksAt(DWORD day, const SYSTEMTIME& today, CPtrList* out, BOOL completed,
                                          BOOL undated, BOOL overdue, BOOL wholeSpan, const CCategoryItemsBase* filter,
                                          int mode) {
    // A list handed in is emptied whatever follows, so it never keeps the
    // tasks of the day it was last filled for.
    if (out) out->SetDays(day, day);
    if (!IsLoaded()) return 0;
    SYSTEMTIME dayTime{};
    DateToSystemTime(static_cast<DATE>(day), dayTime);
    const bool isToday = dayTime.wYear == today.wYear && dayTime.wMonth == today.wMonth && dayTime.wDay == today.wDay;
    int taken = 0;
    Guard guard(*this);
    for (auto* p = Head(); p; p = p->next.load(std::memory_order_relaxed)) {
        if (p->IsDeleted()) continue;
        auto* task = static_cast<COutlookMobileTask*>(p);
        if (!PassesCategoryFilter(task->categories, filter, mode)) continue;
        bool take = false;
        if (isToday &&
            ((overdue && task->IsOverdueOn(day)) || (undated && task->HasNoDueDate() && !task->IsComplete())))
            take = true;
        if (!take) {
            if (completed && task->IsCompletedOn(day)) {
                take = true;
            } else if (!task->IsComplete() || completed) {
                take = wholeSpan ? task->IsActiveOn(day) != FALSE : task->StartsOn(day) || task->IsDueOn(day);
            }
        }
        if (!take) continue;
        if (out) out->Add(task);
        ++taken;
    }
    return out ? out->GetCount() : taken;
}

int COutlookMobileTaskList::GetFiltered(CPtrList* out, BOOL includeCompleted, const CCategoryItemsBase* filter,
                                        int mode) {
    if (!IsLoaded()) return 0;
    int taken = 0;
    Guard guard(*this);
    for (auto* p = Head(); p; p = p->next.load(std::memory_order_relaxed)) {
        if (p->IsDeleted()) continue;
        auto* task = static_cast<COutlookMobileTask*>(p);
        if (!PassesCategoryFilter(task->categories, filter, mode)) continue;
        if (task->IsComplete() && !includeCompleted) continue;
        if (out) out->Add(task);
        ++taken;
    }
    return out ? out->GetCount() : taken;
}
