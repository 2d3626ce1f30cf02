// Another process of the device for the cross-process window tests,
// scripted line by line through its standard input:
//   window CLASS TITLE         makes a shown top-level window of CLASS
//                              (WS_EX_CAPTIONOKBTN) with a child of class
//                              "Helper.Child"; prints
//                              "window <handle> <child> <thread>"
//   post HANDLE MSG WP LP      PostMessageW; prints "posted <result> <error>"
//   foreground                 prints "foreground <handle>"
//   quit                       ends
// Handles and numbers are decimal. The window prints "got MSG WP LP" for the
// messages another process may send (and for WM_USER + 1, which it must
// not get), and "activated" when it becomes active.
#include <cinttypes>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "platform/kernel.h"
#include "platform/user.h"

namespace {

constexpr UINT kCommand = WM_APP + 0x3000;  // a line of stdin, posted to the main thread

std::uint64_t Value(HWND window) { return reinterpret_cast<std::uintptr_t>(window); }

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

LRESULT CALLBACK HelperProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const bool interesting = message == WM_COMMAND || message == WM_HOTKEY || message == WM_SETTINGCHANGE ||
                             message == WM_CLOSE || message == WM_USER + 1 || (message >= WM_APP && message <= 0xBFFF);
    if (interesting) {
        Say("got " + std::to_string(message) + " " + std::to_string(wParam) + " " + std::to_string(lParam));
        if (message == WM_CLOSE) return 0;
    }
    if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) Say("activated");
    return DefWindowProcW(window, message, wParam, lParam);
}

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

void Run(const std::string& line) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "window") {
        std::string className, title;
        words >> className >> title;
        const std::u16string wideClass = Wide(className);
        WNDCLASSW cls{};
        cls.lpfnWndProc = HelperProc;
        cls.lpszClassName = wideClass.c_str();
        RegisterClassW(&cls);
        WNDCLASSW childClass{};
        childClass.lpfnWndProc = DefWindowProcW;
        childClass.lpszClassName = u"Helper.Child";
        RegisterClassW(&childClass);
        const std::u16string wideTitle = Wide(title);
        HWND window = CreateWindowExW(WS_EX_CAPTIONOKBTN, wideClass.c_str(), wideTitle.c_str(), WS_POPUP | WS_VISIBLE,
                                      0, 26, 240, 268, nullptr, nullptr, nullptr, nullptr);
        HWND child = CreateWindowExW(0, u"Helper.Child", u"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, window, nullptr,
                                     nullptr, nullptr);
        Say("window " + std::to_string(Value(window)) + " " + std::to_string(Value(child)) + " " +
            std::to_string(GetCurrentThreadId()));
    } else if (command == "post") {
        std::uint64_t window = 0;
        UINT message = 0;
        std::uint64_t wParam = 0;
        std::int64_t lParam = 0;
        words >> window >> message >> wParam >> lParam;
        const BOOL posted = PostMessageW(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window)), message,
                                         static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam));
        Say("posted " + std::to_string(posted) + " " + std::to_string(posted ? 0 : GetLastError()));
    } else if (command == "foreground") {
        Say("foreground " + std::to_string(Value(GetForegroundWindow())));
    } else if (command == "quit") {
        PostQuitMessage(0);
    } else {
        Say("unknown");
    }
}

}  // namespace

int main() {
    const DWORD mainThread = GetCurrentThreadId();
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // the main thread's queue exists from here on
    std::thread reader([mainThread] {
        std::string line;
        while (std::getline(std::cin, line)) {
            PostThreadMessageW(mainThread, kCommand, 0, reinterpret_cast<LPARAM>(new std::string(line)));
        }
        PostThreadMessageW(mainThread, kCommand, 0, reinterpret_cast<LPARAM>(new std::string("quit")));
    });
    reader.detach();
    Say("ready");
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!message.hwnd && message.message == kCommand) {
            std::unique_ptr<std::string> line(reinterpret_cast<std::string*>(message.lParam));
            Run(*line);
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    std::fflush(stdout);
    std::_Exit(0);  // the reader thread may still wait on stdin
}
