/*
 * Gathers the user's calendar options and the system fonts and opens the date dialog with them.
 */
#include "dialogs/UserDatePicker.h"

#include "options/AppOptions.h"
#include "ui/DatePickerDlg.h"
#include "ui/UiServices.h"
#include "utilities/FontCache.h"
#include "utilities/ResourceIds.h"

int RunUserDatePicker(HWND owner, const WCHAR* title, SYSTEMTIME* date, BOOL allowNone) {
    const CUiServices& services = UiServices();
    // These values go to the dialog unchanged when there are no options: focus off the grid, week
    // rule -1, first day 0.
    BOOL focusGrid = FALSE;
    int weekRule = -1;
    int firstDay = 0;
    if (services.options != nullptr) {
        focusGrid = services.options->app.datePickFocus.IsOn();
        weekRule = static_cast<int>(services.options->cal.weekOne.GetCurrent());
        firstDay = static_cast<int>(services.options->cal.firstDayOfWeek.GetCurrent());
    }
    // Without a font cache both fonts are passed as null. Otherwise the cache keeps ownership, so
    // nothing is deleted here.
    HFONT regular = nullptr;
    HFONT bold = nullptr;
    if (services.systemFonts != nullptr) {
        regular = services.systemFonts->GetFont(9, FONTSTYLE_REGULAR);
        bold = services.systemFonts->GetFont(9, FONTSTYLE_BOLD);
    }
    return RunDatePickerDialog(owner, ProgramModule(), IDD_FULL_SCREEN, title, date, 0, allowNone, focusGrid, weekRule,
                               firstDay, regular, bold);
}
