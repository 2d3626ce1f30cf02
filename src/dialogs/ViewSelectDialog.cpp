/*
 * Shows the enabled views as a grid of icons in a pop-up and returns the id of the one chosen.
 * Data flows from the manager's export through BuildItems into `items`, then through CreatePicker
 * into the picker, whose ideal size Place uses for the dialog. Rebuild runs that whole chain,
 * while a screen rotation repeats it from BuildItems on. `chosenId` carries the highlight from one
 * picker to the next and finally the result to Run.
 */
#include "dialogs/ViewSelectDialog.h"

#include "dialogs/SoftKeyMenu.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/shell.h"
#include "ui/ImageCache.h"
#include "ui/UiServices.h"
#include "utilities/ResourceIds.h"
#include "utilities/ScreenScale.h"
#include "views/View.h"
#include "views/ViewIdTable.h"
#include "views/ViewManager.h"

namespace {

// The shell's setting change that follows a screen rotation.
constexpr WPARAM SETTINGCHANGE_RESET = 0x3002;

// One step down the sizes: 64, 44, 32, 22. Whatever is not 64 or 44 becomes 22.
int SmallerIconSize(int size) {
    switch (size) {
        case 64: return 44;
        case 44: return 32;
        default: return 22;
    }
}

}  // namespace

// Runs whenever `exported` is reset to another block or goes away with the dialog object.
void CViewSelectDialog::LocalFreeDeleter::operator()(CViewOrderEntry* entries) const { LocalFree(entries); }

CViewSelectDialog::~CViewSelectDialog() {
    if (picker.GetHandle() != nullptr && IsWindow(picker.GetHandle())) DestroyWindow(picker.GetHandle());
}

// At 131 dpi and 240 pixels high, 44 shrinks to 32; at 96 dpi with seven views on 220 pixels, 32
// shrinks to 22. The size drops by one step at most, even when both conditions hold.
int CViewSelectDialog::IconSizeFor(int dpiY, int screenHeight, int viewCount) {
    int size = dpiY > 191 ? 64 : dpiY >= 128 ? 44 : 32;
    if ((viewCount > 6 && screenHeight < 240) || (screenHeight <= 240 && size >= 44)) size = SmallerIconSize(size);
    return size;
}

// Clears the last run's state first, so the object can be run again. Only a result of 1 counts:
// after a cancel `chosenId` may still hold the highlighted view, and 0 is returned instead.
int CViewSelectDialog::Run(HWND parent, CViewManager* viewManager, DWORD callerFlags) {
    manager = viewManager;
    flags = callerFlags;
    chosenId = 0;
    exported.reset();
    exportCount = 0;
    items.clear();
    CImageCache* images = UiServices().images;
    image = images != nullptr ? images->GetImage(IMGCACHE_TILE, nullptr, nullptr) : nullptr;
    const INT_PTR result = manager != nullptr ? DoModal(parent, ProgramModule(), IDD_POPUP, u"", FALSE, 0) : 0;
    // The picture goes back to the cache's keeping: nothing else shows it
    // until the next time.
    if (images != nullptr) images->ReleaseImage(IMGCACHE_TILE);
    image = nullptr;
    return result == 1 ? chosenId : 0;
}

BOOL CViewSelectDialog::OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam, DWORD) {
    // The caller's flags are replaced by SHIDIF_SIPDOWN, which keeps the input panel down while
    // the icons show.
    CDialogWnd::OnInitDialog(dialog, wParam, lParam, SHIDIF_SIPDOWN);
    ScopedMenu menu(CreateMenu());
    AppendCommand(menu.Get(), CMD_DONE, IDS_SOFTKEY_DONE);
    if (CreateMenuBar(dialog, nullptr, reinterpret_cast<UINT_PTR>(menu.Get()), FALSE, SHCMBF_HMENU) != nullptr)
        menu.Release();
    // Hidden until it has its size and place.
    ShowWindow(dialog, SW_HIDE);
    // Rebuild has already ended the dialog when it fails, so only the key override is skipped.
    if (!Rebuild()) return TRUE;
    OverrideKeys(VK_TBACK, 0, 0, 0, 0, SHMBOF_NODEFAULT | SHMBOF_NOTIFY, SHMBOF_NODEFAULT | SHMBOF_NOTIFY);
    return TRUE;
}

BOOL CViewSelectDialog::Rebuild() {
    int currentId = 0;
    CViewOrderEntry* block = nullptr;
    exportCount = manager->ExportOrder(&currentId, &block, FALSE);
    // Owned at once, so that the early return below frees the block too; the previous export is
    // freed here as well.
    exported.reset(block);
    if (exportCount <= 0 || exported == nullptr) {
        EndModal(0);
        return FALSE;
    }
    // The first time the current view is highlighted; a picker made again
    // keeps the highlighted one.
    if (picker.GetHandle() != nullptr) {
        // The selection has to be read before its window is destroyed.
        chosenId = picker.GetSelectedValue();
        DestroyWindow(picker.GetHandle());
    } else {
        chosenId = currentId;
    }
    if (!BuildItems() || !CreatePicker()) {
        EndModal(0);
        return FALSE;
    }
    Place();
    return TRUE;
}

// Depends on `exportCount` and `exported` being current. The icon size is settled first because
// each view is asked for an icon of that size.
BOOL CViewSelectDialog::BuildItems() {
    const int dpiY = GetScreenDeviceCaps(LOGPIXELSY);
    iconSize = IconSizeFor(dpiY > 0 ? dpiY : 96, GetSystemMetrics(SM_CYSCREEN), exportCount);
    items.clear();
    items.reserve(static_cast<size_t>(exportCount));
    for (int i = 0; i < exportCount; ++i) {
        const CViewOrderEntry& entry = exported.get()[i];
        CView* view = manager->FindView(entry.viewId);
        // A view without a name of its own in the export falls back on the standard name for its
        // id. One that the manager cannot find stays in the list without an icon.
        const WCHAR* caption = entry.name[0] != 0 ? entry.name : GetViewNameById(entry.viewId);
        items.push_back({entry.viewId, caption, view != nullptr ? view->GetIcon(iconSize) : nullptr});
    }
    return !items.empty();
}

// Init comes first, as it works out the ideal size that Create needs. It also gets a pointer into
// `items`, so it has to run again after each BuildItems. An existing window is kept.
BOOL CViewSelectDialog::CreatePicker() {
    SIZE ideal{};
    picker.Init(window, static_cast<int>(items.size()), items.data(), chosenId, iconSize, CViewPickerWnd::kColumns,
                &ideal, image);
    idealWidth = ideal.cx;
    idealHeight = ideal.cy;
    if (picker.GetHandle() != nullptr) return TRUE;
    return picker.Create(kPickerStyle, 0, 0, idealWidth, idealHeight, window, kPickerId, ProgramModule()) != nullptr;
}

void CViewSelectDialog::Place() {
    // The border lies outside the client area: the picker gets its whole
    // ideal size.
    RECT outer{};
    RECT inner{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &inner);
    // With an ideal width of 150, a window 100 wide and a client area of 98, the border takes 2
    // and the window becomes 152 wide.
    const int width = idealWidth + (outer.right - outer.left) - (inner.right - inner.left);
    const int height = idealHeight + (outer.bottom - outer.top) - (inner.bottom - inner.top);

    HWND owner = GetWindow(window, GW_OWNER);
    if (owner == nullptr) owner = GetParent(window);
    RECT area{};
    if (owner != nullptr && GetClientRect(owner, &area)) {
        POINT origin{0, 0};
        ClientToScreen(owner, &origin);
        // A client rectangle starts at 0,0, so it is moved to screen coordinates, in which the
        // pop-up is placed.
        area = {area.left + origin.x, area.top + origin.y, area.right + origin.x, area.bottom + origin.y};
    } else {
        area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    // A dialog wider than the area sticks out evenly on both sides: 260 over an area from 0 to 240
    // gives x = -10.
    const int x = area.left + (area.right - area.left - width) / 2;
    const int y = area.top + (area.bottom - area.top - height) / 2;
    ShowWindow(window, SW_HIDE);
    SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER);
    // Fits the picker to the new client area while the dialog is still hidden.
    LayoutNow();
    ShowWindow(window, SW_SHOW);
}

void CViewSelectDialog::Layout(HWND, const RECT& area) {
    const HWND control = picker.GetHandle();
    if (control == nullptr) return;
    MoveWindow(control, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
    SetFocus(control);
}

void CViewSelectDialog::OnSetFocus(HWND) {
    if (picker.GetHandle() != nullptr) SetFocus(picker.GetHandle());
}

// The press is ignored; closing on it would leave the key's release to whichever window is active
// next.
void CViewSelectDialog::OnHotKey(HWND, int, UINT modifiers, UINT virtualKey) {
    if (virtualKey == VK_TBACK && (modifiers & MOD_KEYUP) != 0) EndModal(0);
}

// Reads the selection while the picker still exists, since Run returns `chosenId` after the dialog
// is gone.
void CViewSelectDialog::Choose() {
    if (picker.GetHandle() != nullptr) chosenId = picker.GetSelectedValue();
    EndModal(1);
}

void CViewSelectDialog::OnCommand(HWND, int id, HWND, UINT code) {
    // The notification code counts only together with the picker's id, as other controls may use
    // the same number.
    if (id == IDOK || id == static_cast<int>(CMD_DONE) || (id == kPickerId && code == VPN_SELECTED)) {
        Choose();
        return;
    }
    if (id == IDCANCEL) EndModal(0);
}

// Reuses the export already held, so the views and their order stay the same and only icons, grid
// and position change. Other setting changes go to the base class.
void CViewSelectDialog::OnSettingChange(HWND dialog, WPARAM wParam, LPARAM lParam) {
    if (wParam != SETTINGCHANGE_RESET || picker.GetHandle() == nullptr) {
        CDialogWnd::OnSettingChange(dialog, wParam, lParam);
        return;
    }
    // The screen turned: the icons and the grid follow its new metrics.
    chosenId = picker.GetSelectedValue();
    if (!BuildItems()) {
        EndModal(0);
        return;
    }
    CreatePicker();
    Place();
}

LRESULT CViewSelectDialog::OnMessage(HWND, UINT message, WPARAM, LPARAM) {
    if (message == VSM_REBUILD) Rebuild();
    return 0;
}

// The items go before the export, because their captions are taken from its entries.
void CViewSelectDialog::OnDestroy(HWND) {
    items.clear();
    exported.reset();
    exportCount = 0;
}
