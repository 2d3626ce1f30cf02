// The device's shell: the top bar (the foreground window's title, the time,
// an OK button for windows that ask for one), the menu bar at the bottom
// with its two soft keys, the input panel's state, tap-and-hold, and the
// start-up calls of the extra controls.
//
// The screen between the two bars is the work area (SPI_GETWORKAREA); each
// bar is 26 pixels high at 96 dpi, scaled with the dpi.
#pragma once

#include "platform/types.h"
#include "platform/user.h"

// ---------------------------------------------------------------------------
// Menu bars
// ---------------------------------------------------------------------------
constexpr DWORD SHCMBF_EMPTYBAR = 0x0001;  // a bar without soft keys
constexpr DWORD SHCMBF_HIDDEN = 0x0002;    // made hidden
// Pocket PC: no input-panel button in the middle of the bar.
constexpr DWORD SHCMBF_HIDESIPBUTTON = 0x0004;
constexpr DWORD SHCMBF_COLORBK = 0x0008;  // clrBk is the bar's background
// nToolBarId is a menu (HMENU): its first item is the left soft key, its
// second the right one. An item that opens a submenu shows that popup when
// its key is pressed; any other item sends its command. The bar keeps the
// menu and destroys it when the bar goes.
constexpr DWORD SHCMBF_HMENU = 0x0010;

struct SHMENUBARINFO {
    DWORD cbSize;         // sizeof(SHMENUBARINFO)
    HWND hwndParent;      // the window the bar works for (its owner)
    DWORD dwFlags;        // SHCMBF_*
    UINT_PTR nToolBarId;  // with SHCMBF_HMENU, the menu; tool-bar resources are not supported
    HINSTANCE hInstRes;
    int nBmpId;      // not used: soft keys are texts
    int cBmpImages;  // not used
    HWND hwndMB;     // out: the bar
    COLORREF clrBk;  // with SHCMBF_COLORBK
};
typedef SHMENUBARINFO* PSHMENUBARINFO;

// Makes a menu bar for `hwndParent` on the calling thread: a window along
// the bottom of the screen, above every window of the program, never
// activated. The bar the user sees (the topmost shown one) takes the soft
// keys: a tap on either half of it (Pocket PC) or VK_F1/VK_F2. A soft key
// whose item is a command posts WM_COMMAND (wParam the id, lParam 0) to the
// parent; one whose item opens a submenu shows that popup (the parent gets
// WM_INITMENUPOPUP first and the chosen item's WM_COMMAND afterwards). The
// bar goes with its parent (also when the parent is a child window).
BOOL SHCreateMenuBar(SHMENUBARINFO* info);
// The bar made for `window`, the newest when several were; with a null
// window, the bar the user sees. Null when there is none.
HWND SHFindMenuBar(HWND window);

// Messages to a menu bar.
constexpr UINT SHCMBM_OVERRIDEKEY = WM_USER + 403;  // 0x593
// SHCMBM_OVERRIDEKEY: wParam a virtual key (VK_TBACK, VK_TSOFT1, VK_TSOFT2,
// VK_TTALK, VK_TEND ...), lParam MAKELPARAM(mask, bits): the SHMBOF_* flags
// in `mask` take their values from `bits`. While the bar is the one the user
// sees:
//  - SHMBOF_NOTIFY: the key arrives at the bar's parent as WM_HOTKEY (wParam
//    the virtual key, lParam MAKELPARAM(modifiers, virtual key)) on its press
//    and again, with MOD_KEYUP in the modifiers, on its release;
//  - SHMBOF_NODEFAULT: the bar does not do what it does with the key by
//    default (a soft key's command or popup; for any other key: the key goes
//    to the focus window as WM_KEYDOWN/WM_KEYUP, as it does on a bar that
//    overrides nothing).
constexpr WORD SHMBOF_NODEFAULT = 0x0001;
constexpr WORD SHMBOF_NOTIFY = 0x0002;
// WM_HOTKEY sent to a bar: a press (no MOD_KEYUP) of VK_TSOFT1 or VK_TSOFT2
// in the high word of lParam presses that soft key, as the user would.

// ---------------------------------------------------------------------------
// Activation, settings and the input panel
// ---------------------------------------------------------------------------
struct SHACTIVATEINFO {
    // sizeof(SHACTIVATEINFO), or 0 for a record that was only zeroed (it is
    // then taken as new and its size filled in).
    DWORD cbSize;
    HWND hwndLastFocus;
    UINT fSipUp : 1;  // the input panel was up when the window lost the activation
    UINT fSipOnDeactivation : 1;
    UINT fActive : 1;
    UINT fReserved : 29;
};
typedef SHACTIVATEINFO* PSHACTIVATEINFO;

constexpr DWORD SHA_INPUTDIALOG = 0x00000001;

// Called by a top-level window from WM_ACTIVATE: when it loses the
// activation the input panel's state is kept in the record, when it gets it
// back the panel is put back in that state. FALSE (ERROR_INVALID_PARAMETER)
// for a null record or one whose size is neither 0 nor the structure's.
BOOL SHHandleWMActivate(HWND window, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info, DWORD flags);
// Called from WM_SETTINGCHANGE. The device's input panel never covers the
// work area, so no window needs resizing; checks the record as above.
BOOL SHHandleWMSettingChange(HWND window, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info);

enum SIPSTATE { SIP_UP = 0, SIP_DOWN, SIP_FORCEDOWN, SIP_UNCHANGED, SIP_INPUTDIALOG };
// The input panel is a state (up or down) with no keyboard on the screen:
// SIP_UP raises it, SIP_DOWN and SIP_FORCEDOWN lower it.
BOOL SHSipPreference(HWND window, SIPSTATE state);

// ---------------------------------------------------------------------------
// Dialogs
// ---------------------------------------------------------------------------
constexpr DWORD SHIDIM_FLAGS = 0x0001;  // dwFlags is given
// The shell's top bar shows an "ok" button for the dialog, which posts it
// WM_COMMAND IDOK (WS_EX_CAPTIONOKBTN).
constexpr DWORD SHIDIF_DONEBUTTON = 0x0001;
// The dialog fills the work area: from below the top bar to above the menu
// bar (the input panel covers nothing, so both flags size it alike).
constexpr DWORD SHIDIF_SIZEDLG = 0x0002;
constexpr DWORD SHIDIF_SIZEDLGFULLSCREEN = 0x0004;
constexpr DWORD SHIDIF_SIPDOWN = 0x0008;  // the input panel goes down
// From below the top bar to the bottom of the screen.
constexpr DWORD SHIDIF_FULLSCREENNOMENUBAR = 0x0010;

struct SHINITDLGINFO {
    DWORD dwMask;  // SHIDIM_FLAGS
    HWND hDlg;
    DWORD dwFlags;  // SHIDIF_*
};
typedef SHINITDLGINFO* PSHINITDLGINFO;

// Made for a dialog's WM_INITDIALOG: sizes, places and dresses the dialog as
// its flags say. FALSE with ERROR_INVALID_PARAMETER for a null structure, a
// mask without SHIDIM_FLAGS or a window that is not one of this process.
BOOL SHInitDialog(PSHINITDLGINFO info);

// ---------------------------------------------------------------------------
// Keys and gestures
// ---------------------------------------------------------------------------
// Hands a Back key that a window received as WM_HOTKEY (message, wParam and
// lParam as it got them) to the window with the keyboard focus as the
// Backspace key: its press as WM_KEYDOWN VK_BACK and WM_CHAR 8, its release
// (MOD_KEYUP) as WM_KEYUP VK_BACK, so that an edit control deletes a
// character. Other messages are sent to the focus window as they are.
void SHSendBackToFocusWindow(UINT message, WPARAM wParam, LPARAM lParam);
// Leaves the program for the one shown before it. The device runs no other
// program to go back to, so nothing changes on the screen.
void SHNavigateBack();

struct SHRGINFO {
    DWORD cbSize;     // sizeof(SHRGINFO)
    HWND hwndClient;  // the window the stylus went down on
    POINT ptDown;     // where, in its client coordinates
    DWORD dwFlags;    // SHRG_*
};
typedef SHRGINFO* PSHRGINFO;

constexpr DWORD SHRG_RETURNCMD = 0x00000001;     // report the gesture only by the result
constexpr DWORD SHRG_NOTIFYPARENT = 0x00000002;  // the notification goes to the client's parent
constexpr DWORD SHRG_LONGDELAY = 0x00000008;     // the stylus must be held a second
constexpr DWORD SHRG_NOANIMATION = 0x00000010;

// The tap-and-hold gesture (WM_NOTIFY code).
constexpr UINT GN_CONTEXTMENU = 1000;

struct NMRGINFO {
    NMHDR hdr;       // hwndFrom the client, idFrom its control id, code GN_CONTEXTMENU
    POINT ptAction;  // where, on the screen
    DWORD dwItemSpec;
};
typedef NMRGINFO* PNMRGINFO;

// Called while handling WM_LBUTTONDOWN: waits while the stylus stays down
// and still (within a few pixels). Held for half a second (a second with
// SHRG_LONGDELAY), it is tap-and-hold: unless SHRG_RETURNCMD, WM_NOTIFY with
// an NMRGINFO is sent to the client (its parent with SHRG_NOTIFYPARENT) and,
// when that returns 0, WM_CONTEXTMENU (wParam the client, lParam the screen
// point) to the client; the stylus's release that follows is swallowed;
// the result is GN_CONTEXTMENU. Lifted or moved before, the result is 0 and
// the stylus messages stay in the queue. The times are those the stylus
// events carry, so a slow thread still sees the hold its user made.
// Smartphone has no touch screen: always 0.
DWORD SHRecognizeGesture(SHRGINFO* info);

// ---------------------------------------------------------------------------
// File operations
// ---------------------------------------------------------------------------
constexpr UINT FO_MOVE = 0x0001;
constexpr UINT FO_COPY = 0x0002;
constexpr UINT FO_DELETE = 0x0003;
constexpr UINT FO_RENAME = 0x0004;

typedef WORD FILEOP_FLAGS;
constexpr FILEOP_FLAGS FOF_SILENT = 0x0004;          // no progress window
constexpr FILEOP_FLAGS FOF_NOCONFIRMATION = 0x0010;  // no "are you sure?"
constexpr FILEOP_FLAGS FOF_ALLOWUNDO = 0x0040;
constexpr FILEOP_FLAGS FOF_NOERRORUI = 0x0400;

struct SHFILEOPSTRUCTW {
    HWND hwnd;
    UINT wFunc;     // FO_*
    LPCWSTR pFrom;  // paths, each with its terminator, then one more terminator
    LPCWSTR pTo;    // not used by FO_DELETE
    FILEOP_FLAGS fFlags;
    BOOL fAnyOperationsAborted;  // set when a path could not be dealt with
    LPVOID hNameMappings;
    LPCWSTR lpszProgressTitle;
};
typedef SHFILEOPSTRUCTW* LPSHFILEOPSTRUCTW;

// FO_DELETE only: deletes each path of pFrom, a file or a folder with all it
// holds; wildcards in a path's last component delete every matching entry of
// its folder. The device shows neither progress nor confirmations, whatever
// the flags. Links are deleted as links and never followed. The root and
// the storage cards' folders are refused (ERROR_ACCESS_DENIED). Returns 0
// when everything was deleted, else the error of the first path that was
// not (later paths are left alone); another operation gives
// ERROR_INVALID_PARAMETER.
int SHFileOperationW(LPSHFILEOPSTRUCTW operation);
inline constexpr auto& SHFileOperation = SHFileOperationW;

// ---------------------------------------------------------------------------
// Opening addresses
// ---------------------------------------------------------------------------
constexpr ULONG SEE_MASK_NOCLOSEPROCESS = 0x00000040;  // hProcess is filled; the caller closes it

// hInstApp after a failure (a success leaves a value above 32).
constexpr int SE_ERR_ACCESSDENIED = 5;
constexpr int SE_ERR_NOASSOC = 31;

struct SHELLEXECUTEINFOW {
    DWORD cbSize;  // sizeof(SHELLEXECUTEINFOW)
    ULONG fMask;   // SEE_MASK_*
    HWND hwnd;
    LPCWSTR lpVerb;  // null or "open", in any case
    LPCWSTR lpFile;  // the address to open
    LPCWSTR lpParameters;
    LPCWSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;  // out: above 32 on success, else an SE_ERR_* value
    LPVOID lpIDList;
    LPCWSTR lpClass;
    HKEY hkeyClass;
    DWORD dwHotKey;
    HANDLE hIcon;
    HANDLE hProcess;  // out, with SEE_MASK_NOCLOSEPROCESS: an ended process
};
typedef SHELLEXECUTEINFOW* LPSHELLEXECUTEINFOW;
typedef SHELLEXECUTEINFOW SHELLEXECUTEINFO;

// Opens an address with the device's program for it: an http or https
// address with the browser, a mailto address with the mail program, which
// puts the message it describes into the device's outbox. Each opening is
// recorded in the device's launch log. Anything else is refused
// (ERROR_ACCESS_DENIED), as is a verb other than "open" (ERROR_NOT_SUPPORTED)
// and a mailto address that names no safe recipient (ERROR_INVALID_PARAMETER).
BOOL ShellExecuteExW(LPSHELLEXECUTEINFOW info);
inline constexpr auto& ShellExecuteEx = ShellExecuteExW;

// ---------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------
// Registers the shell's extra controls; TRUE.
BOOL SHInitExtraControls();
