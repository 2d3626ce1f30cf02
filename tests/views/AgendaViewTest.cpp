// The Agenda view end to end inside one process: a PIM store with known
// items, the view's own worker threads, and a view manager of the test's
// own. Rows of the shown days, the days clamped before they reach the store,
// paging, new appointment times, a change in the store reaching the rows,
// taps that select and toggle, and the workers stopped for good.
#include "views/View_Agenda.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "FrozenClock.h"
#include "ListRows.h"
#include "MessagePump.h"
#include "PimItems.h"
#include "RecordingHost.h"
#include "RecordingMainWindow.h"
#include "TestNavigator.h"
#include "ViewsTesting.h"
#include "WorkerRequests.h"
#include "pim/AppointmentStore.h"
#include "pim/ComRef.h"
#include "pim/OutlookMobileTaskList.h"
#include "pim/PimDefs.h"
#include "pim/PoomSession.h"
#include "platform/poom.h"
#include "utilities/DateTime.h"
#include "utilities/FontCache.h"
#include "views/ViewCommands.h"
#include "views/ViewHost.h"
#include "views/ViewMenus.h"
#include "views/ViewNavigator.h"

namespace {

using namespace std::chrono_literals;

// 2026-03-04 is a Wednesday.
DATE At(int day, int hour = 0, int minute = 0) { return MakeDate(3, day, 2026, hour, minute); }
const DATE kToday = At(4);

using viewstest::g_main;

class AgendaViewTest : public viewstest::StoreViewTest<CView_Agenda> {
protected:
    void SetUp() override {
        StoreViewTest::SetUp();
        env.options.agenda.days.SetCurrent(3);
        env.options.app.ppcNavBar.SetCurrent(0);
    }
    // Starts the view over the store as it is now.
    void Start() {
        ASSERT_NO_FATAL_FAILURE(OpenSessionWithTasks());
        env.services.host = &host;
        ASSERT_NO_FATAL_FAILURE(ShowViewOn(kToday));
    }

    // Handles this thread's messages until `done` holds (or 60 s pass: a
    // loaded machine running the sanitizers is slow, never that slow). A
    // wait that ends without it says where the rows stood.
    bool PumpUntil(const std::function<bool()>& done) {
        if (viewstest::PumpMessagesUntil(done)) return true;
        DescribeState();
        return false;
    }
    void DescribeState() {
        std::string text;
        for (const CRowInfo& r : Rows())
            text += " {kind " + std::to_string(r.kind) + ", oid " + std::to_string(r.oid) + "}";
        CAppointmentStore* store = session != nullptr ? session->GetAppointmentStore() : nullptr;
        ADD_FAILURE() << "gave up waiting: rows" << text << "; data ready " << view->IsDataReady() << ", worker busy "
                      << view->IsWorkerBusy() << ", store busy " << (store != nullptr && store->IsBusy())
                      << ", ranges asked " << navigator.requested.size() << ", store answers handed on "
                      << g_main.loadsForwarded;
    }
    // Until the view has rows again and nothing is left to do.
    bool Settle() {
        return PumpUntil(
            [&] { return view->IsDataReady() && !view->IsWorkerBusy() && !session->GetAppointmentStore()->IsBusy(); });
    }
    std::vector<CRowInfo> Rows() { return view->GetRowInfos(); }
    int IndexOf(CEOID oid) {
        const std::vector<CRowInfo> rows = Rows();
        for (const CRowInfo& r : rows)
            if (r.oid == oid) return r.index;
        return -1;
    }
    // Where a row stands in the view's client area.
    int RowTop(int index) { return viewstest::RowTop(*view, view->GetList(), index); }
    int RowMiddle(int index) { return viewstest::RowMiddle(*view, view->GetList(), index); }

    CEOID NewAppointment(const WCHAR* subject, DATE start, DATE end) {
        return viewstest::NewAppointment(app.Get(), subject, start, end);
    }
    CEOID NewTask(const WCHAR* subject, DATE due) { return viewstest::NewTask(app.Get(), subject, due); }
    bool TaskComplete(CEOID oid) {
        CComRef<IDispatch> item;
        app->GetItemFromOid(oid, item.Out());
        auto t = item.As<ITask>(IID_ITask);
        VARIANT_BOOL complete = VARIANT_FALSE;
        if (t) t->get_Complete(&complete);
        return complete != VARIANT_FALSE;
    }

    viewstest::RecordingHost host;
};

TEST_F(AgendaViewTest, RowsOfTheShownDaysUnderTheirHeadings) {
    const CEOID standup = NewAppointment(u"Standup", At(4, 9), At(4, 10));
    const CEOID review = NewAppointment(u"Review", At(5, 14), At(5, 15));
    NewAppointment(u"Next week", At(11, 9), At(11, 10));
    const CEOID report = NewTask(u"Report", At(4));
    Start();
    ASSERT_TRUE(PumpUntil([&] { return Rows().size() >= 6; }));
    ASSERT_TRUE(Settle());
    const std::vector<CRowInfo> rows = Rows();
    struct Expected {
        int kind;
        CEOID oid;
        DATE date;
    } expected[] = {{VNODE_HEADER, 0, At(4)}, {VNODE_APPOINTMENT, standup, At(4)}, {VNODE_TASK, report, At(4)},
                    {VNODE_HEADER, 0, At(5)}, {VNODE_APPOINTMENT, review, At(5)},  {VNODE_HEADER, 0, At(6)}};
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].kind, expected[i].kind) << "row " << i;
        EXPECT_EQ(rows[i].oid, expected[i].oid) << "row " << i;
        EXPECT_EQ(DayNumber(rows[i].date), DayNumber(expected[i].date)) << "row " << i;
    }
    ASSERT_FALSE(navigator.requested.empty());
    EXPECT_EQ(navigator.requested.front(), std::make_pair(At(4), At(6)));
}

TEST_F(AgendaViewTest, DaysAreClampedBeforeTheyReachTheStore) {
    Start();
    ASSERT_TRUE(Settle());
    struct Case {
        DWORD days;
        int shown;
    } cases[] = {{0, 1}, {1, 1}, {7, 7}, {8, 7}, {1000000, 7}};
    for (const Case& c : cases) {
        env.options.agenda.days.SetCurrent(c.days);
        navigator.requested.clear();
        view->OnCurrentDateChanged(navigator.current.load());
        ASSERT_EQ(navigator.requested.size(), 1u) << c.days;
        EXPECT_EQ(navigator.requested[0].first, kToday) << c.days;
        EXPECT_EQ(navigator.requested[0].second, kToday + c.shown - 1) << c.days;
        EXPECT_EQ(view->GetLastDay() - view->GetFirstDay() + 1, static_cast<DWORD>(c.shown)) << c.days;
        view->RequestReload();
        ASSERT_TRUE(Settle());
        int headings = 0;
        for (const CRowInfo& r : Rows()) headings += r.kind == VNODE_HEADER ? 1 : 0;
        EXPECT_EQ(headings, c.shown) << c.days;
    }
}

TEST_F(AgendaViewTest, RightAndLeftPageByTheShownDays) {
    Start();
    ASSERT_TRUE(Settle());
    SendMessage(view->GetHandle(), WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(navigator.current.load(), kToday + 3);
    // The old rows stay until the store answers for the new days: until
    // then nothing is busy yet.
    ASSERT_TRUE(PumpUntil([&] {
        const std::vector<CRowInfo> rows = Rows();
        return !rows.empty() && DayNumber(rows.front().date) == DayNumber(kToday + 3);
    }));
    ASSERT_TRUE(Settle());
    ASSERT_FALSE(Rows().empty());
    EXPECT_EQ(DayNumber(Rows().front().date), DayNumber(kToday + 3));
    EXPECT_EQ(navigator.requested.back(), std::make_pair(kToday + 3, kToday + 5));
    SendMessage(view->GetHandle(), WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(navigator.current.load(), kToday);
    // The star key asks the main window for today.
    SendMessage(view->GetHandle(), WM_KEYDOWN, VK_F8, 0);
    PumpUntil([] { return !g_main.commands.empty(); });
    ASSERT_FALSE(g_main.commands.empty());
    EXPECT_EQ(g_main.commands.back(), CMD_TODAY);
}

TEST_F(AgendaViewTest, NewAppointmentStartsOnTheHalfHourAfterTheSelectedOne) {
    const CEOID standup = NewAppointment(u"Standup", At(4, 9), At(4, 10, 10));
    Start();
    ASSERT_TRUE(PumpUntil([&] { return IndexOf(standup) >= 0; }));
    {
        CViewWorker::CLockGuard guard(view->GetWorker());
        view->GetList().Select(IndexOf(standup));
    }
    DATE start = 0;
    DATE end = 0;
    view->GetNewAppointmentTimes(&start, &end, DATE_NONE);
    EXPECT_DOUBLE_EQ(start, At(4, 10, 30));
    EXPECT_DOUBLE_EQ(end, At(4, 11, 30));
    // On a heading: the day's default, today two hours from now.
    {
        CViewWorker::CLockGuard guard(view->GetWorker());
        view->GetList().Select(0);
    }
    view->GetNewAppointmentTimes(&start, &end, DATE_NONE);
    EXPECT_DOUBLE_EQ(start, At(4, 10));
}

TEST_F(AgendaViewTest, AChangeInTheStoreReachesTheRows) {
    Start();
    ASSERT_TRUE(Settle());
    const CEOID added = NewAppointment(u"Added", At(4, 16), At(4, 17));
    session->OnChangeMessage(PIMCHANGE_CREATED_LOCAL, added, PIMFOLDER_CALENDAR);
    view->OnPimFolderChanged(PIMFOLDER_CALENDAR, added, PIMCHANGE_CREATED_LOCAL);
    ASSERT_TRUE(PumpUntil([&] { return IndexOf(added) >= 0; }));
    CComRef<IDispatch> item;
    app->GetItemFromOid(added, item.Out());
    item.As<IAppointment>(IID_IAppointment)->Delete();
    session->OnChangeMessage(PIMCHANGE_DELETED_LOCAL, added, PIMFOLDER_CALENDAR);
    view->OnPimFolderChanged(PIMFOLDER_CALENDAR, added, PIMCHANGE_DELETED_LOCAL);
    ASSERT_TRUE(PumpUntil([&] { return IndexOf(added) < 0 && view->IsDataReady(); }));
}

TEST_F(AgendaViewTest, TappingATaskCheckBoxFirstSelectsThenToggles) {
    NewAppointment(u"Standup", At(4, 9), At(4, 10));
    const CEOID report = NewTask(u"Report", At(4));
    Start();
    ASSERT_TRUE(PumpUntil([&] { return IndexOf(report) >= 0; }));
    ASSERT_TRUE(Settle());
    const int index = IndexOf(report);
    const int x = view->GetList().GetMetrics().margin + 1;
    const int y = RowMiddle(index);
    viewstest::Tap(*view, x, y);
    EXPECT_EQ(view->GetSelectedRowInfo().index, index);
    EXPECT_FALSE(view->GetSelectedRowInfo().complete) << "the first tap only selects";
    EXPECT_TRUE(host.previews.empty()) << "and opens nothing";
    viewstest::Tap(*view, x, y);
    EXPECT_TRUE(view->GetSelectedRowInfo().complete) << "shown at once";
    ASSERT_TRUE(PumpUntil([&] { return TaskComplete(report); })) << "and saved through the view";
    EXPECT_TRUE(host.previews.empty());
    // A tap that ends on another row does nothing.
    view->BeginTap(x, y);
    view->EndTap(x, RowTop(0) + 1);
    EXPECT_TRUE(view->GetSelectedRowInfo().complete);
}

TEST_F(AgendaViewTest, EnterAndTapsOpenTheRightThing) {
    const CEOID standup = NewAppointment(u"Standup", At(4, 9), At(4, 10));
    const CEOID report = NewTask(u"Report", At(4));
    Start();
    ASSERT_TRUE(PumpUntil([&] { return IndexOf(report) >= 0 && IndexOf(standup) >= 0; }));
    ASSERT_TRUE(Settle());
    auto select = [&](int index) {
        CViewWorker::CLockGuard guard(view->GetWorker());
        view->GetList().Select(index);
    };
    // Enter on an appointment: its cached occurrence's start, twice.
    select(IndexOf(standup));
    SendMessage(view->GetHandle(), WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_EQ(host.previews.size(), 1u);
    EXPECT_EQ(host.previews[0].oid, standup);
    EXPECT_EQ(host.previews[0].kind, ITEMKIND_APPOINTMENT);
    EXPECT_DOUBLE_EQ(host.previews[0].date, At(4, 9));
    EXPECT_DOUBLE_EQ(host.previews[0].second, At(4, 9));
    // A tap on a task (not on its check box): the task with its row's day.
    const int index = IndexOf(report);
    const int y = RowMiddle(index);
    viewstest::Tap(*view, 100, y);
    ASSERT_EQ(host.previews.size(), 2u);
    EXPECT_EQ(host.previews[1].kind, ITEMKIND_TASK);
    EXPECT_EQ(DayNumber(host.previews[1].date), DayNumber(kToday));
    EXPECT_EQ(host.previews[1].second, DATE_NONE);
    // Enter on a heading asks the main window for the go-to-date.
    select(0);
    SendMessage(view->GetHandle(), WM_KEYDOWN, VK_RETURN, 0);
    PumpUntil([] { return !g_main.commands.empty(); });
    ASSERT_FALSE(g_main.commands.empty());
    EXPECT_EQ(g_main.commands.back(), CMD_GOTO_DATE);
    EXPECT_EQ(host.previews.size(), 2u);
}

TEST_F(AgendaViewTest, BackGoesBackOnItsRelease) {
    Start();
    SendMessage(view->GetHandle(), WM_HOTKEY, 0, MAKELPARAM(0, VK_ESCAPE));
    EXPECT_EQ(navigator.backs, 0) << "the press does nothing";
    SendMessage(view->GetHandle(), WM_HOTKEY, 0, MAKELPARAM(MOD_KEYUP, VK_ESCAPE));
    EXPECT_EQ(navigator.backs, 1);
}

TEST_F(AgendaViewTest, StoppedWorkersStayStopped) {
    Start();
    ASSERT_TRUE(Settle());
    view->StopWorkers();
    EXPECT_EQ(view->GetWorker().GetState(), CViewWorker::State::stopped);
    view->RequestReload();
    view->RequestRepaint();
    EXPECT_FALSE(view->IsWorkerBusy());
    // Deactivating and activating again does not bring them back.
    view->Activate(FALSE, main);
    view->Activate(TRUE, main);
    EXPECT_FALSE(view->AreWorkersStarted());
    view.reset();  // nothing runs that could touch the view as it goes
}

// The UI thread reads and moves the selection, taps and lays out while the
// loader rebuilds the rows again and again; every access to the rows is
// under the view lock, so ThreadSanitizer finds nothing to report.
TEST_F(AgendaViewTest, UiThreadAndLoaderShareTheRowsOnlyUnderTheLock) {
    for (int d = 4; d <= 6; ++d) {
        NewAppointment(u"Morning", At(d, 9), At(d, 10));
        NewAppointment(u"Afternoon", At(d, 14), At(d, 15));
    }
    NewTask(u"Report", At(4));
    Start();
    ASSERT_TRUE(Settle());
    viewstest::WorkerRequests requests(*view, viewstest::WorkerRequests::Paints::no);
    for (int i = 0; i < 300; ++i) {
        SendMessage(view->GetHandle(), WM_KEYDOWN, (i % 3) ? VK_DOWN : VK_UP, 0);
        view->BeginTap(20, (i * 7) % 200);
        view->EndTap(20, (i * 7) % 200 + 1);
        DATE start = 0;
        DATE end = 0;
        view->GetNewAppointmentTimes(&start, &end, DATE_NONE);
        view->GetRowInfos();
        SendMessage(view->GetHandle(), WM_SIZE, 0, MAKELPARAM(240, 268));
        viewstest::PumpMessages();
    }
    requests.Stop();
    EXPECT_TRUE(Settle());
}

}  // namespace
