// The item base: notes, the recurrence record against the store's patterns
// and its sentences, the item list's chain, and the attendee list.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "PoomFixture.h"
#include "pim/AttendeeList.h"
#include "pim/OutlookMobileAppointment.h"
#include "pim/OutlookMobileContact.h"
#include "pim/OutlookMobileTask.h"
#include "pim/OutlookMobileTaskList.h"
#include "pim/PimDefs.h"
#include "pim/PoomSession.h"
#include "pim/Recurrence.h"
#include "utilities/DateText.h"

namespace {

using namespace pimtest;

// What decides is whether the text holds anything besides blanks and line breaks, not how short it
// is.
TEST(ItemNotes, ShortNotesWithALineBreakAreKept) {
    struct Case {
        const char* edge;
        const WCHAR* text;
        bool kept;
    };
    // The last two rows stand on either side of a length of five, counting \r and \n as
    // characters, and both are kept.
    const Case cases[] = {
        {"two line breaks", u"\r\n\r\n", false},
        {"one line break", u"\r\n", false},
        {"blanks and a line break", u" \r\n\t", false},
        {"nothing", u"", false},
        {"null", nullptr, false},
        {"a word", u"Call", true},
        {"a short note over two lines", u"A\r\nB", true},
        {"five characters with a line break", u"ab\r\nc", true},
        {"six characters with a line break", u"abc\r\nd", true},
    };
    for (const Case& c : cases) {
        COutlookMobileTask task;
        task.SetNotes(c.text);
        EXPECT_EQ(task.HasNotes() != FALSE, c.kept) << c.edge;
        // Text that is not kept reads back as empty, not as the blanks that were passed in. The
        // string is built from c.text for kept rows alone, so the null row never reaches the
        // constructor.
        EXPECT_EQ(std::u16string(task.GetNotes()), c.kept ? std::u16string(c.text) : u"") << c.edge;
        // The change mark is set even when the new text counts as empty; clearing the notes is a
        // change too.
        EXPECT_TRUE(task.notesChanged) << c.edge;
    }
}

class LoadingById : public PoomFixture {
protected:
    // A saved item of the kind with `notes` as its body.
    template <typename T>
    CEOID Saved(int type, REFIID iid, const WCHAR* subject, const std::u16string& notes) {
        auto item = Create<T>(type, iid);
        CBstr body(notes.c_str());
        item->put_Body(body.Get());
        // A contact has no subject, so its title goes into file-as. The branch has to be if
        // constexpr: a plain if would compile put_Subject for IContact, which does not have it.
        if constexpr (std::is_same_v<T, IContact>) {
            CBstr name(subject);
            item->put_FileAs(name.Get());
        } else {
            CBstr name(subject);
            item->put_Subject(name.Get());
        }
        EXPECT_EQ(item->Save(), S_OK);
        // The oid is asked for after Save, once the store holds the item.
        CEOID oid = 0;
        item->get_Oid(&oid);
        return oid;
    }
};

// An item whose values do not fit the wrapper's fixed buffer is still
// loaded (into a buffer the store sizes), for every kind.
TEST_F(LoadingById, ValuesLargerThanTheBufferStillLoad) {
    // The small text shows that the ordinary path works, so a failure with the large one points to
    // the buffer.
    const std::u16string small = u"Short notes";
    const std::u16string large(30000, u'x');  // 60000 bytes: more than any kind's buffer
    // One list of ids serves all three kinds, though not all of them use both subject and file-as;
    // an id without a value must not make the load fail.
    const CEPROPID ids[] = {PIMPR_SUBJECT, PIMPR_FILEAS, PIMPR_BODY_TEXT};
    // The two functions hide the kind, so one loop can run the same checks through the base class.
    struct Case {
        const char* kind;
        std::function<CEOID(const std::u16string&)> save;
        std::function<std::unique_ptr<COutlookMobilePIMItem>()> make;
    };
    const Case cases[] = {
        {"appointment",
         [&](const std::u16string& n) { return Saved<IAppointment>(olAppointmentItem, IID_IAppointment, u"Meet", n); },
         [] { return std::make_unique<COutlookMobileAppointment>(); }},
        {"task", [&](const std::u16string& n) { return Saved<ITask>(olTaskItem, IID_ITask, u"Meet", n); },
         [] { return std::make_unique<COutlookMobileTask>(); }},
        {"contact", [&](const std::u16string& n) { return Saved<IContact>(olContactItem, IID_IContact, u"Meet", n); },
         [] { return std::make_unique<COutlookMobileContact>(); }},
    };
    CPoomSession session;
    for (const Case& c : cases) {
        for (const std::u16string* notes : {&small, &large}) {
            const CEOID oid = c.save(*notes);
            auto item = c.make();
            // The 3 is the number of entries in ids and has to change with it.
            ASSERT_TRUE(item->LoadPropsByOid(&session, ids, 3, oid)) << c.kind << " " << notes->size();
            EXPECT_EQ(item->oid, oid) << c.kind;
            CeString title;
            item->GetTitle(title);
            // The title comes from the subject for appointments and tasks and from file-as for
            // contacts.
            EXPECT_EQ(std::u16string(title), u"Meet") << c.kind;
            // All 30000 characters must come back; a text cut to the size of the fixed buffer
            // would fail here.
            EXPECT_EQ(std::u16string(item->GetNotes()), *notes) << c.kind;
            EXPECT_TRUE(item->HasNotes()) << c.kind;
        }
    }
    // An id the store does not hold loads nothing.
    COutlookMobileTask missing;
    EXPECT_FALSE(missing.LoadPropsByOid(&session, ids, 3, 0x12345));
}

class Recurrence : public PoomFixture {
protected:
    // The appointment is handed back through holder so that it stays alive in the test next to its
    // pattern.
    CComRef<IRecurrencePattern> Pattern(CComRef<IAppointment>& holder) {
        holder = Create<IAppointment>(olAppointmentItem, IID_IAppointment);
        // 2 March 2026 is a Monday, which the weekly patterns and the counted end dates below
        // build on.
        holder->put_Start(Ole(2026, 3, 2, 9));
        holder->put_End(Ole(2026, 3, 2, 10));
        CComRef<IRecurrencePattern> p;
        EXPECT_EQ(holder->GetRecurrencePattern(p.Out()), S_OK);
        return p;
    }
};

TEST_F(Recurrence, ReadingTakesTheFieldsOfEachType) {
    CComRef<IAppointment> holder;
    auto p = Pattern(holder);
    p->put_RecurrenceType(olRecursWeekly);
    p->put_Interval(2);
    p->put_DayOfWeekMask(olMonday | olFriday);
    p->put_PatternStartDate(Ole(2026, 3, 2));
    // Two days in every second week make five active weeks for ten occurrences, starting on 2, 16
    // and 30 March and 13 and 27 April. The last occurrence is Friday 1 May, so the end lies in
    // 2026.
    p->put_Occurrences(10);
    CRecurrenceInfo r;
    EXPECT_EQ(ReadRecurrence(r, p.Get()), 1);
    EXPECT_EQ(r.type, olRecursWeekly);
    EXPECT_EQ(r.interval, 2);
    EXPECT_EQ(r.dayOfWeekMask, olMonday | olFriday);
    EXPECT_EQ(r.patternStart.wDay, 2);
    EXPECT_EQ(r.noEnd, 0);
    EXPECT_EQ(r.occurrences, 10);
    EXPECT_EQ(r.patternEnd.wYear, 2026);

    // The same pattern switches type here; what the weekly type left in it must not show up in the
    // new record.
    p->put_RecurrenceType(olRecursYearNth);
    p->put_Instance(5);
    p->put_MonthOfYear(11);
    p->put_NoEndDate(VARIANT_TRUE);
    // A fresh record, so a field that the reader does not fill for this type keeps its initial 0.
    CRecurrenceInfo y;
    ReadRecurrence(y, p.Get());
    EXPECT_EQ(y.type, olRecursYearNth);
    // Instance 5 stands for the last such day of the month, as the range texts further down show.
    EXPECT_EQ(y.instance, 5);
    EXPECT_EQ(y.monthOfYear, 11);
    EXPECT_NE(y.noEnd, 0);
    EXPECT_EQ(y.interval, 0);  // not a field of that type
}

TEST_F(Recurrence, WritingOnlyWhatDiffers) {
    CComRef<IAppointment> holder;
    auto p = Pattern(holder);
    p->put_RecurrenceType(olRecursWeekly);
    p->put_Interval(1);
    p->put_DayOfWeekMask(olMonday);
    p->put_PatternStartDate(Ole(2026, 3, 2));
    p->put_NoEndDate(VARIANT_TRUE);
    CRecurrenceInfo r;
    // Reading gives a record that agrees with the pattern, the starting point for the comparison
    // and for the copies below.
    ReadRecurrence(r, p.Get());
    // The record as read writes nothing.
    EXPECT_FALSE(WriteRecurrence(r, p.Get()));

    // Every weekday, kept as daily interval 0, becomes a weekly pattern.
    CRecurrenceInfo weekdays = r;
    // 62 is 2 + 4 + 8 + 16 + 32, Monday to Friday. The record keeps "every weekday" as daily with
    // interval 0, a form the pattern does not take, so writing translates it to weekly with
    // interval 1.
    weekdays.type = olRecursDaily;
    weekdays.interval = 0;
    weekdays.dayOfWeekMask = 62;
    EXPECT_TRUE(WriteRecurrence(weekdays, p.Get()));
    // -1 is none of the expected values, so a getter that wrote nothing would show.
    long type = -1, interval = -1, mask = -1;
    p->get_RecurrenceType(&type);
    p->get_Interval(&interval);
    p->get_DayOfWeekMask(&mask);
    EXPECT_EQ(type, olRecursWeekly);
    EXPECT_EQ(interval, 1);
    EXPECT_EQ(mask, 62);

    // An end on a day (count below 1) is written as that day; the store
    // counts the occurrences.
    CRecurrenceInfo until = r;
    // Copied from r and not from weekdays, so this write also has to put the Monday mask back.
    until.noEnd = 0;
    until.occurrences = 0;
    until.patternEnd = SystemTimeOf(2026, 4, 27);
    EXPECT_TRUE(WriteRecurrence(until, p.Get()));
    DATE end = 0;
    VARIANT_BOOL noEnd = VARIANT_TRUE;
    long occurrences = 0;
    p->get_NoEndDate(&noEnd);
    p->get_PatternEndDate(&end);
    p->get_Occurrences(&occurrences);
    EXPECT_FALSE(noEnd);
    // The cast drops any time of day, so the comparison is between days.
    EXPECT_EQ(static_cast<long>(end), static_cast<long>(Ole(2026, 4, 27)));
    // The Mondays from 2 March to 27 April: five in March and four in April.
    EXPECT_EQ(occurrences, 9);
    // An end after a count is written as the count.
    CRecurrenceInfo counted = until;
    // The end date copied from until is still 27 April, but a count of 1 or more takes precedence:
    // the third Monday is 16 March.
    counted.occurrences = 3;
    EXPECT_TRUE(WriteRecurrence(counted, p.Get()));
    p->get_PatternEndDate(&end);
    EXPECT_EQ(static_cast<long>(end), static_cast<long>(Ole(2026, 3, 16)));
}

TEST_F(Recurrence, AWeeklyIntervalInMinutesAndAnEmptyMask) {
    // The store refuses such values, so the reading is shown on a record
    // made from a pattern whose getters say so.
    struct FakePattern : IRecurrencePattern {
        // The object lives on the stack, so AddRef and Release count nothing and no reference can
        // destroy it.
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
        ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
        ULONG STDMETHODCALLTYPE Release() override { return 1; }
        HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                         UINT*) override {
            return E_NOTIMPL;
        }
        // The comma expression stores the value and then returns S_OK, so each getter fits on one
        // line.
        HRESULT STDMETHODCALLTYPE get_RecurrenceType(long* v) override { return *v = olRecursWeekly, S_OK; }
        // The setters accept anything and store nothing; the test just reads.
        HRESULT STDMETHODCALLTYPE put_RecurrenceType(long) override { return S_OK; }
        HRESULT STDMETHODCALLTYPE get_StartTime(DATE* v) override { return *v = 0, S_OK; }
        HRESULT STDMETHODCALLTYPE put_StartTime(DATE) override { return S_OK; }
        HRESULT STDMETHODCALLTYPE get_EndTime(DATE* v) override { return *v = 0, S_OK; }
        HRESULT STDMETHODCALLTYPE put_EndTime(DATE) override { return S_OK; }
        HRESULT STDMETHODCALLTYPE get_PatternStartDate(DATE* v) override { return *v = 46083, S_OK; }
        HRESULT STDMETHODCALLTYPE put_PatternStartDate(DATE) override { return S_OK; }
        HRESULT STDMETHODCALLTYPE get_NoEndDate(VARIANT_BOOL* v) override { return *v = VARIANT_TRUE, S_OK; }
        HRESULT STDMETHODCALLTYPE put_NoEndDate(VARIANT_BOOL) override { return S_OK; }
        HRESULT STDMETHODCALLTYPE get_PatternEndDate(DATE* v) override { return *v = 0, S_OK; }
        HRESULT STDMETHODCALLTYPE put_PatternEndDate(DATE) override { return S_OK; }
        // 2880 minutes are two days, 2880 / 1440 = 2, and that 2 is the interval the reading must
        // give.
        HRESULT STDMETHODCALLTYPE get_Interval(long* v) override { return *v = 2880, S_OK; }
        HRESULT STDMETHODCALLTYPE put_Interval(long) override { return S_OK; }
        HRESULT STDMETHODCALLTYPE get_DayOfWeekMask(long* v) override { return *v = 0, S_OK; }
        HRESULT STDMETHODCALLTYPE put_DayOfWeekMask(long) override { return S_OK; }
        HRESULT STDMETHODCALLTYPE get_DayOfMonth(long* v) override { return *v = 0, S_OK; }
        HRESULT STDMETHODCALLTYPE put_DayOfMonth(long) override { return S_OK; }
        HRESULT STDMETHODCALLTYPE get_Instance(long* v) override { return *v = 0, S_OK; }
        HRESULT STDMETHODCALLTYPE put_Instance(long) override { return S_OK; }
        HRESULT STDMETHODCALLTYPE get_Duration(long* v) override { return *v = 0, S_OK; }
        HRESULT STDMETHODCALLTYPE put_Duration(long) override { return S_OK; }
        HRESULT STDMETHODCALLTYPE get_MonthOfYear(long* v) override { return *v = 0, S_OK; }
        HRESULT STDMETHODCALLTYPE put_MonthOfYear(long) override { return S_OK; }
        HRESULT STDMETHODCALLTYPE get_Occurrences(long* v) override { return *v = 0, S_OK; }
        HRESULT STDMETHODCALLTYPE put_Occurrences(long) override { return S_OK; }
        HRESULT STDMETHODCALLTYPE get_Exceptions(IExceptions**) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE get_Application(IPOutlookApp**) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE GetOccurrence(DATE, IAppointment**) override { return E_NOTIMPL; }
    } fake;
    CRecurrenceInfo r;
    ReadRecurrence(r, &fake);
    EXPECT_EQ(r.interval, 2);
    // An empty mask would name no day at all, so the reading puts in the bit of day 0. It does not
    // use the weekday of the pattern's start.
    EXPECT_EQ(r.dayOfWeekMask, 1);
}

TEST_F(Recurrence, DayMasksAndRangesAsText) {
    // The names come from the same function as the formatted text, so the test holds in other
    // locales; days count from 0 for Sunday.
    auto name = [](int day) {
        WCHAR text[64];
        GetWeekdayName(day, text, 64);
        return std::u16string(text);
    };
    struct Case {
        LONG mask;
        std::u16string text;
    };
    // Bit n of the mask stands for day n: 0x22 is bits 1 and 5, 0x41 bits 0 and 6. Names are
    // joined with commas and the last one with an ampersand; an empty mask gives empty text.
    const Case masks[] = {
        {0x02, name(1)},
        {0x22, name(1) + u" & " + name(5)},
        {0x2A, name(1) + u", " + name(3) + u" & " + name(5)},
        {0x41, name(0) + u" & " + name(6)},
        {0, u""},
    };
    for (const Case& c : masks) {
        CeString out;
        FormatDayMask(c.mask, out);
        EXPECT_EQ(std::u16string(out), c.text) << c.mask;
    }
    // An instance of 1 to 5 picks first to last, and 0 gives no ordinal at all.
    struct Range {
        LONG instance, mask;
        std::u16string text;
    };
    // 62 is the five working days and 65 is 1 + 64, the weekend. 67 adds Monday to the weekend and
    // 63 adds Sunday to the working days, so neither has a collective name. The texts end in a
    // space because the sentence goes on after them.
    const Range ranges[] = {
        {0, 127, u" day "},
        {1, 62, u"The first weekday "},
        {5, 65, u"The last weekend day "},
        // Exactly the weekend or exactly the working days; other masks name
        // their days.
        {2, 67, u"The second " + name(0) + u", " + name(1) + u" & " + name(6) + u" "},
        {3, 63,
         u"The third " + name(0) + u", " + name(1) + u", " + name(2) + u", " + name(3) + u", " + name(4) + u" & " +
             name(5) + u" "},
    };
    for (const Range& c : ranges) {
        CeString out;
        FormatDayRange(c.instance, c.mask, out);
        EXPECT_EQ(std::u16string(out), c.text) << c.instance << " " << c.mask;
    }
}

TEST_F(Recurrence, SentencesOfEachType) {
    // The arguments are positional, and a field that the type does not use is passed as 0.
    auto record = [](LONG type, LONG interval, LONG mask, LONG dayOfMonth, LONG instance, LONG month) {
        CRecurrenceInfo r;
        r.recurring = TRUE;
        r.type = type;
        r.interval = interval;
        r.dayOfWeekMask = mask;
        r.dayOfMonth = dayOfMonth;
        r.instance = instance;
        r.monthOfYear = month;
        r.patternStart = SystemTimeOf(2026, 3, 2);
        // No end, so the sentences stop after the start date; the "until" part is tested
        // separately below.
        r.noEnd = 1;
        return r;
    };
    WCHAR startText[64];
    // The expected date comes from the formatter itself, so these rows check the sentence around
    // it and not how a date is written.
    FormatLongDateAbbrev(Ole(2026, 3, 2), startText, 64);
    const std::u16string from(startText);
    struct Case {
        CRecurrenceInfo r;
        std::u16string text;
    };
    // The third row is the weekday form from the writing test: daily, interval 0, mask 62. Yearly
    // uses the day of the month with the month, and the nth types use instance with mask: 2, 0x04
    // and 11 read as the second Tuesday of November.
    const Case cases[] = {
        {record(olRecursDaily, 1, 0, 0, 0, 0), u"Every day effective " + from},
        {record(olRecursDaily, 3, 0, 0, 0, 0), u"Every 3 days effective " + from},
        {record(olRecursDaily, 0, 62, 0, 0, 0), u"Every weekday effective " + from},
        {record(olRecursWeekly, 1, 0x22, 0, 0, 0), u"Every Monday & Friday effective " + from},
        {record(olRecursWeekly, 2, 0x02, 0, 0, 0), u"Every 2 weeks on Monday effective " + from},
        {record(olRecursMonthly, 1, 0, 15, 0, 0), u"Day 15 of every 1 month(s) effective " + from},
        {record(olRecursMonthNth, 2, 62, 0, 1, 0), u"The first weekday of every 2 month(s) effective " + from},
        {record(olRecursYearly, 0, 0, 17, 0, 3), u"Every March 17 effective " + from},
        {record(olRecursYearNth, 0, 0x04, 0, 2, 11), u"The second Tuesday of November effective " + from},
    };
    for (const Case& c : cases) {
        CeString out;
        FormatRecurrenceText(c.r, 0, 0, out, FALSE, FALSE);
        // Converted to UTF-8 so that a failure prints readable text.
        EXPECT_EQ(pal::testing::ToUtf8(std::u16string(out)), pal::testing::ToUtf8(c.text));
    }
    CRecurrenceInfo ends = record(olRecursDaily, 1, 0, 0, 0, 0);
    ends.noEnd = 0;
    ends.patternEnd = SystemTimeOf(2026, 4, 1);
    WCHAR endText[64];
    FormatLongDateAbbrev(Ole(2026, 4, 1), endText, 64);
    CeString out;
    // 30 December 1899 is day 0 of the date scale, so these values are bare times: 9:00 is 0.375.
    FormatRecurrenceText(ends, Ole(1899, 12, 30, 9), Ole(1899, 12, 30, 10, 30), out, FALSE, TRUE);
    WCHAR nine[32], half[32];
    FormatTime(Ole(1899, 12, 30, 9), nine, 32, FALSE);
    FormatTime(Ole(1899, 12, 30, 10, 30), half, 32, FALSE);
    // The order is fixed: start date, end date, then the times.
    EXPECT_EQ(std::u16string(out), u"Every day effective " + from + u" until " + std::u16string(endText) + u" from " +
                                       std::u16string(nine) + u" - " + std::u16string(half));
    FormatRecurrenceText(ends, 0, 0, out, TRUE, TRUE);
    // With the first flag set, the times stay out although the second asks for them. The call
    // reuses out, so the check also needs the old text to be replaced and not extended.
    EXPECT_EQ(std::u16string(out).find(u" from "), std::u16string::npos);
}

// The chain of an item list, without a loader.
class TestList : public COutlookMobileTaskList {
public:
    // The chain operations work without a session, so null is enough here; the loading methods are
    // not used.
    TestList() : COutlookMobileTaskList(nullptr) {}
};

// The task belongs to the caller until a list takes it in.
COutlookMobileTask* TaskWith(CEOID oid) {
    auto* task = new COutlookMobileTask;
    task->oid = oid;
    return task;
}

// Walks the raw chain, so tasks marked as deleted appear here although FindByOid no longer finds
// them.
std::vector<CEOID> Oids(const COutlookMobilePIMItemList& list) {
    std::vector<CEOID> oids;
    for (auto* p = list.Head(); p; p = p->next.load()) oids.push_back(p->oid);
    return oids;
}

TEST(ItemList, ChainOperations) {
    TestList list;
    EXPECT_TRUE(list.IsEmpty());
    // Into an empty list an insert appends; without a position nothing.
    COutlookMobileTask* first = TaskWith(0xC0000001);
    list.InsertBefore(nullptr, first);
    EXPECT_EQ(Oids(list), (std::vector<CEOID>{0xC0000001}));
    COutlookMobileTask* stray = TaskWith(0xC0000009);
    // With entries present, a null position says nothing about where to insert, so the list does
    // not take the task and the test still has to delete it.
    list.InsertBefore(nullptr, stray);
    EXPECT_EQ(list.GetCount(), 1);
    delete stray;
    list.Append(TaskWith(0xC0000003));
    // The position is looked up as an entry and the new task goes right in front of it, which
    // restores ascending order.
    list.InsertBefore(list.FindByOid(0xC0000003), TaskWith(0xC0000002));
    EXPECT_EQ(Oids(list), (std::vector<CEOID>{0xC0000001, 0xC0000002, 0xC0000003}));

    // 0 is not a valid oid and must not match anything.
    EXPECT_EQ(list.FindByOid(0), nullptr);
    // Marking leaves the task in the chain: the count stays 3 and the live count drops to 2, while
    // a search passes over it.
    EXPECT_NE(list.MarkDeleted(0xC0000002), nullptr);
    EXPECT_EQ(list.FindByOid(0xC0000002), nullptr);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetLiveCount(), 2);

    COutlookMobilePIMItem* third = list.FindByOid(0xC0000003);
    // Unlink takes the entry out without destroying it. That is why the second call may still be
    // given the pointer, and why the test deletes it afterwards.
    EXPECT_TRUE(list.Unlink(third));
    EXPECT_FALSE(list.Unlink(third));
    delete third;
    EXPECT_TRUE(list.Remove(0xC0000001, TRUE));
    // The first call took the entry out, so the same oid is no longer found.
    EXPECT_FALSE(list.Remove(0xC0000001, TRUE));
    // The task marked earlier is still linked; DeleteAll has to clear it as well.
    EXPECT_EQ(Oids(list), (std::vector<CEOID>{0xC0000002}));
    list.DeleteAll();
    EXPECT_TRUE(list.IsEmpty());
}

class Attendees : public PoomFixture {};

TEST_F(Attendees, SavingRemovesByAddressWhateverTheirPositions) {
    auto meeting = Create<IAppointment>(olAppointmentItem, IID_IAppointment);
    meeting->put_Start(Ole(2026, 3, 5, 9));
    meeting->put_End(Ole(2026, 3, 5, 10));
    CComRef<IRecipients> recipients;
    ASSERT_EQ(meeting->get_Recipients(recipients.Out()), S_OK);
    for (const WCHAR* who : {u"a@example.org", u"b@example.org"}) {
        CComRef<IRecipient> r;
        // The address doubles as the name, so both can be compared with the same literal.
        CBstr name(who), address(who);
        recipients->Add(name.Get(), r.Out());
        r->put_Address(address.Get());
    }
    ASSERT_EQ(meeting->Save(), S_OK);

    CAttendeeList list;
    // The list gets the plain pointer; meeting is declared first and so outlives it.
    list.item = meeting.Get();
    ASSERT_TRUE(list.Load());
    ASSERT_EQ(list.GetLoadedCount(), 2);
    // Two were loaded, so 0 and 1 are the indexes in range; others give null.
    EXPECT_EQ(list.GetAt(2), nullptr);
    EXPECT_EQ(list.GetAt(-1), nullptr);

    // Meanwhile another recipient came first in the store's list: the loaded
    // positions are stale.
    {
        CComRef<IRecipient> r;
        CBstr name(u"z@example.org");
        recipients->Add(name.Get(), r.Out());
        r->put_Address(name.Get());
        // Move it to the front: remove the first two and add them again.
        recipients->Remove(1);
        // Positions count from 1 and close up after a removal, so removing position 1 twice takes
        // out A and then B. Adding them again leaves Z, A, B.
        recipients->Remove(1);
        for (const WCHAR* who : {u"a@example.org", u"b@example.org"}) {
            CComRef<IRecipient> again;
            CBstr n(who);
            recipients->Add(n.Get(), again.Out());
            again->put_Address(n.Get());
        }
    }
    // The edit keeps B (other case) and adds C; A goes.
    list.BeginEdit(4);
    // The address differs from the stored one in case alone and must be taken as the same person,
    // so B is neither removed nor added twice.
    CAttendee b{CeString(u"B"), CeString(u"B@EXAMPLE.ORG")};
    CAttendee c{CeString(u"C"), CeString(u"c@example.org")};
    list.AddEdited(&b);
    list.AddEdited(&c);
    // A was loaded at the first position, where Z stands now. Removing by the loaded position
    // would take out Z; matching the address finds A in second place.
    EXPECT_TRUE(list.Save());
    int count = 0;
    recipients->get_Count(&count);
    std::vector<std::u16string> addresses;
    for (int i = 1; i <= count; ++i) {
        CComRef<IRecipient> r;
        recipients->Item(i, r.Out());
        CBstr address;
        r->get_Address(address.Out());
        addresses.emplace_back(address.Text());
    }
    // Z was not there when the list was loaded, so the edit has no say over it. B keeps the
    // spelling the store had, and C goes to the end.
    EXPECT_EQ(addresses, (std::vector<std::u16string>{u"z@example.org", u"b@example.org", u"c@example.org"}));
}

TEST_F(Attendees, EditsWithoutAttendeesAndBeyondTheCapacity) {
    auto meeting = Create<IAppointment>(olAppointmentItem, IID_IAppointment);
    CComRef<IRecipients> recipients;
    meeting->get_Recipients(recipients.Out());
    for (const WCHAR* who : {u"a@example.org", u"b@example.org"}) {
        CComRef<IRecipient> r;
        CBstr n(who);
        recipients->Add(n.Get(), r.Out());
        r->put_Address(n.Get());
    }
    CAttendeeList list;
    list.item = meeting.Get();
    // Nothing edited: nothing written.
    ASSERT_TRUE(list.Load());
    // Save reports FALSE when no edit was begun; the recipients stay as they are.
    EXPECT_FALSE(list.Save());
    int count = -1;
    // Before an edit begins, the current attendees are the loaded ones.
    EXPECT_NE(list.GetCurrent(&count), nullptr);
    EXPECT_EQ(count, 2);
    // An edit with no attendees removes them all.
    list.BeginEdit(1);
    // Once an edit has begun, it is the current list even while empty: the pointer is not null and
    // the count is 0. This is how an edit that removes everyone differs from no edit.
    EXPECT_NE(list.GetCurrent(&count), nullptr);
    EXPECT_EQ(count, 0);
    CAttendee x{CeString(u"X"), CeString(u"x@example.org")}, y{CeString(u"Y"), CeString(u"y@example.org")};
    list.AddEdited(&x);
    list.AddEdited(&y);  // beyond the capacity of 1
    // A null attendee is passed over, just as Y is once the one place is taken by X.
    list.AddEdited(nullptr);
    list.GetCurrent(&count);
    EXPECT_EQ(count, 1);
    // Starting again drops X, so the edit to be saved is empty. A capacity of 0 is allowed and
    // still counts as an edit.
    list.BeginEdit(0);
    // TRUE this time, because the two recipients loaded earlier are not in the edit and have to
    // go.
    EXPECT_TRUE(list.Save());
    recipients->get_Count(&count);
    EXPECT_EQ(count, 0);
}

}  // namespace
