/*
 * Fills a full-screen modal dialog with one read-only edit control and keeps that control sized to
 * the area and focused. Show stores the text before the modal loop starts, because OnInitDialog
 * reads it when it creates the control. Layout and OnSetFocus do nothing while there is no
 * control.
 */
#include "dialogs/HelpDlg.h"

#include "dialogs/SoftKeyMenu.h"
#include "ui/UiServices.h"
#include "utilities/FontCache.h"
#include "utilities/ResourceIds.h"
#include "utilities/ScreenScale.h"

namespace {

constexpr DWORD kEditStyle =
    WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY;
// WM_CTLCOLORSTATIC's place among the colour queries (CDialogWnd::OnCtlColor).
constexpr int kCtlColorStatic = 6;

}  // namespace

INT_PTR CHelpDlg::Show(HWND parent, const WCHAR* helpText, const WCHAR* titleText, int iconId) {
    if (helpText == nullptr || *helpText == 0) return 0;
    text = helpText;
    // A second Show must not start with the handle of the previous run's window.
    edit = nullptr;
    return DoModal(parent, ProgramModule(), IDD_FULL_SCREEN, titleText, TRUE, iconId);
}

BOOL CHelpDlg::OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam, DWORD flags) {
    CDialogWnd::OnInitDialog(dialog, wParam, lParam, flags);
    ScopedMenu menu(CreateMenu());
    AppendCommand(menu.Get(), CMD_DONE, IDS_SOFTKEY_DONE);
    // The menu bar takes the menu over only when it is created; otherwise ScopedMenu still
    // destroys it.
    if (CreateMenuBar(dialog, nullptr, reinterpret_cast<UINT_PTR>(menu.Get()), FALSE, SHCMBF_HMENU) != nullptr)
        menu.Release();
    RECT client{};
    GetClientRect(dialog, &client);
    edit = CreateWindowExW(0, u"CAPEDIT", u"", kEditStyle, 0, 0, client.right, client.bottom, dialog,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), ProgramModule(), nullptr);
    if (edit != nullptr) {
        if (CFontCache* fonts = UiServices().systemFonts)
            SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(fonts->GetFont(10, FONTSTYLE_REGULAR)), FALSE);
        SetWindowTextW(edit, text.c_str());
        const int margin = Scaled2Pixels();
        SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(margin, margin));
        SetFocus(edit);
    }
    LayoutNow();
    // FALSE tells the dialog manager that the focus is already set; TRUE would let it choose a
    // control itself.
    return FALSE;
}

void CHelpDlg::Layout(HWND /*dialog*/, const RECT& area) {
    if (edit != nullptr) MoveWindow(edit, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
}

void CHelpDlg::OnSetFocus(HWND /*losing*/) {
    if (edit != nullptr) SetFocus(edit);
}

void CHelpDlg::OnCommand(HWND /*dialog*/, int id, HWND /*control*/, UINT /*code*/) {
    switch (static_cast<UINT>(id)) {
        case IDOK:
        case IDCANCEL:
        case CMD_DONE:
        // The closing commands share the result 1, since 0 means that nothing was shown.
        case CMD_CANCEL: EndModal(1); return;
        default: return;
    }
}

HBRUSH CHelpDlg::OnCtlColor(HWND /*dialog*/, HDC /*dc*/, HWND /*control*/, int kind) {
    // A read-only edit asks as a static does; the text stands on white.
    if (kind == kCtlColorStatic) return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    return nullptr;
}
