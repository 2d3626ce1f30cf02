/*
 * Picks colours for appointments and tasks by combining the user's colour choice with the item's
 * state, its categories and the colour scheme. Options, scheme and category table are read from
 * ViewServices on each call, so a changed setting shows at the next drawing. The text and
 * indicator functions share the status and category lookups, and DrawIndicatorBar uses the
 * indicator functions for its width and colour. LoadBusyBarStyle copies the same scheme into a
 * style for the busy bar.
 */
#include "views/ItemColors.h"

#include "options/AppOptions.h"
#include "options/ColorScheme.h"
#include "pim/CategoryTable.h"
#include "pim/OutlookMobileAppointment.h"
#include "pim/OutlookMobileTask.h"
#include "pim/PimDefs.h"
#include "utilities/ScopedHandle.h"
#include "utilities/ScreenScale.h"
#include "views/ViewServices.h"

namespace {

// Colours and options are dereferenced without a test, so both must be set in ViewServices before
// anything here is called; the category table alone may be null.
const CColorScheme& Colors() { return *ViewServices().colors; }
const CAppOptions& Options() { return *ViewServices().options; }

// "App.TextColors" and "App.IndicatorColors".
constexpr DWORD COLORBY_STATUS = 1;
constexpr DWORD COLORBY_CATEGORY = 2;

DATE OrNow(DATE reference) { return reference == DATE_NONE ? Now() : reference; }

// Ended earlier on now's own day.
BOOL EndedToday(const COutlookMobileAppointment& appointment, DATE now) {
    // At 15:00, an appointment that ended at 14:00 today counts and one that ended at 23:00
    // yesterday does not. One ending exactly now has not ended yet.
    return appointment.end < now && DayNumber(appointment.end) == DayNumber(now);
}

}  // namespace

COLORREF GetBusyStatusColor(int status) {
    switch (status) {
        case BUSY_FREE: return Colors().apptFree.GetCurrent();
        case BUSY_TENTATIVE: return Colors().apptTentative.GetCurrent();
        case BUSY_BUSY: return Colors().apptBusy.GetCurrent();
        case BUSY_OUTOFOFFICE: return Colors().apptOutOfOffice.GetCurrent();
        default: return Colors().appt.GetCurrent();
    }
}

// An empty result is kept apart from colour 0, which is black and a valid choice; the caller picks
// its own fallback.
std::optional<COLORREF> GetCategoryColor(const COutlookMobilePIMItem& item) {
    const CCategoryTable* table = ViewServices().categories;
    if (table == nullptr) return std::nullopt;
    BOOL has = FALSE;
    const int count = item.categories.GetCount();
    if (count == 0) {
        const COLORREF color = table->GetSpecialColor(CCategoryTable::kSpecialNoCategories, 0, &has);
        return has ? std::optional<COLORREF>(color) : std::nullopt;
    }
    // The item's own category order decides: if the first has no colour and the second is red, the
    // item is red.
    for (int i = 0; i < count; ++i) {
        const COLORREF color = table->GetColorByName(item.categories.GetItem(i), 0, &has);
        if (has) return color;
    }
    return std::nullopt;
}

COLORREF GetAppointmentTextColor(const COutlookMobileAppointment& appointment, DATE reference) {
    // Tested before the option, so the colour for past appointments wins over status and category.
    if (EndedToday(appointment, OrNow(reference))) return Colors().apptTodayPast.GetCurrent();
    switch (Options().app.textColors.GetCurrent()) {
        case COLORBY_STATUS: return GetBusyStatusColor(appointment.busyStatus);
        case COLORBY_CATEGORY: return GetCategoryColor(appointment).value_or(Colors().appt.GetCurrent());
        default: return Colors().appt.GetCurrent();
    }
}

COLORREF GetAppointmentSecondaryColor(const COutlookMobileAppointment& appointment, DATE reference) {
    if (EndedToday(appointment, OrNow(reference))) return Colors().apptTodayPast.GetCurrent();
    return Colors().appt.GetCurrent();
}

// By status the tests run in a fixed order: overdue, complete, future or undated, then normal. By
// category, a task whose categories give no colour is drawn as a normal one.
COLORREF GetTaskTextColor(const COutlookMobileTask& task, DATE reference) {
    const CColorScheme& colors = Colors();
    switch (Options().app.textColors.GetCurrent()) {
        case COLORBY_STATUS: {
            const DWORD shown = DayNumber(OrNow(reference));
            const BOOL hasDue = task.dueDate != DATE_NONE;
            // Whole days are compared, so a task due on the shown day is not overdue, whatever the
            // time.
            if (!task.IsComplete() && hasDue && DayNumber(task.dueDate) < shown) return colors.taskOverdue.GetCurrent();
            if (task.IsComplete()) return colors.taskComplete.GetCurrent();
            if (hasDue) {
                // The start date decides when a task stops being future, or the due date if there
                // is no start. Starting on the 10th and due on the 12th, an open task is future on
                // the 9th, normal from the 10th to the 12th and overdue on the 13th.
                const DATE first = task.startDate != DATE_NONE ? task.startDate : task.dueDate;
                if (shown < DayNumber(first)) return colors.taskFuture.GetCurrent();
            } else {
                // Reached without a due date even when a start date is set.
                return colors.taskUndated.GetCurrent();
            }
            return colors.taskNormal.GetCurrent();
        }
        case COLORBY_CATEGORY: return GetCategoryColor(task).value_or(colors.taskNormal.GetCurrent());
        default: return colors.taskNormal.GetCurrent();
    }
}

// The same for each task, complete or overdue, so the parameter is not used.
COLORREF GetTaskSecondaryColor(const COutlookMobileTask&) { return Colors().taskNormal.GetCurrent(); }

std::optional<COLORREF> GetIndicatorColor(const COutlookMobileAppointment& appointment) {
    switch (Options().app.indicatorColors.GetCurrent()) {
        case 0: return std::nullopt;
        case COLORBY_STATUS: return GetBusyStatusColor(appointment.busyStatus);
        case COLORBY_CATEGORY: return GetCategoryColor(appointment);
        default: return RGB(0, 0, 0);
    }
}

int GetIndicatorWidth() {
    if (Options().app.indicatorColors.GetCurrent() == 0) return 0;
    // The bar is ScaledX(2) + 2 wide with its frame, the gap ScaledX(2). Where ScaledX(2) is 2
    // this makes 4 + 2 = 6. DrawIndicatorBar repeats the bar's part of this sum, so change both
    // together.
    return 2 * ScaledX(2) + 2;
}

void DrawIndicatorBar(const COutlookMobileAppointment& appointment, HDC dc, RECT& row) {
    const int width = GetIndicatorWidth();
    if (width == 0) return;
    if (const std::optional<COLORREF> color = GetIndicatorColor(appointment)) {
        // A black frame one pixel wide around the colour, one pixel inside
        // the row at top and bottom.
        RECT bar = {row.left, row.top + 1, row.left + ScaledX(2) + 2, row.bottom - 1};
        FillRect(dc, &bar, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        // The frame is what remains of the black bar when the colour is filled one pixel further
        // in. If the brush cannot be made, the bar stays black.
        bar = {bar.left + 1, bar.top + 1, bar.right - 1, bar.bottom - 1};
        if (const ScopedBrush brush(CreateSolidBrush(*color)); brush) FillRect(dc, &bar, brush.Get());
    }
    // Moved even when no colour was found and nothing drawn, so that the texts of all rows line
    // up.
    row.left += width;
}

void LoadBusyBarStyle(CBusyBarStyle& style) {
    const CAppOptions& options = Options();
    const CColorScheme& colors = Colors();
    style.drawWhenEmpty = TRUE;
    style.enabled = TRUE;
    style.firstHour = static_cast<int>(options.cal.hrStatBegin.GetCurrent());
    // The end option is an hour, the style wants a count: 8 and 18 give 10. firstHour must be set
    // before this line.
    style.hourCount = static_cast<int>(options.cal.hrStatEnd.GetCurrent()) - style.firstHour;
    style.separators = options.cal.hrStatDivisions.IsOn();
    style.workBegin = static_cast<int>(options.cal.hrStatWorkBegin.GetCurrent());
    style.workEnd = static_cast<int>(options.cal.hrStatWorkEnd.GetCurrent());
    // Scaled, unlike the indicator bar's frame, which stays one pixel.
    style.frameWidth = ScaledX(1);
    style.busyColor = colors.apptBusy.GetCurrent();
    style.freeColor = colors.apptFree.GetCurrent();
    style.outOfOfficeColor = colors.apptOutOfOffice.GetCurrent();
    style.tentativeColor = colors.apptTentative.GetCurrent();
    style.frameColor = colors.timeStatBorder.GetCurrent();
    style.backgroundColor = colors.timeStatBkgd.GetCurrent();
    style.separatorColor = colors.timeStatDivisions.GetCurrent();
    style.workHoursColor = colors.timeStatWorkHours.GetCurrent();
}
