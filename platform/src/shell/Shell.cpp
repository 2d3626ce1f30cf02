#include "shell/Shell.h"

#include <mutex>

#include "platform/kernel.h"
#include "shell/MenuBarWindow.h"
#include "shell/MenuBars.h"
#include "shell/ShellKeys.h"
#include "shell/TopBar.h"
#include "user/ShellSeams.h"

namespace pal {

namespace {

std::recursive_mutex g_startLock;  // the top bar's creation may come back here
bool g_hooked = false;
HWND g_topBar = nullptr;  // guarded by g_startLock

// A window goes: the bars made for it go first (on its thread, where they
// were made; one of another thread is asked to close).
void TakeDownBarsOf(HWND window) {
    MenuBars& bars = MenuBars::Instance();
    for (HWND bar : bars.MadeFor(window)) {
        DWORD process = 0;
        if (GetWindowThreadProcessId(bar, &process) == GetCurrentThreadId()) {
            DestroyWindow(bar);
        } else {
            PostMessageW(bar, WM_CLOSE, 0, 0);
        }
    }
}

}  // namespace

void Shell::Start() {
    std::lock_guard<std::recursive_mutex> guard(g_startLock);
    if (!g_hooked) {
        g_hooked = true;
        SetShellKeyFilter(&ShellKeys::Filter);
        SetForegroundListener(&TopBar::Refresh);
        SetWindowDestroyListener(&TakeDownBarsOf);
    }
    if (!g_topBar || !IsWindow(g_topBar)) g_topBar = TopBar::Create();
}

bool Shell::IsShellWindow(HWND window) {
    WCHAR name[32] = {};
    if (GetClassNameW(window, name, 32) <= 0) return false;
    const std::u16string cls(name);
    return cls == TopBar::kClass || cls == MenuBarWindow::kClass || cls == u"#32768" || cls == u"MessageBox";
}

}  // namespace pal
