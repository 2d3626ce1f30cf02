// The view manager over views of the test's own: the view-id table, the
// order read from "App.ViewOrder" (repeated and unknown ids, too many
// pieces), stepping through the order, switching (refused for a view that
// is switched off or cannot show itself), the Back key's history, the PIM
// changes fanned out by folder, the clock, and the standard soft keys.
#include "views/ViewManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FrozenClock.h"
#include "Utf8.h"
#include "ViewsTesting.h"
#include "pim/CategoryRecord.h"
#include "pim/PimDefs.h"
#include "platform/crt.h"
#include "utilities/DateTime.h"
#include "views/View.h"
#include "views/ViewCommands.h"
#include "views/ViewHost.h"
#include "views/ViewIdTable.h"
#include "views/ViewMenus.h"

namespace {

// 2026-03-04 is a Wednesday.
DATE At(int day, int hour = 0, int minute = 0) { return MakeDate(3, day, 2026, hour, minute); }

// A null pointer prints as "(null)", so a failed comparison tells a missing name from an empty
// one, and the table test can label its null keyword row.
std::string Utf8(const WCHAR* text) { return text ? pal::testing::ToUtf8(text) : std::string("(null)"); }

// A view that shows an empty window of its own and records what the
// manager tells it.
class FakeView : public CView {
public:
    // One text id yields both names: the short name id lies 20 above the long one, so Week with
    // 1301 gets 1321.
    FakeView(int id, int mask, UINT nameText) {
        viewId = id;
        folderMask = mask;
        nameTextId = static_cast<int>(nameText);
        shortNameTextId = static_cast<int>(nameText) + 20;
    }
    // Stops the workers while the FakeView part still exists. Once the base destructor runs, the
    // overrides and recording vectors here are already gone.
    ~FakeView() override { StopWorkers(); }

    // The call is counted before failShow is looked at, so a refused show still counts. A count of
    // 0 therefore proves that the manager turned the switch down without asking the view.
    BOOL Show(HWND parent) override {
        ++shows;
        if (failShow) return FALSE;
        // The window is made at the first show and reused later. Fitting it on each show gives a
        // reused window the parent's present size.
        if (GetHandle() == nullptr)
            Create(u"Test.FakeView", u"", WS_CHILD, 0, 0, 0, 0, 0, parent, nullptr, nullptr, nullptr, nullptr);
        if (GetHandle() == nullptr) return FALSE;
        FitToParent(TRUE);
        return CView::Show(parent);
    }
    // This recorder and the four after it do not call the CView versions. They just note what
    // arrived, in order, so a test reads the manager's own calls.
    void OnPimFolderChanged(UINT folder, CEOID oid, UINT message) override {
        changes.push_back({folder, oid, message});
    }
    void OnCurrentDateChanged(DATE date) override { dates.push_back(date); }
    void Refresh(int force) override { refreshes.push_back(force); }
    void UpdateTitle() override { ++titles; }
    void OnCategoryFilterChanged() override { ++filterChanges; }

    // A view that was never shown has no window, hence the null check first. IsWindowVisible also
    // takes the parents into account, so the main window has to be visible for this to be true.
    BOOL IsShown() const { return GetHandle() != nullptr && IsWindowVisible(GetHandle()); }

    // The field order matters: OnPimFolderChanged fills this by position as folder, oid, message.
    struct Change {
        UINT folder;
        CEOID oid;
        UINT message;
    };
    // Set by a test to make Show fail before any window is created, as if the window could not be
    // made.
    BOOL failShow = FALSE;
    int shows = 0;
    int titles = 0;
    int filterChanges = 0;
    std::vector<Change> changes;
    std::vector<DATE> dates;
    std::vector<int> refreshes;
};

// Plays the shell and the selection dialog. A selection returns pickAnswer at once without showing
// anything, and the owners and managers it was called with stay in call order for later checks.
class RecordingHost : public CViewHost {
public:
    void NavigateBack() override { ++backs; }
    int RunViewSelection(HWND owner, CViewManager* manager) override {
        pickOwners.push_back(owner);
        pickManagers.push_back(manager);
        return pickAnswer;
    }
    int backs = 0;
    std::vector<HWND> pickOwners;
    std::vector<CViewManager*> pickManagers;
    int pickAnswer = 0;
};

// Adds no behavior of its own, so moving the main window does not resize the views. A test that
// moves it has to call ResizeAll itself.
LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// Each test gets a fresh manager, a real main window and a recording host. Tests that need views
// call RegisterSeven or register their own, and what they register is kept alive in the views
// vector.
class ViewManagerTest : public viewstest::ViewsTest {
protected:
    // Declared ahead of the manager, so both the manager's construction and Init run under the
    // frozen time. The midnight test depends on this when it expects 4 March as the first current
    // date.
    pal::testing::FrozenClock clock{"2026-03-04T08:00:00"};

    // The services, with the recording host in them, are set before the window and the manager
    // start up, so anything that asks for the host from then on finds this one.
    void SetUp() override {
        env.services.host = &host;
        SetViewServices(env.services);
        main = viewstest::MakeMainWindow(MainProc);
        ASSERT_NE(main, nullptr);
        manager.Init();
        manager.SetMainWindow(main);
    }
    // The views go first, while the main window that parents their windows still exists. The
    // manager was given plain pointers to them, so it must not be asked for a view after this.
    // Resetting the services keeps the host of a finished test from being reached by the next one.
    // The null check covers a SetUp that stopped early.
    void TearDown() override {
        views.clear();
        if (main != nullptr) DestroyWindow(main);
        SetViewServices(CViewServices());
    }

    // The program's seven views, registered in its default order.
    void RegisterSeven() {
        // The mask is a set of folder bits: Contacts has 1, Tasks 2, Month 4, and 7 covers all
        // three. The PIM change test below relies on these values.
        struct Row {
            int id;
            int mask;
            UINT name;
        } rows[] = {
            {VIEW_TODAY, 7, 1303}, {VIEW_AGENDA, 7, 1300},   {VIEW_WEEK, 7, 1301},   {VIEW_MONTH, 4, 1302},
            {VIEW_TASKS, 2, 1306}, {VIEW_CONTACTS, 1, 1307}, {VIEW_SEARCH, 7, 1310},
        };
        for (const Row& r : rows) {
            // The vector owns the view and the manager gets a plain pointer. Holding each view
            // through unique_ptr keeps its address the same when the vector grows.
            views.push_back(std::make_unique<FakeView>(r.id, r.mask, r.name));
            ASSERT_TRUE(manager.Register(views.back().get()));
        }
        // Registering leaves a view switched off, so this call is what makes the seven available
        // to SwitchTo. It also makes Week the current view, though no window is shown yet.
        const int order[] = {2, 1, 3, 6, 8, 9, 11};
        manager.SetOrder(VIEW_WEEK, order, 7);
    }
    // The cast holds because each view these tests register is a FakeView. Pass the id of a
    // registered view, since callers use the result without a null check.
    FakeView* View(int id) { return static_cast<FakeView*>(manager.FindView(id)); }

    // The order table as "id" or "id-" (switched off), joined with ",".
    std::string Order() {
        // Walks all the slots and skips those with id 0, which are empty. With Today on and Agenda
        // off the text is "2,1-".
        std::string text;
        for (int i = 0; i < CViewManager::kMaxViews; ++i) {
            const int id = manager.GetOrderId(i);
            if (id == 0) continue;
            if (!text.empty()) text += ",";
            text += std::to_string(id) + (manager.IsOrderEnabled(i) ? "" : "-");
        }
        return text;
    }
    // Slot 0 holds the oldest view left and the last slot that is not zero the newest. Unused
    // slots are 0 and are kept, so the result has kMaxHistory entries whatever was recorded.
    std::vector<int> History() {
        std::vector<int> ids;
        for (int i = 0; i < CViewManager::kMaxHistory; ++i) ids.push_back(manager.GetHistory(i));
        return ids;
    }
    // The item is looked up by position, not by command id. cch goes in as the buffer size in
    // characters. A missing item gives "(none)", which differs from an item whose text is empty.
    std::string MenuText(HMENU menu, int position) {
        WCHAR text[128] = {};
        MENUITEMINFO info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_TYPE | MIIM_ID;
        info.dwTypeData = text;
        info.cch = 128;
        if (!GetMenuItemInfo(menu, static_cast<UINT>(position), TRUE, &info)) return "(none)";
        return Utf8(text);
    }
    // A separator has id 0, and a failed lookup leaves the zeroed wID at 0 too. Check the item
    // count before taking a 0 from here to mean a separator.
    UINT MenuId(HMENU menu, int position) {
        MENUITEMINFO info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID;
        GetMenuItemInfo(menu, static_cast<UINT>(position), TRUE, &info);
        return info.wID;
    }

    RecordingHost host;
    HWND main = nullptr;
    CViewManager manager;
    std::vector<std::unique_ptr<FakeView>> views;
};

// Keywords are matched whole and without regard to case: "TODAY" gives 2, while "weeks" gives 0
// although it starts with a known word. Empty and null text also give 0.
TEST_F(ViewManagerTest, TheViewIdTableMapsKeywordsAndNames) {
    struct Row {
        const WCHAR* word;
        int id;
    } words[] = {{u"agenda", 1},  {u"TODAY", 2},     {u"Week", 3},  {u"hrweek", 4},   {u"hrday", 5},
                 {u"month", 6},   {u"year", 7},      {u"tasks", 8}, {u"contacts", 9}, {u"notes", 10},
                 {u"search", 11}, {u"calendar", 12}, {u"weeks", 0}, {u"", 0},         {nullptr, 0}};
    for (const Row& r : words) {
        EXPECT_EQ(ViewIdFromKeyword(r.word), r.id) << Utf8(r.word);
        // The way back from id to keyword is checked just for rows with a real id. A row with id 0
        // has no keyword to return to, and null must not reach _wcsicmp.
        if (r.id != 0 && r.word != nullptr) {
            EXPECT_EQ(_wcsicmp(ViewIdToKeyword(r.id), r.word), 0) << r.id;
        }
    }
    // The last id in the table is 12, so 13 is unknown. An unknown id gives an empty keyword,
    // whereas the name lookups further down answer "<>" for one.
    EXPECT_EQ(Utf8(ViewIdToKeyword(13)), "");
    EXPECT_EQ(Utf8(GetViewNameById(VIEW_AGENDA)), "Agenda");
    EXPECT_EQ(Utf8(GetViewShortNameById(VIEW_HRWEEK)), "Hr Week");
    EXPECT_EQ(Utf8(GetViewNameById(VIEW_YEAR)), "");  // a row without a name text
    EXPECT_EQ(Utf8(GetViewNameById(VIEW_CALENDAR)), "");
    EXPECT_EQ(Utf8(GetViewNameById(0)), "<>");  // not in the table
    EXPECT_EQ(Utf8(GetViewShortNameById(99)), "<>");
}

// Fills the table to its limit and then tries one more. The extra view is a local that dies before
// TearDown, so it matters that the refusal leaves the manager and the view unconnected.
TEST_F(ViewManagerTest, RegistersSixteenViewsAndRefusesMore) {
    for (int id = 1; id <= CViewManager::kMaxViews; ++id) {
        views.push_back(std::make_unique<FakeView>(id, 7, 1300));
        EXPECT_TRUE(manager.Register(views.back().get())) << id;
        EXPECT_EQ(views.back()->GetManager(), &manager);
    }
    FakeView seventeenth(17, 7, 1300);
    EXPECT_FALSE(manager.Register(&seventeenth));
    EXPECT_EQ(seventeenth.GetManager(), nullptr);
    EXPECT_FALSE(manager.Register(nullptr));
    // No order has been set, so these entries are still switched off, and TRUE counts them all the
    // same.
    EXPECT_EQ(manager.CountViews(TRUE), 16);
    // Each registered view has a switched-off entry at its own index.
    EXPECT_EQ(manager.GetOrderId(15), 16);
    EXPECT_FALSE(manager.IsOrderEnabled(15));
}

// Named views come first, switched on, in the order of their first mention. The rest follow
// switched off, in the order they were registered. If no piece names a registered view, Today
// alone is switched on. The wanted view stays current if it is on, otherwise the first entry takes
// over: for "8" that is Tasks.
TEST_F(ViewManagerTest, TheSavedOrderEnablesTheViewsItNamesAndKeepsTheCurrentOneWhenItCan) {
    RegisterSeven();
    ASSERT_EQ(Order(), "2,1,3,6,8,9,11");
    ASSERT_EQ(manager.GetCurrentId(), VIEW_WEEK);
    struct Case {
        const char* name;
        const WCHAR* text;
        const char* order;
        int current;
    } cases[] = {
        {"three views, Week among them", u"2,1,3", "2,1,3,6-,8-,9-,11-", VIEW_WEEK},
        {"Week left out", u"8", "8,2-,1-,3-,6-,9-,11-", VIEW_TASKS},
        {"nothing registered", u"x,99", "2,1-,3-,6-,8-,9-,11-", VIEW_TODAY},
        {"null text", nullptr, "2,1-,3-,6-,8-,9-,11-", VIEW_TODAY},
        {"blank pieces and a negative id", u",,-3,6, 2", "6,2,1-,3-,8-,9-,11-", VIEW_MONTH},
        {"every id twice", u"1,1,2,2,3,3,6,6,8,8,9,9,11,11,2,1", "1,2,3,6,8,9,11", VIEW_WEEK},
        {"a seventeenth piece is not read", u"99,99,99,99,99,99,99,99,99,99,99,99,99,99,99,99,9",
         "2,1-,3-,6-,8-,9-,11-", VIEW_TODAY},
    };
    // The cases share one manager, so each parse starts from the table the last one left. The
    // third case shows that nothing carries over: Tasks led the order after "8", yet it is back
    // between Month and Contacts.
    for (const Case& c : cases) {
        manager.ParseOrder(VIEW_WEEK, c.text);
        EXPECT_EQ(Order(), c.order) << c.name;
        EXPECT_EQ(manager.GetCurrentId(), c.current) << c.name;
    }
}

// The text has as many pieces as the table has slots, so a table that stored every repeat would
// already be full before the other fifteen views were added.
TEST_F(ViewManagerTest, AnOrderOfRepeatedIdsNeverRunsPastTheTable) {
    // Sixteen views and an order that names one of them sixteen times: one
    // entry for it, and every other view once after it.
    for (int id = 1; id <= CViewManager::kMaxViews; ++id) {
        views.push_back(std::make_unique<FakeView>(id, 7, 1300));
        ASSERT_TRUE(manager.Register(views.back().get()));
    }
    // A current id of 0 asks for no view in particular, so the first switched-on entry, 5, becomes
    // current.
    manager.ParseOrder(0, u"5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5");
    EXPECT_EQ(Order(), "5,1-,2-,3-,4-,6-,7-,8-,9-,10-,11-,12-,13-,14-,15-,16-");
    EXPECT_EQ(manager.GetCurrentId(), 5);
    CeString text;
    // The return value is the number of ids written. TRUE includes the switched-off entries, with
    // no mark on them, and FALSE writes just those switched on.
    EXPECT_EQ(manager.FormatOrder(text, TRUE), 16);
    EXPECT_EQ(Utf8(text.c_str()), "5,1,2,3,4,6,7,8,9,10,11,12,13,14,15,16");
    EXPECT_EQ(manager.FormatOrder(text, FALSE), 1);
    EXPECT_EQ(Utf8(text.c_str()), "5");
}

// The caller receives one allocated block with a slot for each possible view and frees it with
// LocalFree, as is done after both successful calls here.
TEST_F(ViewManagerTest, ExportOrderHandsEveryEntryWithItsNames) {
    RegisterSeven();
    manager.ParseOrder(0, u"3,1");
    int current = 0;
    CViewOrderEntry* entries = nullptr;
    // The flag changes the count, not the contents. FALSE returns 2 for Week and Agenda, yet the
    // block also holds the switched-off entries after them, starting with Today.
    EXPECT_EQ(manager.ExportOrder(&current, &entries, FALSE), 2);
    ASSERT_NE(entries, nullptr);
    EXPECT_EQ(current, VIEW_WEEK);
    EXPECT_EQ(entries[0].viewId, VIEW_WEEK);
    EXPECT_EQ(entries[0].enabled, 1);
    EXPECT_EQ(Utf8(entries[0].name), "Week");
    EXPECT_EQ(Utf8(entries[1].shortName), "Agenda");
    EXPECT_EQ(entries[2].viewId, VIEW_TODAY);
    EXPECT_EQ(entries[2].enabled, 0);
    EXPECT_EQ(entries[7].viewId, 0);  // empty entries are zero
    EXPECT_EQ(entries[15].name[0], 0);
    LocalFree(entries);
    // The current id is optional and may be null. The entries pointer is not: without it the call
    // returns 0.
    EXPECT_EQ(manager.ExportOrder(nullptr, &entries, TRUE), 7);
    LocalFree(entries);
    EXPECT_EQ(manager.ExportOrder(&current, nullptr, TRUE), 0);
}

// The order puts Today, Agenda and Week at indexes 0, 1 and 2, with four switched-off entries
// behind them. Stepping has to pass over those four in both directions.
TEST_F(ViewManagerTest, NextAndPreviousWrapThroughTheSwitchedOnViews) {
    RegisterSeven();
    manager.ParseOrder(0, u"2,1,3");
    ASSERT_TRUE(manager.SwitchTo(VIEW_WEEK, TRUE));
    EXPECT_EQ(manager.GetOrderId(manager.GetNextIndex()), VIEW_TODAY);  // from the last enabled entry
    EXPECT_EQ(manager.GetOrderId(manager.GetPrevIndex()), VIEW_AGENDA);
    // The argument is a step, not an index: 1 names the next view and -1 the previous one. Another
    // value such as 2 gives null.
    EXPECT_EQ(Utf8(manager.GetViewName(1)), "Today");
    EXPECT_EQ(Utf8(manager.GetViewName(-1)), "Agenda");
    EXPECT_EQ(manager.GetViewName(2), nullptr);
    ASSERT_TRUE(manager.ShowNextView());
    EXPECT_EQ(manager.GetCurrentId(), VIEW_TODAY);
    ASSERT_TRUE(manager.ShowPrevView());  // from the first entry to the last enabled one
    EXPECT_EQ(manager.GetCurrentId(), VIEW_WEEK);

    // With one view switched on, next is that view itself.
    manager.ParseOrder(0, u"3");
    EXPECT_EQ(manager.GetNextIndex(), manager.GetCurrentIndex());
    EXPECT_EQ(manager.GetPrevIndex(), manager.GetCurrentIndex());
}

// Follows one view after another through the main window: the new one is shown and gets the focus,
// its id is stored in viewLast, and the one before it is hidden but kept.
TEST_F(ViewManagerTest, SwitchingShowsOneViewAndRemembersItAsTheLastView) {
    RegisterSeven();
    ASSERT_TRUE(manager.SwitchTo(VIEW_MONTH, TRUE));
    EXPECT_TRUE(View(VIEW_MONTH)->IsShown());
    EXPECT_EQ(GetFocus(), View(VIEW_MONTH)->GetHandle());
    EXPECT_EQ(env.options.app.viewLast.GetCurrent(), static_cast<DWORD>(VIEW_MONTH));
    ASSERT_TRUE(manager.SwitchTo(VIEW_AGENDA, TRUE));
    EXPECT_TRUE(View(VIEW_AGENDA)->IsShown());
    EXPECT_FALSE(View(VIEW_MONTH)->IsShown());
    EXPECT_TRUE(View(VIEW_MONTH)->AreWorkersStarted());  // hidden views keep their workers waiting
    // 0 is the current view.
    ASSERT_TRUE(manager.SwitchTo(0, TRUE));
    EXPECT_EQ(manager.GetCurrentId(), VIEW_AGENDA);
    // The view window fills the main window's client area, and follows it.
    RECT client{};
    GetClientRect(main, &client);
    RECT shown{};
    GetClientRect(View(VIEW_AGENDA)->GetHandle(), &shown);
    EXPECT_EQ(shown.right, client.right);
    EXPECT_EQ(shown.bottom, client.bottom);
    // The expected height is the full 200 given here, so this main window loses nothing to a
    // caption or frame.
    MoveWindow(main, 0, 26, 240, 200, FALSE);
    manager.ResizeAll();
    GetClientRect(View(VIEW_AGENDA)->GetHandle(), &shown);
    EXPECT_EQ(shown.bottom, 200);
}

// Each case fails for a different reason, and after each one Week must still be current and
// visible with an empty history. A failed switch must not hide the old view or record it as left.
TEST_F(ViewManagerTest, ASwitchThatCannotShowItsViewFailsAndTheShownViewStaysCurrent) {
    RegisterSeven();
    ASSERT_TRUE(manager.SwitchTo(VIEW_WEEK, TRUE));
    struct Case {
        const char* name;
        int id;
    } cases[] = {{"not registered", VIEW_HRWEEK},
                 {"not a view id at all", 99},
                 {"switched off", VIEW_SEARCH},
                 {"its window cannot be made", VIEW_TASKS}};
    // Tasks stays switched on, so its failure can come from failShow alone. Search is left out of
    // the text, which switches it off.
    manager.ParseOrder(0, u"2,1,3,6,8");
    View(VIEW_TASKS)->failShow = TRUE;
    for (const Case& c : cases) {
        EXPECT_FALSE(manager.SwitchTo(c.id, TRUE)) << c.name;
        EXPECT_EQ(manager.GetCurrentId(), VIEW_WEEK) << c.name;
        EXPECT_TRUE(View(VIEW_WEEK)->IsShown()) << c.name;
        EXPECT_EQ(History(), std::vector<int>({0, 0, 0, 0, 0})) << c.name;
    }
    // A switched-off view is refused before its Show is called.
    EXPECT_EQ(View(VIEW_SEARCH)->shows, 0);
    EXPECT_EQ(env.options.app.viewLast.GetCurrent(), static_cast<DWORD>(VIEW_WEEK));
    // Next from Month is Tasks, which cannot show itself.
    ASSERT_TRUE(manager.SwitchTo(VIEW_MONTH, TRUE));
    // Stepping does not go on to the view after one that fails. Month stays, and the history holds
    // just Week, left by the switch to Month that succeeded.
    EXPECT_FALSE(manager.ShowNextView());
    EXPECT_EQ(manager.GetCurrentId(), VIEW_MONTH);
    EXPECT_TRUE(View(VIEW_MONTH)->IsShown());
    EXPECT_FALSE(View(VIEW_TASKS)->IsShown());
    EXPECT_EQ(History(), std::vector<int>({VIEW_WEEK, 0, 0, 0, 0}));
}

// Seven switches leave six views behind, one more than the history holds, so Today, the oldest,
// drops out and Agenda moves to the front.
TEST_F(ViewManagerTest, TheHistoryKeepsTheFiveMostRecentViewsLeftForTheBackKey) {
    RegisterSeven();
    // The first switch since start records nothing.
    const int ids[] = {VIEW_TODAY, VIEW_AGENDA, VIEW_WEEK, VIEW_MONTH, VIEW_TASKS, VIEW_CONTACTS, VIEW_SEARCH};
    for (int id : ids) ASSERT_TRUE(manager.SwitchTo(id, TRUE));
    EXPECT_EQ(History(), std::vector<int>({VIEW_AGENDA, VIEW_WEEK, VIEW_MONTH, VIEW_TASKS, VIEW_CONTACTS}));
    // Back takes the newest entry first and does not record the view it leaves. If it did, the
    // second press would return to Search instead of going on to Tasks.
    for (int expected : {VIEW_CONTACTS, VIEW_TASKS, VIEW_MONTH, VIEW_WEEK, VIEW_AGENDA}) {
        EXPECT_TRUE(manager.GoBack(TRUE));
        EXPECT_EQ(manager.GetCurrentId(), expected);
        EXPECT_TRUE(View(expected)->IsShown());
    }
    EXPECT_EQ(host.backs, 0);
    // Nothing left: the Back key goes to the shell.
    EXPECT_FALSE(manager.GoBack(TRUE));
    EXPECT_EQ(host.backs, 1);
    // With FALSE an empty history is reported by the return value alone, and the host is not
    // called.
    EXPECT_FALSE(manager.GoBack(FALSE));
    EXPECT_EQ(host.backs, 1);
}

// Leaving Today and then Agenda records both. Back removes Agenda and returns to it, leaving Today
// in the list. Moving on to Week and then Today adds Agenda and Week again, so each stands there
// once.
TEST_F(ViewManagerTest, GoingBackAndForthRecordsEachViewOnce) {
    RegisterSeven();
    ASSERT_TRUE(manager.SwitchTo(VIEW_TODAY, TRUE));
    ASSERT_TRUE(manager.SwitchTo(VIEW_AGENDA, TRUE));
    ASSERT_TRUE(manager.SwitchTo(VIEW_TODAY, TRUE));
    EXPECT_EQ(History(), std::vector<int>({VIEW_TODAY, VIEW_AGENDA, 0, 0, 0}));
    EXPECT_TRUE(manager.GoBack(TRUE));
    EXPECT_EQ(manager.GetCurrentId(), VIEW_AGENDA);
    ASSERT_TRUE(manager.SwitchTo(VIEW_WEEK, TRUE));
    ASSERT_TRUE(manager.SwitchTo(VIEW_TODAY, TRUE));
    EXPECT_EQ(History(), std::vector<int>({VIEW_TODAY, VIEW_AGENDA, VIEW_WEEK, 0, 0}));
    // A view switched off since it was left is passed over.
    manager.ParseOrder(0, u"2,1");
    EXPECT_TRUE(manager.GoBack(TRUE));
    EXPECT_EQ(manager.GetCurrentId(), VIEW_AGENDA);
}

// The view selection dialog is owned by the window given, else the current
// view's, else the main window; its answer is the pick.
TEST_F(ViewManagerTest, PickViewRunsTheSelectionOverTheRightOwner) {
    RegisterSeven();
    host.pickAnswer = VIEW_MONTH;
    // Week is already the current view here but has no window yet, so the main window becomes the
    // owner.
    EXPECT_EQ(manager.PickView(nullptr), VIEW_MONTH) << "before any view shows";
    ASSERT_TRUE(manager.SwitchTo(VIEW_TASKS, TRUE));
    EXPECT_EQ(manager.PickView(nullptr), VIEW_MONTH);
    host.pickAnswer = 0;
    // The window passed in wins even though Tasks is showing. The host's 0 comes back unchanged as
    // the answer.
    EXPECT_EQ(manager.PickView(main), 0);
    ASSERT_EQ(host.pickOwners.size(), 3u);
    EXPECT_EQ(host.pickOwners[0], main);
    EXPECT_EQ(host.pickOwners[1], View(VIEW_TASKS)->GetHandle());
    EXPECT_EQ(host.pickOwners[2], main);
    for (CViewManager* asked : host.pickManagers) EXPECT_EQ(asked, &manager);
    EXPECT_EQ(manager.GetCurrentId(), VIEW_TASKS) << "picking alone switches nothing";
}

// A change must match a view's folder mask and the view must be switched on. Week and Search have
// mask 7, so their absence from each list comes from being switched off. No view has been shown in
// this test, so being visible is not needed.
TEST_F(ViewManagerTest, PimChangesReachTheSwitchedOnViewsThatShowTheirFolder) {
    RegisterSeven();
    manager.ParseOrder(0, u"2,1,6,8,9");  // Week and Search switched off
    struct Case {
        UINT folder;
        std::vector<int> reached;
    } cases[] = {
        {PIMFOLDER_CALENDAR, {VIEW_TODAY, VIEW_AGENDA, VIEW_MONTH}},
        {PIMFOLDER_TASKS, {VIEW_TODAY, VIEW_AGENDA, VIEW_TASKS}},
        {PIMFOLDER_CONTACTS, {VIEW_TODAY, VIEW_AGENDA, VIEW_CONTACTS}},
        {11, {}},
    };
    for (const Case& c : cases) {
        for (auto& v : views) v->changes.clear();
        manager.NotifyPimChange(c.folder, 0x40000123, 0x8105);
        std::vector<int> reached;
        // Collects ids in the order of registration, not of the calls, so the expected lists are
        // written in that order.
        for (auto& v : views) {
            if (v->changes.empty()) continue;
            reached.push_back(v->GetViewId());
            EXPECT_EQ(v->changes[0].oid, 0x40000123u);
            EXPECT_EQ(v->changes[0].message, 0x8105u);
            EXPECT_EQ(v->changes[0].folder, c.folder);
        }
        EXPECT_EQ(reached, c.reached) << c.folder;
    }
}

TEST_F(ViewManagerTest, AtMidnightTheCurrentDateJumpsToTheNewDay) {
    RegisterSeven();
    ASSERT_TRUE(manager.SwitchTo(VIEW_AGENDA, TRUE));
    EXPECT_EQ(manager.GetCurrentDate(), At(4));
    // AddDays moves the date without telling the view, which is why its list of dates is still
    // empty after the next tick. A DATE counts days, so At(4) - 10 is 22 February.
    manager.AddDays(-10);  // the user looks at another week
    manager.OnClockTick(At(4, 23, 59));
    EXPECT_EQ(manager.GetCurrentDate(), At(4) - 10);
    EXPECT_TRUE(View(VIEW_AGENDA)->dates.empty());
    // The first tick of a new day overrides the date the user had moved to and tells the current
    // view once. The tick a minute later falls on the same day and tells it nothing.
    manager.OnClockTick(At(5, 0, 0));
    EXPECT_EQ(manager.GetCurrentDate(), At(5));
    ASSERT_EQ(View(VIEW_AGENDA)->dates.size(), 1u);
    EXPECT_EQ(View(VIEW_AGENDA)->dates[0], At(5, 0, 0));
    manager.OnClockTick(At(5, 0, 1));
    EXPECT_EQ(View(VIEW_AGENDA)->dates.size(), 1u);
    // The Today view's title follows every tick.
    ASSERT_TRUE(manager.SwitchTo(VIEW_TODAY, TRUE));
    manager.OnClockTick(At(5, 0, 2));
    EXPECT_EQ(View(VIEW_TODAY)->titles, 1);
    EXPECT_EQ(View(VIEW_AGENDA)->titles, 0);
}

TEST_F(ViewManagerTest, OnTheHourTheCurrentViewAppliesTheTimeFiltersAgain) {
    RegisterSeven();
    ASSERT_TRUE(manager.SwitchTo(VIEW_AGENDA, TRUE));
    FakeView* agenda = View(VIEW_AGENDA);
    // Taken as a baseline, so calls made while switching to the view do not disturb the counts
    // below.
    const int before = agenda->filterChanges;
    manager.OnClockTick(At(4, 9, 0));
    EXPECT_EQ(agenda->filterChanges, before) << "no category has a time filter";

    // From here on a category with a time filter exists, so the next full hour has something to
    // apply. The 9:00 tick above had none and left the view alone.
    env.AddNightCategory();
    manager.OnClockTick(At(4, 9, 30));
    EXPECT_EQ(agenda->filterChanges, before) << "not between the hours";
    manager.OnClockTick(At(4, 10, 0));
    EXPECT_EQ(agenda->filterChanges, before + 1);
    EXPECT_EQ(View(VIEW_WEEK)->filterChanges, 0) << "only the current view";
}

TEST_F(ViewManagerTest, CurrentDateIsAlwaysAWholeDay) {
    RegisterSeven();
    ASSERT_TRUE(manager.SwitchTo(VIEW_AGENDA, TRUE));
    // TRUE tells the current view about the change. The manager drops the time for its own copy,
    // so 20 March 15:30 is kept as 20 March.
    manager.SetCurrentDate(At(20, 15, 30), TRUE);
    EXPECT_EQ(manager.GetCurrentDate(), At(20));
    ASSERT_EQ(View(VIEW_AGENDA)->dates.size(), 1u);
    EXPECT_EQ(View(VIEW_AGENDA)->dates[0], At(20, 15, 30));  // the view hears the date as given
    // Crosses into February, which has 28 days in 2026: 20 days back from 20 March is 28 February,
    // and five more give the 23rd.
    manager.AddDays(-25);
    EXPECT_EQ(manager.GetCurrentDate(), MakeDate(2, 23, 2026, 0, 0));
    // With FALSE the date changes silently, so the view's list keeps its single entry.
    manager.SetCurrentDate(At(1), FALSE);
    EXPECT_EQ(View(VIEW_AGENDA)->dates.size(), 1u);
    manager.RefreshViews();
    EXPECT_EQ(View(VIEW_AGENDA)->refreshes, std::vector<int>({1}));
}

TEST_F(ViewManagerTest, TheStandardSoftKeysNameTheNextViewAndHoldSettingsAndExit) {
    RegisterSeven();
    // 0 puts the next view on the left soft key, and 1, set near the end of this test, puts the
    // view selection there.
    env.options.app.viewMenu.SetCurrent(0);
    manager.ParseOrder(0, u"3,6");
    ASSERT_TRUE(manager.SwitchTo(VIEW_WEEK, TRUE));

    CViewMenus menus;
    // The three flags, as the calls below show: the first marks the filter as on in its text, the
    // second leaves out the Filter submenu, and the third builds the left key alone, without the
    // Menu popup.
    ASSERT_TRUE(manager.CreateViewMenu(&menus, FALSE, FALSE, FALSE));
    ASSERT_EQ(GetMenuItemCount(menus.menuBar), 2);
    EXPECT_EQ(MenuText(menus.menuBar, 0), "Month");
    EXPECT_EQ(MenuId(menus.menuBar, 0), CMD_NEXT_VIEW);
    EXPECT_EQ(MenuText(menus.menuBar, 1), "Menu");
    ASSERT_EQ(GetSubMenu(menus.menuBar, 1), menus.popup);
    ASSERT_EQ(GetMenuItemCount(menus.popup), 4);
    EXPECT_EQ(MenuId(menus.popup, 0), 0u);  // the separator the views insert in front of
    EXPECT_EQ(MenuId(menus.popup, 1), CMD_SETTINGS);
    EXPECT_EQ(MenuText(menus.popup, 2), "Filter");
    EXPECT_EQ(GetSubMenu(menus.popup, 2), menus.subPopup);
    EXPECT_EQ(MenuId(menus.popup, 3), CMD_EXIT);
    EXPECT_EQ(MenuText(menus.popup, 3), "Exit");
    // Destroying the bar also destroys the popups attached to it, so the handles in menus are dead
    // until the next CreateViewMenu fills them in again.
    DestroyMenu(menus.menuBar);

    ASSERT_TRUE(manager.CreateViewMenu(&menus, TRUE, FALSE, FALSE));
    EXPECT_EQ(MenuText(menus.popup, 2), "Filter (on)");
    DestroyMenu(menus.menuBar);
    ASSERT_TRUE(manager.CreateViewMenu(&menus, FALSE, TRUE, FALSE));
    EXPECT_EQ(GetMenuItemCount(menus.popup), 3);
    // The earlier calls had set this handle, so null here shows that CreateViewMenu clears what it
    // does not build.
    EXPECT_EQ(menus.subPopup, nullptr);
    DestroyMenu(menus.menuBar);
    ASSERT_TRUE(manager.CreateViewMenu(&menus, FALSE, FALSE, TRUE));
    EXPECT_EQ(GetMenuItemCount(menus.menuBar), 1);
    EXPECT_EQ(menus.popup, nullptr);
    DestroyMenu(menus.menuBar);

    // No other view switched on: nothing to name.
    manager.ParseOrder(0, u"3");
    ASSERT_TRUE(manager.CreateViewMenu(&menus, FALSE, FALSE, TRUE));
    EXPECT_EQ(MenuText(menus.menuBar, 0), "Next");
    DestroyMenu(menus.menuBar);
    // The view menu instead of the next view.
    env.options.app.viewMenu.SetCurrent(1);
    ASSERT_TRUE(manager.CreateViewMenu(&menus, FALSE, FALSE, TRUE));
    EXPECT_EQ(MenuText(menus.menuBar, 0), "Views...");
    EXPECT_EQ(MenuId(menus.menuBar, 0), CMD_SELECT_VIEW);
    DestroyMenu(menus.menuBar);
    // Without a struct to receive the handles the call fails.
    EXPECT_FALSE(manager.CreateViewMenu(nullptr, FALSE, FALSE, FALSE));
}

}  // namespace
