// The HTML display control: the window class "DISPLAYCLASS", registered by
// InitHTMLControl. The parent sends it the page's text (DTM_ADDTEXTW, then
// DTM_ENDOFSOURCE to lay it out and paint); the control scrolls vertically,
// lays the page out again at each new width and never follows a link
// itself: a tapped or key-activated link reaches the parent as WM_NOTIFY
// NM_HOTSPOT with its href as written (entities decoded, no base applied).
#pragma once

#include "platform/gdi.h"
#include "platform/types.h"
#include "platform/user.h"

inline constexpr LPCWSTR DISPLAYCLASS = u"DISPLAYCLASS";

// Registers the class; TRUE also when it already is.
BOOL InitHTMLControl(HINSTANCE instance);

// Messages (wParam 0 unless said).
constexpr UINT DTM_ADDTEXTW = WM_USER + 102;           // wParam 0 (HTML); lParam UTF-16 text, copied
constexpr UINT DTM_SETIMAGE = WM_USER + 103;           // lParam INLINEIMAGEINFO*
constexpr UINT DTM_ENDOFSOURCE = WM_USER + 104;        // parse, lay out and paint the text added
constexpr UINT DTM_ENABLESHRINK = WM_USER + 107;       // lParam BOOL
constexpr UINT DTM_IMAGEFAIL = WM_USER + 109;          // lParam the cookie: the picture is not coming
constexpr UINT DTM_CLEAR = WM_USER + 113;              // drop the page, the pending text and style sheet
constexpr UINT DTM_ENABLECONTEXTMENU = WM_USER + 114;  // lParam BOOL
// lParam UTF-16 CSS text, applied with author priority to the next page.
constexpr UINT DTM_ADDSTYLE = WM_USER + 126;

// Notifications (NMHDR::code of WM_NOTIFY; lParam NM_HTMLVIEW*).
constexpr UINT NM_HOTSPOT = WM_USER + 101;       // szTarget the link's href; non-zero: handled
constexpr UINT NM_INLINE_IMAGE = WM_USER + 102;  // szTarget the picture's src, dwCookie new

struct NM_HTMLVIEW {
    NMHDR hdr;
    LPCWSTR szTarget;
    LPCWSTR szData;
    DWORD dwCookie;
};

// A picture the parent hands over for one cookie. The control draws it
// scaled to the img box and neither frees it nor keeps it past DTM_CLEAR.
struct INLINEIMAGEINFO {
    DWORD dwCookie;
    int iOrigHeight;
    int iOrigWidth;
    HBITMAP hbm;
    BOOL bOwnBitmap;
};
