#include "views/CalendarListWnd.h"

#include <optional>

#include "pim/PimDefs.h"
#include "platform/gdi.h"
#include "platform/shell.h"
#include "utilities/AppMessages.h"
#include "utilities/DCState.h"
#include "utilities/ResourceIds.h"
#include "views/View.h"
#include "views/ViewHost.h"
#include "views/ViewItems.h"
#include "views/ViewServices.h"
#include "views/ViewWorker.h"

namespace {

// Arrows, tab, every key and the characters, as a list in a dialog wants them.
constexpr LRESULT kDialogCode = 0x97;
// A paint given up on a busy lock comes back after this long, in case the
// holder was not a rebuild (which invalidates the window when it ends).
constexpr UINT kRetryPaintMs = 15;

// The owner's view lock when it is free, for a paint that never waits.
class CPaintTry {
public:
    explicit CPaintTry(CViewWorker& worker) : worker_(worker), owns_(worker.TryLock() != FALSE) {}
    ~CPaintTry() {
        if (owns_) worker_.Unlock();
    }
    CPaintTry(const CPaintTry&) = delete;
    CPaintTry& operator=(const CPaintTry&) = delete;
    bool owns() const { return owns_; }

private:
    CViewWorker& worker_;
    bool owns_;
};

}  // namespace

CCalendarListWnd::CCalendarListWnd(CView* view) : owner(view) {}

CCalendarListWnd::~CCalendarListWnd() = default;

HWND CCalendarListWnd::Create(DWORD style, int x, int y, int width, int height, HWND parent, int id) {
    if (!CWindow::Create(kCalendarListClass, u"", style | WS_VSCROLL, 0, x, y, width, height, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr,
                         static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))))
        return nullptr;
    std::optional<CViewWorker::CLockGuard> guard;
    if (owner != nullptr) guard.emplace(owner->GetWorker());
    list.SetWindow(GetHandle(), ViewServices().instance);
    list.SetEmptyText(ViewText(IDS_NOTHING_ON_THESE_DAYS));
    return GetHandle();
}

HWND CCalendarListWnd::OwnerWindow() const { return owner != nullptr ? owner->GetHandle() : nullptr; }

void CCalendarListWnd::LayoutWhole(int mode) {
    const HWND window = list.GetWindow();
    if (window == nullptr) return;
    RECT outer{};
    GetWindowRect(window, &outer);
    const RECT area = {0, 0, outer.right - outer.left - 1, outer.bottom - outer.top - 1};
    list.Layout(mode, 0, 0, &area);
}

std::vector<CRowInfo> CCalendarListWnd::GetRowInfos() {
    if (owner == nullptr) return {};
    CViewWorker::CLockGuard guard(owner->GetWorker());
    return list.GetShownRowInfos();
}

CRowInfo CCalendarListWnd::GetSelectedRowInfo() {
    if (owner == nullptr) return CRowInfo();
    CViewWorker::CLockGuard guard(owner->GetWorker());
    return list.GetShownSelectedInfo();
}

POINT CCalendarListWnd::ToOwnerPoint(int x, int y) const {
    POINT point = {x, y};
    const HWND ownerWindow = OwnerWindow();
    if (GetHandle() != nullptr && ownerWindow != nullptr) MapWindowPoints(GetHandle(), ownerWindow, &point, 1);
    return point;
}

void CCalendarListWnd::OnPaint(CDCState& dc, const PAINTSTRUCT&) {
    // A busy lock means a rebuild is under way: the owner invalidates this
    // window when it ends, and that paint draws the new rows.
    if (owner != nullptr && owner->AreWorkersStarted()) {
        CPaintTry guard(owner->GetWorker());
        if (guard.owns()) {
            RECT client{};
            GetClientRect(GetHandle(), &client);
            const RECT area = {0, 0, client.right - 1, client.bottom - 1};
            list.Paint(dc, &area);
        } else {
            SetDeferredCall(0, kRetryPaintMs);
        }
    }
    SetHandled(1);
}

void CCalendarListWnd::OnDeferredCall(LPARAM) {
    if (GetHandle() != nullptr) InvalidateRect(GetHandle(), nullptr, FALSE);
}

void CCalendarListWnd::OnEraseBkgnd(HDC) { SetHandled(1); }

void CCalendarListWnd::OnSize(UINT, int, int) {
    if (owner != nullptr) {
        CViewWorker::CLockGuard guard(owner->GetWorker());
        LayoutWhole(LAYOUT_RESTORE);
    }
    SetHandled(0);
}

void CCalendarListWnd::OnVScroll(HWND, int code, int, const SCROLLINFO& info) {
    if (owner != nullptr) {
        CViewWorker::CLockGuard guard(owner->GetWorker());
        list.OnVScroll(code, info);
    }
    SetHandled(0);
}

void CCalendarListWnd::OnGetDlgCode(LPARAM) { SetHandled(kDialogCode); }

void CCalendarListWnd::OnKeyDown(UINT virtualKey, LPARAM lParam) {
    if (const HWND ownerWindow = OwnerWindow()) SendMessage(ownerWindow, WM_KEYDOWN, virtualKey, lParam);
    SetHandled(0);
}

void CCalendarListWnd::OnKeyUp(UINT virtualKey, LPARAM lParam) {
    if (const HWND ownerWindow = OwnerWindow()) SendMessage(ownerWindow, WM_KEYUP, virtualKey, lParam);
    SetHandled(0);
}

void CCalendarListWnd::OnLButtonDown(UINT, int x, int y, POINT) {
    if (owner != nullptr) owner->UpdateMenuBar(0);
    SetFocus(GetHandle());
    BeginTap(x, y);
    // The hold belongs to the owner view, whose context menu it opens; the
    // point is converted to the owner's client area here and nowhere else.
    // Modal until the stylus lifts or the hold is recognised: no lock held.
    if (owner != nullptr && OwnerWindow() != nullptr) {
        const POINT point = ToOwnerPoint(x, y);
        owner->RecognizeGesture(point.x, point.y, SHRG_NOTIFYPARENT);
    }
    SetHandled(0);
}

void CCalendarListWnd::OnLButtonUp(UINT, int x, int y, POINT) {
    EndTap(x, y);
    SetHandled(0);
}

void CCalendarListWnd::OnSetFocus(HWND) {
    if (owner != nullptr) {
        CViewWorker::CLockGuard guard(owner->GetWorker());
        list.SetHideHighlight(FALSE);
    }
    if (GetHandle() != nullptr) InvalidateRect(GetHandle(), nullptr, FALSE);
    SetHandled(0);
}

void CCalendarListWnd::BeginTap(int x, int y) {
    tap = CListTap();
    if (owner == nullptr) return;
    CViewWorker::CLockGuard guard(owner->GetWorker());
    tap = CListTap::Begin(list, x, y);
}

void CCalendarListWnd::EndTap(int x, int y) {
    const CListTap began = tap.Take();
    if (owner == nullptr || began.index < 0) return;
    CRowInfo row;
    BOOL inIcon = FALSE;
    {
        CViewWorker::CLockGuard guard(owner->GetWorker());
        row = CListTap::RowUnder(list, x, y, &inIcon);
    }
    // A row of another day may stand where the tap began after a rebuild.
    if (!began.IsSameRow(row) || row.kind != began.kind || DayNumber(row.date) != DayNumber(began.date)) return;
    if (row.kind == VNODE_TASK && inIcon) {
        // The first tap on the check box of a task only selected it.
        if (began.wasSelected) ToggleComplete(row);
        return;
    }
    OpenRow(row);
}

void CCalendarListWnd::ToggleComplete(const CRowInfo& row) {
    if (row.kind != VNODE_TASK || row.oid == 0) return;
    {
        CViewWorker::CLockGuard guard(owner->GetWorker());
        list.SetShownComplete(row.oid, !row.complete);
    }
    if (GetHandle() != nullptr) InvalidateRect(GetHandle(), nullptr, FALSE);
    if (const HWND ownerWindow = OwnerWindow())
        PostMessage(ownerWindow, APPMSG_ITEM_REFRESH, static_cast<WPARAM>(row.oid), 0);
}

void CCalendarListWnd::OpenRow(const CRowInfo& row) {
    const HWND ownerWindow = OwnerWindow();
    if (row.oid == 0) return;
    switch (row.kind) {
        case VNODE_TASK: ViewHost().ShowPreview(ownerWindow, row.oid, ITEMKIND_TASK, row.date, DATE_NONE); break;
        case VNODE_APPOINTMENT:
            ViewHost().ShowPreview(ownerWindow, row.oid, ITEMKIND_APPOINTMENT, row.date, DATE_NONE);
            break;
        case VNODE_CONTACT: ShowContactCard(ownerWindow, row.oid); break;
        default: break;
    }
}
