// The main window "Corv.Palvero": the one top-level window of the program.
// It paints the splash until the first view covers it, finishes start-up,
// and takes the private messages of the program's threads and of a second
// instance. The views are its children; the view manager shows one at a
// time, and the messages meant for the shown view go on to it.
#include "app/Application.h"
#include "app/MainWindowTimers.h"
#include "app/StartupChoices.h"
#include "platform/commctrl.h"
#include "utilities/AppMessages.h"
#include "utilities/DCState.h"
#include "utilities/DateTime.h"
#include "utilities/DrawingHelpers.h"
#include "utilities/ScopedHandle.h"
#include "views/View.h"
#include "views/ViewIdTable.h"

namespace {

// The application object the main window works for, known from WM_CREATE
// on.
CApplication* windowApp = nullptr;

}  // namespace

LRESULT CALLBACK CApplication::MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* app = create ? static_cast<CApplication*>(create->lpCreateParams) : nullptr;
        if (app) {
            windowApp = app;
            app->mainWindow = window;
            app->OnMessage(message, wParam, lParam);
        }
        return 0;
    }
    if (message == WM_INITMENUPOPUP) {
        // Sent on, not posted: the view sets its items' checks and states
        // before the popup shows.
        const CView* view = windowApp ? windowApp->viewManager.GetCurrentView() : nullptr;
        if (view && view->GetHandle()) return SendMessageW(view->GetHandle(), message, wParam, lParam);
        return 0;
    }
    if (!windowApp) return DefWindowProcW(window, message, wParam, lParam);
    return windowApp->OnMessage(message, wParam, lParam);
}

LRESULT CApplication::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
        case WM_CHAR:
        case APPMSG_SELECT_VIEW: return 0;
        case WM_DESTROY: PostQuitMessage(0); return 0;
        case WM_SIZE: viewManager.ResizeAll(); return 0;
        case WM_ACTIVATE: {
            const WORD state = LOWORD(wParam);
            const BOOL activated = state == WA_ACTIVE || state == WA_CLICKACTIVE;
            SHHandleWMActivate(mainWindow, wParam, lParam, &activateInfo, 0);
            // Until a view shows, the default processing gives the focus to the
            // main window itself, so that a key release ends the splash.
            const CView* view = viewManager.GetCurrentView();
            if (activated && view && view->GetHandle() && IsWindowVisible(view->GetHandle())) {
                viewManager.FocusCurrent();
                return 0;
            }
            return DefWindowProcW(mainWindow, message, wParam, lParam);
        }
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            BeginPaint(mainWindow, &paint);
            PaintSplash(paint);
            EndPaint(mainWindow, &paint);
            return 0;
        }
        case WM_SETTINGCHANGE: SHHandleWMSettingChange(mainWindow, wParam, lParam, &activateInfo); return 0;
        case WM_KEYUP:
            if (!startupFinished) FinishStartup();
            return 0;
        case WM_COMMAND: {
            // The current view carries out its own commands and hands the shared
            // ones back (OnSharedCommand); before a view shows they are the
            // application's alone.
            const CView* view = viewManager.GetCurrentView();
            if (view && view->GetHandle()) {
                viewManager.PostToCurrentView(message, wParam, lParam);
            } else {
                BOOL handled = FALSE;
                OnCommand(LOWORD(wParam), &handled);
            }
            return DefWindowProcW(mainWindow, message, wParam, lParam);
        }
        case WM_TIMER:
            if (wParam == TIMER_SPLASH) {
                KillTimer(mainWindow, TIMER_SPLASH);
                if (!startupFinished) FinishStartup();
                return 0;
            }
            if (wParam == TIMER_STATE_NOTIFY) {
                KillTimer(mainWindow, TIMER_STATE_NOTIFY);
                RegisterStateNotifications();
                return 0;
            }
            return DefWindowProcW(mainWindow, message, wParam, lParam);
        case WM_EXITMENULOOP: {
            const LRESULT result = DefWindowProcW(mainWindow, message, wParam, lParam);
            const CView* view = viewManager.GetCurrentView();
            if (view && view->GetHandle()) SendMessageW(view->GetHandle(), message, wParam, lParam);
            return result;
        }
        case WM_HOTKEY:
            // The Back key reaches the views this way.
            viewManager.PostToCurrentView(message, wParam, lParam);
            return 0;
        case WM_HIBERNATE:
            // Low on memory: the pictures and icons load again when next used.
            imageCache.ReleaseAll();
            return 0;
        case APPMSG_PIM_CHANGED: OnPimChanged(); return 0;
        // The first data to arrive pulls in the next kind; each kind is loaded
        // once. Each result goes on to the current view.
        case APPMSG_APPTS_READY:
            loadFlags |= LOADFLAG_APPTS;
            if (!StartTasksLoad()) StartContactsLoad();
            viewManager.PostToCurrentView(APPMSG_APPTS_LOADED, wParam, lParam);
            return 0;
        case APPMSG_CONTACTS_READY:
            loadFlags |= LOADFLAG_CONTACTS;
            if (!StartAppointmentsLoad()) StartTasksLoad();
            viewManager.PostToCurrentView(APPMSG_CONTACTS_LOADED, wParam, lParam);
            return 0;
        case APPMSG_TASKS_READY:
            loadFlags |= LOADFLAG_TASKS;
            if (!StartAppointmentsLoad()) StartContactsLoad();
            viewManager.PostToCurrentView(APPMSG_TASKS_LOADED, wParam, lParam);
            return 0;
        case APPMSG_STATE_CHANGED: OnStateChanged(lParam); return 0;
        case APPMSG_UPDATE_DOWNLOADED:
            // Waits for the update check, whose message this is.
            return 0;
        case APPMSG_SWITCH_VIEW: SwitchView(static_cast<int>(wParam)); return 0;
        case APPMSG_STEP_VIEW:
            // -1 travels as a pointer-sized wParam.
            if (static_cast<INT_PTR>(wParam) < 0)
                viewManager.ShowPrevView();
            else
                viewManager.ShowNextView();
            return 0;
        case APPMSG_VIEW_RELOAD:
            colors.Reload();
            MessageBeep(MB_ICONASTERISK);
            viewManager.PostToCurrentView(APPMSG_VIEW_RELOAD, wParam, lParam);
            return 0;
        case APPMSG_SAVE_SETTINGS:
            colors.Save();
            options.Save();
            return 0;
        case APPMSG_RELOAD_SETTINGS:
            MessageBeep(MB_ICONASTERISK);
            options.Load();
            imageCache.ReleaseImage(IMGCACHE_NOITEMS);
            viewManager.PostToCurrentView(APPMSG_VIEW_RELOAD, 1, 0);
            return 0;
        default: return DefWindowProcW(mainWindow, message, wParam, lParam);
    }
}

void CApplication::PaintSplash(const PAINTSTRUCT& paint) {
    CDCState state(paint.hdc);
    RECT client{};
    GetClientRect(mainWindow, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    // Drawn off screen and copied at once, so the splash never flickers.
    CDCState* buffer = state.CreateBuffer(width, height);
    CDCState& target = buffer ? *buffer : state;

    int tileIndex = 0;
    if (HIMAGELIST tile = imageCache.GetImage(IMGCACHE_TILE, nullptr, &tileIndex))
        TileImage(target, &client, tile, tileIndex);
    else
        FillRect(target, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));

    SIZE splashSize{};
    int splashIndex = 0;
    if (HIMAGELIST splash = imageCache.GetImage(IMGCACHE_SPLASH, &splashSize, &splashIndex))
        ImageList_Draw(splash, splashIndex, target, (width - splashSize.cx) / 2, (height - splashSize.cy) / 2,
                       ILD_TRANSPARENT);
    if (buffer) state.BlitBuffer(0, 0);
}

void CApplication::FinishStartup() {
    if (startupFinished) return;
    KillTimer(mainWindow, TIMER_SPLASH);
    SetTitle(kProductName);
    startupFinished = TRUE;
    // Waits for the default-application takeover and the view shortcuts:
    // the offer to become the device's calendar, contacts and tasks program,
    // and on Pocket PC the per-view shortcuts of a first run, come here.

    int viewId = firstViewId;
    DWORD day = 0;
    if (commandLine.GetCommand() == CMDLINE_GOTO) {
        const int gotoView = MapCalendarView(commandLine.GetViewId(), options.app.viewStartup.GetCurrent());
        if (viewManager.IsViewEnabled(gotoView)) {
            viewId = gotoView;
            day = DayNumber(commandLine.GetDate());
        }
    }
    PostMessageW(mainWindow, APPMSG_SWITCH_VIEW, static_cast<WPARAM>(viewId), day);
}

void CApplication::RegisterStateNotifications() {
    HREGNOTIFY made[2] = {};
    RegistryNotifyWindow(HKEY_LOCAL_MACHINE, u"System\\State\\DateTime", u"Time", mainWindow, APPMSG_STATE_CHANGED, 1,
                         nullptr, &made[0]);
    RegistryNotifyWindow(HKEY_LOCAL_MACHINE, u"System\\State\\ActiveSync", u"Synchronizing", mainWindow,
                         APPMSG_STATE_CHANGED, 2, nullptr, &made[1]);
    for (int i = 0; i < 2; ++i) stateNotifications[i].Reset(made[i]);
}

void CApplication::OnStateChanged(LPARAM which) {
    if (which == 1) {
        // A new day becomes the current date.
        viewManager.OnClockTick(Now());
        return;
    }
    if (which != 2) return;
    // While the device synchronises, the store's changes come in floods:
    // they are held back and handed on when it is done.
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"System\\State\\ActiveSync", 0, KEY_READ, &opened) != ERROR_SUCCESS) return;
    DWORD value = 0;
    DWORD size = sizeof value;
    DWORD type = 0;
    LONG read = ERROR_SUCCESS;
    {
        const ScopedRegKey key(opened);
        read = RegQueryValueExW(key.Get(), u"Synchronizing", nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
    }
    if (read != ERROR_SUCCESS || type != REG_DWORD) return;
    if (value)
        session.PauseNotifications();
    else
        session.ResumeNotifications();
}

void CApplication::SwitchView(int viewId) {
    viewId = MapCalendarView(viewId, options.app.viewStartup.GetCurrent());
    // A view that is not one of ours, or is switched off, changes nothing.
    if (!viewManager.SwitchTo(viewId, TRUE)) return;
    // The view shows its own menu bar now; until one did, the first one
    // stayed.
    if (firstMenuBar) {
        DestroyWindow(firstMenuBar);
        firstMenuBar = nullptr;
    }
}

void CApplication::SetTitle(const WCHAR* text) { SetWindowTextW(mainWindow, text); }
