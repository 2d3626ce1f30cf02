/*
 * Makes, fills and paints the title strips, keeping each strip's content in a heap record whose
 * pointer sits in the window's user data. SetMetrics must run before Create, since Create, Fit and
 * Paint read the shared height. SetData then attaches the record, which SetRightIcons and painting
 * need. The window owns the record from then on: SetData replaces it and WM_DESTROY deletes it.
 */
#include "ui/DlgTitleBar.h"

#include <cstring>

#include "platform/crt.h"

#include "options/ColorScheme.h"
#include "ui/UiServices.h"
#include "utilities/DrawingHelpers.h"
#include "utilities/ScopedHandle.h"
#include "utilities/ScreenScale.h"
#include "utilities/SelectGuard.h"

namespace {

// Shared by every bar; set once at start-up, before any dialog runs.
struct TitleBarMetrics {
    int height = 0;  // with the separator lines
    HFONT font = nullptr;
    int separatorLines = 1;
    BOOL set = FALSE;
};

TitleBarMetrics& Metrics() {
    static TitleBarMetrics metrics;
    return metrics;
}

BOOL& ClassRegistered() {
    static BOOL registered = FALSE;
    return registered;
}

int SeparatorLinesForScreen() { return GetScreenDpiY() > 131 ? 2 : 1; }

void DrawSeparator(HDC dc, int y, int width) {
    const POINT line[2] = {{0, y}, {width, y}};
    Polyline(dc, line, 2);
}

}  // namespace

void CDlgTitleBarData::Init() {
    iconId = 0;
    module = nullptr;
    hasRightIcons = FALSE;
    rightIconSize = 0;
    rightIconCount = 0;
    for (HICON& icon : rightIcons) icon = nullptr;
    title.reset();
}

// Releases the old copy before reading titleText, so titleText must not point into this record's
// own title. A title of 4 characters gets a block of 4 + 25 + 1 = 30.
void CDlgTitleBarData::Set(const WCHAR* titleText, int icon, HINSTANCE iconModule) {
    title.reset();
    if (titleText != nullptr) {
        const size_t length = wcslen(titleText);
        // Zero-filled, so whatever is written into the spare room later
        // stays terminated.
        title = std::make_unique<WCHAR[]>(length + kTitleSpare + 1);
        std::memcpy(title.get(), titleText, length * sizeof(WCHAR));
    }
    iconId = icon;
    module = iconModule;
}

void CDlgTitleBarData::Free() { title.reset(); }

// Adds back the separator lines that DefaultHeight took off. At 192 dpi there are 2 lines:
// DefaultHeight gives 44 - 2 = 42 and the stored height is 44 again.
void CDlgTitleBar::SetMetrics(int height, HFONT font) {
    TitleBarMetrics& metrics = Metrics();
    metrics.separatorLines = SeparatorLinesForScreen();
    metrics.height = height + metrics.separatorLines;
    metrics.font = font;
    metrics.set = TRUE;
}

int CDlgTitleBar::GetHeight() { return Metrics().height; }

int CDlgTitleBar::GetSeparatorLines() { return Metrics().separatorLines; }

HFONT CDlgTitleBar::GetFont() { return Metrics().font; }

int CDlgTitleBar::DefaultHeight() { return ScaleMulDiv(22, GetScreenDpiY(), 96) - SeparatorLinesForScreen(); }

HWND CDlgTitleBar::Create(HWND parent, const WCHAR* title, HINSTANCE module, DWORD style, int x, int y) {
    if (!ClassRegistered()) {
        WNDCLASSW windowClass{};
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = WndProc;
        windowClass.hInstance = module;
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        windowClass.lpszClassName = kClassName;
        if (RegisterClassW(&windowClass) == 0) return nullptr;
        // Set only after success, so a failed registration is tried again at the next Create.
        ClassRegistered() = TRUE;
    }
    RECT parentRect{};
    GetWindowRect(parent, &parentRect);
    const HWND bar =
        CreateWindowExW(0, kClassName, title, style != 0 ? style : WS_CHILD | WS_VISIBLE, x, y,
                        parentRect.right - parentRect.left + 1, GetHeight(), parent, nullptr, module, nullptr);
    // The width above comes from the parent's window rectangle, borders included; Fit replaces it
    // with one based on the client area.
    if (bar != nullptr) Fit(bar, parent);
    return bar;
}

void CDlgTitleBar::Fit(HWND bar, HWND dialog) {
    if (!IsWindow(bar) || !IsWindow(dialog)) return;
    RECT client{};
    GetClientRect(dialog, &client);
    MoveWindow(bar, 0, 0, client.right - client.left + 1, GetHeight(), TRUE);
}

CDlgTitleBarData* CDlgTitleBar::GetData(HWND bar) {
    return reinterpret_cast<CDlgTitleBarData*>(GetWindowLongPtrW(bar, GWL_USERDATA));
}

void CDlgTitleBar::SetData(HWND bar, const WCHAR* title, int iconId, HINSTANCE module) {
    // Takes the old record back from the window. It is deleted when the function returns, by which
    // time the user data points to the new one.
    std::unique_ptr<CDlgTitleBarData> old(GetData(bar));
    if (old) old->Free();
    auto data = std::make_unique<CDlgTitleBarData>();
    data->Init();
    data->Set(title, iconId, module);
    // release() hands ownership to the window; without it the record would be deleted here and the
    // window left with a dangling pointer.
    SetWindowLongPtrW(bar, GWL_USERDATA, reinterpret_cast<LONG_PTR>(data.release()));
}

void CDlgTitleBar::SetRightIcons(HWND bar, int iconSize, int count, const HICON* icons) {
    CDlgTitleBarData* data = GetData(bar);
    if (data == nullptr) return;
    // Keeps the copy loop inside the fixed array: 12 icons are cut to 10, and a negative count or
    // a null array stores none. Nothing is repainted here, so the caller does that.
    if (count > CDlgTitleBarData::kMaxRightIcons) count = CDlgTitleBarData::kMaxRightIcons;
    if (count < 0 || icons == nullptr) count = 0;
    data->rightIconSize = iconSize;
    data->rightIconCount = count;
    for (int i = 0; i < count; ++i) data->rightIcons[i] = icons[i];
    data->hasRightIcons = TRUE;
}

LRESULT CALLBACK CDlgTitleBar::WndProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        // A bar has no record until SetData; its paint then goes to DefWindowProcW, which
        // validates the area so that WM_PAINT does not repeat.
        if (const CDlgTitleBarData* data = GetData(bar)) {
            PAINTSTRUCT paint{};
            const HDC dc = BeginPaint(bar, &paint);
            Paint(dc, *data);
            EndPaint(bar, &paint);
            return 0;
        }
    } else if (message == WM_DESTROY) {
        std::unique_ptr<CDlgTitleBarData> data(GetData(bar));
        // Cleared so that GetData gives null for messages arriving after WM_DESTROY.
        SetWindowLongPtrW(bar, GWL_USERDATA, 0);
        if (data) data->Free();
    }
    return DefWindowProcW(bar, message, wParam, lParam);
}

void CDlgTitleBar::Paint(HDC dc, const CDlgTitleBarData& data) {
    const int iconSize = GetScreenIconSize();
    const int dpiX = GetScreenDpiX();
    const int dpiY = GetScreenDpiY();
    const TitleBarMetrics& metrics = Metrics();
    // A record without a colour set (a test's) leaves the class's white
    // background and draws the title in black.
    const CColorScheme* colors = UiServices().colors;

    // Loaded without LR_SHARED, so this paint owns the icon and has to destroy it; ScopedIcon does
    // so on return.
    ScopedIcon icon;
    if (data.iconId != 0)
        icon.Reset(static_cast<HICON>(
            LoadImageW(data.module, MAKEINTRESOURCEW(data.iconId), IMAGE_ICON, iconSize, iconSize, 0)));

    // The bottom is the last pixel row, which takes a separator: with a height of 44 and two
    // lines, they are drawn at y 43 and 42. The width is the screen's; the window clips the
    // excess.
    const RECT bar{0, 0, GetSystemMetrics(SM_CXSCREEN), metrics.height - 1};
    if (colors != nullptr) FillGradient(dc, &bar, colors->optTitleBar1.GetCurrent(), colors->optTitleBar2.GetCurrent());
    {
        CSelectGuard pen(dc, GetStockObject(BLACK_PEN));
        DrawSeparator(dc, bar.bottom, bar.right);
        if (metrics.separatorLines == 2) DrawSeparator(dc, bar.bottom - 1, bar.right);
    }

    int textLeft = 0;
    int iconTop = 0;
    if (icon) {
        const int iconLeft = ScaleMulDiv(4, dpiY, 96);
        iconTop = (metrics.height - metrics.separatorLines - iconSize) / 2;
        DrawIconEx(dc, iconLeft, iconTop, icon.Get(), 0, 0, 0, nullptr, DI_NORMAL);
        textLeft = iconSize + iconLeft;
    }

    const int textMargin = ScaleMulDiv(5, dpiX, 96);
    RECT text = bar;
    text.bottom -= metrics.separatorLines;
    text.left = textLeft + textMargin;
    text.right -= textMargin;
    {
        CSelectGuard font(dc, metrics.font);
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        const COLORREF oldColor =
            SetTextColor(dc, colors != nullptr ? colors->optTitleBarTxt.GetCurrent() : RGB(0, 0, 0));
        DrawTextW(dc, data.title ? data.title.get() : u"", -1, &text, DT_VCENTER | DT_NOPREFIX);
        SetTextColor(dc, oldColor);
        SetBkMode(dc, oldMode);
    }

    if (data.hasRightIcons) {
        const int gap = ScaleMulDiv(3, dpiX, 96);
        // Works leftwards from the last icon, so the array reads left to right. With text.right
        // 235, 16-pixel icons and a gap of 3, the last is drawn at 217 and the one before it at
        // 198.
        int left = text.right - data.rightIconSize - gap + 1;
        for (int i = data.rightIconCount - 1; i >= 0; --i) {
            DrawIconEx(dc, left, iconTop, data.rightIcons[i], 0, 0, 0, nullptr, DI_NORMAL);
            left -= data.rightIconSize + gap;
        }
    }
}
