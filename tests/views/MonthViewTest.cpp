// The Month view inside one process: a PIM store with known items, the
// view's own worker threads and a view manager of the test's own. Which
// items land on which day, the grid's first day, the day cache kept across
// a scroll by a week and refilled when tasks load late, the reload held
// back until an arrow key's release, new appointment times, taps with and
// without the preview pane, a preview list that never puts a scroll bar on
// the view, and the lock shared by the UI thread and the workers.
#include "views/View_Month.h"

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
#include "RecordingMainWindow.h"
#include "TestNavigator.h"
#include "Utf8.h"
#include "ViewsTesting.h"
#include "WorkerRequests.h"
#include "pim/AppointmentStore.h"
#include "pim/ComRef.h"
#include "pim/OutlookMobileContactList.h"
#include "pim/OutlookMobileTaskList.h"
#include "pim/PimDefs.h"
#include "pim/PoomSession.h"
#include "platform/poom.h"
#include "utilities/DateText.h"
#include "utilities/DateTime.h"
#include "utilities/FontCache.h"
#include "views/ViewCommands.h"
#include "views/ViewIdTable.h"
#include "views/ViewMenus.h"
#include "views/ViewNavigator.h"

namespace {

using namespace std::chrono_literals;

// 2026-03-04 is a Wednesday; March 2026 starts on a Sunday.
DATE At(int month, int day, int hour = 0, int minute = 0) { return MakeDate(month, day, 2026, hour, minute); }
const DATE kToday = At(3, 4);

using viewstest::g_main;

std::string Text(const CeString& text) { return pal::testing::ToUtf8(text.c_str()); }

class MonthViewTest : public viewstest::StoreViewTest<CView_Month> {
protected:
    void SetUp() override {
        StoreViewTest::SetUp();
        env.options.app.ppcNavBar.SetCurrent(0);
        env.options.month.preview.SetCurrent(0);
        env.options.month.display.SetCurrent(MONTHDISPLAY_COUNTS);
    }
    void Start(bool loadTasks = true) {
        ASSERT_NO_FATAL_FAILURE(OpenSession());
        if (loadTasks) session->GetTaskList()->Load(FALSE, nullptr, 0);
        navigator.subPopupText = u"Filter";
        ASSERT_NO_FATAL_FAILURE(ShowViewOn(kToday));
    }

    void Pump() { viewstest::PumpMessages(); }
    // Handles this thread's messages until `done` holds (60 s at most: the
    // sanitizers on a loaded machine are slow, never that slow).
    bool PumpUntil(const std::function<bool()>& done, const char* what) {
        if (viewstest::PumpMessagesUntil(done)) return true;
        CAppointmentStore* store = session != nullptr ? session->GetAppointmentStore() : nullptr;
        ADD_FAILURE() << "gave up waiting for " << what << ": " << view->CountFilled() << " days filled, data ready "
                      << view->IsDataReady() << ", worker busy " << view->IsWorkerBusy() << ", store busy "
                      << (store != nullptr && store->IsBusy()) << ", ranges asked " << navigator.requested.size()
                      << "; days:\n"
                      << Text(view->GetDaysText());
        return false;
    }
    // Every day of the grid filled and nothing left to do.
    bool Settle() {
        return PumpUntil(
            [&] {
                return view->IsDataReady() && !view->IsWorkerBusy() && !session->GetAppointmentStore()->IsBusy() &&
                       view->CountFilled() == CView_Month::kCells;
            },
            "a settled grid");
    }
    // The items the view holds for a day, as the automation text lists them.
    std::string DayText(DATE date) {
        const std::string all = Text(view->GetDaysText());
        WCHAR heading[64];
        FormatShortDate(date, heading, 64);
        const std::string key = pal::testing::ToUtf8(heading) + "\n";
        size_t at = all.find(key);
        if (at != 0) at = all.find("\n" + key);
        if (at == std::string::npos) return "<not in the grid>";
        if (at != 0) ++at;
        at += key.size();
        std::string items;
        while (at < all.size()) {
            const size_t end = all.find('\n', at);
            const std::string line = all.substr(at, end - at);
            if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])) &&
                line.find('/') != std::string::npos && line.find(' ') == std::string::npos)
                break;  // the next day's heading
            items += line + "\n";
            at = end + 1;
        }
        return items;
    }

    CEOID NewAppointment(const WCHAR* subject, DATE start, DATE end, bool allDay = false) {
        return viewstest::NewAppointment(app.Get(), subject, start, end, allDay);
    }
    CEOID NewTask(const WCHAR* subject, DATE due) { return viewstest::NewTask(app.Get(), subject, due); }
    POINT CellCentre(int cell) {
        const RECT r = view->GetLayout().cells[cell];
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    int SwitchesToToday() const {
        int n = 0;
        for (const viewstest::MainWindowRecord::Posted& p : g_main.posted)
            n += p.message == APPMSG_SWITCH_VIEW && p.wParam == VIEW_TODAY ? 1 : 0;
        return n;
    }
};

TEST_F(MonthViewTest, ItemsLandOnTheirDays) {
    NewAppointment(u"Standup", At(3, 4, 9), At(3, 4, 10));
    NewAppointment(u"Trip", At(3, 6, 15), At(3, 8, 11));
    NewAppointment(u"Holiday", At(3, 10), At(3, 11), true);
    NewAppointment(u"Far away", At(5, 20, 9), At(5, 20, 10));
    NewTask(u"Report", At(3, 12));
    Start();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(view->GetFirstDay(), DayNumber(At(3, 1))) << "March 2026 starts on a Sunday";
    EXPECT_EQ(view->GetLastDay(), DayNumber(At(4, 11)));
    EXPECT_EQ(DayText(At(3, 4)), "9:00a-10:00a Standup\n");
    EXPECT_EQ(DayText(At(3, 6)), "3:00p-cont. Trip\n");
    EXPECT_EQ(DayText(At(3, 7)), "All Day Trip\n");
    EXPECT_EQ(DayText(At(3, 8)), "cont.-11:00a Trip\n");
    EXPECT_EQ(DayText(At(3, 10)), "All Day Holiday\n");
    EXPECT_EQ(DayText(At(3, 11)), "");
    EXPECT_EQ(DayText(At(3, 12)), "[ ] Report\n");
    EXPECT_EQ(Text(view->GetDaysText()).find("Far away"), std::string::npos);
    // Counts mode: the cells of the days with items.
    ASSERT_TRUE(PumpUntil([&] { return Text(view->GetCellsText()).find("12 -/1\n") != std::string::npos; },
                          "the painted cells"));
    const std::string cells = Text(view->GetCellsText());
    EXPECT_NE(cells.find("\n4* 1\n"), std::string::npos) << cells;
    EXPECT_NE(cells.find("\n7 1\n"), std::string::npos) << cells;
}

TEST_F(MonthViewTest, TheGridStartsOnTheChosenFirstDayOfTheWeek) {
    struct Case {
        DWORD firstDay;
        DATE gridFirst;
    } cases[] = {{0, At(3, 1)}, {1, At(2, 23)}, {6, At(2, 28)}};
    Start();
    ASSERT_TRUE(Settle());
    for (const Case& c : cases) {
        env.options.month.firstDayOfWeek.SetCurrent(c.firstDay);
        view->Refresh(1);
        EXPECT_EQ(view->GetFirstDay(), DayNumber(c.gridFirst)) << c.firstDay;
        ASSERT_TRUE(Settle());
        EXPECT_TRUE(view->IsDayFilled(DayNumber(c.gridFirst))) << c.firstDay;
    }
}

// Tasks that load after the appointments filled the days reach those days:
// the cache is emptied before the reload their arrival asks for.
TEST_F(MonthViewTest, TasksLoadedLateReachDaysAlreadyFilled) {
    NewAppointment(u"Standup", At(3, 4, 9), At(3, 4, 10));
    NewTask(u"Report", At(3, 4));
    Start(false);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(DayText(At(3, 4)), "9:00a-10:00a Standup\n") << "no tasks yet";
    session->GetTaskList()->Load(FALSE, nullptr, 0);
    view->OnTasksLoaded();
    ASSERT_TRUE(PumpUntil([&] { return DayText(At(3, 4)) == "9:00a-10:00a Standup\n[ ] Report\n"; }, "the task"));
}

// Birthdays that load after the days were filled reach them too.
TEST_F(MonthViewTest, ContactsLoadedLateReachDaysAlreadyFilled) {
    env.options.cal.showEvents.SetCurrent(1);
    {
        CComRef<IDispatch> item;
        ASSERT_EQ(app->CreateItem(olContactItem, item.Out()), S_OK);
        auto contact = item.As<IContact>(IID_IContact);
        CBstr first(u"Ann");
        contact->put_FirstName(first.Get());
        CBstr fileAs(u"Ann");
        contact->put_FileAs(fileAs.Get());
        contact->put_Birthday(MakeDate(3, 10, 1990, 0, 0));
        ASSERT_EQ(contact->Save(), S_OK);
    }
    Start();
    ASSERT_TRUE(Settle());
    ASSERT_EQ(DayText(At(3, 10)), "") << "no contacts yet";
    session->GetContactList()->Load(FALSE, nullptr, 0);
    view->OnContactsLoaded();
    ASSERT_TRUE(PumpUntil([&] { return DayText(At(3, 10)).find("Ann") != std::string::npos; }, "the birthday"));
}

// A new appointment from the selected day gets the day's usual times.
TEST_F(MonthViewTest, NewAppointmentsTakeTheUsualTimesOfTheSelectedDay) {
    Start();
    struct Case {
        DATE selected;
        DATE start;
    } cases[] = {{kToday, At(3, 4, 10)}, {At(3, 20), At(3, 20, 12)}};
    for (const Case& c : cases) {
        navigator.current = c.selected;
        DATE start = 0;
        DATE end = 0;
        view->GetNewAppointmentTimes(&start, &end, DATE_NONE);
        EXPECT_DOUBLE_EQ(start, c.start);
        DATE hourLater = c.start;
        AddMinutes(hourLater, 60);
        EXPECT_DOUBLE_EQ(end, hourLater) << "one hour, never zero length";
        DATE taskStart = 0;
        DATE due = 0;
        view->GetNewTaskDates(&taskStart, &due);
        EXPECT_EQ(DayNumber(due), DayNumber(c.selected));
    }
}

// Right on the grid's last cell scrolls the grid by a week; the days still
// shown keep their containers, and the reload waits for the key's release.
TEST_F(MonthViewTest, RightOnTheLastCellScrollsAWeekAndReloadsAtTheRelease) {
    NewAppointment(u"Standup", At(4, 8, 9), At(4, 8, 10));
    Start();
    ASSERT_TRUE(Settle());
    navigator.current = At(4, 11);
    SendMessage(view->GetHandle(), WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(DayNumber(navigator.current.load()), DayNumber(At(4, 12)));
    EXPECT_EQ(view->GetFirstDay(), DayNumber(At(3, 8)));
    EXPECT_FALSE(view->IsWorkerBusy()) << "no reload during the key's repeat";
    EXPECT_TRUE(view->IsDayFilled(DayNumber(At(4, 8)))) << "a day still shown keeps its container";
    EXPECT_FALSE(view->IsDayFilled(DayNumber(At(4, 12))));
    SendMessage(view->GetHandle(), WM_KEYUP, VK_RIGHT, 0);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(DayText(At(4, 8)), "9:00a-10:00a Standup\n");
    EXPECT_TRUE(view->IsDayFilled(DayNumber(At(4, 18))));
    // Left, Up and Down within the grid move the day only.
    SendMessage(view->GetHandle(), WM_KEYDOWN, VK_LEFT, 0);
    SendMessage(view->GetHandle(), WM_KEYUP, VK_LEFT, 0);
    SendMessage(view->GetHandle(), WM_KEYDOWN, VK_UP, 0);
    SendMessage(view->GetHandle(), WM_KEYUP, VK_UP, 0);
    EXPECT_EQ(DayNumber(navigator.current.load()), DayNumber(At(4, 10)));
    EXPECT_EQ(view->GetFirstDay(), DayNumber(At(3, 8)));
}

TEST_F(MonthViewTest, NextAndPreviousShowThatMonthsGrid) {
    Start();
    ASSERT_TRUE(Settle());
    SendMessage(view->GetHandle(), APPMSG_NAV_NEXT, 0, 0);
    EXPECT_EQ(DayNumber(navigator.current.load()), DayNumber(At(4, 4)));
    EXPECT_EQ(view->GetFirstDay(), DayNumber(At(3, 29)));
    SendMessage(view->GetHandle(), APPMSG_NAV_PREV, 0, 0);
    SendMessage(view->GetHandle(), APPMSG_NAV_PREV, 0, 0);
    EXPECT_EQ(DayNumber(navigator.current.load()), DayNumber(At(2, 4)));
    EXPECT_EQ(view->GetFirstDay(), DayNumber(At(2, 1)));
    ASSERT_TRUE(Settle());
}

TEST_F(MonthViewTest, WithThePreviewTheFirstTapSelectsAndTheSecondOpensTheDay) {
    env.options.month.preview.SetCurrent(1);
    NewAppointment(u"Review", At(3, 18, 14), At(3, 18, 15));
    Start();
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(view->GetLayout().previewShown);
    const int cell = static_cast<int>(DayNumber(At(3, 18)) - view->GetFirstDay());
    const POINT p = CellCentre(cell);
    view->BeginTap(p.x, p.y);
    view->EndTap(p.x, p.y);
    EXPECT_EQ(DayNumber(navigator.current.load()), DayNumber(At(3, 18)));
    EXPECT_EQ(SwitchesToToday(), 0);
    ASSERT_TRUE(PumpUntil([&] { return Text(view->GetPreviewText()) == "2:00p-3:00p Review\n"; }, "the preview"));
    view->BeginTap(p.x, p.y);
    view->EndTap(p.x, p.y);
    Pump();
    EXPECT_EQ(SwitchesToToday(), 1);
    // A tap that ends on another cell does nothing.
    const POINT other = CellCentre(cell + 1);
    view->BeginTap(p.x, p.y);
    view->EndTap(other.x, other.y);
    Pump();
    EXPECT_EQ(SwitchesToToday(), 1);
    EXPECT_EQ(DayNumber(navigator.current.load()), DayNumber(At(3, 18)));
    // A tap on the pane opens the day too.
    const RECT pane = view->GetLayout().preview;
    view->BeginTap(pane.left + 5, pane.bottom - 3);
    view->EndTap(pane.left + 5, pane.bottom - 3);
    Pump();
    EXPECT_EQ(SwitchesToToday(), 2);
}

TEST_F(MonthViewTest, WithoutThePreviewATapOpensTheDayAtOnce) {
    Start();
    ASSERT_TRUE(Settle());
    const int cell = static_cast<int>(DayNumber(At(3, 25)) - view->GetFirstDay());
    const POINT p = CellCentre(cell);
    view->BeginTap(p.x, p.y);
    view->EndTap(p.x, p.y);
    Pump();
    EXPECT_EQ(DayNumber(navigator.current.load()), DayNumber(At(3, 25)));
    EXPECT_EQ(SwitchesToToday(), 1);
}

// The preview list is drawn into a part of the view's own window: however
// many rows it has, it never gives that window a scroll bar.
TEST_F(MonthViewTest, ALongPreviewListPutsNoScrollBarOnTheView) {
    env.options.month.preview.SetCurrent(1);
    for (int hour = 7; hour < 21; ++hour) NewAppointment(u"Busy", At(3, 4, hour), At(3, 4, hour, 30));
    Start();
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(PumpUntil([&] { return Text(view->GetPreviewText()).find("8:30p") != std::string::npos; },
                          "the preview's rows"));
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE;
    GetScrollInfo(view->GetHandle(), SB_VERT, &info);
    EXPECT_EQ(info.nMax, 0);
    EXPECT_EQ(info.nPage, 0u);
    RECT client{};
    GetClientRect(view->GetHandle(), &client);
    EXPECT_EQ(client.right, 240) << "the client area keeps its width";
}

TEST_F(MonthViewTest, DisplayCommandsChooseWhatTheCellsShow) {
    NewAppointment(u"Morning", At(3, 4, 9), At(3, 4, 10));
    NewAppointment(u"Afternoon", At(3, 4, 14), At(3, 4, 15));
    NewTask(u"Report", At(3, 4));
    Start();
    ASSERT_TRUE(Settle());
    struct Case {
        int display;
        const char* cell;
    } cases[] = {
        {MONTHDISPLAY_COUNTS, "\n4* 2/1\n"},   {MONTHDISPLAY_ITEMICONS, "\n4* morning afternoon tasks\n"},
        {MONTHDISPLAY_BUSYBAR, "\n4* busy\n"}, {MONTHDISPLAY_TEXT, "\n4* 9a:Morning | 2p:Afternoon | Report\n"},
        {MONTHDISPLAY_CATEGORIES, "\n4*"},     {MONTHDISPLAY_NOTHING, "\n4*\n"},
    };
    for (const Case& c : cases) {
        SendMessage(view->GetHandle(), WM_COMMAND, CView_Month::CommandOfDisplay(c.display), 0);
        EXPECT_EQ(env.options.month.display.GetCurrent(), static_cast<DWORD>(c.display));
        ASSERT_TRUE(PumpUntil(
            [&] {
                return view->CountFilled() == CView_Month::kCells &&
                       Text(view->GetCellsText()).find(c.cell) != std::string::npos;
            },
            c.cell))
            << Text(view->GetCellsText());
    }
}

// The right key's menu: the new items, the display popup with the mode
// checked, then Today and Go to Date, each in its place.
TEST_F(MonthViewTest, TheMenuHoldsTheNewItemsTheDisplayPopupTodayAndGoToDate) {
    Start();
    auto idAt = [](HMENU menu, int position) {
        MENUITEMINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID | MIIM_STATE | MIIM_SUBMENU;
        GetMenuItemInfo(menu, static_cast<UINT>(position), TRUE, &info);
        return info;
    };
    const HMENU popup = navigator.lastPopup;
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(idAt(popup, 0).wID, CMD_NEW_APPOINTMENT);
    EXPECT_EQ(idAt(popup, 1).wID, CMD_NEW_TASK);
    const HMENU display = idAt(popup, 2).hSubMenu;
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(idAt(popup, 3).wID, CMD_TODAY);
    EXPECT_EQ(idAt(popup, 4).wID, CMD_GOTO_DATE);
    EXPECT_EQ(idAt(display, 0).wID, CView_Month::kCmdTogglePreview);
    bool countsChecked = false;
    for (int i = 0; i < GetMenuItemCount(display); ++i) {
        const MENUITEMINFO item = idAt(display, i);
        EXPECT_NE(item.wID, CMD_TODAY) << "Today belongs to the menu, not to the display popup";
        EXPECT_NE(item.wID, CMD_GOTO_DATE);
        if (item.wID == CView_Month::CommandOfDisplay(MONTHDISPLAY_COUNTS))
            countsChecked = (item.fState & MFS_CHECKED) != 0;
    }
    EXPECT_TRUE(countsChecked);
}

// The UI thread moves the day, taps, resizes and reloads while the workers
// load and paint; every access to what they share is under the view lock,
// so ThreadSanitizer finds nothing to report.
TEST_F(MonthViewTest, UiThreadAndWorkersShareTheDaysOnlyUnderTheLock) {
    env.options.month.preview.SetCurrent(1);
    for (int d = 1; d <= 28; d += 3) NewAppointment(u"Meeting", At(3, d, 9), At(3, d, 10));
    NewTask(u"Report", At(3, 4));
    Start();
    ASSERT_TRUE(Settle());
    viewstest::WorkerRequests requests(*view, viewstest::WorkerRequests::Paints::too);
    const UINT keys[] = {VK_RIGHT, VK_DOWN, VK_LEFT, VK_UP};
    for (int i = 0; i < 200; ++i) {
        const UINT key = keys[i % 4];
        SendMessage(view->GetHandle(), WM_KEYDOWN, key, 0);
        if (i % 3 == 0) SendMessage(view->GetHandle(), WM_KEYUP, key, 0);
        const POINT p = CellCentre(i % CView_Month::kCells);
        view->BeginTap(p.x, p.y);
        view->EndTap(p.x + 1, p.y);
        if (i % 10 == 0) view->Reload();
        if (i % 25 == 0) SendMessage(view->GetHandle(), WM_COMMAND, CView_Month::kCmdTogglePreview, 0);
        SendMessage(view->GetHandle(), WM_SIZE, 0, MAKELPARAM(240, 268));
        view->GetCellsText();
        Pump();
    }
    requests.Stop();
    // A key still down holds the reload of a scrolled grid back.
    SendMessage(view->GetHandle(), WM_KEYUP, VK_RIGHT, 0);
    EXPECT_TRUE(Settle());
}

}  // namespace
