/*
 * Checks two choices made at start-up: which view a calendar request leads to, and which view is
 * shown first. Each test runs a table of inputs and expected view ids through the function under
 * test, with the set of registered views handed in as a predicate. A failing row prints its edge
 * text, and the rows after it still run.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/CommandLine.h"
#include "app/StartupChoices.h"
#include "views/ViewIdTable.h"

namespace {

TEST(StartupChoices, CalendarStandsForTheStartupCalendarView) {
    struct Case {
        const char* edge;
        int viewId;
        DWORD startupView;
        int expected;
    };
    const Case cases[] = {
        {"a start-up view of 1 to 7 is taken", VIEW_CALENDAR, VIEW_MONTH, VIEW_MONTH},
        {"Tasks (8) is no calendar view: Today", VIEW_CALENDAR, VIEW_TASKS, VIEW_TODAY},
        {"0 (the last view): Today", VIEW_CALENDAR, 0, VIEW_TODAY},
        {"other views are kept", VIEW_WEEK, VIEW_MONTH, VIEW_WEEK},
    };
    for (const Case& c : cases) EXPECT_EQ(MapCalendarView(c.viewId, c.startupView), c.expected) << c.edge;
}

TEST(StartupChoices, FirstView) {
    // VIEW_HRWEEK is left out on purpose: the second row needs a goto view that is not registered.
    const std::set<int> ours = {VIEW_TODAY, VIEW_AGENDA, VIEW_WEEK, VIEW_MONTH, VIEW_TASKS, VIEW_CONTACTS, VIEW_SEARCH};
    struct Case {
        const char* edge;
        // The rows fill this by position: command, goto view, start-up view, last view, current
        // view.
        CFirstViewInputs inputs;
        std::set<int> registeredViews;
        int expected;
    };
    const Case cases[] = {
        {"goto a registered view", {CMDLINE_GOTO, VIEW_MONTH, VIEW_TASKS, 0, VIEW_WEEK}, ours, VIEW_MONTH},
        {"goto a view that is not ours (hrweek): the start-up view",
         {CMDLINE_GOTO, VIEW_HRWEEK, VIEW_TASKS, 0, VIEW_WEEK},
         ours,
         VIEW_TASKS},
        {"start-up view 0: the last view", {CMDLINE_NONE, 0, 0, VIEW_CONTACTS, VIEW_WEEK}, ours, VIEW_CONTACTS},
        {"neither registered: the current view", {CMDLINE_NONE, 0, 0, 9999, VIEW_WEEK}, ours, VIEW_WEEK},
        {"a goto view without a goto is not used",
         {CMDLINE_NEXT, VIEW_MONTH, VIEW_AGENDA, 0, VIEW_WEEK},
         ours,
         VIEW_AGENDA},
        {"no current view: Tasks", {CMDLINE_NONE, 0, 0, 0, VIEW_NONE}, ours, VIEW_TASKS},
        {"not even Tasks: none", {CMDLINE_NONE, 0, 0, 0, VIEW_NONE}, {VIEW_WEEK}, VIEW_NONE},
    };
    for (const Case& c : cases) {
        // Captures the row by reference, so it holds only for this pass of the loop.
        const auto isRegistered = [&](int id) { return c.registeredViews.count(id) > 0; };
        EXPECT_EQ(ChooseFirstViewId(c.inputs, isRegistered), c.expected) << c.edge;
    }
}

}  // namespace
