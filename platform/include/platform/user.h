// Windows, messages, input, menus, dialogs and the system's metrics and
// parameters of the device.
#pragma once

#include "platform/types.h"

// ---------------------------------------------------------------------------
// System metrics and parameters (the emulated screen and device, from the
// profile; usable before main)
// ---------------------------------------------------------------------------
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYVTHUMB = 9;  // the shortest a vertical scroll bar's thumb gets
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CYMENU = 15;
constexpr int SM_CYVSCROLL = 20;  // the height of a vertical scroll bar's arrow
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
int GetSystemMetrics(int index);

// SPI_GETWORKAREA fills a RECT with the work area: the screen between the
// shell's top bar and its menu bar.
constexpr UINT SPI_GETWORKAREA = 48;
constexpr UINT SPI_GETPLATFORMTYPE = 257;
constexpr UINT SPI_GETOEMINFO = 258;
// SPI_GETPLATFORMTYPE and SPI_GETOEMINFO copy the text into `param`, whose
// size in bytes is `uiParam`; FALSE with ERROR_INSUFFICIENT_BUFFER when the
// text and its terminator do not fit.
BOOL SystemParametersInfoW(UINT action, UINT uiParam, PVOID param, UINT winIni);
inline constexpr auto& SystemParametersInfo = SystemParametersInfoW;

// Display modes: the device only answers orientation queries.
constexpr DWORD DM_DISPLAYORIENTATION = 0x00800000;
constexpr DWORD DM_DISPLAYQUERYORIENTATION = 0x01000000;
constexpr DWORD DMDO_0 = 0;
constexpr DWORD DMDO_90 = 1;
constexpr DWORD DMDO_180 = 2;
constexpr DWORD DMDO_270 = 4;
constexpr DWORD CDS_TEST = 0x2;
constexpr LONG DISP_CHANGE_SUCCESSFUL = 0;
constexpr LONG DISP_CHANGE_BADMODE = -2;
constexpr LONG DISP_CHANGE_BADPARAM = -5;
struct DEVMODEW {
    WCHAR dmDeviceName[32];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    short dmOrientation;
    short dmPaperSize;
    short dmPaperLength;
    short dmPaperWidth;
    short dmScale;
    short dmCopies;
    short dmDefaultSource;
    short dmPrintQuality;
    short dmColor;
    short dmDuplex;
    short dmYResolution;
    short dmTTOption;
    short dmCollate;
    WCHAR dmFormName[32];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
    DWORD dmDisplayOrientation;
};
typedef DEVMODEW* LPDEVMODEW;
typedef DEVMODEW DEVMODE;
// With CDS_TEST and DM_DISPLAYQUERYORIENTATION, reports in
// dmDisplayOrientation the orientations the screen supports besides DMDO_0.
LONG ChangeDisplaySettingsEx(LPCWSTR deviceName, LPDEVMODEW mode, HWND window, DWORD flags, LPVOID param);

// ---------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_SETTINGCHANGE = 0x001A;
constexpr UINT WM_WININICHANGE = WM_SETTINGCHANGE;
constexpr UINT WM_CANCELMODE = 0x001F;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_MEASUREITEM = 0x002C;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_HELP = 0x0053;
constexpr UINT WM_CONTEXTMENU = 0x007B;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_GETDLGCODE = 0x0087;
// The stylus on a window's non-client part (wParam the WM_NCHITTEST code,
// lParam the screen point). The device posts them for its scroll bars only:
// from the stylus's press there until its release, every move and the
// release come to the same window as WM_NCMOUSEMOVE and WM_NCLBUTTONUP,
// wherever the stylus goes. DefWindowProc runs the scroll bar with them.
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr UINT WM_KEYFIRST = 0x0100;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_DEADCHAR = 0x0103;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_KEYLAST = 0x0108;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_INITMENUPOPUP = 0x0117;
constexpr UINT WM_CTLCOLORMSGBOX = 0x0132;
constexpr UINT WM_CTLCOLOREDIT = 0x0133;
constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
constexpr UINT WM_CTLCOLORBTN = 0x0135;
constexpr UINT WM_CTLCOLORDLG = 0x0136;
constexpr UINT WM_CTLCOLORSCROLLBAR = 0x0137;
constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
constexpr UINT WM_MOUSEFIRST = 0x0200;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_MOUSELAST = 0x0209;
constexpr UINT WM_ENTERMENULOOP = 0x0211;
constexpr UINT WM_EXITMENULOOP = 0x0212;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_HOTKEY = 0x0312;
constexpr UINT WM_DBNOTIFICATION = 0x03FD;
constexpr UINT WM_HIBERNATE = 0x03FF;
constexpr UINT WM_USER = 0x0400;
// The program's own messages. Other processes of the device may post
// WM_APP..0xBFFF (and WM_COMMAND, WM_HOTKEY, WM_CLOSE, WM_SETTINGCHANGE) to
// its windows; nothing else crosses processes.
constexpr UINT WM_APP = 0x8000;

// WM_ACTIVATE states (low word of wParam).
constexpr WORD WA_INACTIVE = 0;
constexpr WORD WA_ACTIVE = 1;
constexpr WORD WA_CLICKACTIVE = 2;

// WM_SIZE types.
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

// Mouse key states (wParam of the stylus messages).
constexpr WPARAM MK_LBUTTON = 0x0001;

// WM_NCHITTEST results.
constexpr LRESULT HTNOWHERE = 0;
constexpr LRESULT HTCLIENT = 1;
constexpr LRESULT HTHSCROLL = 6;
constexpr LRESULT HTVSCROLL = 7;
constexpr LRESULT HTBORDER = 18;

// WM_GETDLGCODE results.
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;

// Control ids of the standard buttons, and the answers of MessageBox.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// The header of every WM_NOTIFY: which control sends it (its window and id)
// and what it tells.
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
typedef NMHDR* LPNMHDR;

// ---------------------------------------------------------------------------
// Window styles
// ---------------------------------------------------------------------------
constexpr DWORD WS_OVERLAPPED = 0x00000000u;
constexpr DWORD WS_POPUP = 0x80000000u;
constexpr DWORD WS_CHILD = 0x40000000u;
constexpr DWORD WS_VISIBLE = 0x10000000u;
constexpr DWORD WS_DISABLED = 0x08000000u;
// The device clips every window's children and siblings whether or not these
// two are given.
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000u;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000u;
constexpr DWORD WS_CAPTION = 0x00C00000u;  // WS_BORDER | WS_DLGFRAME
constexpr DWORD WS_BORDER = 0x00800000u;
constexpr DWORD WS_DLGFRAME = 0x00400000u;
constexpr DWORD WS_VSCROLL = 0x00200000u;
constexpr DWORD WS_HSCROLL = 0x00100000u;
constexpr DWORD WS_SYSMENU = 0x00080000u;
constexpr DWORD WS_THICKFRAME = 0x00040000u;
constexpr DWORD WS_GROUP = 0x00020000u;
constexpr DWORD WS_TABSTOP = 0x00010000u;
constexpr DWORD WS_OVERLAPPEDWINDOW = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;

constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001u;
constexpr DWORD WS_EX_TOPMOST = 0x00000008u;
constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100u;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200u;
constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000u;
constexpr DWORD WS_EX_STATICEDGE = 0x00020000u;
// The window is never activated (by the stylus, ShowWindow or SetWindowPos).
constexpr DWORD WS_EX_NOACTIVATE = 0x08000000u;
constexpr DWORD WS_EX_NODRAG = 0x40000000u;
// The shell shows an OK button for the window in its top bar.
constexpr DWORD WS_EX_CAPTIONOKBTN = 0x80000000u;

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_PARENTDC = 0x0080;
constexpr UINT CS_NOCLOSE = 0x0200;
constexpr UINT CS_GLOBALCLASS = 0x4000;

// CreateWindowEx: the default position and size. A top-level window placed
// with it fills the area below the shell's top bar (on Pocket PC down to the
// bottom of the screen, under the menu bar, which the program then leaves
// room for; on Smartphone the work area).
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

// ---------------------------------------------------------------------------
// Window procedures, classes and creation
// ---------------------------------------------------------------------------
typedef LRESULT(CALLBACK* WNDPROC)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
typedef BOOL(CALLBACK* WNDENUMPROC)(HWND window, LPARAM lParam);
typedef void(CALLBACK* TIMERPROC)(HWND window, UINT message, UINT_PTR id, DWORD time);

struct WNDCLASSW {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;  // bytes of window data after the platform's slots
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    // A brush, or (HBRUSH)(COLOR_xxx + 1) for a system colour.
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
};
typedef WNDCLASSW* LPWNDCLASSW;
typedef const WNDCLASSW* LPCWNDCLASSW;
typedef WNDCLASSW WNDCLASS;
typedef WNDCLASSW* LPWNDCLASS;

struct CREATESTRUCTW {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
};
typedef CREATESTRUCTW* LPCREATESTRUCTW;
typedef CREATESTRUCTW CREATESTRUCT;
typedef CREATESTRUCTW* LPCREATESTRUCT;

// Class names are compared without regard to case; a class is one per name
// in the process. A name may also be an atom (MAKEINTATOM of RegisterClass's
// result).
#define MAKEINTATOM(i) (reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
ATOM RegisterClassW(const WNDCLASSW* windowClass);
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR className, LPWNDCLASSW windowClass);
int GetClassNameW(HWND window, LPWSTR className, int maxCount);
inline constexpr auto& RegisterClass = RegisterClassW;
inline constexpr auto& UnregisterClass = UnregisterClassW;
inline constexpr auto& GetClassInfo = GetClassInfoW;
inline constexpr auto& GetClassName = GetClassNameW;

// The window belongs to the calling thread. No WM_NCCREATE is sent: the
// first message is WM_CREATE (its lParam a CREATESTRUCTW whose
// lpCreateParams is `param`), then WM_SIZE and WM_MOVE. A child window's
// `menu` is its control id.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
inline HWND CreateWindowW(LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width, int height,
                          HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    return CreateWindowExW(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}
inline constexpr auto& CreateWindowEx = CreateWindowExW;
inline constexpr auto& CreateWindow = CreateWindowW;

// Only the thread that owns a window may destroy it (else
// ERROR_ACCESS_DENIED). WM_DESTROY reaches the window before its children,
// WM_NCDESTROY after them; windows it owns go first. A handle is never used
// again while the device runs.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);

LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
inline constexpr auto& CallWindowProc = CallWindowProcW;
inline constexpr auto& DefWindowProc = DefWindowProcW;

// Window data. Every slot is pointer-sized: GetWindowLong and
// GetWindowLongPtr are the same call, and a positive index addresses the
// pointer-sized value at that byte offset of the class's cbWndExtra bytes.
constexpr int GWL_WNDPROC = -4;
constexpr int GWL_HINSTANCE = -6;
constexpr int GWL_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWL_USERDATA = -21;
constexpr int GWLP_WNDPROC = GWL_WNDPROC;
constexpr int GWLP_HINSTANCE = GWL_HINSTANCE;
constexpr int GWLP_ID = GWL_ID;
constexpr int GWLP_USERDATA = GWL_USERDATA;
// The dialog manager's slots at the start of a dialog's window data.
constexpr int DWL_MSGRESULT = 0;
constexpr int DWL_DLGPROC = static_cast<int>(sizeof(LONG_PTR));
constexpr int DWL_USER = static_cast<int>(2 * sizeof(LONG_PTR));
constexpr int DWLP_MSGRESULT = DWL_MSGRESULT;
constexpr int DWLP_DLGPROC = DWL_DLGPROC;
constexpr int DWLP_USER = DWL_USER;
constexpr int DLGWINDOWEXTRA = static_cast<int>(3 * sizeof(LONG_PTR));
LONG_PTR GetWindowLongW(HWND window, int index);
LONG_PTR SetWindowLongW(HWND window, int index, LONG_PTR value);
inline constexpr auto& GetWindowLong = GetWindowLongW;
inline constexpr auto& SetWindowLong = SetWindowLongW;
inline constexpr auto& GetWindowLongPtrW = GetWindowLongW;
inline constexpr auto& SetWindowLongPtrW = SetWindowLongW;
inline constexpr auto& GetWindowLongPtr = GetWindowLongW;
inline constexpr auto& SetWindowLongPtr = SetWindowLongW;

// Another thread's window answers from the text it keeps, without waiting
// for its owner.
BOOL SetWindowTextW(HWND window, LPCWSTR text);
int GetWindowTextLengthW(HWND window);
int GetWindowTextW(HWND window, LPWSTR buffer, int bufferMax);
inline constexpr auto& SetWindowText = SetWindowTextW;
inline constexpr auto& GetWindowTextLength = GetWindowTextLengthW;
inline constexpr auto& GetWindowText = GetWindowTextW;

// ---------------------------------------------------------------------------
// The window tree
// ---------------------------------------------------------------------------
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;  // the next window below in the z-order
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;  // the topmost child

// A child's parent, or a top-level window's owner.
HWND GetParent(HWND window);
HWND SetParent(HWND child, HWND newParent);
HWND GetWindow(HWND window, UINT relation);
BOOL IsChild(HWND parent, HWND window);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND window);
// Every descendant, parents before their children.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lParam);
// The top-level windows of every process of the device: this process's
// first, topmost first.
BOOL EnumWindows(WNDENUMPROC callback, LPARAM lParam);
// A top-level window of any process of the device whose class and/or title
// match (without regard to case); null for either matches any.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);
inline constexpr auto& FindWindow = FindWindowW;
// The layer's id of the owning thread (as GetCurrentThreadId gives it in the
// owning process) and the process id.
DWORD GetWindowThreadProcessId(HWND window, LPDWORD processId);

// ---------------------------------------------------------------------------
// State, position and size
// ---------------------------------------------------------------------------
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

// Nonzero when the window was visible before.
BOOL ShowWindow(HWND window, int command);
BOOL IsWindowVisible(HWND window);
// Nonzero when the window was disabled before.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);

#define HWND_TOP (reinterpret_cast<HWND>(0))
#define HWND_BOTTOM (reinterpret_cast<HWND>(1))
#define HWND_TOPMOST (reinterpret_cast<HWND>(-1))
#define HWND_NOTOPMOST (reinterpret_cast<HWND>(-2))
#define HWND_BROADCAST (reinterpret_cast<HWND>(0xffff))

constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;  // the non-client area follows the style again
constexpr UINT SWP_DRAWFRAME = SWP_FRAMECHANGED;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOCOPYBITS = 0x0100;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;
constexpr UINT SWP_NOREPOSITION = SWP_NOOWNERZORDER;
constexpr UINT SWP_NOSENDCHANGING = 0x0400;

struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};
typedef WINDOWPOS* LPWINDOWPOS;
typedef WINDOWPOS* PWINDOWPOS;

// Called on another thread's window, these never wait for its owner: the
// messages the change causes (WM_WINDOWPOSCHANGED, whose default processing
// sends WM_MOVE and WM_SIZE, and activation) are posted to the owner. Moving
// or sizing a window repaints it whole (the device copies no bits) unless
// SWP_NOREDRAW is given; what it uncovers of other windows is always
// repainted.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
// Screen coordinates.
BOOL GetWindowRect(HWND window, LPRECT rect);
// (0, 0) to the client size: the window less its border (WS_BORDER, one
// pixel) and the room its scroll bars take (WS_VSCROLL at the right,
// WS_HSCROLL at the bottom).
BOOL GetClientRect(HWND window, LPRECT rect);
BOOL ClientToScreen(HWND window, LPPOINT point);
BOOL ScreenToClient(HWND window, LPPOINT point);
// From one window's client coordinates to another's (null: the screen);
// the result packs the x shift in its low word and the y shift in its high
// word.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
// The deepest visible, enabled window under a screen point.
HWND WindowFromPoint(POINT point);
// The child of `parent` under a point in its client coordinates (hidden and
// disabled children included), `parent` itself when none, or null outside.
HWND ChildWindowFromPoint(HWND parent, POINT point);

// ---------------------------------------------------------------------------
// Messages and queues
// ---------------------------------------------------------------------------
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;  // the stylus position on the screen when the message was made
};
typedef MSG* LPMSG;
typedef MSG* PMSG;

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

// The order in which a thread's messages are taken: messages sent to it from
// other threads (handed to their windows inside the call, never returned),
// then posted messages, then input (keys and stylus), then WM_QUIT once
// PostQuitMessage has been called, then WM_PAINT for a window with an
// invalid region, then WM_TIMER for a timer that is due. GetMessage returns
// 0 for WM_QUIT and -1 for a window filter that names no window.
BOOL GetMessageW(LPMSG message, HWND window, UINT filterMin, UINT filterMax);
BOOL PeekMessageW(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
// WM_KEYDOWN of a key that makes a character (letters, digits, the space,
// Enter, Back/Escape, Tab, Backspace, or the character the key arrived with)
// posts WM_CHAR, taken before the next key message.
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessageW(const MSG* message);
// Posting to another process's window of the device carries integers only,
// and the other process accepts only WM_COMMAND, WM_HOTKEY, WM_CLOSE,
// WM_SETTINGCHANGE (its lParam dropped) and WM_APP..0xBFFF.
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Same thread: the window procedure is called. Another thread of the
// process: the call waits until that thread takes the message, handing
// messages sent to the caller meanwhile to its windows. Another process:
// the message goes as PostMessageW would send it (the same messages only)
// and the result is 0.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Like SendMessageW, without waiting for another thread.
BOOL SendNotifyMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// True while handling a message another thread sent.
BOOL InSendMessage();
// Lets the thread that sent the message being handled go on with `result`.
BOOL ReplyMessage(LRESULT result);
inline constexpr auto& GetMessage = GetMessageW;
inline constexpr auto& PeekMessage = PeekMessageW;
inline constexpr auto& DispatchMessage = DispatchMessageW;
inline constexpr auto& PostMessage = PostMessageW;
inline constexpr auto& PostThreadMessage = PostThreadMessageW;
inline constexpr auto& SendMessage = SendMessageW;
inline constexpr auto& SendNotifyMessage = SendNotifyMessageW;

// Queue status bits (wake masks).
constexpr UINT QS_KEY = 0x0001;
constexpr UINT QS_MOUSEMOVE = 0x0002;
constexpr UINT QS_MOUSEBUTTON = 0x0004;
constexpr UINT QS_MOUSE = QS_MOUSEMOVE | QS_MOUSEBUTTON;
constexpr UINT QS_POSTMESSAGE = 0x0008;
constexpr UINT QS_TIMER = 0x0010;
constexpr UINT QS_PAINT = 0x0020;
constexpr UINT QS_SENDMESSAGE = 0x0040;
constexpr UINT QS_HOTKEY = 0x0080;
constexpr UINT QS_INPUT = QS_MOUSE | QS_KEY;
constexpr UINT QS_ALLEVENTS = QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY;
constexpr UINT QS_ALLINPUT = QS_ALLEVENTS | QS_SENDMESSAGE;
constexpr DWORD MWMO_WAITALL = 0x0001;
constexpr DWORD MWMO_ALERTABLE = 0x0002;
constexpr DWORD MWMO_INPUTAVAILABLE = 0x0004;

// Waits for one of the handles or for a message of the kinds in `wakeMask`
// (WAIT_OBJECT_0 + count). Messages already in the queue count, as with
// MWMO_INPUTAVAILABLE; MWMO_WAITALL is not supported.
DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD milliseconds, DWORD wakeMask, DWORD flags);
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds, DWORD wakeMask);
// Returns once the thread has a message to take.
BOOL WaitMessage();
// High word: the kinds of message in the queue; low word: the same (the
// device does not track which arrived since the last call).
DWORD GetQueueStatus(UINT flags);
// The stylus position (x low word, y high word) and time of the last
// message taken.
DWORD GetMessagePos();
LONG GetMessageTime();

// ---------------------------------------------------------------------------
// Timers (WM_TIMER is made when a timer is due and nothing else is waiting;
// one at a time per timer)
// ---------------------------------------------------------------------------
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC callback);
BOOL KillTimer(HWND window, UINT_PTR id);

// ---------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------
struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;  // WM_ERASEBKGND left the background to the painter
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
typedef PAINTSTRUCT* LPPAINTSTRUCT;
typedef PAINTSTRUCT* PPAINTSTRUCT;

// The invalid region of a window grows from any thread without waiting for
// the owner, which is sent WM_PAINT when its queue is otherwise empty.
// Invalidating a hidden window does nothing: it is repainted whole when
// shown. A null window stands for every window.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);
BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase);
// Paints at once when called by the owning thread; from another thread the
// owner paints when it next takes messages.
BOOL UpdateWindow(HWND window);
// The paint DC draws on the screen inside the window's invalid region (taken
// and validated here) and its visible area.
HDC BeginPaint(HWND window, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
// A DC of the whole window, non-client parts included; released with
// ReleaseDC.
HDC GetWindowDC(HWND window);

// ---------------------------------------------------------------------------
// A window's scroll bars (WS_VSCROLL, WS_HSCROLL), drawn by the device in the
// non-client area
// ---------------------------------------------------------------------------
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;  // scroll bar controls: the device has none
constexpr int SB_BOTH = 3;

// WM_VSCROLL / WM_HSCROLL: the code in the low word of wParam, the thumb's
// position (its low 16 bits) in the high word for SB_THUMBTRACK and
// SB_THUMBPOSITION, lParam null for a window's own scroll bar. A tap on an
// arrow sends SB_LINEUP/SB_LINEDOWN, on the bar beside the thumb
// SB_PAGEUP/SB_PAGEDOWN (both again and again while the stylus stays down),
// a drag of the thumb SB_THUMBTRACK for each new position and
// SB_THUMBPOSITION where it ends; SB_ENDSCROLL comes when the stylus is
// lifted. Only the program moves the position (SetScrollInfo).
constexpr WORD SB_LINEUP = 0;
constexpr WORD SB_LINELEFT = 0;
constexpr WORD SB_LINEDOWN = 1;
constexpr WORD SB_LINERIGHT = 1;
constexpr WORD SB_PAGEUP = 2;
constexpr WORD SB_PAGELEFT = 2;
constexpr WORD SB_PAGEDOWN = 3;
constexpr WORD SB_PAGERIGHT = 3;
constexpr WORD SB_THUMBPOSITION = 4;
constexpr WORD SB_THUMBTRACK = 5;
constexpr WORD SB_TOP = 6;
constexpr WORD SB_LEFT = 6;
constexpr WORD SB_BOTTOM = 7;
constexpr WORD SB_RIGHT = 7;
constexpr WORD SB_ENDSCROLL = 8;

constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
// The bar stays, disabled, when the new values leave nothing to scroll.
constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
constexpr UINT SIF_TRACKPOS = 0x0010;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct SCROLLINFO {
    UINT cbSize;  // sizeof(SCROLLINFO)
    UINT fMask;   // SIF_*: the fields read or written
    int nMin;
    int nMax;
    // The part of the range one page shows: 0..nMax - nMin + 1.
    UINT nPage;
    // nMin..nMax - max(nPage - 1, 0).
    int nPos;
    // While the thumb is dragged, where it is (GetScrollInfo only); nPos
    // otherwise. The whole int, unlike the 16 bits of WM_VSCROLL's wParam.
    int nTrackPos;
};
typedef SCROLLINFO* LPSCROLLINFO;
typedef const SCROLLINFO* LPCSCROLLINFO;

// Callable from any thread, on any window of the process, without waiting
// for the owner. A window made with WS_VSCROLL or WS_HSCROLL starts with the
// range 0..100. SIF_RANGE or SIF_PAGE shows the bar when there is something
// to scroll (nPage is 0 or not more than nMax - nMin) and takes it away when
// not (or, with SIF_DISABLENOSCROLL, shows it disabled); the client area
// then changes, and the owner gets WM_SIZE: at once when the caller is the
// owner's thread, posted otherwise. Returns the new position.
int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw);
// FALSE when the window has never had the bar.
BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info);
// Returns the previous position.
int SetScrollPos(HWND window, int bar, int position, BOOL redraw);
int GetScrollPos(HWND window, int bar);
BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw);
// Shows or takes away the bar (SB_BOTH: both) whatever its range.
BOOL ShowScrollBar(HWND window, int bar, BOOL show);

// ---------------------------------------------------------------------------
// The edit control: the window class "EDIT", there without registering it.
// A window of it may be made on any thread and, like every window, is
// handled on that thread (messages sent by that thread need no message
// loop). Its notifications reach the parent as WM_COMMAND with wParam
// MAKEWPARAM(control id, EN_*) and lParam the control, sent when the parent
// belongs to the same thread and posted otherwise, so a control on a worker
// never waits for its parent's thread.
//
// A multi-line control without ES_AUTOHSCROLL wraps its lines at the client
// width less the margins, exactly where DrawText with DT_WORDBREAK |
// DT_NOPREFIX breaks the same text in the same font at that width. The
// default font is the system font; margins start at 0 and stay as set when
// the font changes.
// ---------------------------------------------------------------------------
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_NOHIDESEL = 0x0100;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;
constexpr DWORD ES_NUMBER = 0x2000;  // typing takes digits only

constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_LINESCROLL = 0x00B6;
constexpr UINT EM_SCROLLCARET = 0x00B7;
constexpr UINT EM_GETMODIFY = 0x00B8;
constexpr UINT EM_SETMODIFY = 0x00B9;
constexpr UINT EM_GETLINECOUNT = 0x00BA;
constexpr UINT EM_LINEINDEX = 0x00BB;
constexpr UINT EM_LINELENGTH = 0x00C1;
constexpr UINT EM_REPLACESEL = 0x00C2;
constexpr UINT EM_GETLINE = 0x00C4;
constexpr UINT EM_LIMITTEXT = 0x00C5;
constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
constexpr UINT EM_CANUNDO = 0x00C6;
constexpr UINT EM_FMTLINES = 0x00C8;
constexpr UINT EM_LINEFROMCHAR = 0x00C9;
constexpr UINT EM_GETFIRSTVISIBLELINE = 0x00CE;
constexpr UINT EM_SETREADONLY = 0x00CF;
constexpr UINT EM_SETMARGINS = 0x00D3;
constexpr UINT EM_GETMARGINS = 0x00D4;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;
constexpr UINT EM_POSFROMCHAR = 0x00D6;
constexpr UINT EM_CHARFROMPOS = 0x00D7;

// The device's own edit messages. EM_SETEXTENDEDSTYLE sets the ES_EX_*
// bits of wParam (the mask) to those of lParam and returns the previous
// bits; EM_GETEXTENDEDSTYLE returns them.
constexpr UINT EM_GETINPUTMODE = 0x00DD;
constexpr UINT EM_SETINPUTMODE = 0x00DE;
constexpr UINT EM_SETEXTENDEDSTYLE = 0x00E0;
constexpr UINT EM_GETEXTENDEDSTYLE = 0x00E1;
// The Back key reaches an edit control as WM_HOTKEY with VK_TBACK in
// lParam's high word (SHSendBackToFocusWindow hands it on as Backspace):
// each press deletes one character. With this style, Back held down for a
// second empties the control.
constexpr DWORD ES_EX_CLEARONBACKPRESSHOLD = 0x00000001;

// Input modes (EM_SETINPUTMODE's lParam, low word): how a phone keypad's
// keys become text. EIM_TEXT follows the text mode the user last chose
// (EIM_SPELL or EIM_AMBIG). The high bits set or clear the one-shot shift
// (the next letter typed is a capital) and caps lock: IMMF_SETCLR_SHIFT says
// the shift is given, IMMF_SHIFT that it is on.
constexpr DWORD EIM_SPELL = 0;    // multi-tap letters
constexpr DWORD EIM_AMBIG = 1;    // predictive text
constexpr DWORD EIM_NUMBERS = 2;  // digits
constexpr DWORD EIM_TEXT = 3;
constexpr DWORD EIM_MODE_MASK = 0x0000FFFF;
constexpr DWORD IMMF_SHIFT = 0x00010000;
constexpr DWORD IMMF_CAPSLOCK = 0x00020000;
constexpr DWORD IMMF_SETCLR_SHIFT = 0x01000000;
constexpr DWORD IMMF_SETCLR_CAPSLOCK = 0x02000000;
// EM_GETINPUTMODE: lParam TRUE asks for the mode in use (EIM_TEXT resolved),
// FALSE for the mode as set. The result carries IMMF_SHIFT and
// IMMF_CAPSLOCK while they are on.

// EM_SETMARGINS: which margins lParam's MAKELONG(left, right) sets.
constexpr WPARAM EC_LEFTMARGIN = 0x0001;
constexpr WPARAM EC_RIGHTMARGIN = 0x0002;
constexpr WPARAM EC_USEFONTINFO = 0xFFFF;

constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;  // not for WM_SETTEXT to a multi-line control
constexpr WORD EN_UPDATE = 0x0400;
constexpr WORD EN_MAXTEXT = 0x0501;

constexpr UINT WM_CUT = 0x0300;
constexpr UINT WM_COPY = 0x0301;
constexpr UINT WM_PASTE = 0x0302;
constexpr UINT WM_CLEAR = 0x0303;

// The clipboard holds what the edit controls cut and copy: text only, one
// clipboard for every edit control of the program.
constexpr UINT CF_TEXT = 1;
constexpr UINT CF_OEMTEXT = 7;
constexpr UINT CF_UNICODETEXT = 13;
// TRUE when the clipboard holds text and `format` is one of the text formats.
BOOL IsClipboardFormatAvailable(UINT format);

// ---------------------------------------------------------------------------
// The button and static controls: the window classes "BUTTON" and "STATIC",
// there without registering them. They paint with colours their parent
// chooses when it is on the same thread (WM_CTLCOLORBTN for a push button,
// WM_CTLCOLORSTATIC for a check box and a static), and notify it with
// WM_COMMAND, wParam MAKEWPARAM(control id, code) and lParam the control.
// ---------------------------------------------------------------------------
constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;  // the push button Enter presses: drawn with a heavier frame
constexpr DWORD BS_CHECKBOX = 0x0002;       // the program sets the check (BM_SETCHECK)
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;   // a click also toggles the check
// The parent draws the button on WM_DRAWITEM (a DRAWITEMSTRUCT with
// CtlType ODT_BUTTON); it behaves as a push button.
constexpr DWORD BS_OWNERDRAW = 0x000B;
constexpr DWORD BS_TYPEMASK = 0x000F;
constexpr DWORD BS_LEFT = 0x0100;
constexpr DWORD BS_RIGHT = 0x0200;
constexpr DWORD BS_CENTER = 0x0300;

constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_GETSTATE = 0x00F2;
constexpr UINT BM_SETSTATE = 0x00F3;  // wParam TRUE: drawn pushed
constexpr UINT BM_CLICK = 0x00F5;     // as if tapped: a check box toggles, BN_CLICKED goes out
constexpr WPARAM BST_UNCHECKED = 0x0000;
constexpr WPARAM BST_CHECKED = 0x0001;
constexpr LRESULT BST_PUSHED = 0x0004;
constexpr LRESULT BST_FOCUS = 0x0008;
constexpr WORD BN_CLICKED = 0;

constexpr DWORD SS_LEFT = 0x0000;  // wraps at words
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_LEFTNOWORDWRAP = 0x000C;
constexpr DWORD SS_TYPEMASK = 0x001F;
constexpr DWORD SS_NOPREFIX = 0x0080;     // '&' is shown, not taken for an underline
constexpr DWORD SS_NOTIFY = 0x0100;       // a tap sends STN_CLICKED
constexpr DWORD SS_CENTERIMAGE = 0x0200;  // one line centred vertically
constexpr WORD STN_CLICKED = 0;

BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);

constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;
constexpr UINT ODS_SELECTED = 0x0001;  // pushed
constexpr UINT ODS_GRAYED = 0x0002;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_CHECKED = 0x0008;
constexpr UINT ODS_FOCUS = 0x0010;

// WM_DRAWITEM: wParam the control id, lParam this; the answer TRUE.
struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;  // the control's client area
    ULONG_PTR itemData;
};
typedef DRAWITEMSTRUCT* LPDRAWITEMSTRUCT;
typedef DRAWITEMSTRUCT* PDRAWITEMSTRUCT;

// ---------------------------------------------------------------------------
// Cursors (a Pocket PC shows no pointer: its wait cursor is the busy
// indicator; the cursor set is a state of the process)
// ---------------------------------------------------------------------------
#define IDC_ARROW MAKEINTRESOURCEW(32512)
#define IDC_WAIT MAKEINTRESOURCEW(32514)

// The system's cursors only (a null module): IDC_ARROW and IDC_WAIT; null
// with ERROR_RESOURCE_NAME_NOT_FOUND for any other. The handles are shared
// and never destroyed.
HCURSOR LoadCursorW(HINSTANCE module, LPCWSTR name);
inline constexpr auto& LoadCursor = LoadCursorW;
// Makes `cursor` the device's cursor (null: none) and returns the one
// before. One cursor for the whole process, as the device has one screen.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

// ---------------------------------------------------------------------------
// Focus, activation, capture and the foreground window
// ---------------------------------------------------------------------------
// Called for another thread's window, the focus moves at once and
// WM_KILLFOCUS/WM_SETFOCUS are posted to the owners. GetFocus and
// GetActiveWindow answer only windows of the calling thread.
HWND SetFocus(HWND window);
HWND GetFocus();
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();
// One foreground window on the device. A handle with its lowest bit set
// brings forward the window's last active popup instead, when it has one.
BOOL SetForegroundWindow(HWND window);
HWND GetForegroundWindow();
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();

// ---------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------
constexpr UINT VK_LBUTTON = 0x01;
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_CLEAR = 0x0C;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
constexpr UINT VK_MENU = 0x12;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_PRIOR = 0x21;
constexpr UINT VK_NEXT = 0x22;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_DELETE = 0x2E;
constexpr UINT VK_MULTIPLY = 0x6A;
constexpr UINT VK_F1 = 0x70;
constexpr UINT VK_F2 = 0x71;
constexpr UINT VK_F3 = 0x72;
constexpr UINT VK_F4 = 0x73;
constexpr UINT VK_F5 = 0x74;
constexpr UINT VK_F6 = 0x75;
constexpr UINT VK_F7 = 0x76;
constexpr UINT VK_F8 = 0x77;
constexpr UINT VK_F9 = 0x78;
constexpr UINT VK_F10 = 0x79;
constexpr UINT VK_F11 = 0x7A;
constexpr UINT VK_F12 = 0x7B;
// A key that carries a character of its own (which arrives as WM_CHAR).
constexpr UINT VK_PACKET = 0xE7;
// The device's keys.
constexpr UINT VK_TSOFT1 = VK_F1;  // left soft key
constexpr UINT VK_TSOFT2 = VK_F2;  // right soft key
constexpr UINT VK_TTALK = VK_F3;
constexpr UINT VK_TEND = VK_F4;
constexpr UINT VK_TSTAR = VK_F8;
constexpr UINT VK_TPOUND = VK_F9;
constexpr UINT VK_TACTION = VK_RETURN;
constexpr UINT VK_TUP = VK_UP;
constexpr UINT VK_TDOWN = VK_DOWN;
constexpr UINT VK_TLEFT = VK_LEFT;
constexpr UINT VK_TRIGHT = VK_RIGHT;
constexpr UINT VK_TBACK = VK_ESCAPE;  // the Back key
constexpr UINT VK_ACTION = VK_RETURN;

// 0x8000 (negative) while the key is down: from its press until its release,
// and also while its WM_KEYDOWN is being handled; the lowest bit tells that
// it was pressed since the last call.
SHORT GetAsyncKeyState(int virtualKey);
// The key's state as of the key message being handled: 0x8000 while down.
SHORT GetKeyState(int virtualKey);

constexpr UINT MOD_ALT = 0x0001;
constexpr UINT MOD_CONTROL = 0x0002;
constexpr UINT MOD_SHIFT = 0x0004;
constexpr UINT MOD_WIN = 0x0008;
// Registered with the hot key: WM_HOTKEY comes on the press and again on the
// release, with MOD_KEYUP in the modifiers of the release.
constexpr UINT MOD_KEYUP = 0x1000;
// WM_HOTKEY: wParam the id, lParam MAKELPARAM(modifiers, virtual key).
BOOL RegisterHotKey(HWND window, int id, UINT modifiers, UINT virtualKey);
BOOL UnregisterHotKey(HWND window, int id);

// ---------------------------------------------------------------------------
// Menus
// ---------------------------------------------------------------------------
// A menu handle names one menu of the process until DestroyMenu; it is never
// used again, and calls with a destroyed handle fail harmlessly. Menus may be
// built and changed from any thread. Its value fits in 32 bits, so that it
// can travel in SHMENUBARINFO's nToolBarId.
constexpr UINT MF_INSERT = 0x0000;
constexpr UINT MF_CHANGE = 0x0080;
constexpr UINT MF_APPEND = 0x0100;
constexpr UINT MF_DELETE = 0x0200;
constexpr UINT MF_REMOVE = 0x1000;
constexpr UINT MF_BYCOMMAND = 0x0000;   // an item named by its command id, looked for in submenus too
constexpr UINT MF_BYPOSITION = 0x0400;  // an item named by its position, from 0
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_BITMAP = 0x0004;     // not supported: the device's menus hold texts
constexpr UINT MF_OWNERDRAW = 0x0100;  // not supported
// The item opens a submenu: the id argument is the submenu's handle.
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_MENUBARBREAK = 0x0020;
constexpr UINT MF_MENUBREAK = 0x0040;

constexpr UINT MFT_STRING = MF_STRING;
constexpr UINT MFT_SEPARATOR = MF_SEPARATOR;
constexpr UINT MFT_RADIOCHECK = 0x0200;  // a checked item shows a dot rather than a tick
constexpr UINT MFT_BITMAP = MF_BITMAP;
constexpr UINT MFT_OWNERDRAW = MF_OWNERDRAW;
constexpr UINT MFS_ENABLED = MF_ENABLED;
constexpr UINT MFS_GRAYED = 0x0003;
constexpr UINT MFS_DISABLED = MFS_GRAYED;
constexpr UINT MFS_UNCHECKED = MF_UNCHECKED;
constexpr UINT MFS_CHECKED = MF_CHECKED;
// The item the menu draws in bold as its default choice.
constexpr UINT MFS_DEFAULT = 0x1000;

constexpr UINT MIIM_STATE = 0x0001;
constexpr UINT MIIM_ID = 0x0002;
constexpr UINT MIIM_SUBMENU = 0x0004;
constexpr UINT MIIM_CHECKMARKS = 0x0008;
constexpr UINT MIIM_TYPE = 0x0010;
constexpr UINT MIIM_DATA = 0x0020;

struct MENUITEMINFOW {
    UINT cbSize;  // sizeof(MENUITEMINFOW)
    UINT fMask;   // MIIM_*: which of the fields below are read or written
    UINT fType;   // MFT_*
    UINT fState;  // MFS_*
    UINT wID;
    HMENU hSubMenu;
    HBITMAP hbmpChecked;    // accepted and not used
    HBITMAP hbmpUnchecked;  // accepted and not used
    ULONG_PTR dwItemData;
    // MIIM_TYPE with MFT_STRING: the text. GetMenuItemInfo copies at most
    // cch - 1 characters and a terminator and sets cch to the length copied;
    // with a null dwTypeData it only sets cch to the text's length.
    LPWSTR dwTypeData;
    UINT cch;
};
typedef MENUITEMINFOW* LPMENUITEMINFOW;
typedef const MENUITEMINFOW* LPCMENUITEMINFOW;
typedef MENUITEMINFOW MENUITEMINFO;
typedef MENUITEMINFOW* LPMENUITEMINFO;

// CreateMenu makes a menu bar's menu, CreatePopupMenu a popup; both start
// empty.
HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and the submenus its items open.
BOOL DestroyMenu(HMENU menu);
// `idOrPopup` is the command id, or with MF_POPUP the submenu. InsertMenu
// puts the item before the one named by `position` (by command or by
// position; a position past the end appends).
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCWSTR text);
BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR text);
inline constexpr auto& AppendMenu = AppendMenuW;
inline constexpr auto& InsertMenu = InsertMenuW;
// DeleteMenu destroys the submenu of the item it removes; RemoveMenu leaves
// it to the caller.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
// Return the item's previous MF_CHECKED or MF_GRAYED/MF_DISABLED bits, or
// (DWORD)-1 when there is no such item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
// Checks `check` with a dot (MFT_RADIOCHECK) and clears the checks of the
// other items from `first` to `last`.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOW info);
BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOW info);
inline constexpr auto& SetMenuItemInfo = SetMenuItemInfoW;
inline constexpr auto& GetMenuItemInfo = GetMenuItemInfoW;
// -1 for a handle that names no menu.
int GetMenuItemCount(HMENU menu);
// The submenu the item at `position` opens, or null.
HMENU GetSubMenu(HMENU menu, int position);

constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_LEFTALIGN = 0x0000;  // x is the menu's left edge
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;  // x is its right edge
constexpr UINT TPM_TOPALIGN = 0x0000;    // y is its top edge
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;  // y is its bottom edge
constexpr UINT TPM_HORIZONTAL = 0x0000;
constexpr UINT TPM_VERTICAL = 0x0040;
// No WM_ENTERMENULOOP, WM_INITMENUPOPUP or WM_EXITMENULOOP for the owner.
constexpr UINT TPM_NONOTIFY = 0x0080;
// The chosen command is returned (0 for none) instead of posted.
constexpr UINT TPM_RETURNCMD = 0x0100;

struct TPMPARAMS {
    UINT cbSize;
    RECT rcExclude;  // screen area the menu should not cover
};
typedef TPMPARAMS* LPTPMPARAMS;

// Shows the popup at the screen point (kept on the screen, above the shell's
// menu bar) and runs until the user chooses an item or cancels: the keys
// (Up and Down move, Right or the action key opens a submenu, Left or Back
// closes one, the action key chooses, Back or a soft key cancels) and the
// stylus (a tap on an item chooses it, a tap outside cancels). The calling
// thread's other messages are handled meanwhile. The owner, a window of the
// calling thread, is sent WM_ENTERMENULOOP, WM_INITMENUPOPUP before each
// popup shows (wParam the popup, lParam MAKELPARAM(its position in its
// parent menu, FALSE)) and WM_EXITMENULOOP. The chosen command is posted to
// it as WM_COMMAND, or returned with TPM_RETURNCMD (0 when nothing was
// chosen); without TPM_RETURNCMD the result is TRUE once the menu was shown.
// FALSE when it could not be (a bad handle, an empty menu, another menu open
// on the thread: ERROR_POPUP_ALREADY_ACTIVE).
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params);
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);

// ---------------------------------------------------------------------------
// Dialogs: windows made from an in-memory template, run modally on the
// calling thread. A dialog is a window of the class "Dialog" (DefDlgProcW
// is its procedure, DLGWINDOWEXTRA its window data), whose dialog procedure
// sees every message first: it returns FALSE to leave one to the dialog
// manager, or TRUE with the message's result in DWL_MSGRESULT (set with
// SetWindowLong). WM_INITDIALOG and WM_CTLCOLOR* return their result
// directly (a brush for WM_CTLCOLOR*; 0 leaves the colours to the manager).
// ---------------------------------------------------------------------------
typedef INT_PTR(CALLBACK* DLGPROC)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

constexpr DWORD DS_ABSALIGN = 0x0001;  // x and y are screen coordinates, not the owner's client ones
constexpr DWORD DS_SETFONT = 0x0040;   // the template names the dialog's font after its title
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_SETFOREGROUND = 0x0200;
constexpr DWORD DS_CONTROL = 0x0400;
constexpr DWORD DS_CENTER = 0x0800;  // centred in the work area

// A template is a DLGTEMPLATE, then three WORD-aligned fields: the menu, the
// window class and the title, each a terminated UTF-16 text, 0x0000 for
// none, or 0xFFFF and an ordinal (menu, class); with DS_SETFONT a WORD point
// size and the terminated face name. Then `cdit` items, each DWORD-aligned:
// a DLGITEMTEMPLATE, its class (a text, or 0xFFFF and 0x0080 button, 0x0081
// edit, 0x0082 static), its text (or 0xFFFF and a resource ordinal), and a
// WORD count of creation-data bytes that follow (passed in WM_CREATE's
// lpCreateParams). Positions and sizes are in dialog units: a quarter of the
// font's average character width across, an eighth of its height down.
#pragma pack(push, 2)
struct DLGTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    WORD cdit;  // the number of items
    short x;
    short y;
    short cx;
    short cy;
};
struct DLGITEMTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    short x;
    short y;
    short cx;
    short cy;
    WORD id;
};
#pragma pack(pop)
typedef const DLGTEMPLATE* LPCDLGTEMPLATEW;
typedef const DLGTEMPLATE* LPCDLGTEMPLATE;
typedef DLGTEMPLATE* LPDLGTEMPLATE;
typedef const DLGITEMTEMPLATE* LPCDLGITEMTEMPLATE;

// Makes the dialog and its controls, sends WM_SETFONT (DS_SETFONT) and
// WM_INITDIALOG (wParam the first control that takes the focus, lParam
// `initParam`; TRUE gives that control the focus), shows the dialog unless
// it was ended already, and runs its loop until EndDialog. The owner's
// top-level window is disabled meanwhile and enabled and activated again
// afterwards; the calling thread's other messages are handled as usual.
// Returns EndDialog's result, 0 when the owner is not a window (a null
// owner is allowed), -1 when the dialog could not be made (a bad template,
// an unknown class: then ERROR_INVALID_PARAMETER or the creation's error).
// WM_QUIT ends the loop unanswered (0) and is posted again.
INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner, DLGPROC procedure,
                                LPARAM initParam);
// The same with the RT_DIALOG resource `templateName` of `instance` (null:
// the program's); -1 with ERROR_RESOURCE_NAME_NOT_FOUND when there is none.
INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC procedure, LPARAM initParam);
inline constexpr auto& DialogBoxIndirectParam = DialogBoxIndirectParamW;
inline constexpr auto& DialogBoxParam = DialogBoxParamW;
// Ends a running dialog with `result`: from its own procedure (WM_INITDIALOG
// included) or any code of its thread; the loop returns once the caller goes
// back to it. FALSE for a window that is not a running dialog.
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
inline constexpr auto& DefDlgProc = DefDlgProcW;

// Handles a message meant for the dialog or one of its controls, and TRUE:
// Tab and Shift+Tab move the focus along the tab stops, the arrows within a
// group, Enter presses the default button (DM_GETDEFID, else IDOK) and
// Escape IDCANCEL (both as WM_COMMAND to the dialog), unless the control
// with the focus asks for the key in its answer to WM_GETDLGCODE; every
// other message is translated and dispatched. FALSE for a message of
// another window.
BOOL IsDialogMessageW(HWND dialog, LPMSG message);
inline constexpr auto& IsDialogMessage = IsDialogMessageW;
// The next (or previous) visible, enabled control with WS_TABSTOP after
// `control` (null: from the start), going round; `control` itself when
// there is no other, null when there is none. Tab order is creation order.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The same within `control`'s group (from a WS_GROUP control to the next).
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int bufferMax);
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
inline constexpr auto& SetDlgItemText = SetDlgItemTextW;
inline constexpr auto& GetDlgItemText = GetDlgItemTextW;
inline constexpr auto& SendDlgItemMessage = SendDlgItemMessageW;
// Dialog units of the dialog's font to pixels.
BOOL MapDialogRect(HWND dialog, LPRECT rect);
// The system font's units: the average width in the low word, the height
// in the high word.
LONG GetDialogBaseUnits();

constexpr UINT WM_NEXTDLGCTL = 0x0028;  // wParam the control (lParam TRUE) or TRUE for the previous one
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x534B;  // the high word of DM_GETDEFID's answer when there is a default

// ---------------------------------------------------------------------------
// Message boxes and sounds
// ---------------------------------------------------------------------------
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x000000F0;
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_DEFBUTTON4 = 0x00000300;
constexpr UINT MB_DEFMASK = 0x00000F00;
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_SETFOREGROUND = 0x00010000;
constexpr UINT MB_TOPMOST = 0x00040000;

// A modal box over `owner` (null: none, also before the process has any
// window), with the text, the caption ("Error" when null), the icon and
// the buttons of `type`. The owner's top-level window is disabled while the
// box is up and activated again afterwards; the calling thread's messages
// are handled meanwhile. Answered by the stylus on a button, by the keys
// (Left/Right/Up/Down or Tab move between buttons, the action key presses
// the focused one, which starts as MB_DEFBUTTONn says; Back answers IDCANCEL
// where there is a Cancel button, IDOK for MB_OK and IDNO for MB_YESNO) or
// by automation. Returns IDOK..IDNO, or 0 when the box could not be shown
// (an unknown button set) or was taken down without an answer.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
inline constexpr auto& MessageBox = MessageBoxW;
// The device has no loudspeaker: each sound is recorded, with its type
// (MB_OK, an MB_ICON* value or 0xFFFFFFFF for the simple beep), in the
// device's sound log, which automation reads ("palvero-device sounds").
BOOL MessageBeep(UINT type);
