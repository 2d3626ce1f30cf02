// The date dialog: a full-screen dialog with the month and year selector at
// the top and the day grid below it, "done" and "cancel" (or "none") on the
// soft keys. RunDatePickerDialog registers the two control classes, runs the
// dialog over `parent` and unregisters them again; one date dialog runs at a
// time (its state is CDatePicker's static block).
#pragma once

#include "platform/kernel.h"
#include "platform/user.h"
#include "ui/DialogWnd.h"

constexpr int kDatePickGridId = 1000;
constexpr int kDatePickSelectorId = 1001;

// What RunDatePickerDialog ends with.
constexpr int DATEPICK_CHOSEN = 0;  // the date was written back
constexpr int DATEPICK_NONE = 1;    // "none" chosen (only offered when allowed)
constexpr int DATEPICK_CANCELLED = -1;

// `templateId` names an empty dialog template of `instance`; `title` (may be
// null) becomes the dialog's text. `date` is the start date and, when the
// result is DATEPICK_CHOSEN, the chosen day with the start's time of day.
// `weekRule` is a week rule of utilities/DateTime.h or -1 for the user
// locale's; `firstDay` 0 (Sunday), 6 (Saturday) or else Monday. `focusGrid`
// starts with the grid focused instead of the selector. `reserved` is not
// used.
int RunDatePickerDialog(HWND parent, HINSTANCE instance, int templateId, const WCHAR* title, SYSTEMTIME* date,
                        int reserved, BOOL allowNone, BOOL focusGrid, int weekRule, int firstDay, HFONT gridFont,
                        HFONT headerFont);

class CDatePickerDlg : public CDialogWnd {
public:
    BOOL OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam, DWORD flags) override;
    void OnSize(HWND dialog, UINT type, int width, int height) override;
    void Layout(HWND dialog, const RECT& area) override;
    void OnHotKey(HWND dialog, int id, UINT modifiers, UINT virtualKey) override;
    void OnCommand(HWND dialog, int id, HWND control, UINT code) override;
    LRESULT OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

    // The grid and the selector as children of `dialog`, recorded in the
    // picker's state.
    static void CreateControls(HWND dialog);
    // The selector centred at the top of `area`, the grid below it down to
    // the bottom.
    static void LayoutControls(const RECT& area);
    // What the dialog does when the selector tells it MSN_CHANGED or
    // MSN_TODAY.
    static void OnSelectorNotify(WORD code);
};
