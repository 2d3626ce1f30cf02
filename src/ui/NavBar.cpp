/*
 * Shows a strip with a title on the left and three buttons on the right, and turns taps on them
 * into messages posted to the owner window. Each window carries a pointer to its CNavBar record:
 * Create passes it in, WM_CREATE stores it, and WindowProc fetches it for later messages. Create
 * works out the sizes, WM_SIZE places the buttons from them, and Paint draws the bar and records
 * the area of the title. OnTap relies on both sets of rectangles. The bar does not hold on to the
 * focus but returns it to the owner.
 */
#include "ui/NavBar.h"

#include "options/ColorScheme.h"
#include "platform/gdi.h"
#include "platform/shell.h"
#include "ui/ControlClass.h"
#include "ui/ImageCache.h"
#include "ui/UiServices.h"
#include "utilities/AppMessages.h"
#include "utilities/Check.h"
#include "utilities/DCState.h"
#include "utilities/DrawingHelpers.h"
#include "utilities/FontCache.h"
#include "utilities/ScreenScale.h"

namespace {

constexpr WCHAR kClassName[] = u"NavBar.1";

// Set while this process has "NavBar.1" registered.
BOOL g_registered = FALSE;

// The platform's rectangles hold their left and top edges, not their right
// and bottom ones.
bool Contains(const RECT& rect, int x, int y) {
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// A negative dx moves the rectangle left.
RECT Shifted(const RECT& rect, int dx) { return {rect.left + dx, rect.top, rect.right + dx, rect.bottom}; }

// The height of the menu bar the user sees, else 22 pixels scaled: the bar
// matches the shell's own strip.
int BaseHeight() {
    if (HWND menuBar = SHFindMenuBar(nullptr)) {
        RECT rect{};
        if (GetWindowRect(menuBar, &rect) && rect.bottom > rect.top) return rect.bottom - rect.top;
    }
    return ScaledY(22);
}

}  // namespace

BOOL CNavBar::RegisterWindowClass(BOOL registerClass, HINSTANCE instance) {
    return RegisterControlClass(registerClass, instance, kClassName, WindowProc, g_registered);
}

HWND CNavBar::Create(HWND ownerWindow, DWORD style, UINT controlId, HINSTANCE instance) {
    // A bar that still exists is returned as it is; the owner, style and id passed in then have no
    // effect.
    if (bar != nullptr && IsWindow(bar)) return bar;
    // A handle whose window is gone must be dropped here, since WM_CREATE checks that the record
    // has none.
    bar = nullptr;
    owner = ownerWindow;
    id = controlId;
    // Without the class CreateWindowEx fails below, and the view runs
    // without a bar.
    RegisterWindowClass(TRUE, instance);

    const int baseHeight = BaseHeight();
    lineCount = GetScreenDpiY() > 131 ? 2 : 1;
    iconSize = GetScreenIconSize();
    // The sizes must be set before the window is created, because WM_SIZE already uses them during
    // that call. With a base height of 22, icons of 16 and a scale of 1, the button is 20, the
    // margin 1 and the icon offset 2, and one line makes the bar 23 high. On a base of 18 the
    // button is cut to 18 and the margin is 0.
    buttonSize = iconSize + ScaledY(4);
    if (buttonSize > baseHeight) buttonSize = baseHeight;
    margin = (baseHeight - buttonSize) / 2;
    iconOffset = (buttonSize - iconSize) / 2;
    height = baseHeight + lineCount;

    // Without an owner the width stays 0.
    RECT client{};
    if (owner != nullptr) GetClientRect(owner, &client);
    // WM_CREATE stores this record in the window; WM_SIZE lays it out.
    bar = CreateWindowExW(0, kClassName, nullptr, style | WS_CHILD, 0, 0, client.right - client.left, height, owner,
                          reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), instance, this);
    return bar;
}

void CNavBar::Destroy() {
    if (bar != nullptr) DestroyWindow(bar);
    bar = nullptr;
}

void CNavBar::FitToParent() {
    if (bar == nullptr || owner == nullptr || !IsWindow(bar) || !IsWindow(owner)) return;
    RECT client{};
    GetClientRect(owner, &client);
    // The position arguments are ignored because of SWP_NOMOVE. A changed width brings WM_SIZE,
    // and with it a new layout of the buttons.
    SetWindowPos(bar, nullptr, 0, 0, client.right - client.left, height, SWP_NOMOVE | SWP_NOZORDER);
}

void CNavBar::SetTitle(const WCHAR* text) {
    title = text;
    if (bar != nullptr) InvalidateRect(bar, nullptr, FALSE);
}

// Places the buttons from the right edge inward. For a width of 240, buttons of 20, a gap of 2 and
// a margin of 1, next spans 221 to 238, previous 199 to 216 and today 177 to 194.
void CNavBar::Layout(int width) {
    const int gap = Scaled2Pixels();
    next = {width - buttonSize + 1, margin, width - gap, margin + buttonSize - 1};
    previous = Shifted(next, -(buttonSize + gap));
    today = Shifted(previous, -(buttonSize + gap));
}

void CNavBar::Paint(HWND window, CDCState& dc) {
    // A record without one of the shared objects (a test's) leaves out what
    // it would draw: the class's white background stays, the system font
    // and black text stand in.
    const CUiServices& services = UiServices();
    const CColorScheme* colors = services.colors;
    RECT client{};
    GetClientRect(window, &client);
    if (colors != nullptr)
        FillGradient(dc, &client, colors->optTitleBar1.GetCurrent(), colors->optTitleBar2.GetCurrent());

    HPEN black = static_cast<HPEN>(GetStockObject(BLACK_PEN));
    for (int line = 0; line < lineCount; ++line) {
        // The lines stack upwards from the last pixel row, in the rows that the height has beyond
        // the base height.
        const int y = client.bottom - 1 - line;
        dc.DrawLine(client.left, y, client.right, y, black);
    }

    // The cells are references to the record's own rectangles, so icons are drawn where OnTap
    // looks for them.
    const struct {
        int icon;
        const RECT& cell;
    } buttons[] = {{NAMEDICON_ARROWRIGHT, next}, {NAMEDICON_ARROWLEFT, previous}, {NAMEDICON_GOTOTODAY, today}};
    for (const auto& button : buttons) {
        HICON icon = services.images != nullptr ? services.images->GetIcon(button.icon, iconSize, nullptr) : nullptr;
        // A missing icon leaves its button blank, but the button still answers taps.
        if (icon != nullptr)
            DrawIconEx(dc, button.cell.left + iconOffset, button.cell.top + iconOffset, icon, iconSize, iconSize, 0,
                       nullptr, DI_NORMAL);
    }

    if (title.IsEmpty()) return;
    // The previous font is not kept here, since the caller's CDCState restores the DC.
    if (HFONT font = services.appFonts != nullptr ? services.appFonts->GetDefaultFont() : nullptr)
        SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colors != nullptr ? colors->optTitleBarTxt.GetCurrent() : RGB(0, 0, 0));
    RECT measured{0, 0, 0, 0};
    // Only measures, and does so after the font is selected, so that the title's tap area has the
    // size of the text as drawn.
    DrawTextW(dc, title, -1, &measured, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    titleArea = {client.left, client.top, client.left + (measured.right - measured.left),
                 client.top + (measured.bottom - measured.top)};
    const int gap = Scaled2Pixels();
    // Ends short of the today button, so a long title is cut off there and does not run under the
    // icons.
    RECT text{client.left + gap, client.top, today.left - gap, height - lineCount - 1};
    DrawTextW(dc, title, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void CNavBar::OnTap(int x, int y) const {
    UINT message = 0;
    // The buttons are tested before the title: its area has the full measured width, even of a
    // title that was cut off, and can reach beneath them. A point outside all four leaves the
    // message at 0, and nothing is posted.
    if (Contains(next, x, y)) {
        message = APPMSG_NAV_NEXT;
    } else if (Contains(previous, x, y)) {
        message = APPMSG_NAV_PREV;
    } else if (Contains(today, x, y)) {
        message = APPMSG_NAV_TODAY;
    } else if (Contains(titleArea, x, y)) {
        message = APPMSG_NAV_GOTODATE;
    }
    if (message != 0 && owner != nullptr) PostMessageW(owner, message, 0, 0);
}

void CNavBar::ReturnFocus() const {
    // The owner may be gone already while the bar still gets messages.
    if (owner != nullptr && IsWindow(owner)) SetFocus(owner);
}

LRESULT CALLBACK CNavBar::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until WM_CREATE has stored the record and again after WM_DESTROY, so the cases below
    // test it before use.
    CNavBar* self = reinterpret_cast<CNavBar*>(GetWindowLongW(window, GWL_USERDATA));
    switch (message) {
        case WM_CREATE: {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            // The last argument of CreateWindowExW arrives here, which in Create is the record
            // itself.
            self = create != nullptr ? static_cast<CNavBar*>(create->lpCreateParams) : nullptr;
            PV_CHECK(self == nullptr || self->bar == nullptr, "a bar record gets a window only while it has none");
            SetWindowLongW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(self));
            break;
        }
        case WM_DESTROY:
            SetWindowLongW(window, GWL_USERDATA, 0);
            // The window also goes with its owner: the record then holds no
            // handle of a window that is gone.
            if (self != nullptr && self->bar == window) self->bar = nullptr;
            break;
        case WM_SIZE:
            if (self != nullptr) self->Layout(static_cast<short>(LOWORD(lParam)));
            break;
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            HDC dc = BeginPaint(window, &paint);
            // BeginPaint and EndPaint run even without a record; otherwise the area would stay
            // invalid and WM_PAINT would keep coming.
            if (dc != nullptr && self != nullptr) {
                // Restored before EndPaint gives the DC back.
                CDCState state(dc);
                self->Paint(window, state);
            }
            EndPaint(window, &paint);
            return 0;
        }
        case WM_LBUTTONDOWN:
            if (self != nullptr) {
                self->OnTap(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
                // Follows the tap, whose message is only posted, so the owner has the focus back
                // before it handles that message.
                self->ReturnFocus();
            }
            break;
        case WM_LBUTTONUP:
        case WM_SETFOCUS:
            // Focus that reaches the bar in some other way is passed on too, so key presses go to
            // the owner.
            if (self != nullptr) self->ReturnFocus();
            break;
        default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
