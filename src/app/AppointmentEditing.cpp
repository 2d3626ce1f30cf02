// How the application reaches the appointment editor: the shared New
// Appointment command of the main window and the views, and the preview's
// Edit. A saved appointment reaches the views as the store's change
// notification, like any other change.
#include "app/Application.h"
#include "dialogs/PIMDlg_AppointmentEditor.h"
#include "dialogs/PIMDlg_TaskEditor.h"
#include "html/PreviewEditHook.h"
#include "pim/CategoryItemsVariable.h"
#include "pim/PimDefs.h"
#include "utilities/DateTime.h"
#include "views/View.h"

namespace {

constexpr int kNewAppointmentMinutes = 60;

INT_PTR EditFromPreview(HWND parent, CEOID oid, int itemKind, DATE date) {
    if (itemKind == ITEMKIND_APPOINTMENT) {
        CPIMDlg_AppointmentEditor editor;
        return editor.EditAppointment(parent, oid, date);
    }
    if (itemKind == ITEMKIND_TASK) return CPIMDlg_TaskEditor::EditTask(parent, oid, date);
    return 0;
}

}  // namespace

void CApplication::InstallItemEditors() { SetPreviewEditFunction(&EditFromPreview); }

void CApplication::NewAppointment() {
    DATE start = viewManager.GetCurrentDate();
    if (start == DATE_NONE) start = TodayPlusDays(0);
    DATE end = start;
    AddMinutes(end, kNewAppointmentMinutes);
    CCategoryItemsVariable filter;
    int noCategories = 0;
    if (CView* view = viewManager.GetCurrentView()) {
        view->GetCategoryFilter(&filter, &noCategories);
        view->GetNewAppointmentTimes(&start, &end, DATE_NONE);
    }
    // A filtered view proposes its categories for what is made in it, when
    // the user asked for that and the filter is not "no categories".
    const BOOL withFilter = noCategories == 0 && options.app.applyFilterOnNew.IsOn();
    CPIMDlg_AppointmentEditor editor;
    editor.NewAppointment(mainWindow, start, end, withFilter ? &filter : nullptr);
}
