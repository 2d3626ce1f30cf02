// The commands every view shares: each view hands back the ones it does not
// carry out itself, and the main window those that arrive before a view
// shows.
#include "app/Application.h"
#include "dialogs/PIMDlg_AppointmentEditor.h"
#include "dialogs/PIMDlg_TaskEditor.h"
#include "dialogs/ViewSelectDialog.h"
#include "html/PIMPreviewDialog.h"
#include "options/Option.h"
#include "pim/CategoryItemsVariable.h"
#include "ui/DatePickerDlg.h"
#include "utilities/DateTime.h"
#include "utilities/FontCache.h"
#include "utilities/ResourceIds.h"
#include "views/View.h"
#include "views/ViewCommands.h"
#include "views/ViewIdTable.h"

namespace {

constexpr int kNewAppointmentMinutes = 60;

}  // namespace

int CApplication::OnCommand(int id, BOOL* handled) {
    const UINT command = static_cast<UINT>(id);
    BOOL known = TRUE;
    int result = 0;
    if (command >= CMD_EXTENSION_FIRST && command <= CMD_EXTENSION_LAST) {
        // Waits for the PIM menu extensions: their host runs the command for
        // the item it remembered when it built the menu, with the main window
        // as owner.
        result = 1;
    } else {
        switch (command) {
            case IDOK:
            case CMD_EXIT:
                // The window's destruction ends the message loop.
                PostMessageW(mainWindow, WM_CLOSE, 0, 0);
                break;
            case CMD_ABOUT:
                // Waits for the about dialog: it runs over the main window.
                break;
            case CMD_SETTINGS:
                // Waits for the settings pages: the current view's own page (or,
                // when it has none or asks for them, the general options) runs
                // over the main window; then the option and colour files are
                // saved and the views refreshed.
                break;
            case CMD_NEXT_VIEW: viewManager.ShowNextView(); break;
            case CMD_TODAY: {
                SYSTEMTIME today{};
                GetToday(today);
                viewManager.SetCurrentDate(SystemTimeToDate(today), TRUE);
                break;
            }
            case CMD_GOTO_DATE: GoToDate(); break;
            case CMD_SELECT_VIEW: {
                const int chosen = viewManager.PickView(nullptr);
                if (chosen != VIEW_NONE && chosen != viewManager.GetCurrentId()) SwitchView(chosen);
                break;
            }
            case CMD_NEW_TASK: NewTask(); break;
            case CMD_NEW_APPOINTMENT: NewAppointment(); break;
            default: known = FALSE; break;
        }
    }
    if (handled) *handled = known;
    return result;
}

void CApplication::GoToDate() {
    SYSTEMTIME date{};
    if (!DateToSystemTime(viewManager.GetCurrentDate(), date)) GetToday(date);
    CFontCache& fonts = GetSystemFontCache();
    const int result = RunDatePickerDialog(mainWindow, appInstance, IDD_FULL_SCREEN,
                                           LoadModuleString(languageModule, IDS_GO_TO_DATE_TITLE), &date, 0, FALSE,
                                           FALSE, static_cast<int>(options.cal.weekOne.GetCurrent()),
                                           static_cast<int>(options.cal.firstDayOfWeek.GetCurrent()),
                                           fonts.GetFont(9, FONTSTYLE_REGULAR), fonts.GetFont(9, FONTSTYLE_BOLD));
    if (result == DATEPICK_CHOSEN) viewManager.SetCurrentDate(SystemTimeToDate(date), TRUE);
}

// The preview over the view that asked; a delete or a completion made there
// reaches the views as the store's change notification, like any other.
void CApplication::ShowPreview(HWND owner, CEOID oid, int itemKind, DATE date, DATE secondDate) {
    CPIMPreviewDialog preview;
    preview.Show(owner, oid, itemKind, date, 1, secondDate);
}

int CApplication::RunViewSelection(HWND owner, CViewManager* manager) {
    CViewSelectDialog dialog;
    return dialog.Run(owner, manager, 0);
}

// A task of the current date, or of the dates the current view proposes,
// in the categories its filter shows (none when it shows the items without
// categories).
void CApplication::NewTask() {
    DATE start = viewManager.GetCurrentDate();
    DATE due = start;
    CCategoryItemsVariable filter;
    int noCategories = 0;
    if (CView* view = viewManager.GetCurrentView()) {
        view->GetCategoryFilter(&filter, &noCategories);
        view->GetNewTaskDates(&start, &due);
    }
    CPIMDlg_TaskEditor::NewTask(mainWindow, start, due, noCategories ? nullptr : &filter);
}

// An hour from the current date, or the times the current view proposes,
// with the categories its filter shows when "App.ApplyFilterOnNew" asks for
// them (none when it shows the items without categories).
void CApplication::NewAppointment() {
    DATE start = viewManager.GetCurrentDate();
    DATE end = start;
    AddMinutes(end, kNewAppointmentMinutes);
    CCategoryItemsVariable filter;
    int noCategories = 0;
    if (CView* view = viewManager.GetCurrentView()) {
        view->GetCategoryFilter(&filter, &noCategories);
        view->GetNewAppointmentTimes(&start, &end, DATE_NONE);
    }
    const BOOL withFilter = noCategories == 0 && options.app.applyFilterOnNew.IsOn();
    CPIMDlg_AppointmentEditor editor;
    editor.NewAppointment(mainWindow, start, end, withFilter ? &filter : nullptr);
}

BOOL CApplication::OnSharedCommand(HWND, int id, HWND, int) {
    BOOL handled = FALSE;
    OnCommand(id, &handled);
    return handled;
}
