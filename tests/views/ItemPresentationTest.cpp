// How items present themselves: the icons an appointment or a task asks
// for, by state and options, and the colours by state and the user's
// colour choices.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ViewsTesting.h"
#include "pim/OutlookMobileAppointment.h"
#include "pim/OutlookMobileTask.h"
#include "pim/PimDefs.h"
#include "ui/ImageCache.h"
#include "views/ItemColors.h"
#include "views/ItemIcons.h"
#include "views/ItemLinePainters.h"
#include "views/ViewNode.h"

namespace {

using viewstest::ViewsTest;
using Ref = CItemIconRef;

constexpr DATE kToday = 46000.0;  // 2025-12-08, a Monday

// The results are compared as vectors, so the order of the numbers is part of what each test
// expects.
std::vector<Ref> Named(std::initializer_list<int> icons) {
    std::vector<Ref> refs;
    for (int icon : icons) refs.push_back(Ref::Named(icon));
    return refs;
}

std::unique_ptr<COutlookMobileAppointment> MakeAppointment(DATE start, DATE end) {
    auto a = std::make_unique<COutlookMobileAppointment>();
    a->oid = 0x40001;
    a->start = start;
    a->end = end;
    return a;
}

class ItemIconsTest : public ViewsTest {};

// The appointment runs from 12:00 to 13:12 and now is 06:00, so it is still ahead and its reminder
// counts.
TEST_F(ItemIconsTest, ReminderExceptionNotesAndACategory) {
    auto aOwner = MakeAppointment(kToday + 0.5, kToday + 0.55);
    COutlookMobileAppointment& a = *aOwner;
    // SetFlag returns the item, which lets the three flags be set in a chain.
    a.SetFlag(ITEMFLAG_REMINDER, TRUE)->SetFlag(ITEMFLAG_RECURRING, TRUE)->SetFlag(ITEMFLAG_ALTRECURRENCE, TRUE);
    a.hasNotes = TRUE;
    a.categories.Parse(u"Business");
    CItemIconRequest request;
    request.maxCategoryIcons = 3;
    request.now = kToday + 0.25;
    std::vector<Ref> expected = Named({5, 11, 12});
    expected.push_back({Ref::Kind::category, 0});
    EXPECT_EQ(CollectAppointmentIcons(a, request), expected);

    env.options.icon.note.SetCurrent(0);
    // Index 2 holds 12, the icon that goes when the notes option is off; the others keep their
    // order.
    expected.erase(expected.begin() + 2);
    EXPECT_EQ(CollectAppointmentIcons(a, request), expected);
    // Forced icons ignore the options.
    request.forced = 2;
    // The notes icon is back, making four, although its option is still off.
    EXPECT_EQ(CollectAppointmentIcons(a, request).size(), 4u);
}

TEST_F(ItemIconsTest, NoReminderOrConflictForAnAppointmentEndedBeforeToday) {
    // Yesterday from 12:00 to 14:24, seen at 06:00 today.
    auto aOwner = MakeAppointment(kToday - 1 + 0.5, kToday - 1 + 0.6);
    COutlookMobileAppointment& a = *aOwner;
    a.SetFlag(ITEMFLAG_REMINDER, TRUE);
    a.conflict = TRUE;
    CItemIconRequest request;
    request.now = kToday + 0.25;
    EXPECT_EQ(CollectAppointmentIcons(a, request), std::vector<Ref>{});
    // Ending exactly at today's 00:00 still counts as ended.
    a.end = kToday;
    EXPECT_EQ(CollectAppointmentIcons(a, request), std::vector<Ref>{});
    // Forced 1 treats it as not ended.
    request.forced = 1;
    // The item is unchanged and still ends at 00:00, so the reminder and conflict icons come from
    // the forced value alone.
    EXPECT_EQ(CollectAppointmentIcons(a, request), Named({5, 13}));
}

TEST_F(ItemIconsTest, OneLinkIconPhoneBeforeMailBeforeWeb) {
    auto aOwner = MakeAppointment(kToday + 0.5, kToday + 0.6);
    COutlookMobileAppointment& a = *aOwner;
    // Each case drops the kind that won the one before, so the next in rank has to show.
    struct Case {
        int kinds;
        int icon;
    } cases[] = {{LINKKIND_PHONE | LINKKIND_EMAIL | LINKKIND_WEB, NAMEDICON_PHONE},
                 {LINKKIND_EMAIL | LINKKIND_WEB, NAMEDICON_MAIL},
                 {LINKKIND_WEB, NAMEDICON_WEB}};
    for (const Case& c : cases) {
        CItemIconRequest request;
        request.linkKinds = c.kinds;
        EXPECT_EQ(CollectAppointmentIcons(a, request), Named({c.icon})) << c.kinds;
    }
    CItemIconRequest none;
    none.linkKinds = LINKKIND_PHONE;
    // Turns the link icon off even though a phone link is present.
    none.noIndicators = TRUE;
    EXPECT_EQ(CollectAppointmentIcons(a, none), std::vector<Ref>{});
}

TEST_F(ItemIconsTest, MeetingAndSensitivityMarks) {
    auto aOwner = MakeAppointment(kToday + 0.5, kToday + 0.6);
    COutlookMobileAppointment& a = *aOwner;
    a.meetingStatus = 3;
    a.sensitivity = SENSITIVITY_PRIVATE;
    CItemIconRequest request;
    // The meeting icon comes before the sensitivity icon, whatever order the fields were set in.
    EXPECT_EQ(CollectAppointmentIcons(a, request), Named({14, 7}));
    a.meetingStatus = 2;  // not a meeting status the icon stands for
    a.sensitivity = SENSITIVITY_PERSONAL;
    EXPECT_EQ(CollectAppointmentIcons(a, request), Named({8}));
}

TEST_F(ItemIconsTest, TaskStateIcons) {
    COutlookMobileTask t;
    t.oid = 0xC0001;
    t.importance = IMPORTANCE_HIGH;
    t.SetFlag(ITEMFLAG_REMINDER, TRUE);
    CItemIconRequest request;
    request.withCheckBox = TRUE;
    request.now = kToday;
    // The order is fixed: check box, importance, reminder. On completion the box changes from 2 to
    // 1 and 5 drops out, while 4 stays.
    EXPECT_EQ(CollectTaskIcons(t, request), Named({2, 4, 5}));
    // Completed: the ticked box and no reminder.
    t.SetFlag(ITEMFLAG_COMPLETE, TRUE);
    EXPECT_EQ(CollectTaskIcons(t, request), Named({1, 4}));
    // Normal importance only when asked.
    t.importance = IMPORTANCE_NORMAL;
    EXPECT_EQ(CollectTaskIcons(t, request), Named({1}));
    request.showNormalImportance = TRUE;
    EXPECT_EQ(CollectTaskIcons(t, request), Named({1, 0}));
    // Without the check box neither icon.
    request.withCheckBox = FALSE;
    EXPECT_EQ(CollectTaskIcons(t, request), std::vector<Ref>{});
}

TEST_F(ItemIconsTest, TaskSpanIconsByDay) {
    COutlookMobileTask t;
    t.startDate = kToday;
    t.dueDate = kToday + 2;
    CItemIconRequest request;
    request.withSpan = TRUE;
    const struct {
        DATE day;
        int icon;
    } cases[] = {{kToday, 22}, {kToday + 1, 23}, {kToday + 2, 24}};
    for (const auto& c : cases) {
        // Noon of each day, which shows that the span is judged by whole days: at 12:00 on the due
        // date the task is still on its last day, not past it.
        request.now = c.day + 0.5;
        EXPECT_EQ(CollectTaskIcons(t, request), Named({c.icon})) << c.day;
    }
    t.startDate = DATE_NONE;  // no start date: no span
    EXPECT_EQ(CollectTaskIcons(t, request), std::vector<Ref>{});
}

TEST_F(ItemIconsTest, CategoriesOrTheNoCategoryIcon) {
    COutlookMobileTask t;
    CItemIconRequest request;
    // Leaves out the state icons, so only the category part of the result remains.
    request.withState = FALSE;
    request.maxCategoryIcons = 2;
    EXPECT_EQ(CollectTaskIcons(t, request), (std::vector<Ref>{{Ref::Kind::noCategories, 0}}));
    t.categories.Parse(u"A, B, C");
    // The limit of 2 does not shorten the collected list: all three categories are returned,
    // numbered by their place in the item. A limit of 0 leaves none.
    EXPECT_EQ(CollectTaskIcons(t, request),
              (std::vector<Ref>{{Ref::Kind::category, 0}, {Ref::Kind::category, 1}, {Ref::Kind::category, 2}}));
    request.maxCategoryIcons = 0;
    EXPECT_EQ(CollectTaskIcons(t, request), std::vector<Ref>{});
}

class ItemColorsTest : public ViewsTest {};

TEST_F(ItemColorsTest, TaskTextColourByState) {
    // With 1 the task's state picks the colour; the end of the test sets 0 and gets the normal
    // colour even for an overdue task.
    env.options.app.textColors.SetCurrent(1);
    const CColorScheme& c = env.colors;
    // Distinct colours, so each row names its own.
    env.colors.taskOverdue.SetCurrent(RGB(1, 0, 0));
    env.colors.taskComplete.SetCurrent(RGB(2, 0, 0));
    env.colors.taskFuture.SetCurrent(RGB(3, 0, 0));
    env.colors.taskUndated.SetCurrent(RGB(4, 0, 0));
    env.colors.taskNormal.SetCurrent(RGB(5, 0, 0));
    struct Case {
        const char* name;
        DATE start;
        DATE due;
        BOOL complete;
        COLORREF expected;
    } cases[] = {
        {"due yesterday, open", DATE_NONE, kToday - 1, FALSE, c.taskOverdue.GetCurrent()},
        {"due yesterday, done", DATE_NONE, kToday - 1, TRUE, c.taskComplete.GetCurrent()},
        {"starts tomorrow", kToday + 1, kToday + 3, FALSE, c.taskFuture.GetCurrent()},
        {"due tomorrow, no start", DATE_NONE, kToday + 1, FALSE, c.taskFuture.GetCurrent()},
        {"started, due later", kToday - 1, kToday + 3, FALSE, c.taskNormal.GetCurrent()},
        {"due today", DATE_NONE, kToday, FALSE, c.taskNormal.GetCurrent()},
        {"no due date", DATE_NONE, DATE_NONE, FALSE, c.taskUndated.GetCurrent()},
    };
    for (const Case& k : cases) {
        COutlookMobileTask t;
        t.startDate = k.start;
        t.dueDate = k.due;
        t.SetFlag(ITEMFLAG_COMPLETE, k.complete);
        EXPECT_EQ(GetTaskTextColor(t, kToday + 0.5), k.expected) << k.name;
    }
    // Other settings: always the normal colour.
    env.options.app.textColors.SetCurrent(0);
    COutlookMobileTask overdue;
    overdue.dueDate = kToday - 1;
    EXPECT_EQ(GetTaskTextColor(overdue, kToday), c.taskNormal.GetCurrent());
}

TEST_F(ItemColorsTest, AppointmentEndedEarlierTodayIsGreyed) {
    env.colors.apptTodayPast.SetCurrent(RGB(9, 9, 9));
    env.colors.appt.SetCurrent(RGB(1, 2, 3));
    // 07:12 to 08:24 today, already over at noon. Yesterday's appointment below has the same hours
    // one day earlier, so only the date differs.
    auto morningOwner = MakeAppointment(kToday + 0.3, kToday + 0.35);
    const COutlookMobileAppointment& morning = *morningOwner;
    EXPECT_EQ(GetAppointmentTextColor(morning, kToday + 0.5), RGB(9, 9, 9));
    EXPECT_EQ(GetAppointmentSecondaryColor(morning, kToday + 0.5), RGB(9, 9, 9));
    // Yesterday's is not "earlier today".
    auto yesterdayOwner = MakeAppointment(kToday - 0.7, kToday - 0.65);
    const COutlookMobileAppointment& yesterday = *yesterdayOwner;
    EXPECT_EQ(GetAppointmentTextColor(yesterday, kToday + 0.5), RGB(1, 2, 3));
    // By busy status.
    env.options.app.textColors.SetCurrent(1);
    env.colors.apptTentative.SetCurrent(RGB(7, 7, 7));
    // 19:12 to 21:36, still to come at noon, so the grey for past appointments does not get in the
    // way of the busy status.
    auto laterOwner = MakeAppointment(kToday + 0.8, kToday + 0.9);
    COutlookMobileAppointment& later = *laterOwner;
    later.busyStatus = BUSY_TENTATIVE;
    EXPECT_EQ(GetAppointmentTextColor(later, kToday + 0.5), RGB(7, 7, 7));
}

TEST_F(ItemColorsTest, IndicatorTakesNoRoomWhenOff) {
    env.options.app.indicatorColors.SetCurrent(0);
    EXPECT_EQ(GetIndicatorWidth(), 0);
    auto aOwner = MakeAppointment(kToday, kToday + 0.1);
    COutlookMobileAppointment& a = *aOwner;
    EXPECT_FALSE(GetIndicatorColor(a).has_value());
    RECT row = {10, 0, 100, 20};
    // No DC is needed, as nothing is drawn while the indicator is off. The unchanged left edge
    // shows that the row gave up no room for it.
    DrawIndicatorBar(a, nullptr, row);
    EXPECT_EQ(row.left, 10);
    env.options.app.indicatorColors.SetCurrent(3);
    EXPECT_GT(GetIndicatorWidth(), 0);
    // Black has the value 0 but is still a colour here, unlike the empty result above that means
    // no indicator.
    EXPECT_EQ(GetIndicatorColor(a), RGB(0, 0, 0));
}

// Plain date arithmetic, so it runs without the views fixture.
TEST(SpanDays, LastCoveredDayAndSpanPosition) {
    auto aOwner = MakeAppointment(kToday + 9.0 / 24, kToday + 2 + 17.0 / 24);
    COutlookMobileAppointment& a = *aOwner;  // Mon 9:00 - Wed 17:00
    // Only the day of the second argument matters in these calls: Monday is first, Tuesday middle
    // and Wednesday last.
    EXPECT_EQ(GetSpanDay(a, kToday), SpanDay::first);
    EXPECT_EQ(GetSpanDay(a, kToday + 1), SpanDay::middle);
    EXPECT_EQ(GetSpanDay(a, kToday + 2), SpanDay::last);
    // Ending at midnight keeps it on its own day.
    a.end = kToday + 1;
    EXPECT_EQ(LastCoveredDay(a.start, a.end), DayNumber(kToday));
    EXPECT_EQ(GetSpanDay(a, kToday), SpanDay::single);
}

}  // namespace
