/*
 * Builds the windows, menu bars and simulated input of the shell tests and records what the
 * windows receive. SetUp registers NotifyRecordingProc under kRecordingClass, from which
 * MakeWindow and MakeMainWindow create their windows, so it has to run before them. What arrives
 * lands in the shared Log(), while PressKey and Tap go in through InputRouter instead of sending
 * messages to a window directly.
 */
#include "ShellTestSupport.h"

#include "user/InputRouter.h"
#include "user/RemoteWindows.h"
#include "user/ShellSeams.h"

namespace pal::testing {

LRESULT CALLBACK NotifyRecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // The NMHDR belongs to the sender and may be gone once this call returns, so its fields
        // are copied out now.
        Log().Add({window, message, header->code, reinterpret_cast<LPARAM>(header->hwndFrom), GetCurrentThreadId()});
        return 0;
    }
    return RecordingProc(window, message, wParam, lParam);
}

HWND MakeWindow(DWORD style, const RECT& rect, HWND parent, DWORD exStyle, int id) {
    return MakeWindow(kRecordingClass, style, rect, parent, exStyle, nullptr, id);
}

HWND MakeMainWindow() {
    HWND main = CreateWindowExW(0, kRecordingClass, u"Main", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    SetForegroundWindow(main);
    return main;
}

HWND MakeMenuBar(HWND owner, HMENU menu, DWORD flags) {
    SHMENUBARINFO info{};
    info.cbSize = sizeof info;
    info.hwndParent = owner;
    info.dwFlags = flags;
    // With SHCMBF_HMENU the id field carries the menu handle itself, not a resource id.
    info.nToolBarId = reinterpret_cast<UINT_PTR>(menu);
    return SHCreateMenuBar(&info) ? info.hwndMB : nullptr;
}

std::vector<HWND> PopupMenus() {
    std::vector<HWND> popups;
    for (const WindowFacts& facts : LocalTopLevelWindows()) {
        // Inserting at the front reverses the enumeration: the window listed last comes out first.
        if (facts.className == u"#32768" && facts.visible) popups.insert(popups.begin(), facts.window);
    }
    return popups;
}

DWORD RecognizeHold(HWND window, LPARAM lParam, DWORD flags) {
    SHRGINFO info{};
    info.cbSize = sizeof info;
    info.hwndClient = window;
    info.ptDown = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    info.dwFlags = flags;
    return SHRecognizeGesture(&info);
}

void PressKey(UINT virtualKey, WCHAR character) {
    InputRouter::Key(virtualKey, true, character);
    InputRouter::Key(virtualKey, false);
}

void Tap(int x, int y) {
    InputRouter::Stylus(StylusAction::Down, x, y);
    InputRouter::Stylus(StylusAction::Up, x, y);
}

void ShellTest::SetUp() {
    Log().Clear();
    RegisterTestClass(kRecordingClass, NotifyRecordingProc);
}

}  // namespace pal::testing
