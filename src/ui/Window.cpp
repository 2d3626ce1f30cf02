/*
 * Binds C++ objects to Win32 windows and turns window messages into virtual calls. Creation or
 * subclassing stores the object's address in the window's user data, where the static procedure
 * finds it for later messages and passes them to the object's dispatcher. Route then calls one
 * operation, and Finish returns the result the handler set or runs the default processing. Handle,
 * owning thread, previous procedure and the attached flag describe the binding and are cleared
 * together by the time WM_DESTROY has been processed. Binding must come before dispatch, and the
 * previous procedure must stay in place until the default processing of WM_DESTROY has run.
 */
#include "ui/Window.h"

#include "platform/kernel.h"
#include "ui/UiServices.h"
#include "utilities/Check.h"
#include "utilities/DeviceInfo.h"

namespace {

// The procedure the platform reported for the first class Create
// registered: a window whose procedure differs belongs to a class the
// program did not register through Create, and is subclassed.
WNDPROC registeredProcedure = nullptr;

// The user data holds a CWindow only where StaticWndProc or Subclass wrote it. For a window that
// was merely attached the value may belong to someone else, so it may be compared with an object,
// as Detach does, but not dereferenced.
CWindow* ObjectOf(HWND window) { return reinterpret_cast<CWindow*>(GetWindowLongW(window, GWL_USERDATA)); }

POINT ClientToScreenPoint(HWND window, int x, int y) {
    POINT point{x, y};
    ClientToScreen(window, &point);
    return point;
}

// The device is asked once, on the first call; the static keeps the answer for the life of the
// process.
bool OnSmartphone() {
    static const bool smartphone = CDeviceInfo().IsSmartphone() != FALSE;
    return smartphone;
}

}  // namespace

CWindow::CWindow() = default;

// The handle and the attached flag are copied first because DestroyWindow sends WM_DESTROY at
// once, and its handling clears both. By the time this body runs the derived part is gone, so that
// message reaches CWindow's own empty OnDestroy and not an override; a class that needs its
// OnDestroy must have the window destroyed earlier.
CWindow::~CWindow() {
    CheckOnWindowThread();
    if (handle) {
        const HWND window = handle;
        const BOOL notOurs = attached;
        Unsubclass(FALSE);
        // Destroying unbinds the object through WM_DESTROY.
        if (!notOurs && IsWindow(window)) DestroyWindow(window);
    }
    // Does nothing more when WM_DESTROY has already unbound the object. It is needed for an
    // attached window, which lives on, and for a subclassed one, whose WM_DESTROY went to the
    // procedure just put back.
    Detach();
}

// An unbound object passes on any thread, since it has no window thread to compare with.
void CWindow::CheckOnWindowThread() const {
    if (!handle) return;
    PV_CHECK(windowThread != 0, "a bound window object knows its window's thread");
    PV_CHECK(GetCurrentThreadId() == windowThread, "a window object is used on its window's thread only");
}

BOOL CWindow::Create(LPCWSTR className, LPCWSTR windowName, DWORD style, DWORD exStyle, int x, int y, int width,
                     int height, HWND parent, HMENU idOrMenu, HINSTANCE module, LPVOID userParam, HBRUSH background) {
    if (handle) return FALSE;
    if (!module) module = ProgramModule();
    WNDCLASSW known{};
    // True for a platform class and also for the second window of a class that Create registered
    // earlier. The two are told apart after creation: the latter binds itself during WM_CREATE, so
    // its handle is already set.
    const bool registeredBefore = GetClassInfoW(module, className, &known) != FALSE;
    if (!registeredBefore) {
        WNDCLASSW windowClass{};
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = StaticWndProc;
        windowClass.hInstance = module;
        windowClass.hbrBackground = background;
        windowClass.lpszClassName = className;
        if (!RegisterClassW(&windowClass)) return FALSE;
        if (!registeredProcedure) {
            WNDCLASSW reported{};
            registeredProcedure = GetClassInfoW(module, className, &reported) ? reported.lpfnWndProc : StaticWndProc;
        }
    }
    // The record lives on the stack. That suffices because WM_CREATE is sent before
    // CreateWindowExW returns, but OnCreate must not keep the record's address. A platform class
    // finds this record, not userParam, in its creation parameters.
    CWindowCreateRecord record{userParam, this};
    const HWND window =
        CreateWindowExW(exStyle, className, windowName, style, x, y, width, height, parent, idOrMenu, module, &record);
    if (!window) return FALSE;
    if (registeredBefore && !handle &&
        reinterpret_cast<WNDPROC>(GetWindowLongW(window, GWL_WNDPROC)) != registeredProcedure) {
        // A class of the platform: take over its procedure. The object made
        // this window, so it destroys it when it goes.
        if (Subclass(window)) attached = FALSE;
    }
    if (!handle) {
        // Made without a WM_CREATE that reached the object.
        handle = window;
        // Set together with the handle, because CheckOnWindowThread requires a thread for every
        // bound object.
        windowThread = GetCurrentThreadId();
    }
    return IsWindow(handle);
}

LRESULT CALLBACK CWindow::StaticWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Binding happens here and not after CreateWindowExW returns, so that OnCreate already has a
    // handle. The creation parameter is read as a CWindowCreateRecord, so whoever makes a window
    // of such a class by other means must pass null or a record of that type.
    if (message == WM_CREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        const auto* record = create ? static_cast<const CWindowCreateRecord*>(create->lpCreateParams) : nullptr;
        if (record && record->window) {
            CWindow* object = record->window;
            PV_CHECK(object->handle == nullptr, "a window object is bound to one window at a time");
            object->handle = window;
            object->windowThread = GetCurrentThreadId();
            // Written before OnCreate, so that messages OnCreate causes, by sizing the window for
            // instance, find the object. The 0 returned afterwards lets the creation go on
            // whatever OnCreate did.
            SetWindowLongW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(object));
            object->OnCreate(*record);
            return 0;
        }
    }
    CWindow* object = ObjectOf(window);
    if (!object) return 1;
    return object->WindowProc(message, wParam, lParam);
}

// Saves the outer flag and result, dispatches with fresh ones, then restores them. For example,
// OnSize calls SetHandled(5) and then moves the window: the nested WM_MOVE starts with FALSE and
// 0, and afterwards OnSize's Finish still finds TRUE and 5. The members are written after Route
// returns, so a handler must not delete its own object.
LRESULT CWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    PV_CHECK(handle != nullptr, "messages reach a window object only while it is bound");
    CheckOnWindowThread();
    // A nested dispatch (a handler moving the window, sending itself a
    // message) must not change what the outer one finds when it goes on.
    const BOOL outerHandled = handled;
    const LRESULT outerResult = result;
    handled = FALSE;
    result = 0;
    const LRESULT value = Route(message, wParam, lParam);
    handled = outerHandled;
    result = outerResult;
    return value;
}

LRESULT CWindow::Finish(UINT message, WPARAM wParam, LPARAM lParam) {
    return handled ? result : DefaultProc(message, wParam, lParam);
}

// Cases that break end in Finish, which consults the handled flag. WM_DESTROY, WM_EXITMENULOOP and
// WM_HIBERNATE return by themselves; for the last two SetHandled has no influence on the result.
LRESULT CWindow::Route(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DESTROY: {
            OnDestroy();
            // A subclassed control frees its own state on WM_DESTROY, so its
            // procedure gets the message before it is put back.
            const LRESULT value = Finish(message, wParam, lParam);
            // Comes last because it clears the handle and the previous procedure that Finish has
            // just used.
            Unsubclass(TRUE);
            return value;
        }
        case WM_CLOSE: OnClose(); break;
        case WM_ACTIVATE:
            // Only windows without WS_CHILD take part in the shell's activation handling. The same
            // activateInfo must go to the WM_SETTINGCHANGE call below, because the shell keeps
            // state in it between the two messages.
            if (!(GetWindowLongW(handle, GWL_STYLE) & WS_CHILD))
                SHHandleWMActivate(handle, wParam, lParam, &activateInfo, 0);
            OnActivate(LOWORD(wParam), HIWORD(wParam) != 0, reinterpret_cast<HWND>(lParam));
            break;
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            // A copy, so that EndPaint gets the window BeginPaint got even if OnPaint unbinds the
            // object. An OnPaint that has drawn should call SetHandled; otherwise Finish runs the
            // default WM_PAINT processing as well.
            const HWND window = handle;
            const HDC dc = BeginPaint(window, &paint);
            {
                CDCState state(dc);
                // BeginPaint validated what it hands out. What is invalidated
                // while OnPaint runs (a view's loader ending a rebuild on its own
                // thread) stays invalid and brings the next WM_PAINT: validating
                // the window here would lose that paint for good.
                OnPaint(state, paint);
                // The DC's objects go back before EndPaint releases the DC.
                state.Detach();
            }
            EndPaint(window, &paint);
            break;
        }
        case WM_ERASEBKGND: OnEraseBkgnd(reinterpret_cast<HDC>(wParam)); break;
        case WM_MEASUREITEM: OnMeasureItem(wParam, lParam); break;
        case WM_DRAWITEM:
        case WM_SYSCOLORCHANGE: OnDrawItem(wParam, lParam); break;
        // The low word is the command or control id and the high word the notification code: a
        // wParam of 0x00010064 gives id 100 and code 1.
        case WM_COMMAND: OnCommand(LOWORD(wParam), reinterpret_cast<HWND>(lParam), HIWORD(wParam)); break;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            if (header) OnNotify(header, header->hwndFrom, header->idFrom, header->code);
            break;
        }
        case WM_TIMER:
            if (wParam == TIMER_DEFERRED_CALL) {
                // Killed before the call, so that OnDeferredCall may arm the timer again with
                // SetDeferredCall; killing it afterwards would cancel the new request.
                KillTimer(handle, TIMER_DEFERRED_CALL);
                OnDeferredCall(deferredParam);
            } else {
                OnTimer(wParam);
            }
            break;
        case WM_SIZE: OnSize(static_cast<UINT>(wParam), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); break;
        case WM_MOVE: {
            const int x = GET_X_LPARAM(lParam);
            const int y = GET_Y_LPARAM(lParam);
            OnMove(x, y, ClientToScreenPoint(handle, x, y));
            break;
        }
        case WM_WINDOWPOSCHANGED: OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(lParam)); break;
        case WM_VSCROLL:
        case WM_HSCROLL: {
            const int bar = message == WM_VSCROLL ? SB_VERT : SB_HORZ;
            // The message carries only 16 bits of position: 70000 arrives as 4464. Handlers of
            // long ranges should take the position from this structure, which stays zero apart
            // from its size and mask if the window has no such bar.
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_ALL;
            GetScrollInfo(handle, bar, &info);
            const HWND scrollBar = reinterpret_cast<HWND>(lParam);
            if (bar == SB_VERT)
                OnVScroll(scrollBar, LOWORD(wParam), HIWORD(wParam), info);
            else
                OnHScroll(scrollBar, LOWORD(wParam), HIWORD(wParam), info);
            break;
        }
        case WM_INITMENUPOPUP:
            OnInitMenuPopup(reinterpret_cast<HMENU>(wParam), LOWORD(lParam), HIWORD(lParam) != 0);
            break;
        case WM_ENTERMENULOOP: OnEnterMenuLoop(wParam); break;
        case WM_EXITMENULOOP: {
            // The default processing runs first, so OnExitMenuLoop sees the window after it; going
            // through Finish as well would run it twice.
            const LRESULT value = DefaultProc(message, wParam, lParam);
            OnExitMenuLoop(wParam);
            return value;
        }
        case WM_SETTINGCHANGE:
            if (!(GetWindowLongW(handle, GWL_STYLE) & WS_CHILD))
                SHHandleWMSettingChange(handle, wParam, lParam, &activateInfo);
            OnSettingChange(wParam, lParam);
            break;
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
            OnCtlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam),
                       static_cast<int>(message - WM_CTLCOLORMSGBOX));
            break;
        case WM_GETDLGCODE: OnGetDlgCode(lParam); break;
        case WM_HOTKEY: OnHotKey(static_cast<int>(wParam), LOWORD(lParam), HIWORD(lParam)); break;
        case WM_KEYDOWN: OnKeyDown(static_cast<UINT>(wParam), lParam); break;
        case WM_KEYUP: OnKeyUp(static_cast<UINT>(wParam), lParam); break;
        case WM_CHAR: OnChar(static_cast<WCHAR>(LOWORD(wParam)), lParam); break;
        case WM_HELP: OnHelp(); break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_MOUSEMOVE: {
            // The signed macros matter while the mouse is captured, when the point may lie left of
            // or above the client area: a low word of 0xFFFB is -5, where LOWORD would give 65531.
            const int x = GET_X_LPARAM(lParam);
            const int y = GET_Y_LPARAM(lParam);
            const POINT screen = ClientToScreenPoint(handle, x, y);
            const UINT keys = static_cast<UINT>(wParam);
            if (message == WM_LBUTTONDOWN)
                OnLButtonDown(keys, x, y, screen);
            else if (message == WM_LBUTTONUP)
                OnLButtonUp(keys, x, y, screen);
            else
                OnMouseMove(keys, x, y, screen);
            break;
        }
        case WM_CAPTURECHANGED: OnCaptureChanged(reinterpret_cast<HWND>(lParam)); break;
        case WM_KILLFOCUS: OnKillFocus(reinterpret_cast<HWND>(wParam)); break;
        case WM_SETFOCUS: OnSetFocus(reinterpret_cast<HWND>(wParam)); break;
        case WM_DBNOTIFICATION: OnDbNotification(reinterpret_cast<CENOTIFICATION*>(lParam)); break;
        // Note the order: lParam is passed first, then wParam.
        case WM_PIM_ITEM_DELETED: OnPimItemDeleted(lParam, wParam); break;
        case WM_CONTEXTMENU:
            // Both halves must be 0xFFFF. A point with only one coordinate at -1 is still taken as
            // a position on the screen.
            if (LOWORD(lParam) == 0xFFFF && HIWORD(lParam) == 0xFFFF) {
                // From the keyboard: no point.
                OnContextMenu(handle, -1, -1, -1, -1, TRUE);
            } else {
                const int screenX = GET_X_LPARAM(lParam);
                const int screenY = GET_Y_LPARAM(lParam);
                POINT client{screenX, screenY};
                ScreenToClient(handle, &client);
                OnContextMenu(handle, screenX, screenY, client.x, client.y, FALSE);
            }
            break;
        // Goes straight to the default processing; without this case it would reach OnMessage.
        case WM_HIBERNATE: return DefaultProc(message, wParam, lParam);
        // The value OnMessage returns is not used. An override sets its result with SetHandled, or
        // the default processing supplies it.
        default: OnMessage(message, wParam, lParam); break;
    }
    return Finish(message, wParam, lParam);
}

LRESULT CWindow::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // CallWindowProcW is required, since the value GetWindowLongW gave may be a handle to a
    // procedure and not its plain address.
    if (previousProcedure) return CallWindowProcW(previousProcedure, handle, message, wParam, lParam);
    return DefWindowProcW(handle, message, wParam, lParam);
}

// Attaching the window that is already bound succeeds, which lets Subclass follow an earlier
// Attach. It also sets the attached flag, so from then on the destructor leaves that window alone.
BOOL CWindow::Attach(HWND window) {
    if (!window || !IsWindow(window)) return FALSE;
    CheckOnWindowThread();
    if (handle && handle != window) return FALSE;
    const DWORD owner = GetWindowThreadProcessId(window, nullptr);
    PV_CHECK(owner == GetCurrentThreadId(), "a window is bound on the thread that owns it");
    handle = window;
    windowThread = owner;
    attached = TRUE;
    return TRUE;
}

BOOL CWindow::Subclass(HWND window) {
    if (!Attach(window)) return FALSE;
    if (previousProcedure) return FALSE;
    previousProcedure = reinterpret_cast<WNDPROC>(GetWindowLongW(window, GWL_WNDPROC));
    // The object goes into the user data before the procedure is exchanged. In the opposite order,
    // a message arriving in between would find no object and get 1 instead of the control's own
    // processing.
    SetWindowLongW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&StaticWndProc));
    return TRUE;
}

// With detach FALSE the object stays bound, but a subclassed window's messages no longer reach it.
// For a class Create registered there is no previous procedure, so StaticWndProc stays in place.
// The handle is read first because Detach clears it.
HWND CWindow::Unsubclass(BOOL detach) {
    CheckOnWindowThread();
    const HWND window = handle;
    if (window && previousProcedure && IsWindow(window))
        SetWindowLongW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(previousProcedure));
    previousProcedure = nullptr;
    if (detach) Detach();
    return window;
}

// Clearing the thread along with the handle lets the object be bound again later, even on another
// thread. The menu bar handle is left as it is.
HWND CWindow::Detach() {
    CheckOnWindowThread();
    const HWND window = handle;
    // An attached window's user data may be its own: only this object's
    // mark is taken away.
    if (window && IsWindow(window) && ObjectOf(window) == this) SetWindowLongW(window, GWL_USERDATA, 0);
    handle = nullptr;
    windowThread = 0;
    attached = FALSE;
    return window;
}

// A hidden window is skipped unless forced, and is then moved without repainting. With a parent
// client area of 240 by 268 the window ends at (0, 0) with that size.
void CWindow::FitToParent(BOOL force) {
    if (!handle || !IsWindow(handle)) return;
    const BOOL visible = IsWindowVisible(handle);
    if (!visible && !force) return;
    RECT client{};
    GetClientRect(GetParent(handle), &client);
    MoveWindow(handle, 0, 0, client.right - client.left, client.bottom - client.top, visible);
}

BOOL CWindow::SetPosition(HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    if (!handle || !IsWindow(handle)) return FALSE;
    return SetWindowPos(handle, insertAfter, x, y, width, height, flags);
}

HWND CWindow::CreateMenuBar(HINSTANCE module, UINT_PTR toolBarId, BOOL keepInputPanelButton, DWORD flags) {
    CheckOnWindowThread();
    // The old bar goes first, so if the shell makes no new one menuBar ends up null and not
    // pointing at a destroyed window.
    DestroyMenuBar();
    SHMENUBARINFO info{};
    info.cbSize = sizeof info;
    info.hwndParent = handle;
    info.dwFlags = flags;
    if (!OnSmartphone() && !keepInputPanelButton) info.dwFlags |= SHCMBF_HIDESIPBUTTON;
    info.nToolBarId = toolBarId;
    info.hInstRes = module ? module : ProgramModule();
    menuBar = SHCreateMenuBar(&info) ? info.hwndMB : nullptr;
    return menuBar;
}

void CWindow::DestroyMenuBar() {
    CheckOnWindowThread();
    if (menuBar) DestroyWindow(menuBar);
    menuBar = nullptr;
}

BOOL CWindow::OverrideMenuBarKeys(UINT key1, UINT key2, UINT key3, UINT key4, UINT key5, WORD mask, WORD bits) {
    // The stored handle is tested because the bar may have been destroyed without DestroyMenuBar;
    // the shell's lookup then takes over.
    HWND bar = menuBar && IsWindow(menuBar) ? menuBar : SHFindMenuBar(handle);
    if (!bar) return FALSE;
    const LPARAM flags = MAKELPARAM(mask, bits);
    // The requests are posted, so TRUE means that a bar was found, not that it has already taken
    // over the keys.
    PostMessageW(bar, SHCMBM_OVERRIDEKEY, key1, flags);
    for (UINT key : {key2, key3, key4, key5})
        if (key) PostMessageW(bar, SHCMBM_OVERRIDEKEY, key, flags);
    return TRUE;
}

DWORD CWindow::RecognizeGesture(int x, int y, DWORD flags) {
    if (OnSmartphone()) return 0;
    // Reset for each call, so nothing remains from the last gesture. On Smartphone the function
    // has returned by now and the member keeps its former content.
    gestureInfo = SHRGINFO{};
    gestureInfo.cbSize = sizeof gestureInfo;
    gestureInfo.hwndClient = handle;
    gestureInfo.ptDown = POINT{x, y};
    gestureInfo.dwFlags = flags;
    return SHRecognizeGesture(&gestureInfo);
}

// One deferred call can be pending at a time, because the timer id and the parameter are shared.
// Asking for parameter 1 in 300 ms and, 100 ms later, for parameter 2 in 300 ms gives a single
// call with 2, about 400 ms after the first request. The object must be bound: without a window
// SetTimer ignores the id.
BOOL CWindow::SetDeferredCall(LPARAM parameter, UINT milliseconds) {
    deferredParam = parameter;
    return SetTimer(handle, TIMER_DEFERRED_CALL, milliseconds, nullptr) != 0;
}

// These defaults do not call SetHandled, so Finish goes on to the default processing. An override
// that replaces that processing has to call it; doing the work alone is not enough.
void CWindow::OnCreate(const CWindowCreateRecord&) {}
void CWindow::OnDestroy() {}
// Left unhandled, WM_CLOSE makes the default procedure destroy the window, which brings WM_DESTROY
// and unbinds the object. An override that wants to keep the window open must call SetHandled.
void CWindow::OnClose() {}
void CWindow::OnActivate(int, BOOL, HWND) {}
void CWindow::OnPaint(CDCState&, const PAINTSTRUCT&) {}
// Unhandled, the default procedure erases with the class's background brush, the one given to
// Create for a class it registered.
void CWindow::OnEraseBkgnd(HDC) {}
void CWindow::OnMeasureItem(WPARAM, LPARAM) {}
void CWindow::OnDrawItem(WPARAM, LPARAM) {}
void CWindow::OnCommand(int, HWND, int) {}
void CWindow::OnNotify(NMHDR*, HWND, UINT_PTR, UINT) {}
LRESULT CWindow::OnMessage(UINT, WPARAM, LPARAM) { return 0; }
void CWindow::OnTimer(UINT_PTR) {}
void CWindow::OnDeferredCall(LPARAM) {}
void CWindow::OnSize(UINT, int, int) {}
void CWindow::OnMove(int, int, POINT) {}
void CWindow::OnWindowPosChanged(WINDOWPOS*) {}
void CWindow::OnVScroll(HWND, int, int, const SCROLLINFO&) {}
void CWindow::OnHScroll(HWND, int, int, const SCROLLINFO&) {}
void CWindow::OnInitMenuPopup(HMENU, int, BOOL) {}
void CWindow::OnEnterMenuLoop(WPARAM) {}
void CWindow::OnExitMenuLoop(WPARAM) {}
void CWindow::OnSettingChange(WPARAM, LPARAM) {}
void CWindow::OnCtlColor(HDC, HWND, int) {}
// An override that wants keys a dialog would otherwise take passes the DLGC_ flags to SetHandled.
void CWindow::OnGetDlgCode(LPARAM) {}
void CWindow::OnHotKey(int, UINT, UINT) {}
void CWindow::OnKeyDown(UINT, LPARAM) {}
void CWindow::OnKeyUp(UINT, LPARAM) {}
void CWindow::OnChar(WCHAR, LPARAM) {}
void CWindow::OnHelp() {}
void CWindow::OnLButtonDown(UINT, int, int, POINT) {}
void CWindow::OnLButtonUp(UINT, int, int, POINT) {}
void CWindow::OnMouseMove(UINT, int, int, POINT) {}
void CWindow::OnCaptureChanged(HWND) {}
void CWindow::OnKillFocus(HWND) {}
void CWindow::OnSetFocus(HWND) {}
void CWindow::OnDbNotification(CENOTIFICATION*) {}
void CWindow::OnPimItemDeleted(LPARAM, WPARAM) {}
void CWindow::OnContextMenu(HWND, int, int, int, int, BOOL) {}
