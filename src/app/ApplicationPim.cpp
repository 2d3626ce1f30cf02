// The application's side of the PIM data layer: what it hands the layer at
// start, the log-on with the main window as the target of change
// notifications, and the staged loads of appointments, contacts and tasks.
#include "app/Application.h"
#include "dialogs/PIMDlg_AppointmentEditor.h"
#include "dialogs/PIMDlg_TaskEditor.h"
#include "html/PreviewEditHook.h"
#include "pim/AppointmentStore.h"
#include "pim/OutlookMobileAppointment.h"
#include "pim/OutlookMobileContactList.h"
#include "pim/OutlookMobileTaskList.h"
#include "pim/PimDefs.h"
#include "pim/PimDevice.h"
#include "pim/PimPrompt.h"
#include "pim/PimText.h"
#include "utilities/AppMessages.h"
#include "utilities/DateTime.h"
#include "utilities/ImageLoading.h"
#include "utilities/ResourceIds.h"
#include "views/View.h"
#include "views/ViewIdTable.h"

#include <vector>

namespace {

// Change notifications of the store's three folders: changes made in this
// process and in others.
constexpr DWORD kFolderNotifications = 3;
// What the appointment store reads of each appointment besides its times:
// subject, location, categories, meeting status and sensitivity.
constexpr DWORD kAppointmentLoadFlags = 0xD3;

UINT MessageBoxFlags(const PimPromptRequest& request) {
    UINT flags = 0;
    switch (request.buttons) {
        case PimButtons::Ok: flags = MB_OK; break;
        case PimButtons::OkCancel: flags = MB_OKCANCEL; break;
        case PimButtons::YesNo: flags = MB_YESNO; break;
        case PimButtons::YesNoCancel: flags = MB_YESNOCANCEL; break;
    }
    switch (request.icon) {
        case PimIcon::Question: flags |= MB_ICONQUESTION; break;
        case PimIcon::Information: flags |= MB_ICONINFORMATION; break;
        case PimIcon::Exclamation: flags |= MB_ICONEXCLAMATION; break;
    }
    if (request.foreground) flags |= MB_SETFOREGROUND;
    return flags;
}

PimAnswer AskWithMessageBox(const PimPromptRequest& request) {
    const WCHAR* caption = request.caption ? request.caption : kProductName;
    switch (MessageBoxW(request.owner, request.text, caption, MessageBoxFlags(request))) {
        case IDOK: return PimAnswer::Ok;
        case IDYES: return PimAnswer::Yes;
        case IDNO: return PimAnswer::No;
        default: return PimAnswer::Cancel;
    }
}

// The preview's Edit: the editor of the item's kind over the preview; for
// an appointment `date` is the previewed occurrence's start when known.
INT_PTR EditPreviewedItem(HWND parent, CEOID oid, int itemKind, DATE date) {
    if (itemKind == ITEMKIND_TASK) return CPIMDlg_TaskEditor::EditTask(parent, oid, date);
    if (itemKind == ITEMKIND_APPOINTMENT) {
        CPIMDlg_AppointmentEditor editor;
        return editor.EditAppointment(parent, oid, date);
    }
    return 0;
}

}  // namespace

void CApplication::SetUpPimLayer() {
    SetPimTextModule(languageModule);
    SetPimDeviceFacts(deviceInfo.IsSmartphone(), deviceInfo.IsJapanese());
    SetPimPromptHandler(AskWithMessageBox);
    COutlookMobileAppointment::SetRecurrencePromptStrings(
        CRecurrencePromptStrings{IDS_RECURRING_APPOINTMENT, IDS_OPEN_OCCURRENCE_OR_SERIES});
    COutlookMobileAppointment::SetMeetingPromptStrings(
        CMeetingPromptStrings{nullptr, IDS_MEETING, IDS_RECURRENCE_CHANGE_DROPS_EXCEPTIONS, IDS_MEETING_NOTIFY});
    categories.SetIconLoader(LoadCategoryIconFile);
    COutlookMobileContact::SetPictureDecoder(DecodeStreamPicture);
    session.SetOptions(&options);
    SetPreviewEditFunction(EditPreviewedItem);
}

void CApplication::LogOnToPimStore() {
    // The store's change messages reach the session's hidden window, a
    // child of the main window; the session posts APPMSG_PIM_CHANGED here.
    if (!session.Logon(mainWindow, TRUE, appInstance)) return;
    session.SetNotifyTarget(mainWindow, APPMSG_PIM_CHANGED, &categories);
    session.EnableNotifications(kFolderNotifications);
    if (CAppointmentStore* store = session.GetAppointmentStore()) store->SetLoadFlags(kAppointmentLoadFlags);
}

void CApplication::StartFirstViewLoad() {
    CView* view = viewManager.FindView(firstViewId);
    if (!view) return;
    switch (view->GetPrimaryData()) {
        case VDATA_CONTACTS: StartContactsLoad(); return;
        case VDATA_TASKS: StartTasksLoad(); return;
        case VDATA_CALENDAR: break;
        default: return;
    }
    // The days the view shows first: a month view (42 days) starts with the
    // coming week, a view of a few days is widened; the store keeps one span
    // on either side. This request leaves the load flags alone: the staged
    // loads still run once each.
    CAppointmentStore* store = session.GetAppointmentStore();
    if (!store) return;
    DATE first = static_cast<DATE>(view->GetFirstDay());
    DATE last = static_cast<DATE>(view->GetLastDay());
    const int days = static_cast<int>(last - first) + 1;
    if (days == 42) {
        first = static_cast<DATE>(DayNumber(Now()));
        last = first + 6;
    } else if (days < 5) {
        first -= 2;
        last += 5;
    }
    const DATE span = last - first + 1;
    store->SetVisibleRange(first - span, last + span);
    store->RequestRange(first, last, mainWindow, APPMSG_APPTS_READY, 0);
}

BOOL CApplication::StartAppointmentsLoad() {
    if (loadFlags & (LOADFLAG_APPTS | LOADFLAG_APPTS_STARTED)) return FALSE;
    CAppointmentStore* store = session.GetAppointmentStore();
    if (!store) return FALSE;
    loadFlags |= LOADFLAG_APPTS_STARTED;
    // The current month and a week on either side.
    SYSTEMTIME day{};
    DateToSystemTime(viewManager.GetCurrentDate(), day);
    const DATE first = MakeDate(day.wMonth, 1, day.wYear, 0, 0) - 7;
    const DATE last = MakeDate(day.wMonth, DaysInMonth(day.wYear, day.wMonth), day.wYear, 0, 0) + 7;
    store->SetVisibleRange(first, last);
    store->RequestRange(first, last, mainWindow, APPMSG_APPTS_READY, 0);
    return TRUE;
}

BOOL CApplication::StartContactsLoad() {
    if (loadFlags & (LOADFLAG_CONTACTS | LOADFLAG_CONTACTS_STARTED)) return FALSE;
    COutlookMobileContactList* contacts = session.GetContactList();
    if (!contacts) return FALSE;
    loadFlags |= LOADFLAG_CONTACTS_STARTED;
    contacts->Load(TRUE, mainWindow, APPMSG_CONTACTS_READY);
    return TRUE;
}

BOOL CApplication::StartTasksLoad() {
    if (loadFlags & (LOADFLAG_TASKS | LOADFLAG_TASKS_STARTED)) return FALSE;
    COutlookMobileTaskList* tasks = session.GetTaskList();
    if (!tasks) return FALSE;
    loadFlags |= LOADFLAG_TASKS_STARTED;
    tasks->Load(TRUE, mainWindow, APPMSG_TASKS_READY);
    return TRUE;
}

void CApplication::OnPimChanged() {
    // Taken out of the queue before the views hear of them: a view that
    // reacts may run code that queues further changes, which then wait for
    // the next APPMSG_PIM_CHANGED instead of being emptied unseen.
    std::vector<CPimNotification> changes;
    const int count = session.GetNotificationCount();
    for (int i = 0; i < count; ++i) {
        CPimNotification change{};
        if (session.GetNotification(i, &change)) changes.push_back(change);
    }
    session.ClearNotifications();
    for (const CPimNotification& change : changes)
        viewManager.NotifyPimChange(change.folder, change.oid, change.message);
}
