// The Today view and its calendar list window inside one process: a PIM
// store with known items, the view's own worker threads and a view manager
// of the test's own. The one day shown, paging by a day with the request
// left to the key's release, the days loaded ahead, the strip and the list
// below it, taps in the list window (remembered by what they hit, never
// across a rebuild), keys handed to the view, and the rows shared with the
// loader only under the view lock.
#include "views/View_Today.h"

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
#include "utilities/DeviceInfo.h"
#include "utilities/FontCache.h"
#include "utilities/ScopedWindowDc.h"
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

// The preview is modal: meanwhile the loader must be able to rebuild. The
// view's own loader may hold the lock for a moment; a lock the UI thread
// kept across the preview never comes free while the preview is up.
class RecordingHost : public viewstest::RecordingHost {
public:
    void ShowPreview(HWND owner, CEOID oid, int kind, DATE date, DATE second) override {
        viewstest::RecordingHost::ShowPreview(owner, oid, kind, date, second);
        if (worker != nullptr) {
            std::thread loader([&] {
                const auto until = std::chrono::steady_clock::now() + 5s;
                do {
                    if (worker->TryLock()) {
                        worker->Unlock();
                        return;
                    }
                    std::this_thread::sleep_for(1ms);
                } while (std::chrono::steady_clock::now() < until);
                ++lockedDuringPreview;
            });
            loader.join();
        }
    }
    CViewWorker* worker = nullptr;
    int lockedDuringPreview = 0;
};

// The fixture on a device of the profile the test names.
class TodayViewFixture : public viewstest::StoreViewTest<CView_Today> {
protected:
    explicit TodayViewFixture(const char* profile) : StoreViewTest(profile) {}

    void SetUp() override {
        StoreViewTest::SetUp();
        env.services.device = &deviceInfo;
        env.options.app.ppcNavBar.SetCurrent(0);
        env.options.today.tasks.SetCurrent(1);
        env.options.today.undatedTasks.SetCurrent(0);
    }
    // Starts the view over the store as it is now.
    void Start() {
        ASSERT_NO_FATAL_FAILURE(OpenSession());
        // As the program loads them: the categories too, which the filter reads.
        session->GetAppointmentStore()->SetLoadFlags(APPTLOAD_SUBJECT | APPTLOAD_LOCATION | APPTLOAD_CATEGORIES |
                                                     APPTLOAD_MEETINGSTATUS | APPTLOAD_SENSITIVITY);
        session->GetTaskList()->Load(FALSE, nullptr, 0);
        env.services.host = &host;
        ASSERT_NO_FATAL_FAILURE(ShowViewOn(kToday));
        ASSERT_NE(List().GetHandle(), nullptr);
        host.worker = &view->GetWorker();
    }
    CCalendarListWnd& List() { return view->GetListWindow(); }

    // Handles this thread's messages until `done` holds (or 60 s pass: a
    // loaded machine running the sanitizers is slow, never that slow). A
    // wait that ends without it says where the rows stood.
    bool PumpUntil(const std::function<bool()>& done) {
        if (viewstest::PumpMessagesUntil(done)) return true;
        std::string text;
        for (const CRowInfo& r : Rows())
            text += " {kind " + std::to_string(r.kind) + ", oid " + std::to_string(r.oid) + "}";
        CAppointmentStore* store = session != nullptr ? session->GetAppointmentStore() : nullptr;
        ADD_FAILURE() << "gave up waiting: rows" << text << "; data ready " << view->IsDataReady() << ", worker busy "
                      << view->IsWorkerBusy() << ", store busy " << (store != nullptr && store->IsBusy())
                      << ", ranges asked " << navigator.requested.size();
        return false;
    }
    bool Settle() {
        return PumpUntil(
            [&] { return view->IsDataReady() && !view->IsWorkerBusy() && !session->GetAppointmentStore()->IsBusy(); });
    }
    std::vector<CRowInfo> Rows() { return view->GetRowInfos(); }
    int IndexOf(CEOID oid) {
        for (const CRowInfo& r : Rows())
            if (r.oid == oid) return r.index;
        return -1;
    }
    // The middle of a row in the list window's client area.
    int RowMiddle(int index) { return viewstest::RowMiddle(*view, List().GetList(), index); }
    std::u16string Title() {
        WCHAR text[128] = {};
        GetWindowText(main, text, 128);
        return text;
    }

    CEOID NewAppointment(const WCHAR* subject, DATE start, DATE end, bool allDay = false,
                         const WCHAR* categories = nullptr) {
        return viewstest::NewAppointment(app.Get(), subject, start, end, allDay, categories);
    }
    CEOID NewTask(const WCHAR* subject, DATE due) { return viewstest::NewTask(app.Get(), subject, due); }
    void Delete(CEOID oid) {
        CComRef<IDispatch> item;
        app->GetItemFromOid(oid, item.Out());
        item.As<IAppointment>(IID_IAppointment)->Delete();
        session->OnChangeMessage(PIMCHANGE_DELETED_LOCAL, oid, PIMFOLDER_CALENDAR);
        view->OnPimFolderChanged(PIMFOLDER_CALENDAR, oid, PIMCHANGE_DELETED_LOCAL);
    }
    bool TaskComplete(CEOID oid) {
        CComRef<IDispatch> item;
        app->GetItemFromOid(oid, item.Out());
        auto t = item.As<ITask>(IID_ITask);
        VARIANT_BOOL complete = VARIANT_FALSE;
        if (t) t->get_Complete(&complete);
        return complete != VARIANT_FALSE;
    }

    RecordingHost host;
    CDeviceInfo deviceInfo;
};

class TodayViewTest : public TodayViewFixture {
protected:
    TodayViewTest() : TodayViewFixture("pocketpc") {}
};

class TodayLandscapeTest : public TodayViewFixture {
protected:
    TodayLandscapeTest() : TodayViewFixture("pocketpc-landscape") {}
};

TEST_F(TodayViewTest, ShowsTheItemsOfItsOneDayWithoutAHeading) {
    const CEOID holiday = NewAppointment(u"Holiday", At(4), At(5), true);
    const CEOID standup = NewAppointment(u"Standup", At(4, 9), At(4, 10));
    const CEOID trip = NewAppointment(u"Trip", At(3, 15), At(5, 11));
    NewAppointment(u"Tomorrow", At(5, 14), At(5, 15));
    const CEOID report = NewTask(u"Report", At(4));
    NewTask(u"Later", At(9));
    Start();
    ASSERT_TRUE(PumpUntil([&] { return Rows().size() >= 4; }));
    ASSERT_TRUE(Settle());
    const std::vector<CRowInfo> rows = Rows();
    struct Expected {
        int kind;
        CEOID oid;
    } expected[] = {
        {VNODE_APPOINTMENT, holiday}, {VNODE_APPOINTMENT, trip}, {VNODE_APPOINTMENT, standup}, {VNODE_TASK, report}};
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].kind, expected[i].kind) << "row " << i;
        EXPECT_EQ(rows[i].oid, expected[i].oid) << "row " << i;
        EXPECT_EQ(DayNumber(rows[i].date), DayNumber(kToday)) << "row " << i;
    }
    ASSERT_FALSE(navigator.requested.empty());
    EXPECT_EQ(navigator.requested.front(), std::make_pair(kToday, kToday));
    EXPECT_EQ(view->GetFirstDay(), view->GetLastDay());
}

TEST_F(TodayViewTest, PagingKeysRetitleAtOnceAndAskForTheDayOnRelease) {
    Start();
    ASSERT_TRUE(Settle());
    const std::u16string first = Title();
    navigator.requested.clear();
    std::vector<std::u16string> titles;
    for (int i = 0; i < 5; ++i) {
        SendMessage(view->GetHandle(), WM_KEYDOWN, VK_RIGHT, 0);
        titles.push_back(Title());
    }
    EXPECT_EQ(navigator.current.load(), kToday + 5);
    EXPECT_TRUE(navigator.requested.empty()) << "nothing is asked for while the key repeats";
    for (size_t i = 0; i < titles.size(); ++i) {
        EXPECT_NE(titles[i], i == 0 ? first : titles[i - 1]) << "press " << i;
    }
    EXPECT_TRUE(Rows().empty()) << "the old day's rows went";
    SendMessage(view->GetHandle(), WM_KEYUP, VK_RIGHT, 0);
    ASSERT_EQ(navigator.requested.size(), 1u);
    EXPECT_EQ(navigator.requested[0], std::make_pair(kToday + 5, kToday + 5));
    // The navigation messages step one day and ask at once.
    SendMessage(view->GetHandle(), APPMSG_NAV_PREV, 0, 0);
    EXPECT_EQ(navigator.current.load(), kToday + 4);
    ASSERT_EQ(navigator.requested.size(), 2u);
    EXPECT_EQ(navigator.requested[1], std::make_pair(kToday + 4, kToday + 4));
}

TEST_F(TodayViewTest, OtherDaysLoadedBringTheDaysAroundItOnce) {
    Start();
    ASSERT_TRUE(Settle());
    struct Case {
        const char* what;
        DWORD first;
        DWORD last;
        bool asks;
    } cases[] = {
        {"a range holding the day reloads and asks nothing", DayNumber(kToday) - 1, DayNumber(kToday) + 1, false},
        {"a range elsewhere asks for three days before to seven after", DayNumber(kToday) + 20, DayNumber(kToday) + 26,
         true},
    };
    for (const Case& c : cases) {
        navigator.requested.clear();
        view->OnAppointmentsLoaded(c.first, c.last);
        if (!c.asks) {
            EXPECT_TRUE(navigator.requested.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(navigator.requested.size(), 1u) << c.what;
        EXPECT_EQ(navigator.requested[0], std::make_pair(kToday - 3, kToday + 7)) << c.what;
    }
    // Once those days are in the cache, nothing more is asked for.
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(PumpUntil(
        [&] { return session->GetAppointmentStore()->GetCache().IsRangeLoaded(kToday - 3, kToday + 7, nullptr); }));
    navigator.requested.clear();
    view->OnAppointmentsLoaded(DayNumber(kToday) + 20, DayNumber(kToday) + 26);
    EXPECT_TRUE(navigator.requested.empty());
}

TEST_F(TodayViewTest, TheListStartsBelowTheStripOrAtTheTopWithoutIt) {
    for (const bool timeline : {true, false}) {
        env.options.today.timeline.SetCurrent(timeline ? 1 : 0);
        if (!view) Start();
        view->Refresh(1);
        const RECT strip = view->GetStripRect();
        RECT list{};
        GetWindowRect(List().GetHandle(), &list);
        POINT origin = {0, 0};
        ClientToScreen(view->GetHandle(), &origin);
        EXPECT_EQ(strip.top, 0) << timeline;
        if (timeline) {
            const ScopedWindowDc screen(nullptr);
            CDCState state(screen.Get());
            const int line = state.GetLineHeight(fonts->GetFont(9, FONTSTYLE_BOLD));
            ASSERT_GT(line, 0);
            EXPECT_EQ(strip.bottom - strip.top, CView_Today::StripHeight(line));
            EXPECT_GT(CView_Today::StripHeight(line), line);
        } else {
            EXPECT_EQ(strip.bottom, strip.top);
        }
        EXPECT_EQ(list.top - origin.y, strip.bottom) << timeline;
        RECT client{};
        GetClientRect(view->GetHandle(), &client);
        EXPECT_EQ(list.bottom - origin.y, client.bottom) << timeline;
        EXPECT_EQ(list.right - list.left, client.right) << timeline;
        // Without the timeline the painter draws nothing.
        if (!timeline) {
            CDCState state(nullptr);
            EXPECT_EQ(view->PaintInBackground(&state), 0);
        }
    }
}

// A tap-and-hold is reported to the view at the stylus point; the list
// window turned the point into the view's coordinates, so the view must not
// shift it by the strip again.
TEST_F(TodayViewTest, TheTapAndHoldPointIsConvertedOnce) {
    env.options.today.timeline.SetCurrent(1);
    Start();
    const RECT strip = view->GetStripRect();
    ASSERT_GT(strip.bottom, 0);
    const POINT inView = List().ToOwnerPoint(30, 40);
    EXPECT_EQ(inView.x, 30);
    EXPECT_EQ(inView.y, 40 + strip.bottom);
    POINT onScreen = {30, 40};
    ClientToScreen(List().GetHandle(), &onScreen);
    POINT reported = inView;
    ClientToScreen(view->GetHandle(), &reported);
    EXPECT_EQ(reported.x, onScreen.x);
    EXPECT_EQ(reported.y, onScreen.y);
    const POINT menu = view->GetContextMenuPoint(reported.x, reported.y, FALSE);
    EXPECT_EQ(menu.x, onScreen.x);
    EXPECT_EQ(menu.y, onScreen.y) << "the menu opens under the stylus";
}

TEST_F(TodayViewTest, TapsInTheListOpenPreviewsAndToggleTheSelectedTask) {
    const CEOID standup = NewAppointment(u"Standup", At(4, 9), At(4, 10));
    const CEOID report = NewTask(u"Report", At(4));
    Start();
    ASSERT_TRUE(PumpUntil([&] { return IndexOf(report) >= 0 && IndexOf(standup) >= 0; }));
    ASSERT_TRUE(Settle());
    // An appointment: its preview with the row's day.
    int y = RowMiddle(IndexOf(standup));
    viewstest::Tap(List(), 100, y);
    ASSERT_EQ(host.previews.size(), 1u);
    EXPECT_EQ(host.previews[0].oid, standup);
    EXPECT_EQ(host.previews[0].kind, ITEMKIND_APPOINTMENT);
    EXPECT_EQ(DayNumber(host.previews[0].date), DayNumber(kToday));
    // A tap that ends on the next row opens nothing.
    List().BeginTap(100, y);
    List().EndTap(100, RowMiddle(IndexOf(report)));
    EXPECT_EQ(host.previews.size(), 1u);
    // The check box: the first tap selects, the second toggles at once and
    // saves through the view.
    const int index = IndexOf(report);
    const int x = List().GetList().GetMetrics().margin + 1;
    y = RowMiddle(index);
    viewstest::Tap(List(), x, y);
    EXPECT_EQ(view->GetSelectedRowInfo().index, index);
    EXPECT_FALSE(view->GetSelectedRowInfo().complete) << "the first tap only selects";
    viewstest::Tap(List(), x, y);
    EXPECT_TRUE(view->GetSelectedRowInfo().complete) << "shown at once";
    ASSERT_TRUE(PumpUntil([&] { return TaskComplete(report); })) << "and saved through the view";
    EXPECT_EQ(host.previews.size(), 1u);
    EXPECT_EQ(host.lockedDuringPreview, 0) << "the view lock was held across the preview";
}

TEST_F(TodayViewTest, TheCategoryFilterKeepsItsCategoriesOrTheUncategorised) {
    const CEOID dentist = NewAppointment(u"Dentist", At(4, 10), At(4, 11), false, u"Health");
    const CEOID meeting = NewAppointment(u"Meeting", At(4, 14), At(4, 15), false, u"Business");
    const CEOID walk = NewAppointment(u"Walk", At(4, 17), At(4, 18));
    Start();
    ASSERT_TRUE(PumpUntil([&] { return IndexOf(dentist) >= 0 && IndexOf(meeting) >= 0 && IndexOf(walk) >= 0; }));
    CCategoryItemsVariable health;
    health.Parse(u"Health");
    view->SetCategoryFilter(&health, 0);
    view->OnCategoryFilterChanged();
    ASSERT_TRUE(PumpUntil([&] { return Rows().size() == 1 && IndexOf(dentist) == 0; }));
    EXPECT_EQ(std::u16string(env.options.today.categories.GetText().c_str()), u"Health");
    view->SetCategoryFilter(nullptr, 1);
    view->OnCategoryFilterChanged();
    ASSERT_TRUE(PumpUntil([&] { return Rows().size() == 1 && IndexOf(walk) == 0; }));
    EXPECT_TRUE(env.options.today.noCategories.IsOn());
    view->SetCategoryFilter(nullptr, 0);
    view->OnCategoryFilterChanged();
    ASSERT_TRUE(PumpUntil([&] { return Rows().size() == 3; }));
}

// The rows a tap began on may be rebuilt before the stylus lifts: the tap
// then finds another item at the same place and must do nothing.
TEST_F(TodayViewTest, ATapAcrossARebuildOpensNothing) {
    const CEOID first = NewAppointment(u"First", At(4, 9), At(4, 10));
    const CEOID second = NewAppointment(u"Second", At(4, 11), At(4, 12));
    Start();
    ASSERT_TRUE(PumpUntil([&] { return IndexOf(first) == 0 && IndexOf(second) == 1; }));
    ASSERT_TRUE(Settle());
    const int y = RowMiddle(0);
    List().BeginTap(100, y);
    Delete(first);
    ASSERT_TRUE(PumpUntil([&] { return IndexOf(first) < 0 && IndexOf(second) == 0 && view->IsDataReady(); }));
    List().EndTap(100, y);
    EXPECT_TRUE(host.previews.empty()) << "the tap began on another item";
}

TEST_F(TodayViewTest, KeysInTheListActAsInTheView) {
    const CEOID standup = NewAppointment(u"Standup", At(4, 9), At(4, 10));
    Start();
    ASSERT_TRUE(PumpUntil([&] { return IndexOf(standup) >= 0; }));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(SendMessage(List().GetHandle(), WM_GETDLGCODE, 0, 0), 0x97);
    SendMessage(List().GetHandle(), WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_EQ(host.previews.size(), 1u);
    EXPECT_EQ(host.lockedDuringPreview, 0) << "the view lock was held across the preview";
    EXPECT_EQ(host.previews[0].oid, standup);
    EXPECT_DOUBLE_EQ(host.previews[0].date, At(4, 9)) << "the occurrence the store holds";
    SendMessage(List().GetHandle(), WM_KEYDOWN, VK_RIGHT, 0);
    SendMessage(List().GetHandle(), WM_KEYUP, VK_RIGHT, 0);
    EXPECT_EQ(navigator.current.load(), kToday + 1);
    SendMessage(List().GetHandle(), WM_KEYDOWN, VK_F8, 0);
    PumpUntil([] { return !g_main.commands.empty(); });
    ASSERT_FALSE(g_main.commands.empty());
    EXPECT_EQ(g_main.commands.back(), CMD_TODAY);
}

TEST_F(TodayViewTest, NewItemsTakeTheSelectedAppointmentOrTheShownDay) {
    const CEOID standup = NewAppointment(u"Standup", At(4, 9), At(4, 10, 10));
    Start();
    ASSERT_TRUE(PumpUntil([&] { return IndexOf(standup) >= 0; }));
    ASSERT_TRUE(Settle());
    {
        CViewWorker::CLockGuard guard(view->GetWorker());
        List().GetList().Select(IndexOf(standup));
    }
    DATE start = 0;
    DATE end = 0;
    view->GetNewAppointmentTimes(&start, &end, DATE_NONE);
    EXPECT_DOUBLE_EQ(start, At(4, 10, 30));
    EXPECT_DOUBLE_EQ(end, At(4, 11, 30));
    // Another day with nothing selected: that day at noon.
    SendMessage(view->GetHandle(), APPMSG_NAV_NEXT, 0, 0);
    view->GetNewAppointmentTimes(&start, &end, DATE_NONE);
    EXPECT_DOUBLE_EQ(start, At(5, 12));
    DATE taskStart = 0;
    DATE due = 0;
    view->GetNewTaskDates(&taskStart, &due);
    EXPECT_DOUBLE_EQ(due, At(5));
}

// The title is the day's long date; in landscape, on today, the time
// follows it, and the clock's tick brings the new time.
TEST_F(TodayViewTest, ThePortraitTitleIsTheDateAlone) {
    Start();
    EXPECT_EQ(Title(), u"Wed, Mar 04, 2026");
}

TEST_F(TodayLandscapeTest, TheLandscapeTitleOfTodayShowsTheTimeToo) {
    Start();
    EXPECT_EQ(Title(), u"Wed, Mar 04, 2026  8:00 AM");
    clock.Set("2026-03-04T15:00:00");
    EXPECT_EQ(Title(), u"Wed, Mar 04, 2026  8:00 AM") << "until the next tick";
    view->UpdateTitle();
    EXPECT_EQ(Title(), u"Wed, Mar 04, 2026  3:00 PM");
    SendMessage(view->GetHandle(), APPMSG_NAV_NEXT, 0, 0);
    EXPECT_EQ(Title(), u"Thu, Mar 05, 2026") << "another day has no time";
}

// A paint of the list while a rebuild holds the view lock gives up at once
// instead of waiting for it; the window is drawn again afterwards.
TEST_F(TodayViewTest, APaintDuringARebuildDoesNotWaitForIt) {
    NewAppointment(u"Standup", At(4, 9), At(4, 10));
    Start();
    ASSERT_TRUE(Settle());
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread holder([&] {
        CViewWorker::CLockGuard guard(view->GetWorker());
        held = true;
        while (!release) std::this_thread::sleep_for(1ms);
    });
    while (!held) std::this_thread::sleep_for(1ms);
    InvalidateRect(List().GetHandle(), nullptr, FALSE);
    UpdateWindow(List().GetHandle());  // would never return if the paint waited
    release = true;
    holder.join();
    EXPECT_TRUE(PumpUntil([&] { return GetUpdateRect(List().GetHandle(), nullptr, FALSE) == FALSE; }));
}

// The UI thread taps, pages, selects and lays out while the loader rebuilds
// again and again; every access to the rows is under the view lock, so
// ThreadSanitizer finds nothing to report.
TEST_F(TodayViewTest, UiThreadAndLoaderShareTheRowsOnlyUnderTheLock) {
    for (int d = 3; d <= 5; ++d) {
        NewAppointment(u"Morning", At(d, 9), At(d, 10));
        NewAppointment(u"Afternoon", At(d, 14), At(d, 15));
    }
    NewTask(u"Report", At(4));
    Start();
    ASSERT_TRUE(Settle());
    viewstest::WorkerRequests requests(*view, viewstest::WorkerRequests::Paints::too);
    for (int i = 0; i < 300; ++i) {
        SendMessage(List().GetHandle(), WM_KEYDOWN, (i % 3) ? VK_DOWN : VK_UP, 0);
        if (i % 50 == 0) {
            SendMessage(List().GetHandle(), WM_KEYDOWN, (i % 100) ? VK_LEFT : VK_RIGHT, 0);
            SendMessage(List().GetHandle(), WM_KEYUP, (i % 100) ? VK_LEFT : VK_RIGHT, 0);
        }
        List().BeginTap(20, (i * 7) % 200);
        List().EndTap(20, (i * 7) % 200 + 1);
        DATE start = 0;
        DATE end = 0;
        view->GetNewAppointmentTimes(&start, &end, DATE_NONE);
        view->GetRowInfos();
        SendMessage(view->GetHandle(), WM_SIZE, 0, MAKELPARAM(240, 268 - (i % 2)));
        InvalidateRect(List().GetHandle(), nullptr, FALSE);
        UpdateWindow(List().GetHandle());
        viewstest::PumpMessages();
    }
    requests.Stop();
    EXPECT_TRUE(Settle());
}

}  // namespace
