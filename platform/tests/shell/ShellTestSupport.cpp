#include "ShellTestSupport.h"

#include "user/InputRouter.h"
#include "user/RemoteWindows.h"
#include "user/ShellSeams.h"

namespace pal::testing {

void MessageLog::Add(const Received& r) {
    std::lock_guard<std::mutex> guard(lock_);
    entries_.push_back(r);
}

std::vector<Received> MessageLog::All() const {
    std::lock_guard<std::mutex> guard(lock_);
    return entries_;
}

void MessageLog::Clear() {
    std::lock_guard<std::mutex> guard(lock_);
    entries_.clear();
}

std::vector<Received> MessageLog::Of(HWND window, UINT message) const {
    std::vector<Received> out;
    for (const Received& r : All()) {
        if (r.window == window && r.message == message) out.push_back(r);
    }
    return out;
}

std::vector<UINT> MessageLog::Messages(HWND window, const std::vector<UINT>& only) const {
    std::vector<UINT> out;
    for (const Received& r : All()) {
        if (r.window != window) continue;
        if (std::find(only.begin(), only.end(), r.message) != only.end()) out.push_back(r.message);
    }
    return out;
}

MessageLog& Log() {
    static MessageLog* log = new MessageLog;  // used until the process ends
    return *log;
}

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        Log().Add({window, message, header->code, reinterpret_cast<LPARAM>(header->hwndFrom)});
        return 0;
    }
    Log().Add({window, message, wParam, lParam});
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeWindow(DWORD style, const RECT& r, HWND parent, DWORD exStyle, int id) {
    return CreateWindowExW(exStyle, kRecordingClass, u"", style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                           parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
}

HWND MakeMainWindow() {
    HWND main = CreateWindowExW(0, kRecordingClass, u"Main", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    SetForegroundWindow(main);
    return main;
}

int Pump() {
    int count = 0;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) break;
        TranslateMessage(&message);
        DispatchMessageW(&message);
        ++count;
    }
    return count;
}

bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        Pump();
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::vector<HWND> PopupMenus() {
    std::vector<HWND> popups;
    for (const WindowFacts& facts : LocalTopLevelWindows()) {
        if (facts.className == u"#32768" && facts.visible) popups.insert(popups.begin(), facts.window);
    }
    return popups;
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
    WNDCLASSW cls{};
    cls.lpfnWndProc = RecordingProc;
    cls.lpszClassName = kRecordingClass;
    RegisterClassW(&cls);
}

}  // namespace pal::testing
