#include "ui/DatePickerDlg.h"

#include "options/Option.h"
#include "platform/shell.h"
#include "ui/DatePicker.h"
#include "ui/MonthDayPick.h"
#include "ui/MonthYearSel.h"
#include "ui/UiServices.h"
#include "utilities/DateTime.h"
#include "utilities/ResourceIds.h"
#include "utilities/ScreenScale.h"

namespace {

// The soft keys' commands: "done" and "cancel" as in every dialog, "none"
// in place of "cancel" when the caller allows no date.
constexpr WORD kCommandDone = 11004;
constexpr WORD kCommandCancel = 11005;
constexpr WORD kCommandNone = 11008;

SHACTIVATEINFO g_activateInfo{};

const WCHAR* Text(UINT id) { return LoadModuleString(UiServices().languageModule, id); }

void MakeMenuBar(HWND dialog, BOOL allowNone) {
    HMENU menu = CreateMenu();
    if (menu == nullptr) return;
    AppendMenuW(menu, MF_STRING, kCommandDone, Text(IDS_SOFTKEY_DONE));
    if (allowNone) {
        AppendMenuW(menu, MF_STRING, kCommandNone, Text(IDS_NONE));
    } else {
        AppendMenuW(menu, MF_STRING, kCommandCancel, Text(IDS_SOFTKEY_CANCEL));
    }
    SHMENUBARINFO info{};
    info.cbSize = sizeof info;
    info.hwndParent = dialog;
    info.dwFlags = SHCMBF_HMENU | SHCMBF_HIDESIPBUTTON;
    info.nToolBarId = reinterpret_cast<UINT_PTR>(menu);
    if (!SHCreateMenuBar(&info)) {
        DestroyMenu(menu);
        return;
    }
    // Back reaches the dialog as a hot key instead of leaving the program.
    SendMessageW(info.hwndMB, SHCMBM_OVERRIDEKEY, VK_ESCAPE,
                 MAKELPARAM(SHMBOF_NODEFAULT | SHMBOF_NOTIFY, SHMBOF_NODEFAULT | SHMBOF_NOTIFY));
}

}  // namespace

int RunDatePickerDialog(HWND parent, HINSTANCE instance, int templateId, const WCHAR* title, SYSTEMTIME* date,
                        int /*reserved*/, BOOL allowNone, BOOL focusGrid, int weekRule, int firstDay, HFONT gridFont,
                        HFONT headerFont) {
    if (date == nullptr) return DATEPICK_CANCELLED;
    CDatePickerState& state = CDatePicker::State();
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
    CMonthDayPick::RegisterWindowClass(TRUE, instance);
    CMonthYearSel::RegisterWindowClass(TRUE, instance);

    const INT_PTR ended =
        DialogBoxParamW(instance, MAKEINTRESOURCEW(templateId), parent, CDatePickerDlg::DialogProc, 0);
    int result = DATEPICK_CANCELLED;
    if (ended == DATEPICK_CHOSEN) {
        *date = state.selected;
        result = DATEPICK_CHOSEN;
    } else if (ended == DATEPICK_NONE && allowNone) {
        result = DATEPICK_NONE;
    }
    state.dialog = nullptr;
    state.grid = nullptr;
    state.selector = nullptr;
    CMonthDayPick::RegisterWindowClass(FALSE, instance);
    CMonthYearSel::RegisterWindowClass(FALSE, instance);
    return result;
}

void CDatePickerDlg::CreateControls(HWND dialog) {
    CDatePickerState& state = CDatePicker::State();
    const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongW(dialog, GWL_HINSTANCE));
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    state.dialog = dialog;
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

void CDatePickerDlg::LayoutControls(HWND dialog) {
    const CDatePickerState& state = CDatePicker::State();
    if (state.grid == nullptr || state.selector == nullptr) return;
    RECT client{};
    GetClientRect(dialog, &client);
    const LRESULT ideal = SendMessageW(state.selector, MSM_GETIDEALSIZE, 0, 0);
    const int width = LOWORD(ideal);
    const int height = HIWORD(ideal);
    const int top = ScaledY(1);
    MoveWindow(state.selector, (client.right - width) / 2, top, width, height, TRUE);
    const int gridTop = top + height + ScaledY(2);
    const int side = ScaledX(5);
    MoveWindow(state.grid, side, gridTop, client.right - 2 * side, client.bottom - ScaledY(1) - gridTop, TRUE);
}

void CDatePickerDlg::OnSelectorNotify(WORD code) {
    CDatePickerState& state = CDatePicker::State();
    if (code == MSN_TODAY) {
        CDatePicker::SelectToday();
        if (state.grid != nullptr) SetFocus(state.grid);
    } else if (code == MSN_CHANGED && state.selector != nullptr) {
        int shown = 0;
        SendMessageW(state.selector, MSM_GETDATE, reinterpret_cast<WPARAM>(&shown), 0);
        SYSTEMTIME month{};
        if (!DateToSystemTime(static_cast<DATE>(shown), month)) return;
        // The year first, so that 29 February survives a step from one leap
        // year's February to another's.
        CDatePicker::SetYear(month.wYear);
        CDatePicker::SetMonth(month.wMonth);
    }
}

BOOL CDatePickerDlg::OnInitDialog(HWND dialog) {
    CDatePickerState& state = CDatePicker::State();
    g_activateInfo = SHACTIVATEINFO{};
    g_activateInfo.cbSize = sizeof g_activateInfo;
    CreateControls(dialog);
    LayoutControls(dialog);

    SHINITDLGINFO init{};
    init.dwMask = SHIDIM_FLAGS;
    init.hDlg = dialog;
    init.dwFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN;
    SHInitDialog(&init);
    MakeMenuBar(dialog, state.allowNone);

    CDatePicker::Select(state.start);
    if (!state.title.empty()) SetWindowTextW(dialog, state.title.c_str());
    HWND focus = state.focusGrid ? state.grid : state.selector;
    if (focus != nullptr) SetFocus(focus);
    return FALSE;  // the focus is set
}

void CDatePickerDlg::OnCommand(HWND dialog, WORD id, WORD code) {
    switch (id) {
        case IDOK:
        case kCommandDone: EndDialog(dialog, DATEPICK_CHOSEN); break;
        case IDCANCEL:
        case kCommandCancel: EndDialog(dialog, DATEPICK_CANCELLED); break;
        case kCommandNone: EndDialog(dialog, DATEPICK_NONE); break;
        case kDatePickSelectorId: OnSelectorNotify(code); break;
        default: break;
    }
}

void CDatePickerDlg::OnHotKey(HWND dialog, WPARAM wParam, LPARAM lParam) {
    if (HIWORD(lParam) != VK_ESCAPE) return;
    const CDatePickerState& state = CDatePicker::State();
    HWND focus = GetFocus();
    if (focus == state.grid || focus == state.selector) {
        // Neither control edits text, so Back is no Backspace for them: its
        // release cancels the dialog, as Escape does on the grid.
        if ((LOWORD(lParam) & MOD_KEYUP) != 0) PostMessageW(dialog, DPM_CANCEL, 0, 0);
        return;
    }
    SHSendBackToFocusWindow(WM_HOTKEY, wParam, lParam);
}

INT_PTR CALLBACK CDatePickerDlg::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: return OnInitDialog(dialog);
        case WM_SIZE:
            LayoutControls(dialog);
            SHHandleWMSettingChange(dialog, wParam, lParam, &g_activateInfo);
            return TRUE;
        case WM_SETTINGCHANGE: SHHandleWMSettingChange(dialog, wParam, lParam, &g_activateInfo); return TRUE;
        case WM_COMMAND: OnCommand(dialog, LOWORD(wParam), HIWORD(wParam)); return TRUE;
        case WM_HOTKEY: OnHotKey(dialog, wParam, lParam); return TRUE;
        case DPM_ACCEPT: EndDialog(dialog, DATEPICK_CHOSEN); return TRUE;
        case DPM_CANCEL: EndDialog(dialog, DATEPICK_CANCELLED); return TRUE;
        default: return FALSE;
    }
}
