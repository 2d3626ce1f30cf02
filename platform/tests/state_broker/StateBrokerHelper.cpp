// Another process of the device for the broker's tests. One command per
// line, one answer line each (several for "pump"):
//   sync N                 -> "sync <result>"    (System\State\ActiveSync Synchronizing = N)
//   settime Y M D H MIN    -> "settime <ok>"     (SetLocalTime)
//   now                    -> "now Y-M-D H:MIN"  (GetLocalTime)
//   watch                  -> "watch <hr> <hr>"  (a window watching Time, user data 1, and Synchronizing, 2)
//   pump MS                -> "got <wParam> <lParam>" per message taken in MS milliseconds, then "pumped"
#include <chrono>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "MessagePump.h"
#include "SystemTimes.h"
#include "TestWindows.h"
#include "platform/kernel.h"
#include "platform/registry.h"
#include "platform/user.h"

namespace {

constexpr UINT kStateChanged = WM_APP + 0x14;

LRESULT CALLBACK WatcherProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kStateChanged) {
        std::printf("got %lu %ld\n", static_cast<unsigned long>(wParam), static_cast<long>(lParam));
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::string line;
    HREGNOTIFY time = nullptr;
    HREGNOTIFY sync = nullptr;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "sync") {
            DWORD value = 0;
            words >> value;
            HKEY key = nullptr;
            LONG result = RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"System\\State\\ActiveSync", 0, nullptr, 0, 0, nullptr,
                                          &key, nullptr);
            if (result == ERROR_SUCCESS) {
                result = RegSetValueExW(key, u"Synchronizing", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                        sizeof value);
                RegCloseKey(key);
            }
            std::printf("sync %ld\n", static_cast<long>(result));
        } else if (command == "settime") {
            int year = 0, month = 0, day = 0, hour = 0, minute = 0;
            words >> year >> month >> day >> hour >> minute;
            const SYSTEMTIME t = pal::testing::SystemTimeOf(year, month, day, hour, minute);
            std::printf("settime %d\n", SetLocalTime(&t) ? 1 : 0);
        } else if (command == "now") {
            SYSTEMTIME t{};
            GetLocalTime(&t);
            std::printf("now %04u-%02u-%02u %02u:%02u\n", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute);
        } else if (command == "watch") {
            pal::testing::RegisterTestClass(u"Test.Watcher", WatcherProc);
            HWND window = pal::testing::MakeWindow(u"Test.Watcher", WS_POPUP, {0, 0, 10, 10});
            const HRESULT a = RegistryNotifyWindow(HKEY_LOCAL_MACHINE, u"System\\State\\DateTime", u"Time", window,
                                                   kStateChanged, 1, nullptr, &time);
            const HRESULT b = RegistryNotifyWindow(HKEY_LOCAL_MACHINE, u"System\\State\\ActiveSync", u"Synchronizing",
                                                   window, kStateChanged, 2, nullptr, &sync);
            std::printf("watch %ld %ld\n", static_cast<long>(a), static_cast<long>(b));
        } else if (command == "pump") {
            DWORD ms = 0;
            words >> ms;
            pal::testing::PumpFor(std::chrono::milliseconds(ms));
            std::printf("pumped\n");
        } else {
            std::printf("unknown %s\n", command.c_str());
        }
    }
    if (time) RegistryCloseNotification(time);
    if (sync) RegistryCloseNotification(sync);
    return 0;
}
