/*
 * Shows a modal message box that paints its own caption, icon, text and buttons and does its own
 * hit testing, with no child controls. Run builds the box on its stack, disables the owner's
 * top-level window and takes the thread's messages until there is an answer, the window is gone or
 * the thread is asked to quit. Procedure finds the box through the window's user data and passes
 * messages to Handle. Layout has to run before the window is made, since Paint and ButtonAt use
 * the rectangles it stores. Keys, taps, WM_CLOSE and the answer message all end in Answer, which
 * keeps the first result.
 */
#include "user/MessageBoxWindow.h"

#include <algorithm>

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "shell/Shell.h"
#include "user/ModalShell.h"
#include "user/OpenMessageBoxes.h"
#include "user/ShellLook.h"
#include "user/ShellSeams.h"

namespace pal {

namespace {

constexpr const char16_t* kBoxClass = u"MessageBox";

// The order is the order on the screen from left to right, and the one the default button is
// counted in. An unknown type gives an empty list, which Run refuses.
std::vector<int> ButtonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OK: return {IDOK};
        case MB_OKCANCEL: return {IDOK, IDCANCEL};
        case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
        case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
        case MB_YESNO: return {IDYES, IDNO};
        case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
        default: return {};
    }
}

const char16_t* ButtonText(int result) {
    switch (result) {
        case IDOK: return u"OK";
        case IDCANCEL: return u"Cancel";
        case IDABORT: return u"Abort";
        case IDRETRY: return u"Retry";
        case IDIGNORE: return u"Ignore";
        case IDYES: return u"Yes";
        case IDNO: return u"No";
        default: return u"";
    }
}

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// The icon: a coloured disc with the sign of its kind.
void DrawIcon(HDC dc, const RECT& box, UINT icon) {
    // An icon value without a case below keeps this blue disc with its "i".
    COLORREF disc = RGB(40, 100, 200);
    const char16_t* sign = u"i";
    switch (icon) {
        case MB_ICONHAND:
            disc = RGB(200, 30, 30);
            sign = u"X";
            break;
        case MB_ICONQUESTION: sign = u"?"; break;
        case MB_ICONEXCLAMATION:
            disc = RGB(220, 160, 0);
            sign = u"!";
            break;
        default: break;
    }
    HBRUSH brush = CreateSolidBrush(disc);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Ellipse(dc, box.left, box.top, box.right + 1, box.bottom + 1);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    look::DrawLabel(dc, sign, box, DT_CENTER, RGB(255, 255, 255), look::BoldFont());
}

}  // namespace

MessageBoxWindow::MessageBoxWindow(const std::u16string& text, const std::u16string& caption, UINT type)
    : text_(text), caption_(caption), type_(type), buttons_(ButtonsOf(type)) {
    // The default button is stored as a number in bits 8 to 11: MB_DEFBUTTON2 is 0x100 and gives
    // index 1. A number past the last button, such as MB_DEFBUTTON3 with MB_YESNO, falls back to
    // the first.
    const int defaultButton = static_cast<int>((type & MB_DEFMASK) >> 8);
    focused_ = defaultButton < static_cast<int>(buttons_.size()) ? defaultButton : 0;
}

// What VK_ESCAPE and WM_CLOSE answer. MB_ABORTRETRYIGNORE has no button that means going back, so
// it gives 0, which Answer ignores, and the box stays up. The types left to the default all have a
// Cancel button.
int MessageBoxWindow::BackAnswer() const {
    switch (type_ & MB_TYPEMASK) {
        case MB_OK: return IDOK;
        case MB_YESNO: return IDNO;
        case MB_ABORTRETRYIGNORE: return 0;
        default: return IDCANCEL;
    }
}

// Returns the window's rectangle on the screen and stores those of its parts in client
// coordinates. The width depends only on the screen; the text decides the height.
RECT MessageBoxWindow::Layout() {
    const int margin = look::Scaled(8);
    const int captionHeight = look::Scaled(22);
    const int buttonHeight = look::Scaled(26);
    const int gap = look::Scaled(8);
    const bool icon = (type_ & MB_ICONMASK) != 0;
    const int iconSize = icon ? look::Scaled(32) : 0;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const RECT area = ShellLayout::WorkArea();
    const int width = screenWidth - 2 * look::Scaled(10);
    const int clientWidth = width - 2;  // the border takes a pixel a side

    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, look::TextFont());
    // If Scaled returned its argument unchanged, a 240 pixel screen would give a width of 220, a
    // client width of 218 and 218 - 16 = 202 for the text, or 162 beside an icon. textRect_ below
    // comes to the same width, so the text wraps in Paint as it was measured here.
    RECT measured{0, 0, clientWidth - 2 * margin - (icon ? iconSize + margin : 0), 0};
    // DT_CALCRECT draws nothing and sets the rectangle's bottom to the height of the wrapped text.
    DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    // Paint draws the button labels in the bold font, so they are measured in it.
    SelectObject(dc, look::BoldFont());
    std::vector<int> widths;
    int row = 0;
    for (int result : buttons_) {
        SIZE size{};
        const std::u16string label = ButtonText(result);
        GetTextExtentPoint32W(dc, label.c_str(), static_cast<int>(label.size()), &size);
        widths.push_back(std::max<int>(look::Scaled(60), size.cx + look::Scaled(16)));
        row += widths.back();
    }
    // There is one gap fewer than buttons: two of 60 with a gap of 8 make a row of 128, which
    // starts at (218 - 128) / 2 = 45 in a client width of 218.
    row += gap * std::max(0, static_cast<int>(buttons_.size()) - 1);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);

    const int bodyHeight = std::max<int>(iconSize, measured.bottom - measured.top);
    int clientHeight = captionHeight + margin + bodyHeight + margin + buttonHeight + margin;
    // A text too long for the screen is cut: the buttons always show.
    clientHeight = std::min<int>(clientHeight, area.bottom - area.top - 2);
    captionRect_ = {0, 0, clientWidth, captionHeight};
    const int bodyTop = captionHeight + margin;
    // Counted up from the bottom, so when the height is cut it is the text that loses room. The
    // max in textRect_ keeps its bottom from rising above its top.
    const int buttonsTop = clientHeight - margin - buttonHeight;
    iconRect_ = icon ? RECT{margin, bodyTop, margin + iconSize, bodyTop + iconSize} : RECT{};
    const int textLeft = margin + (icon ? iconSize + margin : 0);
    textRect_ = {textLeft, bodyTop, clientWidth - margin, std::max(bodyTop, buttonsTop - margin)};
    buttonRects_.clear();
    int x = (clientWidth - row) / 2;
    // Filled in the order of buttons_, so one index serves both lists; Paint and the tap handling
    // rely on it.
    for (int w : widths) {
        buttonRects_.push_back({x, buttonsTop, x + w, buttonsTop + buttonHeight});
        x += w + gap;
    }
    const int height = clientHeight + 2;
    const int left = (screenWidth - width) / 2;
    const int top = area.top + std::max<int>(0, (area.bottom - area.top - height) / 2);
    return {left, top, left + width, top + height};
}

void MessageBoxWindow::Paint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (!dc) return;
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    HBRUSH bar = CreateSolidBrush(look::kBarBackground);
    FillRect(dc, &captionRect_, bar);
    DeleteObject(bar);
    RECT captionText = captionRect_;
    captionText.left += look::Scaled(6);
    captionText.right -= look::Scaled(6);
    look::DrawLabel(dc, caption_, captionText, DT_LEFT, look::kBarText, look::BoldFont());
    if (type_ & MB_ICONMASK) DrawIcon(dc, iconRect_, type_ & MB_ICONMASK);

    // The saved state undoes the clipping as well as the font and colours. Without the restore,
    // the buttons drawn next would be clipped to the text's rectangle.
    const int saved = SaveDC(dc);
    SelectObject(dc, look::TextFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    RECT text = textRect_;
    IntersectClipRect(dc, text.left, text.top, text.right, text.bottom);
    DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &text, DT_WORDBREAK | DT_NOPREFIX | DT_LEFT);
    RestoreDC(dc, saved);

    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const RECT r = buttonRects_[i];
        const bool down = static_cast<int>(i) == pressed_;
        FillRect(dc, &r, GetSysColorBrush(down ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        if (static_cast<int>(i) == focused_) {
            // The focused button: a second frame inside the first.
            RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
            FrameRect(dc, &inner, GetSysColorBrush(COLOR_WINDOWFRAME));
        }
        look::DrawLabel(dc, ButtonText(buttons_[i]), r, DT_CENTER,
                        GetSysColor(down ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT), look::BoldFont());
    }
    EndPaint(window, &paint);
}

// Gives -1 for a point on no button, such as the text or the gap between two buttons.
int MessageBoxWindow::ButtonAt(POINT client) const {
    for (std::size_t i = 0; i < buttonRects_.size(); ++i) {
        if (Inside(buttonRects_[i], client)) return static_cast<int>(i);
    }
    return -1;
}

// Only records the result; Run's loop sees answered_ after the current message and closes the box.
// Later answers are ignored, so two quick taps can't change the first.
void MessageBoxWindow::Answer(int result) {
    if (answered_ || result == 0) return;
    answered_ = true;
    result_ = result;
}

LRESULT CALLBACK MessageBoxWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* box = reinterpret_cast<MessageBoxWindow*>(GetWindowLongW(window, GWL_USERDATA));
    // Until WM_CREATE stores the pointer handed to CreateWindowExW, messages get the default
    // handling. The pointer is to a local of Run, which destroys the window before it returns.
    if (!box) {
        if (message == WM_CREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            SetWindowLongW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return box->Handle(window, message, wParam, lParam);
}

LRESULT MessageBoxWindow::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const int count = static_cast<int>(buttons_.size());
    switch (message) {
        case WM_ERASEBKGND: return 1;  // the paint covers everything
        case WM_PAINT: Paint(window); return 0;
        case WM_KEYDOWN:
            switch (wParam) {
                case VK_LEFT:
                // Adding count - 1 steps back without going negative: from button 0 of 3 it gives
                // 2. The count is never 0 here, as Run makes no window for a box without buttons.
                case VK_UP: focused_ = (focused_ + count - 1) % count; break;
                case VK_RIGHT:
                case VK_DOWN:
                case VK_TAB: focused_ = (focused_ + 1) % count; break;
                case VK_RETURN:
                case VK_SPACE: Answer(buttons_[static_cast<std::size_t>(focused_)]); break;
                case VK_ESCAPE: Answer(BackAnswer()); break;
                default: return 0;
            }
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        case WM_LBUTTONDOWN: {
            pressed_ = ButtonAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            if (pressed_ >= 0) {
                focused_ = pressed_;
                // With the capture, a release outside the window still arrives here and clears the
                // pressed look.
                SetCapture(window);
            }
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        }
        case WM_LBUTTONUP: {
            const int released = ButtonAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            // The release has to be on the button that was pressed, so sliding off it takes the
            // tap back.
            if (pressed_ >= 0 && released == pressed_) Answer(buttons_[static_cast<std::size_t>(released)]);
            pressed_ = -1;
            if (GetCapture() == window) ReleaseCapture();
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        }
        // The window is not destroyed here: Run does that after its loop, once the owner is
        // enabled again.
        case WM_CLOSE: Answer(BackAnswer()); return 0;
        case OpenMessageBoxes::kAnswerMessage:
            // A result the box has no button for is dropped: IDYES sent to an MB_OK box does
            // nothing.
            if (std::find(buttons_.begin(), buttons_.end(), static_cast<int>(wParam)) != buttons_.end())
                Answer(static_cast<int>(wParam));
            return 0;
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Returns 0 when there is no answer: for an unknown type, a window that could not be made or was
// destroyed, or a request to quit.
int MessageBoxWindow::Run(HWND owner, const std::u16string& text, const std::u16string& caption, UINT type) {
    MessageBoxWindow box(text, caption, type);
    if (box.buttons_.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The box may be the process's first window (before the program has one).
    Shell::Start();
    WNDCLASSW existing;
    if (!GetClassInfoW(nullptr, kBoxClass, &existing)) {
        WNDCLASSW cls{};
        cls.lpfnWndProc = &MessageBoxWindow::Procedure;
        cls.lpszClassName = kBoxClass;
        RegisterClassW(&cls);
    }
    // The box goes over the owner's top-level window, which it disables.
    HWND top = IsWindow(owner) ? owner : nullptr;
    while (top && (GetWindowLongW(top, GWL_STYLE) & WS_CHILD)) top = GetParent(top);
    // Remembered so that only the call that disabled the owner enables it again. A second box over
    // the same owner finds it disabled and leaves it so.
    const bool ownerWasEnabled = top && IsWindowEnabled(top);
    if (ownerWasEnabled) EnableWindow(top, FALSE);

    const RECT rect = box.Layout();
    ModalShell::Scope modal;
    HWND window = CreateWindowExW(WS_EX_TOPMOST, kBoxClass, caption.c_str(), WS_POPUP | WS_BORDER, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, top, nullptr, nullptr, &box);
    if (window) {
        ShowWindow(window, SW_SHOW);
        SetForegroundWindow(window);
        SetFocus(window);
        // Listed once it has the keys, so that automation's keys reach it.
        OpenMessageBoxes::Add({window, caption, text, type, box.buttons_});
        MSG message;
        // Tested after each message, because a handler may have set the answer or destroyed the
        // window.
        while (!box.answered_ && IsWindow(window)) {
            const BOOL got = GetMessageW(&message, nullptr, 0, 0);
            if (got == -1) break;
            if (got == 0) {
                // The thread is asked to quit: the box goes unanswered and
                // the request stays for the loop outside.
                PostQuitMessage(static_cast<int>(message.wParam));
                break;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        OpenMessageBoxes::Remove(window);
    }
    // Enabled before the box goes, so that the owner is the window the
    // activation passes back to.
    if (ownerWasEnabled && IsWindow(top)) EnableWindow(top, TRUE);
    // The window goes while `box` still exists, since messages sent during its destruction are
    // handled through the stored pointer.
    if (window && IsWindow(window)) DestroyWindow(window);
    // An owner that was already disabled before the call is still disabled here and is not
    // activated.
    if (top && IsWindow(top) && IsWindowEnabled(top)) SetActiveWindow(top);
    return box.answered_ ? box.result_ : 0;
}

}  // namespace pal

// A null text shows as empty, and a null caption becomes "Error"; an empty caption stays empty.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    return pal::MessageBoxWindow::Run(owner, text ? text : u"", caption ? caption : u"Error", type);
}
