// The Week view inside one process: a PIM store with known items, the
// view's own worker threads and a view manager of the test's own. Which
// items land in which box, the boxes' new days after a new first day of the
// week or today at the top, the arrow keys and the week changing under
// them, taps that select a day, open the Today view or an item's preview,
// the view lock let go by every paint, and a change in the store reaching
// the boxes.
#include "views/View_Week.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "FrozenClock.h"
#include "MessagePump.h"
#include "PimItems.h"
#include "RecordingHost.h"
#include "RecordingMainWindow.h"
#include "TestNavigator.h"
#include "Utf8.h"
#include "ViewsTesting.h"
#include "WorkerRequests.h"
#include "pim/AppointmentStore.h"
#include "pim/ComRef.h"
#include "pim/OutlookMobileTaskList.h"
#include "pim/PimDefs.h"
#include "pim/PoomSession.h"
#include "platform/poom.h"
#include "utilities/AppMessages.h"
#include "utilities/DCState.h"
#include "utilities/DateTime.h"
#include "utilities/FontCache.h"
#include "views/ViewCommands.h"
#include "views/ViewHost.h"
#include "views/ViewIdTable.h"
#include "views/ViewMenus.h"
#include "views/ViewNavigator.h"
#include "views/ViewPainting.h"

namespace {

using namespace std::chrono_literals;

// 2026-03-04 is a Wednesday; the week from Monday runs 2 to 8 March.
DATE At(int day, int hour = 0, int minute = 0) { return MakeDate(3, day, 2026, hour, minute); }
const DATE kToday = At(4);

using viewstest::g_main;

class WeekViewTest : public viewstest::StoreViewTest<CView_Week> {
protected:
    void SetUp() override {
        StoreViewTest::SetUp();
        env.options.app.ppcNavBar.SetCurrent(0);
        env.options.week.todayAtTop.SetCurrent(0);
        env.options.week.topDown.SetCurrent(0);
        env.options.cal.firstDayOfWeek.SetCurrent(1);
    }
    void Start() {
        ASSERT_NO_FATAL_FAILURE(OpenSessionWithTasks());
        env.services.host = &host;
        navigator.subPopupText = u"Filter";
        ASSERT_NO_FATAL_FAILURE(ShowViewOn(kToday));
    }

    // Handles this thread's messages until `done` holds (or 60 s pass: a
    // loaded machine running the sanitizers is slow, never that slow); a
    // wait that ends without it says where the boxes stood.
    bool PumpUntil(const std::function<bool()>& done) {
        if (viewstest::PumpMessagesUntil(done)) return true;
        CAppointmentStore* store = session != nullptr ? session->GetAppointmentStore() : nullptr;
        ADD_FAILURE() << "gave up waiting: boxes\n"
                      << Days() << "data ready " << view->IsDataReady() << ", worker busy " << view->IsWorkerBusy()
                      << ", store busy " << (store != nullptr && store->IsBusy()) << ", ranges asked "
                      << navigator.requested.size() << ", line height " << view->GetLineHeight();
        return false;
    }
    void Pump() { viewstest::PumpMessages(); }
    bool Settle() {
        return PumpUntil(
            [&] { return view->IsDataReady() && !view->IsWorkerBusy() && !session->GetAppointmentStore()->IsBusy(); });
    }
    std::string Days() { return pal::testing::ToUtf8(view->DescribeDays().c_str()); }
    // The box's day as a date.
    DATE BoxDay(int index) { return static_cast<DATE>(view->GetBoxInfo(index).day); }
    // The middle of item line `line` of a box.
    POINT LinePoint(int box, int line) {
        const CWeekBoxParts parts = LayoutWeekBox(view->GetLayout().boxes[box], box, view->GetBandMetrics());
        const int height = view->GetLineHeight();
        return POINT{(parts.content.left + parts.content.right) / 2, parts.content.top + line * height + height / 2};
    }

    CEOID NewAppointment(const WCHAR* subject, DATE start, DATE end, BOOL allDay = FALSE) {
        return viewstest::NewAppointment(app.Get(), subject, start, end, allDay != FALSE);
    }
    CEOID NewTask(const WCHAR* subject, DATE due) { return viewstest::NewTask(app.Get(), subject, due); }

    viewstest::RecordingHost host;
};

TEST_F(WeekViewTest, EachItemLandsInTheBoxOfItsDay) {
    NewAppointment(u"Standup", At(2, 9), At(2, 10));
    NewAppointment(u"Review", At(4, 14), At(4, 15));
    NewAppointment(u"Interview", At(4, 14, 30), At(4, 16));
    NewAppointment(u"Trip to Lyon", At(6, 15), At(7, 11));
    NewAppointment(u"Holiday", At(8), At(9), TRUE);
    NewAppointment(u"Next week", At(9, 9), At(9, 10));
    NewTask(u"Report", At(4));
    Start();
    ASSERT_TRUE(PumpUntil([&] { return Days().find("Trip to Lyon") != std::string::npos; }));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Days(),
              "3/2/2026 busy=.........2..............\n"
              "9:00a-10:00a Standup\n"
              "3/3/2026\n"
              "3/4/2026 busy=..............22........\n"
              "2:00p-3:00p Review [conflict]\n"
              "2:30p-4:00p Interview [conflict]\n"
              "[ ] Report\n"
              "3/5/2026\n"
              "3/6/2026 busy=...............222222222\n"
              "3:00p-cont. Trip to Lyon\n"
              "3/7/2026 busy=22222222222.............\n"
              "cont.-11:00a Trip to Lyon\n"
              "3/8/2026 all-day=2\n"
              "All Day Holiday\n");
    for (int i = 0; i < CView_Week::kDays; ++i) EXPECT_EQ(BoxDay(i), At(2 + i)) << "box " << i;
    ASSERT_FALSE(navigator.requested.empty());
    EXPECT_EQ(navigator.requested.front(), std::make_pair(At(2), At(8)));
}

TEST_F(WeekViewTest, AWeekFromSundayStartsOnMondayAndOneFromSaturdayOnSaturday) {
    struct Case {
        int firstDayOfWeek;
        int todayAtTop;
        DATE first;
    } cases[] = {{0, 0, At(2)}, {1, 0, At(2)}, {6, 0, At(2) - 2}, {3, 0, At(4)}, {1, 1, At(4)}};
    Start();
    ASSERT_TRUE(Settle());
    for (const Case& c : cases) {
        env.options.cal.firstDayOfWeek.SetCurrent(static_cast<DWORD>(c.firstDayOfWeek));
        env.options.week.todayAtTop.SetCurrent(static_cast<DWORD>(c.todayAtTop));
        EXPECT_EQ(static_cast<DATE>(view->GetFirstDay()), c.first) << c.firstDayOfWeek << " " << c.todayAtTop;
        EXPECT_EQ(view->GetLastDay(), view->GetFirstDay() + 6);
    }
}

// After the settings page changed the week's first day or today at the
// top, Refresh gives every box its new day at once, asks the store for the
// new week, and the items follow the days.
TEST_F(WeekViewTest, RefreshGivesTheBoxesTheirNewDays) {
    NewAppointment(u"Standup", At(4, 9), At(4, 10));
    NewAppointment(u"Later", At(10, 9), At(10, 10));
    Start();
    ASSERT_TRUE(Settle());
    ASSERT_EQ(BoxDay(0), At(2));
    ASSERT_EQ(BoxDay(2), At(4));

    struct Case {
        int firstDayOfWeek;
        int todayAtTop;
        DATE first;
    } cases[] = {{3, 0, At(4)}, {1, 0, At(2)}, {5, 1, At(4)}, {5, 0, At(2) - 3}};
    for (const Case& c : cases) {
        env.options.cal.firstDayOfWeek.SetCurrent(static_cast<DWORD>(c.firstDayOfWeek));
        env.options.week.todayAtTop.SetCurrent(static_cast<DWORD>(c.todayAtTop));
        navigator.requested.clear();
        view->Refresh(1);
        const std::string what =
            "first day " + std::to_string(c.firstDayOfWeek) + ", today at top " + std::to_string(c.todayAtTop);
        for (int i = 0; i < CView_Week::kDays; ++i) EXPECT_EQ(BoxDay(i), c.first + i) << what << ", box " << i;
        ASSERT_FALSE(navigator.requested.empty()) << what;
        EXPECT_EQ(navigator.requested.back(), std::make_pair(c.first, c.first + 6)) << what;
        ASSERT_TRUE(Settle()) << what;
        // The standup is in the box of 4 March, wherever that box now is.
        const int standupBox = static_cast<int>(At(4) - c.first);
        for (int i = 0; i < CView_Week::kDays; ++i) {
            const CView_Week::BoxInfo box = view->GetBoxInfo(i);
            EXPECT_EQ(box.appointments, i == standupBox || BoxDay(i) == At(10) ? 1 : 0) << what << ", box " << i;
        }
    }
}

// A paint the painter gives up half-way (a new request came, or the view
// was hidden) must still let go of the view lock: a lock kept by the
// painter would stop every later load for good.
TEST_F(WeekViewTest, APaintLetsGoOfTheViewLockOnEveryWayOut) {
    NewAppointment(u"Standup", At(4, 9), At(4, 10));
    Start();
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(view->IsDataReady());
    auto paintOnAnotherThread = [&] {
        int result = -1;
        std::thread painter([&] {
            PaintWithWindowDC(view->GetHandle(), [&](CDCState& dc) { result = view->PaintInBackground(&dc); });
        });
        painter.join();
        return result;
    };
    // Whether this thread can have the view lock within a while: the
    // view's own workers may hold it for a moment, a lock kept by a thread
    // that has ended is never free again.
    auto lockComesFree = [&] {
        const auto until = std::chrono::steady_clock::now() + 20s;
        do {
            if (view->GetWorker().TryLock()) {
                view->GetWorker().Unlock();
                return true;
            }
            std::this_thread::sleep_for(1ms);
        } while (std::chrono::steady_clock::now() < until);
        return false;
    };
    // Given up: the paint request is no longer taken (again, should a real
    // request have come in between and been taken by the view's painter).
    int result = -1;
    for (int attempt = 0; attempt < 100 && result != 0; ++attempt) {
        view->GetWorker().ClearTaken();
        result = paintOnAnotherThread();
    }
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(lockComesFree()) << "the painter kept the view lock";
    // And the loader still loads, the painter still paints.
    view->RequestReload();
    ASSERT_TRUE(Settle());
    view->RequestRepaint();
    ASSERT_TRUE(PumpUntil([&] { return !view->IsWorkerBusy(); }));
    ASSERT_TRUE(lockComesFree());
}

TEST_F(WeekViewTest, ArrowKeysMoveTheSelectionAndTheWeekChangesUnderIt) {
    Start();
    ASSERT_TRUE(Settle());
    navigator.requested.clear();
    // Row by row: Right is the next day; the boxes keep their days.
    for (int i = 0; i < 4; ++i) SendMessage(view->GetHandle(), WM_KEYUP, VK_RIGHT, 0);
    EXPECT_EQ(navigator.current.load(), At(8));
    EXPECT_EQ(BoxDay(0), At(2));
    EXPECT_TRUE(navigator.requested.empty());
    // On past Sunday: the next week in the boxes, and asked of the store.
    SendMessage(view->GetHandle(), WM_KEYUP, VK_RIGHT, 0);
    EXPECT_EQ(navigator.current.load(), At(9));
    EXPECT_EQ(BoxDay(0), At(9));
    ASSERT_EQ(navigator.requested.size(), 1u);
    EXPECT_EQ(navigator.requested[0], std::make_pair(At(9), At(15)));
    // Up on a Monday: three days back, into the week before again.
    SendMessage(view->GetHandle(), WM_KEYUP, VK_UP, 0);
    EXPECT_EQ(navigator.current.load(), At(6));
    EXPECT_EQ(BoxDay(0), At(2));
    // The navigation bar's next and previous move by a week.
    SendMessage(view->GetHandle(), APPMSG_NAV_NEXT, 0, 0);
    EXPECT_EQ(navigator.current.load(), At(13));
    SendMessage(view->GetHandle(), APPMSG_NAV_PREV, 0, 0);
    EXPECT_EQ(navigator.current.load(), At(6));
    // Enter opens the Today view; star and space go to today; pound to the settings.
    SendMessage(view->GetHandle(), WM_KEYDOWN, VK_RETURN, 0);
    SendMessage(view->GetHandle(), WM_KEYUP, VK_TSTAR, 0);
    SendMessage(view->GetHandle(), WM_KEYUP, VK_SPACE, 0);
    SendMessage(view->GetHandle(), WM_KEYUP, VK_TPOUND, 0);
    ASSERT_TRUE(PumpUntil([] { return g_main.commands.size() >= 3 && !g_main.switches.empty(); }));
    EXPECT_EQ(g_main.switches, std::vector<WPARAM>{static_cast<WPARAM>(VIEW_TODAY)});
    EXPECT_EQ(g_main.commands, (std::vector<UINT>{CMD_TODAY, CMD_TODAY, CMD_SETTINGS}));
    EXPECT_EQ(navigator.current.load(), At(6)) << "none of them moves the selection";
}

TEST_F(WeekViewTest, ATapSelectsADayAndOnTheSelectedDayOpensItsItemOrTheTodayView) {
    const CEOID standup = NewAppointment(u"Standup", At(4, 9), At(4, 10));
    const CEOID review = NewAppointment(u"Review", At(5, 9), At(5, 10));
    const CEOID report = NewTask(u"Report", At(4));
    Start();
    ASSERT_TRUE(PumpUntil([&] { return Days().find("Review") != std::string::npos; }));
    // Painted once (the line height is known) and nothing left to load.
    ASSERT_TRUE(PumpUntil([&] {
        return view->GetLineHeight() > 0 && view->IsDataReady() && !view->IsWorkerBusy() &&
               !session->GetAppointmentStore()->IsBusy();
    }));

    // A tap on Thursday's line only selects Thursday.
    POINT p = LinePoint(3, 0);
    view->Tap(p.x, p.y);
    EXPECT_EQ(navigator.current.load(), At(5));
    EXPECT_TRUE(host.previews.empty());
    EXPECT_EQ(BoxDay(0), At(2));
    // Now selected, the same line opens the review with its day.
    view->Tap(p.x, p.y);
    ASSERT_EQ(host.previews.size(), 1u);
    EXPECT_EQ(host.previews[0].oid, review);
    EXPECT_EQ(host.previews[0].kind, ITEMKIND_APPOINTMENT);
    EXPECT_EQ(host.previews[0].date, At(5));
    // Back to Wednesday: its appointment, then its task.
    p = LinePoint(2, 0);
    view->Tap(p.x, p.y);
    EXPECT_EQ(navigator.current.load(), At(4));
    view->Tap(p.x, p.y);
    p = LinePoint(2, 1);
    view->Tap(p.x, p.y);
    ASSERT_EQ(host.previews.size(), 3u);
    EXPECT_EQ(host.previews[1].oid, standup);
    EXPECT_EQ(host.previews[2].oid, report);
    EXPECT_EQ(host.previews[2].kind, ITEMKIND_TASK);
    // Below its items, or on its date: the day in the Today view.
    p = LinePoint(2, 4);
    view->Tap(p.x, p.y);
    const RECT box = view->GetLayout().boxes[2];
    view->Tap(box.left + 3, box.top + 3);
    ASSERT_TRUE(PumpUntil([] { return g_main.switches.size() >= 2; }));
    EXPECT_EQ(g_main.switches, (std::vector<WPARAM>{VIEW_TODAY, VIEW_TODAY}));
    EXPECT_EQ(host.previews.size(), 3u);
    // Between the boxes: nothing at all.
    const RECT next = view->GetLayout().boxes[3];
    view->Tap(next.left - 1, next.top + 5);
    EXPECT_EQ(navigator.current.load(), At(4));
}

TEST_F(WeekViewTest, AChangeInTheStoreReachesTheBoxes) {
    Start();
    ASSERT_TRUE(Settle());
    const CEOID added = NewAppointment(u"Added", At(6, 16), At(6, 17));
    session->OnChangeMessage(PIMCHANGE_CREATED_LOCAL, added, PIMFOLDER_CALENDAR);
    view->OnPimFolderChanged(PIMFOLDER_CALENDAR, added, PIMCHANGE_CREATED_LOCAL);
    ASSERT_TRUE(PumpUntil([&] { return view->IsDataReady() && view->GetBoxInfo(4).appointments == 1; }));
    EXPECT_NE(Days().find("3/6/2026 busy=................2.......\n4:00p-5:00p Added\n"), std::string::npos) << Days();
}

TEST_F(WeekViewTest, TheMenuHasTheNewItemsTodayAndGoToDateOnTopAndTheTasksToggleReloads) {
    NewTask(u"Report", At(4));
    Start();
    ASSERT_TRUE(PumpUntil([&] { return Days().find("Report") != std::string::npos; }));
    ASSERT_TRUE(Settle());
    const HMENU popup = navigator.lastPopup;
    ASSERT_NE(popup, nullptr);
    const UINT expected[] = {CMD_NEW_APPOINTMENT, CMD_NEW_TASK, CMD_TODAY, CMD_GOTO_DATE};
    for (int i = 0; i < 4; ++i) {
        MENUITEMINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID;
        ASSERT_TRUE(GetMenuItemInfo(popup, static_cast<UINT>(i), TRUE, &info)) << "position " << i;
        EXPECT_EQ(info.wID, expected[i]) << "position " << i;
    }
    SendMessage(view->GetHandle(), WM_COMMAND, CMD_TOGGLE_SHOW_TASKS, 0);
    EXPECT_FALSE(env.options.week.tasks.IsOn());
    ASSERT_TRUE(PumpUntil([&] { return view->IsDataReady() && Days().find("Report") == std::string::npos; }));
    SendMessage(view->GetHandle(), WM_COMMAND, CMD_TOGGLE_SHOW_TASKS, 0);
    ASSERT_TRUE(PumpUntil([&] { return view->IsDataReady() && Days().find("Report") != std::string::npos; }));
}

// The filter popup's marks as it opens: the tasks toggle, No Categories,
// All Categories only without a filter, and the time filter greyed while
// no category has one.
TEST_F(WeekViewTest, TheFilterMenuIsMarkedAsTheFilterStandsWhenItOpens) {
    Start();
    const HMENU popup = CreatePopupMenu();
    for (UINT id : {CMD_ALL_CATEGORIES, CMD_TOGGLE_NO_CATEGORIES, CMD_TIME_FILTER, CMD_TOGGLE_SHOW_TASKS})
        AppendMenu(popup, MF_STRING, id, u"x");
    auto state = [&](UINT id) {
        MENUITEMINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STATE;
        GetMenuItemInfo(popup, id, FALSE, &info);
        return info.fState;
    };
    struct Case {
        const char* what;
        int tasks;
        int noCategories;
        bool all;
        bool none;
    } cases[] = {
        {"no filter, tasks shown", 1, 0, true, false},
        {"no filter, tasks hidden", 0, 0, true, false},
        {"items without categories only", 1, 1, false, true},
    };
    for (const Case& c : cases) {
        env.options.week.tasks.SetCurrent(static_cast<DWORD>(c.tasks));
        env.options.week.noCategories.SetCurrent(static_cast<DWORD>(c.noCategories));
        SendMessage(view->GetHandle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
        EXPECT_EQ((state(CMD_TOGGLE_SHOW_TASKS) & MFS_CHECKED) != 0, c.tasks != 0) << c.what;
        EXPECT_EQ((state(CMD_ALL_CATEGORIES) & MFS_CHECKED) != 0, c.all) << c.what;
        EXPECT_EQ((state(CMD_TOGGLE_NO_CATEGORIES) & MFS_CHECKED) != 0, c.none) << c.what;
        EXPECT_EQ(state(CMD_TIME_FILTER) & MFS_GRAYED, MFS_GRAYED) << c.what;
    }
    DestroyMenu(popup);
}

// The UI thread moves, taps, resizes and refreshes while the loader loads
// and the painter paints again and again: the containers only under the
// view lock, the geometry only under its own, so ThreadSanitizer finds
// nothing to report and every worker still ends its work.
TEST_F(WeekViewTest, TheUiThreadAndTheWorkersShareTheBoxesOnlyUnderTheirLocks) {
    for (int d = 2; d <= 8; ++d) {
        NewAppointment(u"Morning", At(d, 9), At(d, 10));
        NewAppointment(u"Afternoon", At(d, 14), At(d, 15));
    }
    NewTask(u"Report", At(4));
    Start();
    ASSERT_TRUE(Settle());
    viewstest::WorkerRequests requests(*view, viewstest::WorkerRequests::Paints::too);
    const UINT keys[] = {VK_RIGHT, VK_DOWN, VK_LEFT, VK_UP};
    for (int i = 0; i < 200; ++i) {
        SendMessage(view->GetHandle(), WM_KEYUP, keys[i % 4], 0);
        view->Tap((i * 37) % 240, (i * 53) % 268);
        view->GetBoxInfo(i % 7);
        if (i % 50 == 0) view->Refresh(1);
        SendMessage(view->GetHandle(), WM_SIZE, 0, MAKELPARAM(240, 268));
        Pump();
    }
    requests.Stop();
    EXPECT_TRUE(Settle());
}

}  // namespace
