// The day container (conflicts, order, the busy map and its queries) and
// the busy bar's layout and drawing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "PimTestSupport.h"
#include "TempDevice.h"
#include "pim/BusyBar.h"
#include "pim/CategoryItemsVariable.h"
#include "pim/DayItems.h"
#include "pim/DayQuery.h"
#include "pim/OutlookMobileAppointment.h"
#include "pim/PimDefs.h"

namespace {

// The whole-number part of the dates At builds, and the same number SetDay is given, so
// appointments and container agree on the day.
constexpr DWORD kDay = 46085;

// Minutes are summed as integers and divided by 1440.0, so At(9, 30) is kDay + 570 / 1440.0; an
// integer divisor would cut the times of day down to midnight. dayOffset moves by whole days:
// At(0, 0, 1) is the midnight that ends kDay, and At(23, 0, -1) is an hour before it begins.
DATE At(int hour, int minute = 0, int dayOffset = 0) { return kDay + dayOffset + (hour * 60 + minute) / 1440.0; }

// The fixture owns the appointments while the container is handed raw pointers. Members are
// destroyed in reverse order, so items goes before the objects it was given.
class Day : public ::testing::Test {
protected:
    // The returned pointer stays good as owned grows, because the vector moves the unique_ptrs and
    // not the appointments behind them. It ends with owned.clear().
    COutlookMobileAppointment* Add(const WCHAR* subject, DATE start, DATE end, int busy = BUSY_BUSY,
                                   bool allDay = false, CEOID oid = 0) {
        auto a = std::make_unique<COutlookMobileAppointment>();
        a->SetSubject(subject);
        a->start = start;
        a->end = end;
        a->busyStatus = busy;
        // An oid of 0 asks for a number from the current size: the first appointment gets
        // 0x40000001, the second 0x40000002. Tests that need two appointments with one oid pass it
        // themselves.
        a->oid = oid ? oid : 0x40000000u + static_cast<CEOID>(owned.size()) + 1;
        a->SetFlag(ITEMFLAG_ALLDAY, allDay);
        owned.push_back(std::move(a));
        return owned.back().get();
    }
    std::vector<std::unique_ptr<COutlookMobileAppointment>> owned;
    CDayItems items;
};

TEST_F(Day, ConflictsOfOverlappingTimedAppointments) {
    struct Case {
        const char* edge;
        DATE aStart, aEnd, bStart, bEnd;
        bool conflict;
    };
    // Overlap is strict: an end at 10:00 and a start at 10:00 share no time, so the second row
    // expects no conflict. The rows cover partial overlap, touching, containment, equality and a
    // gap.
    const Case cases[] = {
        {"09:00-10:00 and 09:30-11:00", At(9), At(10), At(9, 30), At(11), true},
        {"09:00-10:00 and 10:00-11:00 meet without overlapping", At(9), At(10), At(10), At(11), false},
        {"one inside the other", At(9), At(12), At(10), At(11), true},
        {"the same times", At(9), At(10), At(9), At(10), true},
        {"apart", At(8), At(9), At(10), At(11), false},
    };
    for (const Case& c : cases) {
        // Emptying owned makes indexes 0 and 1 below mean this row's A and B. SetDay follows
        // before anything is added, so the container starts the row anew.
        owned.clear();
        items.SetDay(kDay);
        items.AddAppointment(Add(u"A", c.aStart, c.aEnd), TRUE);
        items.AddAppointment(Add(u"B", c.bStart, c.bEnd), TRUE);
        items.MarkConflicts();
        // Both sides of the pair must carry the flag. Comparing with FALSE turns the BOOL into a
        // bool whatever nonzero value it has.
        EXPECT_EQ(owned[0]->IsConflict() != FALSE, c.conflict) << c.edge;
        EXPECT_EQ(owned[1]->IsConflict() != FALSE, c.conflict) << c.edge;
    }
    // An all-day appointment never conflicts.
    owned.clear();
    items.SetDay(kDay);
    // The holiday runs from midnight to midnight and so covers the 09:00 call, yet neither of the
    // two may be flagged.
    items.AddAppointment(Add(u"Holiday", At(0), At(0, 0, 1), BUSY_OUTOFOFFICE, true), TRUE);
    items.AddAppointment(Add(u"Call", At(9), At(10)), TRUE);
    items.MarkConflicts();
    EXPECT_FALSE(owned[0]->IsConflict());
    EXPECT_FALSE(owned[1]->IsConflict());
}

TEST_F(Day, AllDayFirstThenByStartThenBySubject) {
    items.SetDay(kDay);
    // The appointments go in out of order, with two starting at 09:00 so that the subject has to
    // decide between them.
    for (auto* a : {Add(u"zebra", At(9), At(10)), Add(u"Late", At(15), At(16)), Add(u"Apple", At(9), At(9, 30)),
                    Add(u"Holiday", At(0), At(0, 0, 1), BUSY_FREE, true), Add(u"Early", At(7), At(8))})
        items.AddAppointment(a, TRUE);
    items.SortAppointments();
    std::vector<std::u16string> order;
    for (int i = 0; i < items.GetAppointmentCount(); ++i) order.emplace_back(items.GetAppointmentAt(i)->subject);
    // Holiday leads as the all-day item, then 07:00, the two at 09:00 with Apple before zebra, and
    // 15:00 last.
    EXPECT_EQ(order, (std::vector<std::u16string>{u"Holiday", u"Early", u"Apple", u"zebra", u"Late"}));
    // Five entries have indexes 0 to 4; an index on either side of that range gives null, so
    // callers can probe without checking the count.
    EXPECT_EQ(items.GetAppointmentAt(5), nullptr);
    EXPECT_EQ(items.GetAppointmentAt(-1), nullptr);
}

TEST_F(Day, DuplicatesOfOneItemAndOccurrencesOfASeries) {
    items.SetDay(kDay);
    auto* once = Add(u"Once", At(9), At(10), BUSY_BUSY, false, 0x40000100);
    EXPECT_TRUE(items.AddAppointment(once, TRUE));
    EXPECT_FALSE(items.AddAppointment(once, TRUE));
    auto* first = Add(u"Series", At(9), At(10), BUSY_BUSY, false, 0x40000200);
    // Same oid and subject as the first occurrence; what differs is the time.
    auto* second = Add(u"Series", At(15), At(16), BUSY_BUSY, false, 0x40000200);
    // The flag is set before the items are added, since it is what lets two entries with one oid
    // stand side by side.
    first->SetFlag(ITEMFLAG_RECURRING, TRUE);
    second->SetFlag(ITEMFLAG_RECURRING, TRUE);
    EXPECT_TRUE(items.AddAppointment(first, TRUE));
    EXPECT_TRUE(items.AddAppointment(second, TRUE));
    // The recurring flag does not switch the duplicate check off: the very same occurrence is
    // still refused.
    EXPECT_FALSE(items.AddAppointment(first, TRUE));
    // One single item and two occurrences; the two refused calls add nothing to the count.
    EXPECT_EQ(items.GetAppointmentCount(), 3);
    // Past the starting room the list grows.
    for (int i = 0; i < 20; ++i) items.AddAppointment(Add(u"More", At(20), At(21)), TRUE);
    // 3 + 20. The twenty share subject and times, but Add numbers them from 0x40000004 upwards, so
    // none counts as a duplicate.
    EXPECT_EQ(items.GetAppointmentCount(), 23);
}

TEST_F(Day, TheBusyMapByQuarterHours) {
    struct Case {
        const char* edge;
        DATE start, end;
        int busy;
        std::vector<int> quarters;  // marked quarters, 0 = 00:00
    };
    // A quarter's index is hour * 4 + minute / 15, so 09:00 is 36. The start rounds down and the
    // end rounds up: 09:10-09:20 touches 09:00-09:15 and 09:15-09:30, hence 36 and 37. An end on a
    // boundary does not mark the next quarter, but a zero length at 10:00 marks 39 and 40. Times
    // outside the day are clipped to quarter 0 or 95. The 1e-9 of a day in the last row is about
    // 86 microseconds and must not change the result.
    const Case cases[] = {
        {"09:10-09:20", At(9, 10), At(9, 20), BUSY_BUSY, {36, 37}},
        {"09:00-10:00 marks four quarters", At(9), At(10), BUSY_BUSY, {36, 37, 38, 39}},
        {"zero length at 10:00 marks both neighbours", At(10), At(10), BUSY_BUSY, {39, 40}},
        {"from the day before to 00:30", At(23, 0, -1), At(0, 30), BUSY_BUSY, {0, 1}},
        {"into the next day", At(23, 30), At(1, 0, 1), BUSY_BUSY, {94, 95}},
        // A time a hair off the minute, as dates come back from the store.
        {"09:00 a hair late to 10:00 a hair early", At(9) + 1e-9, At(10) - 1e-9, BUSY_BUSY, {36, 37, 38, 39}},
    };
    for (const Case& c : cases) {
        owned.clear();
        items.SetDay(kDay);
        // MarkBusy fills the map by itself; the appointment need not be added to the container
        // first.
        items.MarkBusy(Add(u"A", c.start, c.end, c.busy));
        std::vector<int> marked;
        for (int q = 0; q < CDayItems::kQuarters; ++q)
            if (items.busyMap[q]) marked.push_back(q);
        EXPECT_EQ(marked, c.quarters) << c.edge;
    }
    // A tentative appointment over a busy one leaves the higher status.
    owned.clear();
    items.SetDay(kDay);
    items.MarkBusy(Add(u"Busy", At(9, 10), At(9, 20), BUSY_BUSY));
    items.MarkBusy(Add(u"Maybe", At(9), At(9, 30), BUSY_TENTATIVE));
    // An entry joins the marker with the status, so 0 means that nothing touched the quarter. The
    // loop above relies on this.
    EXPECT_EQ(items.busyMap[36], CDayItems::kMarked | BUSY_BUSY);
    EXPECT_EQ(items.busyMap[37], CDayItems::kMarked | BUSY_BUSY);
    // 09:15-09:30 is exactly quarter 37, so 36 stays busy while 37 rises to out of office.
    items.MarkBusy(Add(u"Away", At(9, 15), At(9, 30), BUSY_OUTOFOFFICE));
    EXPECT_EQ(items.busyMap[37], CDayItems::kMarked | BUSY_OUTOFOFFICE);

    int status = -1;
    // Hour 9 covers quarters 36 to 39, of which 36 is busy and 37 out of office; the query reports
    // the highest status among them.
    EXPECT_TRUE(items.GetHourStatus(9, &status));
    EXPECT_EQ(status, BUSY_OUTOFOFFICE);
    EXPECT_TRUE(items.GetHalfHourStatus(9, 0, &status));
    EXPECT_EQ(status, BUSY_OUTOFOFFICE);
    // The second half hour is quarters 38 and 39, both unmarked, so the answer is FALSE.
    EXPECT_FALSE(items.GetHalfHourStatus(9, 30, &status));
    // The minute need not lie on a boundary: 14 falls in the first quarter of the hour, index 36,
    // which is still busy.
    EXPECT_TRUE(items.GetQuarterStatus(9, 14, &status));
    EXPECT_EQ(status, BUSY_BUSY);
    EXPECT_FALSE(items.GetHourStatus(10, &status));
    EXPECT_TRUE(items.IsBusy());
    EXPECT_TRUE(items.IsBusyMorning());
    EXPECT_FALSE(items.IsBusyAfternoon());

    // All-day appointments keep their highest status apart.
    items.SetDay(kDay);
    // SetDay with the same day wipes the earlier marks too.
    EXPECT_FALSE(items.IsBusy());
    // The highest status is added second of three, so neither a first-wins nor a last-wins rule
    // would pass.
    items.MarkBusy(Add(u"Free day", At(0), At(0, 0, 1), BUSY_FREE, true));
    items.MarkBusy(Add(u"Trip", At(0), At(0, 0, 1), BUSY_OUTOFOFFICE, true));
    items.MarkBusy(Add(u"Maybe", At(0), At(0, 0, 1), BUSY_TENTATIVE, true));
    EXPECT_TRUE(items.allDay);
    EXPECT_EQ(items.allDayStatus, BUSY_OUTOFOFFICE);
    EXPECT_TRUE(items.IsBusy());
    // All-day items count for the day as a whole but mark no quarters, so the morning stays free.
    EXPECT_FALSE(items.IsBusyMorning());
}

TEST_F(Day, CategoriesOfTheDay) {
    items.SetDay(kDay);
    auto* a = Add(u"A", At(9), At(10));
    a->categories.Parse(u"Work, Home");
    auto* b = Add(u"B", At(11), At(12));
    // "home" merges with "Home" from the first appointment, whatever the case, and the spelling
    // met first is kept. That makes three names from four entries.
    b->categories.Parse(u"home, Travel");
    auto* c = Add(u"C", At(13), At(14));
    for (auto* x : {a, b, c}) items.AddAppointment(x, TRUE);
    CCategoryItemsVariable names;
    int uncategorised = -1;
    EXPECT_EQ(items.CollectCategories(names, FALSE, DAYKIND_APPOINTMENTS, &uncategorised), 3);
    // C carries no category and is counted here instead of adding a name.
    EXPECT_EQ(uncategorised, 1);
    EXPECT_EQ(std::u16string(names.GetString()), u"Work, Home, Travel");
    CCategoryItemsVariable none;
    EXPECT_EQ(items.CollectCategories(none, FALSE, DAYKIND_TASKS, &uncategorised), 0);
    // The counter is written even when the kind asked for has no items; otherwise the 1 from the
    // call before would remain.
    EXPECT_EQ(uncategorised, 0);
}

TEST(BusyBarLayout, PixelsPerHourAndCells) {
    CBusyBarStyle style;
    style.hourCount = 10;
    style.frameWidth = 1;
    // With separators off, the fixed width below is made up of the frames and the noon line.
    style.separators = FALSE;
    // The fixed part at one pixel per pixel: noon line 2, two frames, one.
    const int fixed = 1 + 2 + 1;
    struct Case {
        const char* edge;
        int width;
        int pixelsPerHour, cells, cellWidth;
    };
    // The width left after the fixed part is divided by ten hours: 75 gives 7, which drops to 6 so
    // that it splits into two cells of 3. 80 gives 8, or four cells of 2. In each row
    // pixelsPerHour equals cells * cellWidth, so an hour's cells fill it with no pixel over.
    const Case cases[] = {
        {"7 per hour: 6, two cells of 3", fixed + 75, 6, 2, 3},
        {"8 per hour: four cells of 2", fixed + 80, 8, 4, 2},
        {"3 per hour: one cell of 3", fixed + 30, 3, 1, 3},
        {"5 per hour: odd and above 4, so 4", fixed + 50, 4, 4, 1},
        {"1 per hour", fixed + 10, 1, 1, 1},
    };
    for (const Case& c : cases) {
        const CBusyBar::Layout l = CBusyBar::ComputeLayout(style, c.width, 1);
        EXPECT_EQ(l.pixelsPerHour, c.pixelsPerHour) << c.edge;
        EXPECT_EQ(l.cellsPerHour, c.cells) << c.edge;
        EXPECT_EQ(l.cellWidth, c.cellWidth) << c.edge;
    }
    // Fewer pixels than hours: as many hours as pixels.
    EXPECT_EQ(CBusyBar::ComputeLayout(style, fixed + 4, 1).hours, 4);
    // Too narrow, or no hours: nothing fits (and nothing divides by zero).
    EXPECT_EQ(CBusyBar::ComputeLayout(style, fixed, 1).pixelsPerHour, 0);
    // A width of 2 is below the fixed part of 4, so what is left is negative and must be treated
    // like zero.
    EXPECT_EQ(CBusyBar::ComputeLayout(style, 2, 1).pixelsPerHour, 0);
    // The width of 200 is ample here, so the zero hour count alone has to produce the empty
    // layout.
    style.hourCount = 0;
    EXPECT_EQ(CBusyBar::ComputeLayout(style, 200, 1).pixelsPerHour, 0);
}

TEST(BusyBarLayout, WorkHoursMayWrapMidnight) {
    CBusyBarStyle style;
    struct Case {
        int begin, end;
        std::vector<int> hours;
    };
    // The begin hour belongs to the work hours and the end hour does not. When begin is after end,
    // an hour counts if it is at or past begin or before end: 22-6 takes 22, 23 and 0 to 5. Equal
    // hours mean none, not the whole day.
    const Case cases[] = {
        {8, 17, {8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {22, 6, {0, 1, 2, 3, 4, 5, 22, 23}},
        {9, 9, {}},
    };
    for (const Case& c : cases) {
        style.workBegin = c.begin;
        style.workEnd = c.end;
        std::vector<int> hours;
        for (int h = 0; h < 24; ++h)
            if (CBusyBar::IsWorkHour(style, h)) hours.push_back(h);
        EXPECT_EQ(hours, c.hours) << c.begin << "-" << c.end;
    }
}

class BusyBarDrawing : public pal::testing::DeviceTest {};

TEST_F(BusyBarDrawing, CellsInTheStatusColours) {
    // The colours all differ, so one pixel is enough to tell which part of the bar was painted
    // there.
    const COLORREF frame = RGB(0, 0, 0), background = RGB(255, 255, 255), busy = RGB(0, 0, 255),
                   work = RGB(200, 200, 200), tentative = RGB(0, 255, 0);
    CBusyBarStyle style;
    style.firstHour = 8;
    style.hourCount = 4;  // 08:00 to 12:00
    style.frameWidth = 1;
    // Work starting at 10:00 splits the four hours shown into two outside and two inside work
    // hours.
    style.workBegin = 10;
    style.workEnd = 17;
    style.busyColor = busy;
    style.tentativeColor = tentative;
    style.freeColor = RGB(1, 1, 1);
    style.outOfOfficeColor = RGB(2, 2, 2);
    style.frameColor = frame;
    style.backgroundColor = background;
    style.workHoursColor = work;
    CBusyBar bar;
    bar.SetStyle(style);
    EXPECT_NE(bar.GetStatusBrush(2), nullptr);
    // An index without a status colour gives null instead of a brush.
    EXPECT_EQ(bar.GetStatusBrush(4), nullptr);

    COutlookMobileAppointment a;
    a.start = At(8, 15);
    a.end = At(8, 30);
    a.busyStatus = BUSY_BUSY;
    CDayItems items;
    items.SetDay(kDay);
    items.MarkBusy(&a);

    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(40, 10, 1, 32, nullptr);
    // A new memory DC holds a 1 by 1 monochrome bitmap, so the colour bitmap has to be selected
    // before drawing. The old one is kept to be put back at the end.
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT all{0, 0, 40, 10};
    // Grey is not among the bar's colours, so a pixel that is still grey was left alone by Draw.
    HBRUSH grey = CreateSolidBrush(RGB(9, 9, 9));
    FillRect(dc, &all, grey);
    DeleteObject(grey);
    // 40 pixels: fixed 4 (at 96 dpi), 36 left, 9 per hour -> 8, four cells
    // of 2; the bar is 36 wide, centred at x 2.
    bar.Draw(dc, all, &items);
    EXPECT_EQ(GetPixel(dc, 0, 5), RGB(9, 9, 9));  // outside the bar
    // The frame is at x 2, so hours start at x 3 and take 8 pixels: 08:00 covers 3 to 10, in
    // quarters of two pixels.
    EXPECT_EQ(GetPixel(dc, 2, 5), frame);         // the frame
    EXPECT_EQ(GetPixel(dc, 3, 5), background);    // 08:00-08:15, outside work hours
    // The second quarter covers x 5 and 6; the third begins at 7 and is free again.
    EXPECT_EQ(GetPixel(dc, 5, 5), busy);          // 08:15-08:30
    EXPECT_EQ(GetPixel(dc, 7, 5), background);
    // 3 + 2 * 8 = 19 is the first pixel of 10:00.
    EXPECT_EQ(GetPixel(dc, 19, 5), work);   // 10:00, within work hours
    // 3 + 4 * 8 = 35, just past the last hour.
    EXPECT_EQ(GetPixel(dc, 35, 5), frame);  // the noon line after 11:00

    // A narrow rectangle draws nothing and survives.
    const RECT narrow{0, 0, 3, 10};
    // A width of 3 is less than the fixed part of 4, so no pixels are left for the hours.
    bar.Draw(dc, narrow, &items);
    // A day with nothing marked is not drawn unless asked.
    CDayItems empty;
    empty.SetDay(kDay);
    // The first drawing is still in the bitmap, so it is painted over; otherwise x 2 would show
    // the old frame.
    grey = CreateSolidBrush(RGB(9, 9, 9));
    FillRect(dc, &all, grey);
    DeleteObject(grey);
    bar.Draw(dc, all, &empty);
    EXPECT_EQ(GetPixel(dc, 2, 5), RGB(9, 9, 9));
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

}  // namespace
