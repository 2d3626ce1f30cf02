// The program's main window as far as a view under test needs it: the
// store's answers go on to the view, and the commands and view switches the
// view sends up are kept in order. Read and written on the UI thread only.
#pragma once

#include <vector>

#include "TestNavigator.h"
#include "platform/user.h"
#include "utilities/AppMessages.h"

namespace viewstest {

struct MainWindowRecord {
    struct Posted {
        UINT message;
        WPARAM wParam;
    };
    HWND view = nullptr;     // where the store's answers go on to
    int loadsForwarded = 0;  // the store's answers handed on to the view
    std::vector<UINT> commands;
    std::vector<WPARAM> switches;
    std::vector<Posted> posted;  // commands and switches together, in order
};

// One per test process, as each test runs in a process of its own.
inline MainWindowRecord g_main;

inline LRESULT CALLBACK RecordingMainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == TestNavigator::kApptsReady) {
        if (g_main.view != nullptr) {
            PostMessage(g_main.view, APPMSG_APPTS_LOADED, wParam, lParam);
            ++g_main.loadsForwarded;
        }
        return 0;
    }
    if (message == WM_COMMAND) {
        g_main.commands.push_back(LOWORD(wParam));
        g_main.posted.push_back({message, LOWORD(wParam)});
        return 0;
    }
    if (message == APPMSG_SWITCH_VIEW) {
        g_main.switches.push_back(wParam);
        g_main.posted.push_back({message, wParam});
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace viewstest
