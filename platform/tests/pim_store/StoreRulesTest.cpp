// The store's own rules, below both faces: how a categories text splits, the
// coupled properties of items, recurring tasks, exceptions and what a time
// window of the calendar holds.
#include <gtest/gtest.h>

#include "TempDevice.h"
#include "pim/store/CategoryStore.h"
#include "pim/store/ItemDraft.h"
#include "pim/store/Occurrences.h"
#include "runtime/Utf.h"

namespace {

using namespace pal::pim;
using pal::testing::DeviceTest;

// Checks the store's rules from plain text splitting up to calendar queries. The category test
// works on strings alone; the others share a fixture whose SetUp fetches the store session of the
// current thread. They mostly follow one path: build an ItemDraft, set properties, save it, then
// load it again by object id, so that what was stored is judged and not the draft in memory.
// Exceptions go in through SaveOccurrence, and windows are read with AppointmentsOverlapping.
// Dates are local tick counts made from calendar days, which lets a test state its expected values
// as dates.
LocalTicks At(int y, int m, int d, int h = 0, int mi = 0) {
    // The LL makes the minutes a 64-bit sum before they are scaled to ticks; 9:00, for example,
    // adds 540 minutes to the start of the day.
    return StartOfDay(DayOfCivil(y, m, d)) + (h * 60LL + mi) * kTicksPerMinute;
}

TEST(CategoryTexts, SplitAsTheProgramsDoWithoutEmptyOrRepeatedNames) {
    struct Case {
        std::u16string text;
        std::vector<std::u16string> names;
    };
    // A separator is one comma with at most one blank after it. Names are compared without regard
    // to case, so "A, a, B" keeps the first spelling and drops "a".
    const Case cases[] = {
        {u"Business, Personal", {u"Business", u"Personal"}},
        {u"Business,Personal", {u"Business", u"Personal"}},
        {u"Business,  Personal", {u"Business", u" Personal"}},  // one blank dropped, the next kept
        {u"a,,b", {u"a", u",b"}},                               // a comma right after a separator starts a name
        {u"Work,", {u"Work"}},
        {u"Work, ", {u"Work"}},
        {u",Work", {u"Work"}},
        {u"A, a, B", {u"A", u"B"}},
        {u"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitCategories(c.text), c.names) << pal::ToUtf8(c.text);
    EXPECT_EQ(JoinCategories({u"A", u"B", u"C"}), u"A, B, C");
    std::vector<std::u16string> names;
    // Validation is stricter than splitting: a name that begins with a comma or a blank can come
    // out of SplitCategories but is refused here.
    EXPECT_FALSE(ValidateCategoriesText(u"a,,b", &names));  // ",b" is no name the store makes
    EXPECT_FALSE(ValidateCategoriesText(u"Business,  Personal", &names));
    EXPECT_FALSE(ValidateCategoriesText(std::u16string(1024, u'x'), &names));
    EXPECT_TRUE(ValidateCategoriesText(u"Business, Personal, ", &names));
    // The same vector went through the three refused calls first, so a size of 2 also shows that
    // nothing of theirs is left in it.
    EXPECT_EQ(names.size(), 2u);
}

class Drafts : public DeviceTest {
protected:
    void SetUp() override {
        Status s;
        session_ = StoreSession::ForThread(&s);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use session_
        // without checking it.
        ASSERT_NE(session_, nullptr) << s.error();
    }
    // Reads the item back through the store, so a test sees what Save wrote. The ASSERT macros
    // need a function returning void, which is why a failed load is only recorded here.
    ItemDraft Reload(CEOID oid) {
        auto d = ItemDraft::Load(*session_, oid);
        EXPECT_TRUE(d.ok());
        return std::move(d).value();
    }
    // Borrowed from StoreSession and not deleted here; it belongs to the current device and must
    // not be used after that device is replaced.
    StoreSession* session_ = nullptr;
};

TEST_F(Drafts, TaskDatesCompletionAndTheirCouplings) {
    struct Step {
        CEPROPID id;
        LocalTicks value;       // 0: none
        LocalTicks start, due;  // expected afterwards (0: none)
    };
    const LocalTicks d1 = At(2026, 3, 1), d2 = At(2026, 3, 5), d0 = At(2026, 2, 20);
    // The steps run in order on one draft, each starting from the dates the previous one left. The
    // third, for example, needs the due date of 5 March from the second, so that a start of 9
    // March lies after it.
    const Step steps[] = {
        {PIMPR_START_DATE, d1, d1, d1},  // a start without a due date brings one
        {PIMPR_DUE_DATE, d2, d1, d2},
        {PIMPR_START_DATE, At(2026, 3, 9), At(2026, 3, 9), At(2026, 3, 9)},  // a start after the due date moves it
        {PIMPR_DUE_DATE, d0, d0, d0},  // a due date before the start takes the start along
        {PIMPR_DUE_DATE, 0, 0, 0},     // no due date, no start
    };
    ItemDraft task = ItemDraft::New(ItemKind::Task);
    for (const Step& s : steps) {
        // In the table 0 means no date: it is set as a missing value but read back as
        // NoDateTicks(), not as 0.
        ASSERT_TRUE(task.Set(s.id, s.value ? PropValue::Number(s.value) : PropValue::Missing()));
        EXPECT_EQ(task.Get(PIMPR_START_DATE).number, s.start ? s.start : NoDateTicks());
        EXPECT_EQ(task.Get(PIMPR_DUE_DATE).number, s.due ? s.due : NoDateTicks());
    }
    // The coupling works from either side: a completion date marks the task complete, and taking
    // the mark away clears the date.
    ASSERT_TRUE(task.Set(PIMPR_DATE_COMPLETED, PropValue::Number(d1)));
    EXPECT_EQ(task.GetNumber(PIMPR_COMPLETE), 1);
    ASSERT_TRUE(task.Set(PIMPR_COMPLETE, PropValue::Number(0)));
    EXPECT_EQ(task.GetNumber(PIMPR_DATE_COMPLETED), NoDateTicks());
    ASSERT_TRUE(task.Save(*session_));
    ItemDraft again = Reload(task.Oid());
    EXPECT_EQ(again.GetNumber(PIMPR_COMPLETE), 0);
}

TEST_F(Drafts, CompletingARecurringTaskKeepsACompletedCopyAndMovesOn) {
    ItemDraft task = ItemDraft::New(ItemKind::Task);
    ASSERT_TRUE(task.Set(PIMPR_SUBJECT, PropValue::Text(u"Water the plants")));
    ASSERT_TRUE(task.Set(PIMPR_START_DATE, PropValue::Number(At(2026, 3, 2))));
    ASSERT_TRUE(task.Set(PIMPR_DUE_DATE, PropValue::Number(At(2026, 3, 3))));
    // The default rule repeats weekly, which the dates below rely on: completing the first
    // occurrence moves the start from 2 to 9 March and the due date from 3 to 10 March, keeping
    // the day between them. With a count of 2 there is one such move, and the second completion
    // ends the series.
    RecurrenceRule weekly = task.DefaultRecurrence();
    weekly.end = RecurrenceEnd::AfterCount;
    weekly.occurrences = 2;
    ASSERT_TRUE(task.SetRecurrence(weekly));
    ASSERT_TRUE(task.Save(*session_));
    const CEOID oid = task.Oid();

    ItemDraft first = Reload(oid);
    ASSERT_TRUE(first.Set(PIMPR_COMPLETE, PropValue::Number(1)));
    ASSERT_TRUE(first.Save(*session_));
    // The object id stays with the task that moves on, so anyone holding it finds the next open
    // occurrence, not the completed one.
    ItemDraft moved = Reload(oid);
    EXPECT_EQ(moved.GetNumber(PIMPR_COMPLETE), 0);
    EXPECT_EQ(moved.GetNumber(PIMPR_START_DATE), At(2026, 3, 9));
    EXPECT_EQ(moved.GetNumber(PIMPR_DUE_DATE), At(2026, 3, 10));
    EXPECT_TRUE(moved.Recurrence().has_value());
    // The completed copy: another object id, not recurring, complete.
    Query q(session_->Connection(), "SELECT oid, complete, rec_type IS NULL FROM tasks WHERE oid <> ?1");
    q.Bind(1, oid);
    ASSERT_TRUE(q.Step());
    EXPECT_EQ(q.Int(1), 1);
    EXPECT_EQ(q.Int(2), 1);
    // One completion leaves exactly one copy.
    EXPECT_FALSE(q.Step());

    // The last occurrence completes the task itself, which recurs no more.
    ASSERT_TRUE(moved.Set(PIMPR_COMPLETE, PropValue::Number(1)));
    ASSERT_TRUE(moved.Save(*session_));
    ItemDraft last = Reload(oid);
    EXPECT_EQ(last.GetNumber(PIMPR_COMPLETE), 1);
    EXPECT_FALSE(last.Recurrence().has_value());
}

TEST_F(Drafts, ChangingOrClearingAPatternDropsItsExceptions) {
    ItemDraft appt = ItemDraft::New(ItemKind::Appointment);
    ASSERT_TRUE(appt.Set(PIMPR_START, PropValue::Number(At(2026, 1, 5, 9))));
    ASSERT_TRUE(appt.Set(PIMPR_END, PropValue::Number(At(2026, 1, 5, 10))));
    // 5 January 2026 is a Monday and the default pattern is weekly, so 12 January at 9:00 is the
    // second occurrence.
    ASSERT_TRUE(appt.SetRecurrence(appt.DefaultRecurrence()));
    ASSERT_TRUE(appt.Save(*session_));
    AppointmentException e;
    e.originalStart = At(2026, 1, 12, 9);
    e.deleted = true;
    ASSERT_TRUE(SaveOccurrence(*session_, appt.Oid(), e));
    // Only occurrences of the pattern can have exceptions.
    e.originalStart = At(2026, 1, 13, 9);
    EXPECT_EQ(SaveOccurrence(*session_, appt.Oid(), e).error(), static_cast<DWORD>(ERROR_NOT_FOUND));
    e.originalStart = At(2026, 1, 12, 10);
    EXPECT_EQ(SaveOccurrence(*session_, appt.Oid(), e).error(), static_cast<DWORD>(ERROR_NOT_FOUND));

    ItemDraft same = Reload(appt.Oid());
    // Still one: the two refused exceptions left nothing behind.
    EXPECT_EQ(same.Exceptions().size(), 1u);
    ASSERT_TRUE(same.SetRecurrence(*same.Recurrence()));  // the same pattern: no change
    ASSERT_TRUE(same.Save(*session_));
    EXPECT_EQ(Reload(appt.Oid()).Exceptions().size(), 1u);
    RecurrenceRule other = *same.Recurrence();
    // With every second week, 12 January is no longer an occurrence, so an exception for it would
    // have nothing to refer to. The draft drops its exceptions at once, the store when the draft
    // is saved.
    other.interval = 2;
    ASSERT_TRUE(same.SetRecurrence(other));
    EXPECT_TRUE(same.Exceptions().empty());
    ASSERT_TRUE(same.Save(*session_));
    EXPECT_TRUE(Reload(appt.Oid()).Exceptions().empty());
}

TEST_F(Drafts, ContactsGetAFileAsNameFromTheirNames) {
    struct Case {
        std::u16string first, last, company, fileAs;
    };
    const Case cases[] = {{u"Ada", u"Lovelace", u"", u"Lovelace, Ada"},
                          {u"Ada", u"", u"", u"Ada"},
                          {u"", u"", u"Analytical Engines", u"Analytical Engines"}};
    // The test never sets the file-as name itself, so what is read back was derived: last name,
    // comma, first name; a single name alone; the company when both names are empty. Empty texts
    // count as no name.
    for (const Case& c : cases) {
        ItemDraft contact = ItemDraft::New(ItemKind::Contact);
        ASSERT_TRUE(contact.Set(PIMPR_FIRST_NAME, PropValue::Text(c.first)));
        ASSERT_TRUE(contact.Set(PIMPR_LAST_NAME, PropValue::Text(c.last)));
        ASSERT_TRUE(contact.Set(PIMPR_COMPANY_NAME, PropValue::Text(c.company)));
        ASSERT_TRUE(contact.Save(*session_));
        EXPECT_EQ(Reload(contact.Oid()).GetText(PIMPR_FILEAS), c.fileAs);
    }
}

TEST_F(Drafts, CalendarWindowsFindPlainAppointmentsAndSeriesOccurrences) {
    auto add = [&](LocalTicks start, LocalTicks end, bool weekly) {
        // Uses EXPECT rather than ASSERT because the lambda returns the object id.
        ItemDraft a = ItemDraft::New(ItemKind::Appointment);
        EXPECT_TRUE(a.Set(PIMPR_START, PropValue::Number(start)));
        EXPECT_TRUE(a.Set(PIMPR_END, PropValue::Number(end)));
        if (weekly) {
            EXPECT_TRUE(a.SetRecurrence(a.DefaultRecurrence()));
        }
        EXPECT_TRUE(a.Save(*session_));
        return a.Oid();
    };
    const CEOID plain = add(At(2026, 1, 6, 10), At(2026, 1, 6, 11), false);
    const CEOID multiDay = add(At(2025, 12, 30), At(2026, 1, 8), false);
    const CEOID series = add(At(2025, 12, 1, 9), At(2025, 12, 1, 10), true);  // Mondays
    add(At(2026, 2, 1, 10), At(2026, 2, 1, 11), false);                       // outside

    // The entries come in order of start: the long appointment began on 30 December and only
    // reaches into the window, the series occurs on 5 January at 9:00, the plain one follows on
    // the 6th. The occurrence of 12 January at 9:00 lies past the end.
    auto entries = AppointmentsOverlapping(*session_, At(2026, 1, 5), At(2026, 1, 12), true);
    ASSERT_TRUE(entries.ok());
    ASSERT_EQ(entries->size(), 3u);
    EXPECT_EQ((*entries)[0].oid, multiDay);
    EXPECT_EQ((*entries)[1].oid, series);
    EXPECT_TRUE((*entries)[1].isOccurrence);
    EXPECT_EQ((*entries)[1].start, At(2026, 1, 5, 9));
    EXPECT_EQ((*entries)[2].oid, plain);
    // Four Mondays in a four-week window; without expansion the series once.
    entries = AppointmentsOverlapping(*session_, At(2026, 1, 5), At(2026, 2, 2), true);
    // The Mondays are 5, 12, 19 and 26 January. Only entries of the series are counted, because
    // this wider window also takes in the appointment of 1 February.
    EXPECT_EQ(std::count_if(entries->begin(), entries->end(), [&](const CalendarEntry& e) { return e.oid == series; }),
              4);
    entries = AppointmentsOverlapping(*session_, At(2026, 1, 5), At(2026, 2, 2), false);
    EXPECT_EQ(std::count_if(entries->begin(), entries->end(), [&](const CalendarEntry& e) { return e.oid == series; }),
              1);
}

TEST_F(Drafts, AProcessThatOpensAnotherDeviceUsesThatDevicesVolume) {
    ItemDraft task = ItemDraft::New(ItemKind::Task);
    ASSERT_TRUE(task.Set(PIMPR_SUBJECT, PropValue::Text(u"On the first device")));
    ASSERT_TRUE(task.Save(*session_));
    // Kept only to compare addresses; it is not dereferenced after the device changes.
    const PimVolume* first = &session_->Volume();
    session_ = nullptr;  // the thread's session goes with its device
    pal::testing::TempDevice second;
    Status s;
    StoreSession* other = StoreSession::ForThread(&s);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(&other->Volume(), first);
    // The object id was given out by the first device's store, and the second one has no such
    // item.
    EXPECT_EQ(ItemDraft::Load(*other, task.Oid()).error(), static_cast<DWORD>(ERROR_NOT_FOUND));
    EXPECT_TRUE(std::filesystem::exists(second.Root() / "pim.vol"));
}

}  // namespace
