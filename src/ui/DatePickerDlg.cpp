/*
 * Runs the date dialog over the picker's shared state. RunDatePickerDialog fills that state, and
 * OnInitDialog then creates the two controls, lays them out, adds the soft keys and selects the
 * start date. While the dialog runs, the selector's notifications change the selection through
 * CDatePicker; soft keys, the Back key and the DPM_* messages end it through EndModal. The code
 * given there travels back through DoModal and decides whether the caller's date is overwritten.
 */
#include "ui/DatePickerDlg.h"

#include "options/Option.h"
#include "platform/shell.h"
#include "ui/DatePicker.h"
#include "ui/DialogCommands.h"
#include "ui/MonthDayPick.h"
#include "ui/MonthYearSel.h"
#include "ui/UiServices.h"
#include "utilities/DateTime.h"
#include "utilities/ResourceIds.h"
#include "utilities/ScreenScale.h"

namespace {

const WCHAR* Text(UINT id) { return LoadModuleString(UiServices().languageModule, id); }

// "done" on the left soft key; "none" on the right one when the caller
// allows no date, else "cancel".
HMENU MakeSoftKeyMenu(BOOL allowNone) {
    // The order of the two appends decides the sides: the first item is the left soft key, the
    // second the right one. Without a menu the dialog runs with no menu bar.
    HMENU menu = CreateMenu();
    if (menu == nullptr) return nullptr;
    AppendMenuW(menu, MF_STRING, CMD_DONE, Text(IDS_SOFTKEY_DONE));
    if (allowNone) {
        AppendMenuW(menu, MF_STRING, CMD_CHOOSE_NONE, Text(IDS_NONE));
    } else {
        AppendMenuW(menu, MF_STRING, CMD_CANCEL, Text(IDS_SOFTKEY_CANCEL));
    }
    return menu;
}

}  // namespace

int RunDatePickerDialog(HWND parent, HINSTANCE instance, int templateId, const WCHAR* title, SYSTEMTIME* date,
                        int /*reserved*/, BOOL allowNone, BOOL focusGrid, int weekRule, int firstDay, HFONT gridFont,
                        HFONT headerFont) {
    // Refused before the shared state is touched.
    if (date == nullptr) return DATEPICK_CANCELLED;
    CDatePickerState& state = CDatePicker::State();
    // Clears what the last run left, its window handles and cells included.
    state = CDatePickerState();
    if (title != nullptr) state.title = title;
    state.gridFont = gridFont;
    state.headerFont = headerFont;
    state.allowNone = allowNone;
    state.focusGrid = focusGrid;
    state.weekRule = CDatePicker::ResolveWeekRule(weekRule);
    state.firstDay = CDatePicker::ResolveFirstDay(firstDay);
    state.start = *date;
    state.selected = *date;
    // Both classes must exist before DoModal, because OnInitDialog creates windows of them.
    CMonthDayPick::RegisterWindowClass(TRUE, instance);
    CMonthYearSel::RegisterWindowClass(TRUE, instance);

    CDatePickerDlg dialog;
    // No title is passed on: the caption comes from the state and is set in OnInitDialog. A
    // missing template makes DoModal return -1, which equals DATEPICK_CANCELLED, so the caller's
    // date stays as it was.
    const INT_PTR ended = dialog.DoModal(parent, instance, templateId, nullptr, FALSE, 0);
    int result = DATEPICK_CANCELLED;
    if (ended == DATEPICK_CHOSEN) {
        *date = state.selected;
        result = DATEPICK_CHOSEN;
    } else if (ended == DATEPICK_NONE && allowNone) {
        result = DATEPICK_NONE;
    }
    // The windows went with the dialog. Null handles keep a later CDatePicker::Select from sending
    // messages to them.
    state.dialog = nullptr;
    state.grid = nullptr;
    state.selector = nullptr;
    // Only now, since a class cannot be unregistered while a window of it exists.
    CMonthDayPick::RegisterWindowClass(FALSE, instance);
    CMonthYearSel::RegisterWindowClass(FALSE, instance);
    return result;
}

void CDatePickerDlg::CreateControls(HWND dialog) {
    CDatePickerState& state = CDatePicker::State();
    const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongW(dialog, GWL_HINSTANCE));
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    state.dialog = dialog;
    // The positions and sizes given to both controls are provisional; LayoutControls replaces them
    // as soon as both exist.
    state.grid =
        CreateWindowExW(0, CMonthDayPick::kClassName, u"", style, 0, ScaledY(45), ScaledX(300), ScaledY(130), dialog,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kDatePickGridId)), instance, nullptr);
    state.selector =
        CreateWindowExW(0, CMonthYearSel::kClassName, u"", style, 0, 0, ScaledX(10), ScaledY(10), dialog,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kDatePickSelectorId)), instance, nullptr);
    if (state.grid != nullptr) SendMessageW(state.grid, WM_SETFONT, reinterpret_cast<WPARAM>(state.gridFont), 0);
    if (state.selector != nullptr)
        SendMessageW(state.selector, WM_SETFONT, reinterpret_cast<WPARAM>(state.headerFont), 0);
}

void CDatePickerDlg::LayoutControls(const RECT& area) {
    const CDatePickerState& state = CDatePicker::State();
    // With either control missing, neither is moved.
    if (state.grid == nullptr || state.selector == nullptr) return;
    // The selector packs its preferred width into the low word and its height into the high word.
    const LRESULT ideal = SendMessageW(state.selector, MSM_GETIDEALSIZE, 0, 0);
    const int width = LOWORD(ideal);
    const int height = HIWORD(ideal);
    const int top = area.top + ScaledY(1);
    MoveWindow(state.selector, area.left + (area.right - area.left - width) / 2, top, width, height, TRUE);
    const int gridTop = top + height + ScaledY(2);
    const int side = ScaledX(5);
    // Taking every scaled distance at its plain value, an area 240 wide and 268 high with a
    // selector 100 by 20 puts the selector at x 70, y 1 and the grid at x 5, y 23, 230 wide and
    // 244 high.
    MoveWindow(state.grid, area.left + side, gridTop, area.right - area.left - 2 * side,
               area.bottom - ScaledY(1) - gridTop, TRUE);
}

void CDatePickerDlg::OnSelectorNotify(WORD code) {
    CDatePickerState& state = CDatePicker::State();
    if (code == MSN_TODAY) {
        CDatePicker::SelectToday();
        if (state.grid != nullptr) SetFocus(state.grid);
    } else if (code == MSN_CHANGED && state.selector != nullptr) {
        int shown = 0;
        SendMessageW(state.selector, MSM_GETDATE, reinterpret_cast<WPARAM>(&shown), 0);
        // The selector's month is copied out before the selection changes, because SetYear can
        // move the selector itself. Going from December 2023 to January 2024, SetYear first
        // selects December 2024 and sets the selector to it; SetMonth then brings both to January
        // 2024.
        SYSTEMTIME month{};
        if (!DateToSystemTime(static_cast<DATE>(shown), month)) return;
        // The year first, so that 29 February survives a step from one leap
        // year's February to another's.
        CDatePicker::SetYear(month.wYear);
        CDatePicker::SetMonth(month.wMonth);
    }
}

BOOL CDatePickerDlg::OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam, DWORD) {
    CDatePickerState& state = CDatePicker::State();
    // The controls come first: the layout, the selection and the focus below all need their
    // handles.
    CreateControls(dialog);
    RECT area{};
    GetClientRect(dialog, &area);
    Layout(dialog, area);
    // Explicit flags keep the base class from choosing its own by device.
    CDialogWnd::OnInitDialog(dialog, wParam, lParam, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN);
    if (HMENU menu = MakeSoftKeyMenu(state.allowNone)) {
        // With SHCMBF_HMENU the tool bar id carries a menu handle. If no bar is made, nothing has
        // taken the menu over, so it is destroyed here.
        if (CreateMenuBar(dialog, nullptr, reinterpret_cast<UINT_PTR>(menu), FALSE,
                          SHCMBF_HMENU | SHCMBF_HIDESIPBUTTON) == nullptr)
            DestroyMenu(menu);
    }

    // Selecting the start date now, with the controls in place, cuts it to the supported years,
    // fills the cells and moves the selector to its month.
    CDatePicker::Select(state.start);
    if (!state.title.empty()) SetWindowTextW(dialog, state.title.c_str());
    // Back reaches the dialog as a hot key instead of leaving the program.
    OverrideKeys(VK_TBACK, 0, 0, 0, 0, SHMBOF_NODEFAULT | SHMBOF_NOTIFY, SHMBOF_NODEFAULT | SHMBOF_NOTIFY);
    HWND focus = state.focusGrid ? state.grid : state.selector;
    if (focus != nullptr) SetFocus(focus);
    return FALSE;  // the focus is set
}

void CDatePickerDlg::OnSize(HWND dialog, UINT type, int width, int height) {
    CDialogWnd::OnSize(dialog, type, width, height);
    SHHandleWMSettingChange(dialog, type, MAKELPARAM(width, height), &activateInfo);
}

void CDatePickerDlg::Layout(HWND, const RECT& area) { LayoutControls(area); }

void CDatePickerDlg::OnCommand(HWND, int id, HWND, UINT code) {
    switch (id) {
        case IDOK:
        case CMD_DONE: EndModal(DATEPICK_CHOSEN); break;
        case IDCANCEL:
        case CMD_CANCEL: EndModal(DATEPICK_CANCELLED); break;
        case CMD_CHOOSE_NONE: EndModal(DATEPICK_NONE); break;
        case kDatePickSelectorId: OnSelectorNotify(static_cast<WORD>(code)); break;
        default: break;
    }
}

// Handles Back, which the key override in OnInitDialog sends here. On the grid or the selector the
// press is swallowed and the release posts DPM_CANCEL, so the dialog ends from OnMessage after
// this handler has returned.
void CDatePickerDlg::OnHotKey(HWND dialog, int id, UINT modifiers, UINT virtualKey) {
    if (virtualKey != VK_TBACK) return;
    const CDatePickerState& state = CDatePicker::State();
    HWND focus = GetFocus();
    if (focus == state.grid || focus == state.selector) {
        // Neither control edits text, so Back is no Backspace for them: its
        // release cancels the dialog, as Escape does on the grid.
        if ((modifiers & MOD_KEYUP) != 0) PostMessageW(dialog, DPM_CANCEL, 0, 0);
        return;
    }
    // Any other focus window gets the key back, with modifiers and key packed again as WM_HOTKEY
    // carries them.
    SHSendBackToFocusWindow(WM_HOTKEY, static_cast<WPARAM>(id), MAKELPARAM(modifiers, virtualKey));
}

// Receives the DPM_* messages because CDialogWnd::Route has no case of its own for them. FALSE
// leaves other messages to the dialog manager.
LRESULT CDatePickerDlg::OnMessage(HWND, UINT message, WPARAM, LPARAM) {
    switch (message) {
        case DPM_ACCEPT: EndModal(DATEPICK_CHOSEN); return TRUE;
        case DPM_CANCEL: EndModal(DATEPICK_CANCELLED); return TRUE;
        default: return FALSE;
    }
}
