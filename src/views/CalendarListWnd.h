// CCalendarListWnd: the child window that shows an item list for a view
// with other content beside its list (Today, below its timeline strip;
// Search, below its search fields). Unlike the Agenda, whose painter thread
// draws its list, this window paints its list in its own WM_PAINT on the UI
// thread. Keys go on to the owner view; taps open previews, the contact
// card, or toggle a task's completion.
//
// The rows and the list belong to the owner view's loader, which rebuilds
// them under the owner's view lock. So every call of the item list here is
// made under that lock: the paint only tries it (a busy lock draws nothing,
// and the owner's invalidation after its rebuild brings the paint back),
// everything else takes it. A tap is remembered by what it hit (index, item
// id, kind, day), never by a pointer into rows a rebuild may free, and no
// lock is held across the preview or the contact card a tap opens.
//
// Life cycle: constructed with (or given) its owner before Create; the
// owner's Show creates it as its child; it goes with the owner's window.
// Threads: the UI thread only.
#pragma once

#include <vector>

#include "ui/Window.h"
#include "views/ItemListCtrl.h"
#include "views/ListTap.h"
#include "views/RowInfo.h"

class CView;

// The window's class and its id as the Today view's child.
constexpr const WCHAR* kCalendarListClass = u"CX.MobileCalendarList";
constexpr int IDC_CALENDAR_LIST = 1000;

class CCalendarListWnd : public CWindow {
public:
    explicit CCalendarListWnd(CView* owner = nullptr);
    ~CCalendarListWnd() override;

    void SetOwner(CView* view) { owner = view; }
    CView* GetOwner() const { return owner; }

    // Creates the window (the style plus WS_VSCROLL, a white background)
    // and hands it to the item list with its empty text. Null on failure.
    HWND Create(DWORD style, int x, int y, int width, int height, HWND parent, int id);

    // The list, for the owner's loader and for tests: every call under the
    // owner's view lock.
    CItemListCtrl& GetList() { return list; }

    // The rows as shown, and the selected one, copied under the owner's lock.
    std::vector<CRowInfo> GetRowInfos();
    CRowInfo GetSelectedRowInfo();

    // Lays the list out over the whole window (its scroll bar included, so
    // that the measure does not depend on whether the bar shows), selecting
    // by `mode` (LAYOUT_*). The caller holds the owner's view lock: the
    // owner's loader after a rebuild, or this window's size change.
    void LayoutWhole(int mode);

    // A point of this window in the owner view's client coordinates: the
    // one place the list's point becomes the view's.
    POINT ToOwnerPoint(int x, int y) const;

    // A tap at a point of this window, in two halves: the stylus goes down
    // (the row under it is selected and remembered) and comes up (on the
    // same row: a preview, the contact card, or the toggle of a selected
    // task's check box).
    void BeginTap(int x, int y);
    void EndTap(int x, int y);

protected:
    void OnPaint(CDCState& dc, const PAINTSTRUCT& paint) override;
    void OnEraseBkgnd(HDC dc) override;
    void OnSize(UINT type, int width, int height) override;
    void OnVScroll(HWND scrollBar, int code, int position, const SCROLLINFO& info) override;
    void OnGetDlgCode(LPARAM lParam) override;
    void OnKeyDown(UINT virtualKey, LPARAM lParam) override;
    void OnKeyUp(UINT virtualKey, LPARAM lParam) override;
    void OnLButtonDown(UINT keys, int x, int y, POINT screen) override;
    void OnLButtonUp(UINT keys, int x, int y, POINT screen) override;
    void OnSetFocus(HWND losing) override;
    // A paint given up on a busy lock, tried again.
    void OnDeferredCall(LPARAM parameter) override;

private:
    // The owner's window, null without an owner or before it exists.
    HWND OwnerWindow() const;
    // Shows the task as (not) complete at once and asks the owner to save it.
    void ToggleComplete(const CRowInfo& row);
    // The preview or the contact card of the row, owned by the owner view.
    void OpenRow(const CRowInfo& row);

    CItemListCtrl list;
    CView* owner = nullptr;
    CListTap tap;  // what the stylus went down on
};
