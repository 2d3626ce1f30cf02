// CWindow: the base class of the program's own windows (the views, the
// calendar list, the picture strip, the filter status window, the view
// picker). One object stands for one window. The object is bound to its
// window when the window is created (or, for an existing window, when it is
// attached or subclassed); one window procedure then turns every message into
// one call of a virtual operation, with the message's parameters unpacked.
// A derived class overrides the operations it needs; whatever it leaves
// alone gets the default processing once.
//
// A handler marks its message as handled through the object (SetHandled),
// not through a return value. Each dispatch keeps its own handled flag and
// result: a handler that causes a nested message to the same window (it
// moves the window, sets the focus, sends itself a message) finds its own
// flag and result as it left them when the nested dispatch returns.
//
// States: unbound (no window) -> bound (Create, through WM_CREATE; Attach;
// Subclass) -> unbound (WM_DESTROY, Detach, or the destructor). An object is
// bound to at most one window at a time: WM_CREATE never reaches an object
// that is bound already. A window the object did not create (Attach,
// Subclass) is never destroyed by it. Bound, the object knows its window's
// thread; unbound, it has none.
//
// Threads: the UI thread only, that is the thread that owns the bound
// window: its messages, binding, unbinding, moving it and its menu bar all
// happen there. Painter threads draw into a window through a DC of their own
// and never call into the window procedure or the object.
#pragma once

#include "platform/cedb.h"
#include "platform/shell.h"
#include "platform/user.h"
#include "utilities/DCState.h"

class CWindow;

// The creation data CWindow::Create hands to the window: WM_CREATE binds
// `window` and passes the record to OnCreate.
struct CWindowCreateRecord {
    LPVOID userParam;
    CWindow* window;
};

// The timer whose WM_TIMER calls OnDeferredCall once.
constexpr UINT_PTR TIMER_DEFERRED_CALL = 500;
// The store's "item deleted" message, which reaches windows that asked for
// the store's notifications.
constexpr UINT WM_PIM_ITEM_DELETED = 0x8101;

class CWindow {
public:
    CWindow();
    virtual ~CWindow();
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;

    // Creates the window with this object bound to it. A class that is not
    // registered yet is registered first (CS_HREDRAW | CS_VREDRAW, the
    // procedure StaticWndProc, the module, the background brush; no icon,
    // cursor or menu). A window of a class registered elsewhere (a control
    // class of the platform) is subclassed. A null module is the program's.
    // FALSE when the object is bound already (nothing is made), when the
    // class cannot be registered or the window cannot be made.
    BOOL Create(LPCWSTR className, LPCWSTR windowName, DWORD style, DWORD exStyle, int x, int y, int width, int height,
                HWND parent, HMENU idOrMenu, HINSTANCE module, LPVOID userParam, HBRUSH background);

    // The procedure of every class Create registers, and of every window
    // Subclass takes over. A message for a window that holds no object
    // (before WM_CREATE, after WM_DESTROY) gets 1 and nothing else.
    static LRESULT CALLBACK StaticWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Routes one message to its operation (see the table in Window.cpp).
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The default processing: the subclassed window's previous procedure,
    // else DefWindowProc.
    LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam);

    // Binds an existing window without taking over its procedure. FALSE for
    // a null handle, one that is not a window, or when the object is bound
    // to another window.
    BOOL Attach(HWND window);
    // Attach, then puts StaticWndProc in place of the window's procedure
    // (kept for DefaultProc). FALSE when the attach fails or the object has
    // subclassed a window already. A subclassed window gets no OnCreate.
    BOOL Subclass(HWND window);
    // Puts the previous procedure back (when the window still exists), then,
    // with `detach`, Detach. The window.
    HWND Unsubclass(BOOL detach);
    // Unbinds: the window's user data (when it holds this object), the handle
    // and the attached flag are cleared. The old handle.
    HWND Detach();

    HWND GetHandle() const { return handle; }
    operator HWND() const { return handle; }  // NOLINT(google-explicit-constructor): used where a window is

    // Moves the window to (0, 0) with the size of its parent's client area,
    // when it is visible or `force` is set; repainted when visible.
    void FitToParent(BOOL force);
    // SetWindowPos while the window exists, else FALSE.
    BOOL SetPosition(HWND insertAfter, int x, int y, int width, int height, UINT flags);

    // Makes the window's menu bar (an older one is destroyed first): the
    // shell's bar for this window from `toolBarId` (with SHCMBF_HMENU in
    // `flags`, a menu) of `module` (null: the program's). On Pocket PC the
    // input-panel button is hidden unless `keepInputPanelButton`. The new bar,
    // null when the shell made none.
    HWND CreateMenuBar(HINSTANCE module, UINT_PTR toolBarId, BOOL keepInputPanelButton, DWORD flags);
    void DestroyMenuBar();
    HWND GetMenuBar() const { return menuBar; }
    // Asks the menu bar (this object's, else the one the shell finds for the
    // window) to hand the keys over as WM_HOTKEY: SHCMBM_OVERRIDEKEY for
    // `key1` always and for each further key that is not 0, lParam
    // MAKELPARAM(mask, bits). FALSE without a bar.
    BOOL OverrideMenuBarKeys(UINT key1, UINT key2, UINT key3, UINT key4, UINT key5, WORD mask, WORD bits);
    // The shell's tap-and-hold recognition at the client point (x, y); 0 on
    // Smartphone, which has no stylus.
    DWORD RecognizeGesture(int x, int y, DWORD flags);

protected:
    // Marks the message being dispatched as handled, with its result.
    void SetHandled(LRESULT value = 0) {
        handled = TRUE;
        result = value;
    }
    BOOL IsHandled() const { return handled; }
    // Arms timer 500: after `milliseconds` OnDeferredCall(parameter) runs
    // once.
    BOOL SetDeferredCall(LPARAM parameter, UINT milliseconds);

    // The operations, one per message; each default leaves the message
    // unhandled. Coordinates in screen terms are worked out for the mouse
    // messages, WM_MOVE and WM_CONTEXTMENU.

    // WM_CREATE, only for windows made by Create with a class of its own.
    virtual void OnCreate(const CWindowCreateRecord& record);
    virtual void OnDestroy();
    virtual void OnClose();
    virtual void OnActivate(int state, BOOL minimized, HWND other);
    // WM_PAINT between BeginPaint and EndPaint: `dc` is bound to the paint
    // DC and is restored before EndPaint releases it.
    virtual void OnPaint(CDCState& dc, const PAINTSTRUCT& paint);
    virtual void OnEraseBkgnd(HDC dc);
    virtual void OnMeasureItem(WPARAM wParam, LPARAM lParam);
    // WM_DRAWITEM, and WM_SYSCOLORCHANGE (whose lParam is 0, not a
    // DRAWITEMSTRUCT).
    virtual void OnDrawItem(WPARAM wParam, LPARAM lParam);
    virtual void OnCommand(int id, HWND control, int code);
    virtual void OnNotify(NMHDR* header, HWND from, UINT_PTR id, UINT code);
    // Every message the other operations do not take, private ones included.
    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // WM_TIMER of every timer but 500; the timer keeps running.
    virtual void OnTimer(UINT_PTR id);
    // Timer 500, which is killed first, so it fires once.
    virtual void OnDeferredCall(LPARAM parameter);
    virtual void OnSize(UINT type, int width, int height);
    virtual void OnMove(int x, int y, POINT screen);
    virtual void OnWindowPosChanged(WINDOWPOS* position);
    // The bar's code and 16-bit position, and the window's bar as
    // GetScrollInfo reads it with SIF_ALL (whole-int positions).
    virtual void OnVScroll(HWND scrollBar, int code, int position, const SCROLLINFO& info);
    virtual void OnHScroll(HWND scrollBar, int code, int position, const SCROLLINFO& info);
    virtual void OnInitMenuPopup(HMENU menu, int index, BOOL systemMenu);
    virtual void OnEnterMenuLoop(WPARAM wParam);
    // Called after the default processing, whose result the message gets.
    virtual void OnExitMenuLoop(WPARAM wParam);
    virtual void OnSettingChange(WPARAM wParam, LPARAM lParam);
    // `kind` 0 to 6: WM_CTLCOLORMSGBOX, EDIT, LISTBOX, BTN, DLG, SCROLLBAR,
    // STATIC.
    virtual void OnCtlColor(HDC dc, HWND control, int kind);
    virtual void OnGetDlgCode(LPARAM lParam);
    virtual void OnHotKey(int id, UINT modifiers, UINT virtualKey);
    virtual void OnKeyDown(UINT virtualKey, LPARAM lParam);
    virtual void OnKeyUp(UINT virtualKey, LPARAM lParam);
    virtual void OnChar(WCHAR character, LPARAM lParam);
    virtual void OnHelp();
    virtual void OnLButtonDown(UINT keys, int x, int y, POINT screen);
    virtual void OnLButtonUp(UINT keys, int x, int y, POINT screen);
    virtual void OnMouseMove(UINT keys, int x, int y, POINT screen);
    virtual void OnCaptureChanged(HWND gaining);
    virtual void OnKillFocus(HWND receiving);
    virtual void OnSetFocus(HWND losing);
    virtual void OnDbNotification(CENOTIFICATION* notification);
    virtual void OnPimItemDeleted(LPARAM lParam, WPARAM wParam);
    // WM_CONTEXTMENU: the screen point and the same point in client
    // coordinates; from the keyboard all four are -1 and `fromKeyboard` is 1.
    virtual void OnContextMenu(HWND window, int screenX, int screenY, int clientX, int clientY, BOOL fromKeyboard);

    HWND handle = nullptr;                // null while unbound
    HWND menuBar = nullptr;               // made by CreateMenuBar
    WNDPROC previousProcedure = nullptr;  // of a subclassed window; null otherwise
    SHACTIVATEINFO activateInfo{};        // for the shell's activate and setting-change handling
    BOOL attached = FALSE;                // bound to a window the object did not create
    LPARAM deferredParam = 0;             // what OnDeferredCall gets
    SHRGINFO gestureInfo{};               // filled by RecognizeGesture

private:
    // The binding's invariants (checked): bound means a window and its
    // thread, and the caller is on that thread.
    void CheckOnWindowThread() const;
    LRESULT Route(UINT message, WPARAM wParam, LPARAM lParam);
    // The handled result, else the default processing once.
    LRESULT Finish(UINT message, WPARAM wParam, LPARAM lParam);

    // The flag and result of the dispatch in progress (see above).
    BOOL handled = FALSE;
    LRESULT result = 0;
    DWORD windowThread = 0;  // the thread that owns the bound window; 0 while unbound
};
