#include "ui/FilterStatusWindow.h"

#include "platform/gdi.h"
#include "ui/UiServices.h"
#include "utilities/ScreenScale.h"

namespace {

RECT Inset(const RECT& rect, int dx, int dy) {
    return {rect.left + dx, rect.top + dy, rect.right - dx, rect.bottom - dy};
}

}  // namespace

HWND CFilterStatusWindow::Create(HWND parent, UINT id, HINSTANCE instance) {
    if (GetHandle() != nullptr) return nullptr;
    side = GetScreenIconSize() + ScaledX(6);
    // Topmost among the view's children and never activated: a tap on it
    // leaves the focus where it is.
    if (!CWindow::Create(u"FilterStatWnd", u"", WS_CHILD, WS_EX_TOPMOST | WS_EX_NOACTIVATE, 0, 0, side, side, parent,
                         reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), instance, nullptr,
                         static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))))
        return nullptr;
    Reposition();
    return GetHandle();
}

void CFilterStatusWindow::Reposition() {
    const HWND window = GetHandle();
    if (window == nullptr || !IsWindow(window)) return;
    const HWND parent = GetParent(window);
    if (parent == nullptr || !IsWindow(parent)) return;
    RECT client{};
    GetClientRect(parent, &client);
    SetWindowPos(window, HWND_TOP, client.right - side - 1, client.bottom - side - 1, 0, 0, SWP_NOSIZE);
}

void CFilterStatusWindow::OnPaint(CDCState& dc, const PAINTSTRUCT&) {
    int iconSize = 0;
    CImageCache* images = UiServices().images;
    HICON picture = images != nullptr ? images->GetIcon(icon, GetScreenIconSize(), &iconSize) : nullptr;
    // Without the icon the class's white background stays.
    if (picture == nullptr) return;
    const int dx = ScaledX(1);
    const int dy = ScaledY(1);
    // The client area with its right and bottom edges, then each ring one
    // pixel further in: white, black, white.
    RECT rect{};
    GetClientRect(GetHandle(), &rect);
    const auto white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    FillRect(dc, &rect, white);
    rect = Inset(rect, dx, dy);
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    rect = Inset(rect, dx, dy);
    FillRect(dc, &rect, white);
    rect = Inset(rect, dx, dy);
    DrawIconEx(dc, rect.left + dx, rect.top + dy, picture, 0, 0, 0, nullptr, DI_NORMAL);
}
