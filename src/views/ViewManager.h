// CViewManager: the registered views, the order the user chose for them
// with a switch per entry, the current view and the current date the
// date-based views show, and a short history of views for the Back key.
// It switches views, fans the PIM store's changes out to the views that
// show the changed folder, forwards loaded data to the current view, asks
// the appointment store for days on the views' behalf, follows the clock,
// and builds a view's standard soft keys.
//
// One instance is a member of the application object. Life cycle: Init
// (construction) -> Register for each view and SetOrder once at start-up ->
// SetMainWindow once the main window exists -> ParseOrder with the saved
// "App.ViewOrder" -> SwitchTo, directly or through ShowNextView,
// ShowPrevView and GoBack, is the only way the shown view changes.
//
// Invariants (checked by CheckOrder once SetOrder has built the table):
//   1. The order table holds at most kMaxViews entries; entries with view id
//      0 are empty and come after every other entry.
//   2. Each non-empty entry names a registered view, and no view twice.
//   3. The enabled entries come before the disabled ones.
// The current view, once a switch has shown it, is a registered, enabled
// view with a window: a view the user switched off, or one that could not
// show itself, never becomes current through a switch.
//
// Threads: the UI thread only, except GetCurrentDate, which the views'
// loader threads read (an atomic).
#pragma once

#include <atomic>

#include "platform/types.h"
#include "utilities/CeString.h"
#include "views/ViewNavigator.h"
#include "views/ViewOrderEntry.h"

class CView;

class CViewManager : public CViewNavigator {
public:
    static constexpr int kMaxViews = 16;
    static constexpr int kMaxHistory = 5;
    // The left soft key when no other view is switched on.
    static constexpr WCHAR kNextText[] = u"Next";

    CViewManager() { Init(); }
    CViewManager(const CViewManager&) = delete;
    CViewManager& operator=(const CViewManager&) = delete;

    // Clears the views, the order and the history; no current view, no
    // main window; the current date and the clock day are today.
    void Init();
    void SetMainWindow(HWND window) { mainWindow = window; }

    // Puts the view into the first free slot, its order entry {id,
    // disabled} at the same index, and makes this its manager. FALSE for a
    // null view, one registered already, or when every slot is taken.
    BOOL Register(CView* view);

    // The order: the registered views among `ids`, in that order, switched
    // on (each at most once); without any, the first registered view; then
    // every other registered view, switched off. A current id that is not 0
    // becomes the current id; when the current id is not switched on, the
    // first entry is switched on and becomes current.
    void SetOrder(int currentId, const int* ids, int count);
    // "App.ViewOrder": decimal view ids separated by "," (a piece that is
    // not a number counts as 0; at most kMaxViews pieces), then SetOrder.
    // A null text is SetOrder with no list.
    void ParseOrder(int currentId, const WCHAR* text);
    // The ids of the enabled entries (with `includeDisabled` all of them),
    // in table order, joined with ","; the number written.
    int FormatOrder(CeString& out, BOOL includeDisabled) const;
    // All kMaxViews entries, in table order, in one zero-filled block from
    // LocalAlloc that the caller frees with LocalFree; *currentId (when
    // given) the current view id. Returns the number of enabled entries
    // (with `includeDisabled` of all non-empty ones); 0, and no block,
    // without `out` or when the block cannot be had.
    int ExportOrder(int* currentId, CViewOrderEntry** out, BOOL includeDisabled) const;

    // Registered views switched on (with `includeDisabled` all of them).
    int CountViews(BOOL includeDisabled) const;
    CView* FindView(int viewId) const;
    // Registered and switched on in the order.
    BOOL IsViewEnabled(int viewId) const;
    int GetCurrentId() const { return currentId; }
    CView* GetCurrentView() const { return FindView(currentId); }
    // The first order entry of the current id (switched on or not); -1.
    int GetCurrentIndex() const;
    // The next (previous) switched-on entry after (before) the current one,
    // wrapping; the current one itself when it is the only one; -1 when
    // none is switched on.
    int GetNextIndex() const;
    int GetPrevIndex() const;
    // The order entry at `index`: its view id, 0 for an empty entry or an
    // index out of range.
    int GetOrderId(int index) const;
    BOOL IsOrderEnabled(int index) const;
    // `which` 0: the current view's name, 1: the next one's, -1: the
    // previous one's; null when there is no such view.
    const WCHAR* GetViewName(int which) const;

    // Shows view `viewId` (0: the current view; with none yet, the first
    // entry, switched on) and hides the others. With `pushHistory`, the
    // view left is recorded in the history (not on the first switch since
    // start). FALSE, and nothing changes, for a view that is not
    // registered or is switched off, and when the view could not show
    // itself: the view shown before stays current.
    BOOL SwitchTo(int viewId, BOOL pushHistory);
    BOOL ShowNextView();
    BOOL ShowPrevView();
    // Back to the newest view of the history that differs from the current
    // one; with `fromBackKey` and none, the Back key goes to the shell (the
    // device returns to the previous program). TRUE when a view was shown.
    BOOL GoBack(BOOL fromBackKey) override;
    // Records `viewId` as the newest view left: an earlier copy goes, and
    // the oldest goes when kMaxHistory are held.
    void PushHistory(int viewId);
    // History entry `index` (0 the oldest), 0 when empty.
    int GetHistory(int index) const;
    // The view chosen in the view selection dialog owned by `owner` (else
    // the current view's window, else the main window); 0 when cancelled.
    int PickView(HWND owner);

    // Deactivates (hides) every registered view but `viewId`.
    void DeactivateOthers(int viewId);
    // Fits every visible view window to the main window's client area.
    void ResizeAll();
    // The keyboard focus to the current view's window.
    void FocusCurrent();
    // After the settings changed: the current view refreshes itself.
    void RefreshViews();

    // A change of the PIM store (folder PIMFOLDER_*, the item, the store's
    // message) to every switched-on view that shows that folder, in order.
    void NotifyPimChange(UINT folder, CEOID oid, UINT message);
    // Posts the message to the current view's window, when there is one.
    void PostToCurrentView(UINT message, WPARAM wParam, LPARAM lParam);

    // CViewNavigator.
    DATE GetCurrentDate() const override { return currentDate.load(std::memory_order_acquire); }
    void AddDays(int days) override;
    void RequestDayRange(DATE first, DATE last) override;
    BOOL CreateViewMenu(CViewMenus* menus, BOOL subMenuAlt, BOOL noSubPopup, BOOL noPopup) override;
    HWND GetMainWindow() const override { return mainWindow; }

    // Makes the day of `date` the current date; with `notify` the current
    // view hears of it (with `date` as given). The clock day stays.
    void SetCurrentDate(DATE date, BOOL notify);
    // The main window's clock: a new day becomes the current date, the time
    // filters follow the full hour, the Today view its title.
    void OnClockTick(DATE now);

private:
    struct Entry {
        int viewId;  // 0: empty
        int enabled;
    };

    void ClearOrder();
    // Appends {viewId, enabled} when there is room and the id is not in
    // the table yet.
    void AppendOrder(int viewId, BOOL enabled);
    int FindOrder(int viewId) const;
    void CheckOrder() const;
    int NextEnabled(int start, int step) const;

    HWND mainWindow = nullptr;     // the parent of every view window
    CView* views[kMaxViews] = {};  // filled from the front
    Entry order[kMaxViews] = {};
    int currentId = 0;                   // 0: none yet
    std::atomic<DATE> currentDate{0.0};  // a whole day
    int history[kMaxViews] = {};         // oldest first, at most kMaxHistory used
    DWORD clockDay = 0;                  // the day number of the last clock tick
    // No switch has shown a view yet: the first one records no history.
    BOOL firstSwitch = TRUE;
};
