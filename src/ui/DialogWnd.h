// CDialogWnd: the base class of every dialog of the program. Every dialog is
// modal and runs from one of the two empty templates of the program's
// module (IDD_FULL_SCREEN, IDD_POPUP); it makes its controls, its menu bar
// with the soft keys and, when asked, a title bar (CDlgTitleBar) in code.
// One static dialog procedure binds the object at WM_INITDIALOG and turns
// each message into one call of a virtual operation; what the procedure
// returns to the dialog manager follows fixed rules per message (see
// DialogProc).
//
// Lifecycle: constructed (no window) -> running (DoModal until the dialog
// ends; the handle is set at WM_INITDIALOG) -> ended (DoModal returns the
// end value). The object outlives its window and keeps the old handle; it
// may run again, DoModal clearing the window, menu-bar and title-bar fields
// each time. UI thread only.
#pragma once

#include "platform/commctrl.h"
#include "platform/shell.h"
#include "platform/types.h"
#include "platform/user.h"
#include "ui/DialogCommands.h"

class CDialogWnd {
public:
    CDialogWnd();
    // The dialog window is gone by the time the object goes.
    virtual ~CDialogWnd() = default;
    CDialogWnd(const CDialogWnd&) = delete;
    CDialogWnd& operator=(const CDialogWnd&) = delete;

    // The operations, in this order; derived dialogs override them and add
    // their own after them.

    // Runs the dialog from the RT_DIALOG template `templateId` of `module`
    // over `parent`, with a title bar of `title` and the icon `titleIconId`
    // when `titleBar` is set. The value the dialog ended with; -1 when it
    // could not run.
    virtual INT_PTR DoModal(HWND parent, HINSTANCE module, int templateId, const WCHAR* title, BOOL titleBar,
                            int titleIconId);
    // The shell's dialog initialisation with `flags` (SHIDIF_*), or when 0
    // the full-screen defaults of the device; TRUE.
    virtual BOOL OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam, DWORD flags);
    // Fits the title bar and lays the controls out below it.
    virtual void OnSize(HWND dialog, UINT type, int width, int height);
    // The client area below the title bar, for the dialog's controls.
    virtual void Layout(HWND dialog, const RECT& area);
    virtual void OnKillFocus(HWND receiving);
    virtual void OnSetFocus(HWND losing);
    virtual LRESULT OnNotify(HWND dialog, NMHDR* header, HWND sender, UINT_PTR senderId, UINT code);
    virtual void OnTimer(HWND dialog, UINT_PTR timerId);
    // The Back key's release ends the dialog with 1.
    virtual void OnHotKey(HWND dialog, int id, UINT modifiers, UINT virtualKey);
    virtual void OnCommand(HWND dialog, int id, HWND control, UINT code);
    // The shell's setting-change handling.
    virtual void OnSettingChange(HWND dialog, WPARAM wParam, LPARAM lParam);
    virtual void OnDestroy(HWND dialog);
    virtual void OnClose(HWND dialog);
    virtual void OnActivate(HWND dialog, UINT state, LPARAM lParam, BOOL minimized);
    // `kind` 0 to 6: WM_CTLCOLORMSGBOX, EDIT, LISTBOX, BTN, DLG, SCROLLBAR,
    // STATIC. A brush, or null to leave the colours to the dialog manager.
    virtual HBRUSH OnCtlColor(HWND dialog, HDC dc, HWND control, int kind);
    virtual LRESULT OnGetDlgCode(HWND dialog, LPARAM lParam);
    virtual void OnDrawItem(HWND dialog, UINT controlId, const DRAWITEMSTRUCT* item);
    virtual LRESULT OnKeyDown(UINT virtualKey, LPARAM lParam);
    virtual void OnInitMenuPopup(HWND dialog, HMENU menu, UINT index, BOOL systemMenu);
    // Whatever it paints, the dialog manager paints the dialog afterwards.
    virtual BOOL OnPaint();
    // Every other message; the result is what the procedure returns.
    virtual LRESULT OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

    // The procedure of every dialog: WM_INITDIALOG binds the object passed
    // as its parameter (FALSE when there is none); until then every message
    // is left to the dialog manager, and WM_CTLCOLOR* gets no brush.
    static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

    // EndDialog of the dialog window.
    void EndModal(INT_PTR result);
    // Replaces the dialog's menu bar with one for `parent` from `toolBarId`
    // (with SHCMBF_HMENU in `flags`, a menu the bar then owns) of `module`
    // (null: the program's). On Pocket PC the input-panel button is hidden
    // unless `keepInputPanelButton`. The new bar, null when the shell made
    // none.
    HWND CreateMenuBar(HWND parent, HINSTANCE module, UINT_PTR toolBarId, BOOL keepInputPanelButton, DWORD flags);
    // Replaces the dialog's menu bar with one made from `description`, or
    // with none when it is null. The new bar.
    HWND SetMenuBar(SHMENUBARINFO* description);
    // Has the menu bar hand the keys to the dialog as WM_HOTKEY:
    // SHCMBM_OVERRIDEKEY for `key1` and each further key that is not 0,
    // lParam MAKELPARAM(mask, bits). Nothing without a bar.
    void OverrideKeys(UINT key1, UINT key2, UINT key3, UINT key4, UINT key5, WORD mask, WORD bits);
    // The icons at the right of the title bar (the handles stay the
    // caller's), repainted; nothing without a title bar.
    void SetTitleBarIcons(int iconSize, int count, const HICON* icons);

    HWND GetHandle() const { return window; }
    HWND GetMenuBar() const { return menuBar; }
    HWND GetTitleBar() const { return titleBarWindow; }
    BOOL HasTitleBar() const { return titleBar; }

protected:
    // Lays the controls out as WM_SIZE does, for controls made after the
    // shell sized the dialog (SHInitDialog sizes it before they exist).
    void LayoutNow();

    HWND window = nullptr;  // set at WM_INITDIALOG, kept after the dialog ended
    SHACTIVATEINFO activateInfo{};
    HWND menuBar = nullptr;
    int templateId = 0;
    HINSTANCE templateModule = nullptr;
    const WCHAR* title = nullptr;  // the caller's, for the run
    BOOL titleBar = FALSE;
    int titleIconId = 0;
    HWND titleBarWindow = nullptr;

private:
    void DestroyMenuBar();
    INT_PTR Route(UINT message, WPARAM wParam, LPARAM lParam);
};
