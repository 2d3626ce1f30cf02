/*
 * Shows a modal window in which the user steps or taps through colour cells, and hands back the
 * colour accepted. Run publishes the object in `running`, initialisation builds the Menu and the
 * child windows, and GridProc turns keys and taps into MoveTo calls and posted IDOK commands.
 * MoveTo changes only `preview`; OnCommand copies it to `chosen` on acceptance. Cell positions are
 * worked out late: a layout clears `layoutDone`, and the next paint or tap places the cells again.
 */
#include "dialogs/PaletteDlg.h"

#include "dialogs/PickerFolders.h"
#include "dialogs/SoftKeyMenu.h"
#include "options/AppOptions.h"
#include "platform/crt.h"
#include "platform/kernel.h"
#include "ui/UiServices.h"
#include "utilities/AppMessages.h"
#include "utilities/ResourceIds.h"
#include "utilities/ScopedHandle.h"
#include "utilities/ScreenScale.h"

namespace {

// SS_NOTIFY lets the static control take mouse input; without it, taps would fall through to the
// dialog and never reach GridProc.
constexpr DWORD kGridStyle = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_NOTIFY;
constexpr DWORD kPreviewStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
constexpr WCHAR kPaletteFileName[] = u"palette.dat";

void SetPaletteOption(const WCHAR* name) {
    if (CAppOptions* options = UiServices().options) options->app.palette.SetText(name);
}

void FillSolid(HDC dc, const RECT& rect, COLORREF color) {
    const HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

bool HasPaletteFile(const WCHAR* folderPath) {
    CeString path;
    path.Format(u"%s\\%s", folderPath, kPaletteFileName);
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

CPaletteDlg* CPaletteDlg::running = nullptr;

CPaletteDlg::CPaletteDlg(CFileListFolders& themeFolders, COLORREF initial)
    : themes(themeFolders), chosen(initial), preview(initial) {}

CPaletteDlg::~CPaletteDlg() {
    // A chooser that Run refused is not the one in `running`, so destroying it must not cut off
    // the one still open.
    if (running == this) running = nullptr;
}

int CPaletteDlg::ReadThemePalette(CPaletteGrid& cells, const WCHAR* themesFolder, const WCHAR* folder) {
    CeString path;
    // `themesFolder` must end in a backslash, as nothing is put between it and `folder`.
    // HasPaletteFile gets the full path of one folder and adds the separator itself.
    path.Format(u"%s%s\\%s", themesFolder, folder, kPaletteFileName);
    return cells.ReadFile(path.c_str());
}

// A second chooser is refused before any state is touched, since `running` can serve one grid
// only. Every result of DoModal but 1 becomes 0, which leaves -1 the single meaning of a refused
// run.
INT_PTR CPaletteDlg::Run(HWND owner, HINSTANCE module, int templateIdToRun, const WCHAR* titleText, int iconId) {
    if (running != nullptr) return -1;
    running = this;
    // A cancelled run leaves GetChosen at the colour the run started with, because after this only
    // acceptance writes `chosen`.
    chosen = preview;
    const INT_PTR result = DoModal(owner, module, templateIdToRun, titleText, TRUE, iconId);
    running = nullptr;
    return result == 1 ? 1 : 0;
}

BOOL CPaletteDlg::OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam, DWORD flags) {
    CDialogWnd::OnInitDialog(dialog, wParam, lParam, flags);
    // The scoped handle destroys the menu if the bar cannot be made. Once the bar exists the menu
    // is left to it, so the handle must let go.
    ScopedMenu menu(CreateSoftKeyMenu());
    if (CreateMenuBar(dialog, nullptr, reinterpret_cast<UINT_PTR>(menu.Get()), FALSE, SHCMBF_HMENU) != nullptr)
        menu.Release();
    // Layout does nothing while either child window is null, so the controls have to be made
    // before it runs.
    CreateControls(dialog);
    LayoutNow();
    const WORD backFlags = SHMBOF_NODEFAULT | SHMBOF_NOTIFY;
    OverrideKeys(VK_TBACK, 0, 0, 0, 0, backFlags, backFlags);
    if (gridWindow != nullptr) SetFocus(gridWindow);
    // FALSE is the WM_INITDIALOG answer that keeps the focus set above; TRUE would let the dialog
    // manager choose another control.
    return FALSE;
}

HMENU CPaletteDlg::CreateSoftKeyMenu() {
    ScopedMenu popup(CreatePopupMenu());
    AppendCommand(popup.Get(), kCmdAboutPalettes, IDS_MENU_ABOUT_PALETTES);
    AppendMenuW(popup.Get(), MF_STRING, kCmdBuiltInPalette, UiServices().productName);
    paletteCount = 0;
    // The cap keeps `paletteFolders` within its bounds and the commands within 15102 to 15149, the
    // range OnCommand accepts.
    for (int i = 0; i < themes.GetCount() && paletteCount < kMaxPalettes; ++i) {
        if (!HasPaletteFile(themes.GetItemPath(i))) continue;
        // Commands follow the order of the Menu, not the folder index, so this table leads back to
        // the folder. If folders 0 and 2 of three hold a palette, command 15102 maps to 0 and
        // 15103 to 2.
        paletteFolders[paletteCount] = i;
        AppendMenuW(popup.Get(), MF_STRING, kCmdFirstPalette + static_cast<UINT>(paletteCount), themes.GetItem(i));
        ++paletteCount;
    }
    ScopedMenu menu(CreateMenu());
    AppendCommand(menu.Get(), CMD_DONE, IDS_SOFTKEY_DONE);
    AppendPopup(menu.Get(), popup, IDS_SOFTKEY_MENU);
    return menu.Release();
}

void CPaletteDlg::CreateControls(HWND dialog) {
    const HINSTANCE module = ProgramModule();
    gridWindow = CreateWindowExW(0, u"STATIC", u"Palette", kGridStyle, 0, 0, 0, 0, dialog,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kGridId)), module, nullptr);
    previewWindow = CreateWindowExW(0, u"BUTTON", u"", kPreviewStyle, 0, 0, 0, 0, dialog,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPreviewId)), module, nullptr);
    if (gridWindow != nullptr) {
        // From this call on GridProc receives the grid's messages. It finds the dialog through
        // `running`, and until `gridProc` is stored it falls back to DefWindowProcW.
        gridProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(gridWindow, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&CPaletteDlg::GridProc)));
        SendMessageW(gridWindow, APPMSG_DEFERRED_INIT, 0, 0);
    }
}

void CPaletteDlg::Layout(HWND dialog, const RECT& area) {
    if (gridWindow == nullptr || previewWindow == nullptr) return;
    RECT client{};
    GetClientRect(dialog, &client);
    const int dpiY = GetScreenDpiY();
    const int gap = ScaleMulDiv(2, dpiY, 96);
    const int margin = ScaleMulDiv(4, dpiY, 96);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    const int previewWidth = (screenWidth < screenHeight ? screenWidth : screenHeight) / 2;
    const int previewHeight = ScaleMulDiv(20, dpiY, 96);
    // The preview sits below the grid with a gap of s x s pixels (s the
    // scaled 2) under it.
    const int gridTop = area.top + gap;
    // At 96 dpi, with a client area of 240 x 268 and `area.top` 0, the grid runs from 2 to 244 and
    // is 232 wide, and the preview runs from 246 to 266.
    const int gridBottom = client.bottom - gap * gap - previewHeight;
    MoveWindow(gridWindow, client.left + margin, gridTop, client.right - client.left - 2 * margin,
               gridBottom > gridTop ? gridBottom - gridTop : 0, TRUE);
    MoveWindow(previewWindow, (client.right - client.left - previewWidth) / 2, gridBottom + gap, previewWidth,
               previewHeight, TRUE);
    // The stored cell rectangles belong to the old size; without this, painting and hit testing
    // would go on using them.
    layoutDone = FALSE;
    InvalidateRect(gridWindow, nullptr, FALSE);
}

void CPaletteDlg::OnSetFocus(HWND /*losing*/) {
    if (gridWindow != nullptr) SetFocus(gridWindow);
}

void CPaletteDlg::OnHotKey(HWND dialog, int /*id*/, UINT modifiers, UINT virtualKey) {
    // Only the release of the key counts, so one stroke cancels once.
    if (virtualKey == VK_TBACK && (modifiers & MOD_KEYUP) != 0) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

void CPaletteDlg::OnCommand(HWND dialog, int id, HWND /*control*/, UINT /*code*/) {
    const UINT command = static_cast<UINT>(id);
    switch (command) {
        case IDOK:
        case CMD_DONE:
            chosen = preview;
            EndModal(1);
            return;
        case IDCANCEL:
        case CMD_CANCEL: EndModal(0); return;
        case kCmdAboutPalettes:
            MessageBoxW(dialog, DialogText(IDS_PALETTES_HELP), UiServices().productName, MB_OK | MB_ICONINFORMATION);
            return;
        default: break;
    }
    if (command == kCmdBuiltInPalette || (command >= kCmdFirstPalette && command < kCmdFirstPalette + kMaxPalettes))
        ChoosePalette(command);
}

void CPaletteDlg::ChoosePalette(UINT command) {
    if (command == kCmdBuiltInPalette) {
        SetPaletteOption(u"");
        grid.ResetToBuiltIn();
    } else {
        // Command 15104 gives index 2. OnCommand lets the whole range of 48 commands through, so
        // the index is checked against the entries the Menu really got.
        const int index = static_cast<int>(command - kCmdFirstPalette);
        if (index >= paletteCount) return;
        const WCHAR* name = themes.GetItem(paletteFolders[index]);
        if (ReadThemePalette(grid, GetThemesFolder().c_str(), name) != 0) SetPaletteOption(name);
    }
    // The repaint is forced because cell 0 may already be selected while the colours have changed.
    MoveTo(0, TRUE);
}

void CPaletteDlg::MoveTo(int cell, BOOL repaintAlways) {
    // Compared before Select runs, as afterwards the old selection is gone.
    const BOOL changed = cell != grid.GetSelected();
    grid.Select(cell);
    // Read back through the selection rather than `cell`: Select ignores a number outside 0 to 63,
    // and the old selection then stands.
    preview = grid.GetColor(grid.GetSelected());
    if (!changed && !repaintAlways) return;
    if (gridWindow != nullptr) InvalidateRect(gridWindow, nullptr, FALSE);
    if (previewWindow != nullptr) InvalidateRect(previewWindow, nullptr, FALSE);
}

void CPaletteDlg::OnDrawItem(HWND /*dialog*/, UINT controlId, const DRAWITEMSTRUCT* item) {
    if (controlId != kPreviewId || item == nullptr) return;
    // Each fill leaves a rim of the one before. At 96 dpi a 120 x 20 button gets a 1-pixel black
    // frame, a 1-pixel white one and 116 x 16 pixels of colour.
    const int one = ScaleMulDiv(1, GetScreenDpiX(), 96);
    RECT rect = item->rcItem;
    FillSolid(item->hDC, rect, RGB(0, 0, 0));
    rect = RECT{rect.left + one, rect.top + one, rect.right - one, rect.bottom - one};
    FillSolid(item->hDC, rect, RGB(0xFF, 0xFF, 0xFF));
    rect = RECT{rect.left + one, rect.top + one, rect.right - one, rect.bottom - one};
    FillSolid(item->hDC, rect, preview);
}

void CPaletteDlg::OnDestroy(HWND /*dialog*/) {
    if (gridWindow != nullptr && gridProc != nullptr && IsWindow(gridWindow))
        SetWindowLongPtrW(gridWindow, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(gridProc));
    // A null `gridProc` sends any message that still enters GridProc to DefWindowProcW.
    gridProc = nullptr;
}

void CPaletteDlg::EnsureLayout() {
    if (layoutDone || gridWindow == nullptr) return;
    RECT client{};
    GetClientRect(gridWindow, &client);
    grid.Layout(client.right - client.left, client.bottom - client.top, GetScreenDpiX(), GetScreenDpiY());
    layoutDone = TRUE;
}

void CPaletteDlg::PaintGrid(HDC dc) {
    RECT client{};
    GetClientRect(gridWindow, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width <= 0 || height <= 0) return;
    const int dpiX = GetScreenDpiX();
    const int dpiY = GetScreenDpiY();
    EnsureLayout();
    // Drawn off screen and copied, so the grid never flickers.
    const HDC memory = CreateCompatibleDC(dc);
    const HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    if (memory == nullptr || bitmap == nullptr) {
        // When either object is missing, the other is freed and the grid is painted straight to
        // the window, which costs only the flicker protection.
        if (bitmap != nullptr) DeleteObject(bitmap);
        if (memory != nullptr) DeleteDC(memory);
        grid.Paint(dc, client, dpiX, dpiY);
        return;
    }
    const HGDIOBJ old = SelectObject(memory, bitmap);
    grid.Paint(memory, client, dpiX, dpiY);
    BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    // The bitmap has to leave the memory DC before it is deleted, because GDI does not delete a
    // bitmap that is still selected.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

LRESULT CALLBACK CPaletteDlg::GridProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CPaletteDlg* self = running;
    if (self == nullptr || self->gridProc == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
        case APPMSG_DEFERRED_INIT: self->layoutDone = FALSE; return 0;
        // Claims the arrows and Enter, which the dialog manager would otherwise use for moving the
        // focus and for the default button.
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTALLKEYS;
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            const HDC dc = BeginPaint(window, &paint);
            if (dc != nullptr) self->PaintGrid(dc);
            EndPaint(window, &paint);
            return 0;
        }
        // Reports the background as erased: PaintGrid covers the whole client area, and a separate
        // erase would flicker.
        case WM_ERASEBKGND: return 1;
        case WM_KEYDOWN:
            if (wParam == VK_RETURN) {
                PostMessageW(self->window, WM_COMMAND, IDOK, 0);
                return 0;
            }
            if (wParam == VK_LEFT || wParam == VK_RIGHT || wParam == VK_UP || wParam == VK_DOWN) {
                // An arrow that cannot move, such as Left at cell 0, causes no repaint.
                self->MoveTo(self->grid.CellAfterKey(static_cast<UINT>(wParam)), FALSE);
                return 0;
            }
            break;
        case WM_LBUTTONDOWN: {
            const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            // A tap may come before the first paint placed the cells.
            self->EnsureLayout();
            const int cell = self->grid.HitTest(at);
            if (cell < 0) return 0;
            self->MoveTo(cell, TRUE);
            // A tap also accepts the colour, so the new selection is painted now, before the
            // posted IDOK ends the dialog.
            UpdateWindow(window);
            PostMessageW(self->window, WM_COMMAND, IDOK, 0);
            return 0;
        }
        default: break;
    }
    return CallWindowProcW(self->gridProc, window, message, wParam, lParam);
}
