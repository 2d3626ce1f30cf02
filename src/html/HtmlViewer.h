// CHtmlViewer: one HTML display control ("DISPLAYCLASS") inside a parent
// dialog. It collects a page as text and hands it to the control in one
// piece, serves the "res:<id>" pictures a page names from the program's
// bitmap resources, and turns taps on links into actions: a call, a mail, a
// web page, a contact.
//
// The control tells its parent about links and pictures with WM_NOTIFY, so
// the viewer subclasses the parent from Create until its destructor; the
// parent's procedure finds the viewer through the one current viewer, so at
// most one viewer exists at a time. UI thread only.
//
// Life cycle: made with its owner (the page builder), created once the
// parent window exists (Create), filled any number of times (Clear,
// AddStyle, AddText..., Flush), destroyed with its owner, usually after the
// dialog window has gone; every call on a window that has gone fails
// harmlessly. Before Create every operation does nothing and returns FALSE.
//
// The viewer never lets the control go anywhere: every link it does not turn
// into an action is answered as handled, and a link reaches a launch only as
// one http, https, mailto or tel address (ShellOpen refuses the rest).
#pragma once

#include <string>
#include <vector>

#include "platform/htmlview.h"
#include "platform/types.h"
#include "platform/user.h"
#include "utilities/ScopedHandle.h"

class CHtmlViewer {
public:
    // The control's child-window id; WM_NOTIFY with another wParam is not
    // the viewer's.
    static constexpr UINT kControlId = 10;
    // A fragment appended without an extra length is cut to this many
    // characters less one.
    static constexpr size_t kFragmentChars = 2048;
    static constexpr DWORD kControlStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;

    CHtmlViewer();
    // Clears the control, gives the parent its procedure back and releases
    // the cached bitmaps.
    ~CHtmlViewer();
    CHtmlViewer(const CHtmlViewer&) = delete;
    CHtmlViewer& operator=(const CHtmlViewer&) = delete;

    // Where the control goes, in the parent's client pixels; an empty
    // rectangle (the default) is the parent's client area at Create.
    void SetDisplayRect(const RECT& rect) { displayRect = rect; }

    // Creates the control in `parent` and subclasses the parent. FALSE when
    // a control already exists, for a null parent or instance, or when the
    // control cannot be made.
    BOOL Create(HWND parent, HINSTANCE instance);
    // The control window; null before Create.
    HWND GetControl() const { return control; }

    // The style sheet of the next page; FALSE for a null text.
    BOOL AddStyle(const WCHAR* styleSheet);
    // Formats one fragment (the platform's "%s" is wide text) and appends it
    // to the page. With `extraLength` 0 the fragment is cut at
    // kFragmentChars - 1 characters; otherwise it has room for the format's
    // length plus `extraLength`, which a long value's length makes uncut.
    // FALSE when nothing was appended (no control, no format).
    BOOL AddText(size_t extraLength, const WCHAR* format, ...);
    // Hands the page to the control, ends its source, empties the page and
    // focuses the control.
    BOOL Flush();
    // Drops the control's page and the page collected.
    BOOL Clear();
    BOOL EnableShrink(BOOL enable);
    BOOL EnableContextMenu(BOOL enable);

    // The action of a tapped link; TRUE when the control must leave it alone,
    // which is every target but a "tel:" one whose call was not placed (one
    // with nothing after the prefix). "tel:" calls (swallowed on a device
    // without a phone), "mailto:" composes a mail, "http:" and "https:" open
    // the browser, "contact:oid:<id>" opens that contact when it exists, and
    // "contact:<address>" the contact with exactly that e-mail address, else
    // a mail to it. Any other target is swallowed.
    BOOL OnHotspot(const WCHAR* target);
    // Answers the control's picture request with the bitmap resource
    // `resourceId` (DTM_SETIMAGE, TRUE) or, when there is none, with
    // DTM_IMAGEFAIL (FALSE). Bitmaps are loaded once per id and kept, as is
    // a failed load, until the viewer goes.
    BOOL SetImage(const NM_HTMLVIEW* notification, UINT resourceId);

    // The parent's procedure while it is subclassed.
    static LRESULT CALLBACK ParentWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct CachedBitmap {
        UINT resourceId;
        ScopedBitmap bitmap;  // empty: the resource failed to load
    };

    // Whether APPMSG_OPEN_CONTACT was posted (or, for an address, the mail
    // composed).
    BOOL OpenContact(const WCHAR* address);
    BOOL OpenContactById(const WCHAR* digits);
    BOOL OnNotify(const NMHDR* header, LRESULT& result);
    const CachedBitmap& CachedResource(UINT resourceId);

    RECT displayRect{};  // parent client pixels; empty: the parent's client area
    DWORD style = kControlStyle;
    std::u16string page;
    HWND control = nullptr;
    HWND parent = nullptr;
    HINSTANCE instance = nullptr;
    WNDPROC previousParentProc = nullptr;
    bool phoneCapable = false;
    std::vector<CachedBitmap> bitmaps;
};

// The COLORREF (0x00BBGGRR) as 0xRRGGBB, for "#rrggbb" in pages.
COLORREF ColorToHtml(COLORREF color);
// The pixel size of icons inside pages: 16 on screens of 96 dpi or fewer,
// else 22.
int GetInlineIconSize();
