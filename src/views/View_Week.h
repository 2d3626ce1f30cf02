// CView_Week: seven consecutive days as seven boxes on one screen, each
// with its date in a coloured band and one line per item of the day
// (contacts' events, appointments and, when asked, tasks). A busy bar shows
// the selected day's hours in a strip above or below the boxes, or each
// day's hours in its own band. The view draws its boxes itself.
//
// Threads: the loader fills the seven day containers under the view lock;
// the painter draws backgrounds, bands and dates always and the items and
// busy bars only when it holds the view lock, taken once per paint without
// waiting. Where the boxes are and which days they hold (the geometry) is
// written on the UI thread and copied by the painter and the loader under a
// small lock of its own, so a paint or a load works on one consistent set.
// A container is drawn in a box only while it holds that box's day.
#pragma once

#include <atomic>
#include <mutex>

#include "pim/DayItems.h"
#include "pim/DayQuery.h"
#include "utilities/CeString.h"
#include "utilities/DateTime.h"
#include "views/View.h"
#include "views/WeekLayout.h"

class CAppOptions;
class CBusyBar;

class CView_Week : public CView {
public:
    static constexpr int kDays = CWeekLayout::kDays;

    CView_Week();
    ~CView_Week() override;

    // The day query of a load from the options (the category filter is the
    // view's own and added by the load).
    static void BuildQuery(const CAppOptions& options, CDayQuery& query);
    // The weekday the week starts on: today's with "Week.TodayAtTop", else
    // "Cal.1stDayOfWeek" where Sunday counts as Monday (Saturday and Sunday
    // share a box, so a week never starts on Sunday).
    static int GetWeekStartDay(const CAppOptions& options, DATE today);

    // View operations.
    DWORD GetFirstDay() override;
    DWORD GetLastDay() override;
    int ShowSettings(HWND owner) override;
    void OnPimFolderChanged(UINT folder, CEOID oid, UINT message) override;
    void Refresh(int force) override;
    void OnAppointmentsLoaded(DWORD firstDay, DWORD lastDay) override;
    void OnContactsLoaded() override;
    void OnTasksLoaded() override;
    void OnCurrentDateChanged(DATE date) override;
    void Reload() override;
    void OnCategoryFilterChanged() override;
    void Invalidate() override;
    void UpdateTitle() override;
    void UpdateMenuBar(int force) override;
    void InitDefaults() override;
    BOOL Show(HWND parent) override;
    BOOL Hide() override;
    int PaintInBackground(CDCState* dc) override;
    int LoadDataInBackground() override;
    // One whole frame into `dc`, the items drawn only with `withItems`,
    // which the caller may ask only while it holds the view lock. 0 when a
    // running painter's request was taken back half-way (nothing copied).
    int PaintFrame(CDCState* dc, BOOL withItems);

    // Moves the selected day by `days`; the boxes get new days when the week
    // changes.
    void MoveBy(int days);
    // A tap at a client point (stylus down): see OnLButtonDown.
    void Tap(int x, int y);

    // For tests and automation.
    struct BoxInfo {
        DWORD day = 0;
        RECT rect{};
        int appointments = 0;  // as loaded; -1 while the box's container holds another day
        int tasks = 0;
        int contacts = 0;
    };
    BoxInfo GetBoxInfo(int index);
    CWeekLayout GetLayout();
    CWeekBandMetrics GetBandMetrics();
    // One item line's height; 0 until the first paint.
    int GetLineHeight() const { return lineHeight.load(std::memory_order_relaxed); }
    // The boxes' days and items as DescribeWeekDays writes them, copied
    // under the view lock.
    CeString DescribeDays();

protected:
    // Window operations.
    void OnCreate(const CWindowCreateRecord& record) override;
    void OnCommand(int id, HWND control, int code) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int width, int height) override;
    void OnInitMenuPopup(HMENU menu, int index, BOOL systemMenu) override;
    void OnKeyDown(UINT virtualKey, LPARAM lParam) override;
    void OnKeyUp(UINT virtualKey, LPARAM lParam) override;
    void OnLButtonDown(UINT keys, int x, int y, POINT screen) override;
    void OnSetFocus(HWND losing) override;
    // Wakes the painter; what automation reads follows the loads.
    void OnPaint(CDCState& dc, const PAINTSTRUCT& paint) override;

private:
    struct Geometry {
        CWeekLayout layout;
        CWeekBandMetrics band;
        DWORD days[kDays] = {};
        BOOL laidOut = FALSE;
    };

    // Gives the boxes the days of the week from GetFirstDay, asks the view
    // manager for them and updates the title.
    void SetDays();
    void Layout();
    Geometry CopyGeometry();
    COptionYesNo* NoCategoriesOption() const override;
    // Publishes where the boxes are for automation when that changed.
    void DescribeBoxes();
    // The box painter: background, items (when `items`), band and date.
    void PaintBox(CDCState& dc, int index, const Geometry& geometry, const CDayItems* items, const CBusyBar& bar,
                  HFONT contentFont, HFONT dateFont, int lineHeight, DATE now, DWORD selectedDay, DWORD today);
    void PaintItems(CDCState& dc, const RECT& content, const CDayItems& items, int lineHeight, DATE now);
    // The item whose line is at the client point, in a box showing its day;
    // FALSE for none.
    struct LineHit {
        int kind = 0;  // ITEMKIND_*
        CEOID oid = 0;
        DATE date = DATE_NONE;
    };
    BOOL HitTestLine(int box, int x, int y, LineHit* hit);

    // Guards `geometry` (UI thread writes, painter and loader copy).
    std::mutex geometryMutex;
    Geometry geometry;
    // The day containers: the view lock guards them.
    CDayItems items[kDays];
    std::atomic<int> lineHeight{0};  // the content font's line height, set by the painter
    // The boxes as text (WeekText.h), made by each load under the view
    // lock; the UI thread gives it to automation when it next paints.
    CeString daysText;
    std::atomic<BOOL> daysTextChanged{FALSE};
    DWORD describedSelection = 0;  // UI thread: the selection automation last saw
    // UI thread: the boxes as automation last saw them, one line each: the
    // day, the box and its content area in client pixels (left, top, right
    // and bottom, edges included) and the item line's height.
    CeString describedBoxes;
};
