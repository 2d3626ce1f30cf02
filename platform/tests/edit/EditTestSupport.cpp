/*
 * Gives the edit control tests a way to bring a control to a known state by messages, to read its
 * lines and text back, and to get DrawTextW's own line count. The parent window's procedure puts
 * each WM_COMMAND into one list for the whole process, which tests read through Received().
 * EditTest::SetUp empties that list and registers the parent's class, so it has to run before
 * MakeParent.
 */
#include "EditTestSupport.h"

#include <algorithm>

#include "LogFont.h"

namespace pal::testing {

void Prepare(HWND edit, HFONT font, int width, const std::u16string& text, int leftMargin, int rightMargin) {
    SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(leftMargin, rightMargin));
    SendMessageW(edit, EM_FMTLINES, TRUE, 0);
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    SetWindowPos(edit, nullptr, 0, 0, width, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::u16string LineOf(HWND edit, int line) {
    WCHAR buffer[512];
    // EM_GETLINE takes the buffer's capacity from its first character, so this has to be stored
    // before the message goes. The copied line gets no terminator, hence the string built from the
    // returned count.
    buffer[0] = static_cast<WCHAR>(std::size(buffer));
    const LRESULT copied = SendMessageW(edit, EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(buffer));
    return std::u16string(buffer, static_cast<size_t>(std::max<LRESULT>(0, copied)));
}

std::u16string TextOf(HWND edit) {
    const auto length = SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0);
    // One character more than the length, because WM_GETTEXT counts the terminator in the size it
    // is given. Its result leaves the terminator out, so the resize drops it again.
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    const auto copied = SendMessageW(edit, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(copied));
    return text;
}

HFONT MakeFont(const char16_t* face, LONG height, LONG weight, bool italic, BYTE quality) {
    const LOGFONTW lf = LogFontOf(face, height, weight, quality, italic);
    return CreateFontIndirectW(&lf);
}

int DrawTextLineCount(HFONT font, const std::u16string& text, int width) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    RECT r{0, 0, width, 0};
    // With DT_CALCRECT nothing is drawn and the wrapped height comes back: a height of 42 over a
    // line height of 14 is 3 lines.
    const int height =
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return height / tm.tmHeight;
}

std::vector<WORD> Notifications::Codes() const {
    std::vector<WORD> codes;
    for (const Notification& n : All()) codes.push_back(n.code);
    return codes;
}

Notifications& Received() {
    // Made at the first call and never deleted, so it outlives whatever window may still report to
    // it.
    static Notifications* received = new Notifications;
    return *received;
}

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        // The thread recorded is the one running this procedure, not the one that caused the
        // notification.
        Received().Add({window, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam), GetCurrentThreadId()});
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void EditTest::SetUp() {
    Received().Clear();
    RegisterTestClass(kParentClass, ParentProc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

HWND EditTest::MakeParent() {
    HWND parent = MakeWindow(kParentClass, WS_POPUP | WS_VISIBLE, {0, 26, 240, 294});
    Pump();
    return parent;
}

}  // namespace pal::testing
