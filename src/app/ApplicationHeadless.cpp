// The command line's open, edit and new: they run in the starting process,
// whether or not another instance runs, with a dialog of their own and no
// main window, and end the process when it closes.
#include "app/Application.h"
#include "dialogs/PIMDlg_AppointmentEditor.h"
#include "dialogs/PIMDlg_TaskEditor.h"
#include "pim/ComRef.h"
#include "pim/PimDefs.h"
#include "pim/PoomSession.h"
#include "utilities/DateTime.h"

namespace {

// The last day a new item may start on: 31 December 2999.
constexpr DATE kLastNewItemDay = 401768.0;
// A new item starts two hours from now, at the latest at 22:00, and lasts
// an hour.
constexpr int kNewItemHoursAhead = 2;
constexpr int kNewItemLatestHour = 22;
constexpr int kNewItemMinutes = 60;

DATE Today() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return static_cast<DATE>(DayNumber(SystemTimeToDate(now)));
}

// The item's kind as the store knows it (0 for an item it does not know),
// through a connection of its own.
int StoredItemKind(CEOID oid) {
    CPoomSession session;
    if (!session.Logon(nullptr)) return 0;
    CComRef<IItem> item;
    if (FAILED(session.GetItemFromOidEx(oid, 0, item.Out())) || !item) return 0;
    int kind = 0;
    if (FAILED(item->get_DefaultItemType(&kind))) return 0;
    return kind;
}

// The platform's contact form on the item; what it confirms is saved.
void EditContactInForm(IItem* contact) {
    if (contact && contact->Edit(nullptr) == S_OK) contact->Save();
}

}  // namespace

DATE CApplication::CommandLineDay() const {
    const DATE date = commandLine.GetDate();
    return date == 0.0 ? Today() : date;
}

void CApplication::RunHeadlessCommand() {
    const CEOID oid = commandLine.GetItemId();
    switch (commandLine.GetCommand()) {
        case CMDLINE_OPEN: {
            if (oid == 0) return;
            const int kind = StoredItemKind(oid);
            if (kind == 0) return;
            InitHeadless();
            ShowPreview(nullptr, oid, kind, CommandLineDay(), DATE_NONE);
            return;
        }
        case CMDLINE_EDIT: {
            if (oid == 0) return;
            const int kind = StoredItemKind(oid);
            if (kind == 0) return;
            InitHeadless();
            if (kind == ITEMKIND_TASK) {
                CPIMDlg_TaskEditor::EditTask(nullptr, oid, CommandLineDay());
            } else if (kind == ITEMKIND_APPOINTMENT) {
                CPIMDlg_AppointmentEditor editor;
                editor.EditAppointment(nullptr, oid, CommandLineDay());
            } else if (kind == ITEMKIND_CONTACT) {
                CPoomSession contacts;
                CComRef<IItem> contact;
                if (contacts.Logon(nullptr) && SUCCEEDED(contacts.GetItemFromOidEx(oid, 0, contact.Out())))
                    EditContactInForm(contact.Get());
            }
            return;
        }
        case CMDLINE_NEW: RunNewItemCommand(); return;
        default: return;
    }
}

void CApplication::RunNewItemCommand() {
    const int kind = commandLine.GetItemKind();
    if (kind != ITEMKIND_APPOINTMENT && kind != ITEMKIND_TASK && kind != ITEMKIND_CONTACT) return;
    DATE day = commandLine.GetDate();
    if (day <= 0.0 || day > kLastNewItemDay) day = Today();
    SYSTEMTIME now{};
    GetLocalTime(&now);
    const int hour =
        now.wHour + kNewItemHoursAhead < kNewItemLatestHour ? now.wHour + kNewItemHoursAhead : kNewItemLatestHour;
    DATE start = static_cast<DATE>(DayNumber(day));
    AddMinutes(start, hour * 60);
    DATE end = start;
    AddMinutes(end, kNewItemMinutes);

    InitHeadless();
    if (kind == ITEMKIND_APPOINTMENT) {
        CPIMDlg_AppointmentEditor editor;
        editor.NewAppointment(nullptr, start, end, nullptr);
    } else if (kind == ITEMKIND_TASK) {
        CPIMDlg_TaskEditor::NewTask(nullptr, start, end, nullptr);
    } else {
        CPoomSession contacts;
        if (!contacts.Logon(nullptr)) return;
        IPOutlookApp2* application = contacts.GetApplication();
        CComRef<IDispatch> created;
        if (!application || FAILED(application->CreateItem(olContactItem, created.Out())) || !created) return;
        CComRef<IItem> contact;
        created->QueryInterface(IID_IItem, contact.OutVoid());
        EditContactInForm(contact.Get());
    }
}
