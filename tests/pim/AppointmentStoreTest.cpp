// The appointment store: which days a request still needs, the request
// queue, the ring of loaded ranges, the day query over the cache, the
// loader thread, and the change notifications that keep the cache current.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "PoomFixture.h"
#include "pim/AppointmentStore.h"
#include "pim/CategoryItemsVariable.h"
#include "pim/DayItems.h"
#include "pim/PimDefs.h"
#include "pim/PoomSession.h"
#include "utilities/DateTime.h"

namespace {

using namespace pimtest;

constexpr UINT kLoaded = 0x8003;

TEST(AppointmentCacheRanges, TheDaysStillToLoad) {
    struct Case {
        const char* edge;
        std::vector<std::pair<DWORD, DWORD>> loaded;
        DWORD from, to;
        bool missing;
        DWORD trimmedFrom, trimmedTo;
    };
    const Case cases[] = {
        {"10 to 14 loaded: 15 to 20", {{10, 14}}, 10, 20, true, 15, 20},
        {"16 to 20 loaded: 10 to 15", {{16, 20}}, 10, 20, true, 10, 15},
        {"12 to 14 loaded: all of 10 to 20", {{12, 14}}, 10, 20, true, 10, 20},
        {"nothing loaded", {}, 10, 20, true, 10, 20},
        {"all loaded in two ranges", {{10, 15}, {16, 20}}, 10, 20, false, 0, 0},
        {"one day", {}, 10, 10, true, 10, 10},
    };
    for (const Case& c : cases) {
        CAppointmentCache cache;
        for (const auto& [f, l] : c.loaded) cache.RecordRange(f, l);
        DATE from = 0, to = 0;
        EXPECT_EQ(cache.TrimToMissing(c.from, c.to, &from, &to) != FALSE, c.missing) << c.edge;
        if (c.missing) {
            EXPECT_EQ(DayNumber(from), c.trimmedFrom) << c.edge;
            EXPECT_EQ(DayNumber(to), c.trimmedTo) << c.edge;
        }
    }
    CAppointmentCache cache;
    cache.RecordRange(10, 14);
    BOOL any = FALSE;
    EXPECT_FALSE(cache.IsRangeLoaded(12, 16, &any));
    EXPECT_TRUE(any);
    EXPECT_TRUE(cache.IsRangeLoaded(10, 14.9, &any));
    EXPECT_TRUE(cache.IsDayLoaded(14.99));
    EXPECT_FALSE(cache.IsDayLoaded(15.0));
    EXPECT_TRUE(cache.IsAnyDayLoaded(0, 100000));
    EXPECT_FALSE(cache.IsAnyDayLoaded(15, 20));
}

TEST(AppointmentCacheRanges, The33rdRangeOverwritesTheOldest) {
    CAppointmentCache cache;
    for (DWORD i = 0; i < 33; ++i) cache.RecordRange(100 + i * 10, 105 + i * 10);
    const auto ranges = cache.GetLoadedRanges();
    EXPECT_EQ(ranges.size(), 32u);
    EXPECT_EQ(ranges.front(), (std::pair<DWORD, DWORD>{420, 425}));
    EXPECT_FALSE(cache.IsDayLoaded(DWORD{100}));
    EXPECT_TRUE(cache.IsDayLoaded(DWORD{110}));
    DWORD first = 0, last = 0;
    EXPECT_EQ(cache.GetLoadedSpan(&first, &last), 425 - 110 + 1);
    cache.SetVisibleRange(200, 300.5);
    EXPECT_EQ(cache.GetLoadedSpan(&first, &last), 101);
    EXPECT_EQ(first, 200u);
}

// A wrapper as a load reads it: its item, start and subject.
COutlookMobileAppointment* Wrapper(CEOID oid, DATE start, const WCHAR* subject) {
    auto* a = new COutlookMobileAppointment;
    a->oid = oid;
    a->start = start;
    a->end = start + 1.0 / 24;
    a->SetSubject(subject);
    return a;
}

std::vector<std::u16string> LiveSubjects(const CAppointmentCache& cache) {
    std::vector<std::u16string> subjects;
    for (auto* p = cache.Head(); p; p = static_cast<COutlookMobileAppointment*>(p->next.load()))
        if (!p->IsDeleted()) subjects.emplace_back(p->subject);
    std::sort(subjects.begin(), subjects.end());
    return subjects;
}

// The items whose changes were handled while a load read the store: its
// wrappers of them are left out, the loader reads them again, and a change
// handled after the commit (which saw the days recorded) is not undone by
// that second reading.
TEST(AppointmentCacheLoads, ChangesHandledDuringALoadOutrankWhatItRead) {
    const DATE day = 46085;  // 4 March 2026
    CAppointmentCache cache;
    cache.Add(Wrapper(0x40000001, day + 0.4, u"cached before"));
    cache.BeginLoad();
    // Handled while the load reads: a change of an item it read (and of one
    // it cached before), a delete, and one that touched neither.
    cache.NoteChange(0x40000002);
    cache.NoteChange(0x40000001);
    cache.NoteChange(0x40000003);
    std::vector<COutlookMobileAppointment*> loaded = {
        Wrapper(0x40000001, day + 0.4, u"cached before"),  // already there: not twice
        Wrapper(0x40000002, day + 0.5, u"read before its change"),
        Wrapper(0x40000003, day + 0.6, u"read before its delete"),
        Wrapper(0x40000004, day + 0.7, u"unchanged"),
    };
    std::vector<CEOID> again = cache.CommitLoad(loaded, 46085, 46089);
    std::sort(again.begin(), again.end());
    EXPECT_EQ(again, (std::vector<CEOID>{0x40000001, 0x40000002, 0x40000003}));
    EXPECT_TRUE(loaded.empty());
    EXPECT_TRUE(cache.IsDayLoaded(DWORD{46087}));
    EXPECT_EQ(LiveSubjects(cache), (std::vector<std::u16string>{u"cached before", u"unchanged"}));

    // The second reading: the changed item as it is now, the deleted one
    // gone; a change of the first one was handled after the commit.
    cache.NoteChange(0x40000001);
    std::vector<COutlookMobileAppointment*> changed = {Wrapper(0x40000002, day + 0.5, u"after its change")};
    std::vector<COutlookMobileAppointment*> deleted;
    std::vector<COutlookMobileAppointment*> stale = {Wrapper(0x40000001, day + 0.4, u"second reading")};
    EXPECT_TRUE(cache.ReplaceUnlessChanged(0x40000002, changed));
    EXPECT_TRUE(cache.ReplaceUnlessChanged(0x40000003, deleted));
    EXPECT_FALSE(cache.ReplaceUnlessChanged(0x40000001, stale));
    EXPECT_TRUE(stale.empty());
    cache.EndLoad();
    EXPECT_EQ(LiveSubjects(cache), (std::vector<std::u16string>{u"after its change", u"cached before", u"unchanged"}));

    // Without a load under way nothing is noted.
    cache.NoteChange(0x40000004);
    cache.BeginLoad();
    std::vector<COutlookMobileAppointment*> none;
    EXPECT_TRUE(cache.CommitLoad(none, 46090, 46091).empty());
    cache.EndLoad();
}

// A change handled while a load reads the store, whose own reading began
// before the load recorded its days: that reading missed the new days, so
// it must neither undo the loader's second reading nor stand for the item.
TEST(AppointmentCacheLoads, AChangeReadBeforeTheLoadRecordedItsDaysIsReadAgain) {
    const DATE day = 46085;  // 4 March 2026
    CAppointmentCache cache;
    cache.BeginLoad();
    cache.NoteChange(0x40000002);
    const std::uint64_t rangesSeen = cache.GetRangesGeneration();  // the change's reading begins
    std::vector<COutlookMobileAppointment*> loaded = {Wrapper(0x40000002, day + 0.5, u"read before its change")};
    EXPECT_EQ(cache.CommitLoad(loaded, 46085, 46089), (std::vector<CEOID>{0x40000002}));
    std::vector<COutlookMobileAppointment*> again = {Wrapper(0x40000002, day + 0.5, u"after its change")};
    EXPECT_TRUE(cache.ReplaceUnlessChanged(0x40000002, again));
    cache.EndLoad();

    // The change's reading ends: the days were not loaded when it began.
    std::vector<COutlookMobileAppointment*> missedTheDays;
    EXPECT_FALSE(cache.ReplaceUnlessRangesChanged(0x40000002, missedTheDays, rangesSeen));
    EXPECT_EQ(LiveSubjects(cache), (std::vector<std::u16string>{u"after its change"}));
    // Read again over the ranges as they are now, it stands.
    std::vector<COutlookMobileAppointment*> readAgain = {Wrapper(0x40000002, day + 0.5, u"read again")};
    EXPECT_TRUE(cache.ReplaceUnlessRangesChanged(0x40000002, readAgain, cache.GetRangesGeneration()));
    EXPECT_TRUE(readAgain.empty());
    EXPECT_EQ(LiveSubjects(cache), (std::vector<std::u16string>{u"read again"}));
}

TEST(LoadRequests, QueueingTakingAndDropping) {
    CLoadRequestQueue queue;
    const DWORD a = queue.Queue(10, 20, 1);
    EXPECT_EQ(queue.Queue(10, 20, 0), a);  // the same days, pending: once
    const DWORD b = queue.Queue(30, 40, 0);
    const DWORD c = queue.Queue(50, 60, 2);
    CLoadRequest next;
    ASSERT_TRUE(queue.Take(&next));
    EXPECT_EQ(next.id, b);  // priority 0 first
    ASSERT_TRUE(queue.Start(&next));
    EXPECT_EQ(next.id, b);
    EXPECT_EQ(queue.Queue(30, 40, 0), b);  // running: not queued again
    ASSERT_TRUE(queue.Start(&next));
    EXPECT_EQ(next.id, a);
    next.state = LOADREQ_DONE;
    EXPECT_TRUE(queue.Update(next));
    // A done request of the same days is queued anew.
    const DWORD again = queue.Queue(10, 20, 1);
    EXPECT_NE(again, a);
    EXPECT_EQ(queue.DropOutside(0, 45), 1);  // 50 to 60
    for (int i = 0; i < CLoadRequestQueue::kSlots; ++i) EXPECT_NE(queue.GetSlot(i).id, c);
    queue.ClearSlot(99);  // ignored
}

TEST(LoadRequests, AFullQueueDropsNoPendingRequest) {
    CLoadRequestQueue queue;
    std::vector<DWORD> ids;
    for (DWORD i = 0; i < 8; ++i) ids.push_back(queue.Queue(100 + i * 10, 104 + i * 10, 1));
    // A ninth distinct range while all eight are pending.
    queue.Queue(200, 204, 0);
    // Every day asked for is still to be loaded by some pending request.
    std::vector<CLoadRequest> pending;
    for (int i = 0; i < CLoadRequestQueue::kSlots; ++i)
        if (queue.GetSlot(i).state == LOADREQ_PENDING) pending.push_back(queue.GetSlot(i));
    EXPECT_EQ(pending.size(), 8u);
    auto covered = [&](DWORD day) {
        return std::any_of(pending.begin(), pending.end(),
                           [day](const CLoadRequest& r) { return r.firstDay <= day && day <= r.lastDay; });
    };
    for (DWORD i = 0; i < 8; ++i) EXPECT_TRUE(covered(100 + i * 10)) << i;
    EXPECT_TRUE(covered(200));
    EXPECT_TRUE(covered(204));
    // The request that took the new days is the most urgent one now.
    CLoadRequest next;
    ASSERT_TRUE(queue.Take(&next));
    EXPECT_LE(next.firstDay, 200u);
    EXPECT_GE(next.lastDay, 204u);
}

class StoreTest : public PoomFixture {
protected:
    void SetUp() override {
        PoomFixture::SetUp();
        // As the application sets them at start-up.
        Store()->SetLoadFlags(APPTLOAD_SUBJECT | APPTLOAD_LOCATION | APPTLOAD_CATEGORIES | APPTLOAD_MEETINGSTATUS |
                              APPTLOAD_SENSITIVITY);
    }
    CAppointmentStore* Store() { return session.GetAppointmentStore(); }
    // Requests the days and waits until the loader posted them.
    void LoadDays(DATE from, DATE to) {
        if (Store()->RequestRange(from, to, Window(1), kLoaded, 0)) return;
        const auto seen = posts.WaitUntil([](const Posted& p) { return p.message == kLoaded && p.wParam != 0; });
        ASSERT_FALSE(seen.empty());
        ASSERT_NE(seen.back().wParam, 0u) << "no range was posted";
        ASSERT_TRUE(Store()->GetCache().IsDayLoaded(from))
            << "posted " << seen.back().wParam << " " << seen.back().lParam;
    }
    std::vector<std::u16string> DaySubjects(DATE day, BOOL includeEnded = TRUE) {
        CDayItems items;
        Store()->GetDayAppointmentsAt(DayNumber(day), Now(), &items, includeEnded, TRUE, nullptr, CATFILTER_NONE);
        std::vector<std::u16string> subjects;
        for (int i = 0; i < items.GetAppointmentCount(); ++i) subjects.emplace_back(items.GetAppointmentAt(i)->subject);
        return subjects;
    }
    LayerPosts posts;
    CPoomSession session;
};

TEST_F(StoreTest, ARangeLoadsOnTheLoaderThreadAndIsPosted) {
    NewAppointment(u"Dentist", Ole(2026, 3, 5, 9), Ole(2026, 3, 5, 10));
    NewAppointment(u"Outside", Ole(2026, 4, 20, 9), Ole(2026, 4, 20, 10));
    NewWeeklySeries(u"Standup", Ole(2026, 3, 2, 9), Ole(2026, 3, 2, 9, 15), 20);
    const DATE from = Ole(2026, 3, 1), to = Ole(2026, 3, 31);
    EXPECT_EQ(Store()->RequestRange(from, to, Window(1), kLoaded, 0), 0);
    const auto seen = posts.WaitUntil([](const Posted& p) { return p.message == kLoaded; });
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), (Posted{Window(1), kLoaded, DayNumber(from), DayNumber(to)}));
    // Five Mondays of the series, the dentist, nothing of April.
    EXPECT_EQ(Store()->GetCache().GetCount(), 6);
    EXPECT_EQ(DaySubjects(Ole(2026, 3, 5)), (std::vector<std::u16string>{u"Dentist"}));
    EXPECT_EQ(DaySubjects(Ole(2026, 3, 16)), (std::vector<std::u16string>{u"Standup"}));
    // Asked again: answered at once.
    EXPECT_EQ(Store()->RequestRange(Ole(2026, 3, 3), Ole(2026, 3, 9), Window(2), kLoaded, 1), 1);
    EXPECT_EQ(posts.Take(),
              (std::vector<Posted>{{Window(2), kLoaded, DayNumber(Ole(2026, 3, 3)), DayNumber(Ole(2026, 3, 9))}}));
    // Only the missing days are loaded: April up to the 8th adds one Monday.
    LoadDays(Ole(2026, 3, 25), Ole(2026, 4, 8));
    EXPECT_EQ(DaySubjects(Ole(2026, 3, 30)), (std::vector<std::u16string>{u"Standup"}));
    EXPECT_EQ(DaySubjects(Ole(2026, 4, 6)), (std::vector<std::u16string>{u"Standup"}));
    EXPECT_EQ(Store()->GetCache().GetCount(), 7);
}

TEST_F(StoreTest, AnEmptyRangeIsRecordedAndPosted) {
    const DATE day = Ole(2027, 1, 10);
    EXPECT_EQ(Store()->RequestRange(day, day, Window(1), kLoaded, 0), 0);
    const auto seen = posts.WaitUntil([](const Posted& p) { return p.message == kLoaded; });
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().wParam, DayNumber(day));
    EXPECT_TRUE(Store()->GetCache().IsDayLoaded(day));
}

TEST_F(StoreTest, TheDayQueryFiltersByCategoryAndLeavesOutWhatEndedToday) {
    // The clock stands at 14:00 on 4 March.
    NewAppointment(u"Morning", Ole(2026, 3, 4, 9), Ole(2026, 3, 4, 10), false, u"Work");
    NewAppointment(u"Evening", Ole(2026, 3, 4, 18), Ole(2026, 3, 4, 19), false, u"Home");
    NewAppointment(u"Plain", Ole(2026, 3, 4, 15), Ole(2026, 3, 4, 16));
    NewAppointment(u"Yesterday late", Ole(2026, 3, 3, 22), Ole(2026, 3, 3, 23));
    LoadDays(Ole(2026, 3, 1), Ole(2026, 3, 7));
    EXPECT_EQ(DaySubjects(Ole(2026, 3, 4), FALSE), (std::vector<std::u16string>{u"Plain", u"Evening"}));
    EXPECT_EQ(DaySubjects(Ole(2026, 3, 4), TRUE), (std::vector<std::u16string>{u"Morning", u"Plain", u"Evening"}));
    EXPECT_EQ(DaySubjects(Ole(2026, 3, 3), FALSE), (std::vector<std::u16string>{u"Yesterday late"}));

    CCategoryItemsVariable work, empty;
    work.Parse(u"work");
    struct Case {
        const char* edge;
        const CCategoryItemsBase* filter;
        int mode;
        int count;
    };
    const Case cases[] = {
        {"none", &work, CATFILTER_NONE, 3},
        {"uncategorised", &work, CATFILTER_UNCATEGORIZED, 1},
        {"any of Work", &work, CATFILTER_ANY, 1},
        {"any of an empty list: all", &empty, CATFILTER_ANY, 3},
        {"all but Work", &work, CATFILTER_EXCLUDE, 2},
        {"mode 3: none", &work, 3, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            Store()->GetDayAppointmentsAt(DayNumber(Ole(2026, 3, 4)), Now(), nullptr, TRUE, FALSE, c.filter, c.mode),
            c.count)
            << c.edge;
    }
    // A day not loaded has nothing.
    EXPECT_TRUE(DaySubjects(Ole(2026, 5, 4)).empty());
}

TEST_F(StoreTest, AChangedAppointmentIsListedOnce) {
    const CEOID oid = NewAppointment(u"Before", Ole(2026, 3, 5, 9), Ole(2026, 3, 5, 10));
    LoadDays(Ole(2026, 3, 1), Ole(2026, 3, 7));
    COutlookMobileAppointment* old = session.FindCachedAppointment(oid, 0, FALSE);
    ASSERT_NE(old, nullptr);
    auto item = Appointment(oid);
    CBstr s(u"After");
    item->put_Subject(s.Get());
    ASSERT_EQ(item->Save(), S_OK);
    Store()->OnItemChanged(oid, PIMCHANGE_CHANGED_REMOTE);
    EXPECT_EQ(DaySubjects(Ole(2026, 3, 5)), (std::vector<std::u16string>{u"After"}));
    // The old wrapper is still there for whoever holds it, marked deleted.
    EXPECT_TRUE(old->IsDeleted());
    EXPECT_EQ(std::u16string(old->subject), u"Before");
    // Deleted: gone from the day.
    Store()->OnItemChanged(oid, PIMCHANGE_DELETED_LOCAL);
    EXPECT_TRUE(DaySubjects(Ole(2026, 3, 5)).empty());
}

TEST_F(StoreTest, ADeletedSeriesLeavesEveryLoadedDay) {
    const CEOID series = NewWeeklySeries(u"Standup", Ole(2026, 3, 2, 9), Ole(2026, 3, 2, 9, 15), 20);
    LoadDays(Ole(2026, 3, 1), Ole(2026, 3, 14));
    LoadDays(Ole(2026, 4, 1), Ole(2026, 4, 14));
    Store()->OnItemChanged(series, PIMCHANGE_DELETED_REMOTE);
    for (DATE day : {Ole(2026, 3, 2), Ole(2026, 3, 9), Ole(2026, 4, 6), Ole(2026, 4, 13)})
        EXPECT_TRUE(DaySubjects(day).empty());
}

TEST_F(StoreTest, AChangedSeriesComesBackOnEveryLoadedDayNotOnlyTheShownOnes) {
    const CEOID series = NewWeeklySeries(u"Standup", Ole(2026, 3, 2, 9), Ole(2026, 3, 2, 9, 15), 20);
    LoadDays(Ole(2026, 3, 1), Ole(2026, 3, 14));
    LoadDays(Ole(2026, 4, 1), Ole(2026, 4, 14));
    // Only April is shown now; March stays loaded.
    Store()->SetVisibleRange(Ole(2026, 4, 1), Ole(2026, 4, 14));
    auto item = Appointment(series);
    CBstr s(u"Standup (new room)");
    item->put_Subject(s.Get());
    ASSERT_EQ(item->Save(), S_OK);
    Store()->OnItemChanged(series, PIMCHANGE_CHANGED_LOCAL);
    for (DATE day : {Ole(2026, 3, 2), Ole(2026, 3, 9), Ole(2026, 4, 6), Ole(2026, 4, 13)})
        EXPECT_EQ(DaySubjects(day), (std::vector<std::u16string>{u"Standup (new room)"})) << day;
    EXPECT_TRUE(DaySubjects(Ole(2026, 3, 3)).empty());
    // A created series appears on the loaded days.
    const CEOID fresh = NewWeeklySeries(u"Yoga", Ole(2026, 3, 4, 18), Ole(2026, 3, 4, 19), 10);
    Store()->OnItemChanged(fresh, PIMCHANGE_CREATED_LOCAL);
    EXPECT_EQ(DaySubjects(Ole(2026, 3, 11)), (std::vector<std::u16string>{u"Yoga"}));
    EXPECT_EQ(DaySubjects(Ole(2026, 4, 8)), (std::vector<std::u16string>{u"Yoga"}));
}

TEST_F(StoreTest, AChangedLongAppointmentComesBackWhenOnlyItsMiddleDaysAreLoaded) {
    const CEOID trip = NewAppointment(u"Trip", Ole(2026, 3, 2, 8), Ole(2026, 3, 9, 18));
    LoadDays(Ole(2026, 3, 4), Ole(2026, 3, 6));
    EXPECT_EQ(DaySubjects(Ole(2026, 3, 5)), (std::vector<std::u16string>{u"Trip"}));
    auto item = Appointment(trip);
    CBstr s(u"Trip abroad");
    item->put_Subject(s.Get());
    ASSERT_EQ(item->Save(), S_OK);
    Store()->OnItemChanged(trip, PIMCHANGE_CHANGED_REMOTE);
    EXPECT_EQ(DaySubjects(Ole(2026, 3, 5)), (std::vector<std::u16string>{u"Trip abroad"}));
}

TEST_F(StoreTest, FindingTheCachedOccurrenceOfADay) {
    const CEOID series = NewWeeklySeries(u"Night shift", Ole(2026, 3, 2, 22), Ole(2026, 3, 3, 6), 4);
    const CEOID single = NewAppointment(u"Single", Ole(2026, 3, 5, 9), Ole(2026, 3, 5, 10));
    LoadDays(Ole(2026, 3, 1), Ole(2026, 3, 31));
    EXPECT_EQ(session.FindCachedAppointment(single, Ole(2026, 3, 20), FALSE)->oid, single);
    COutlookMobileAppointment* onTuesday = session.FindCachedAppointment(series, Ole(2026, 3, 10, 3), FALSE);
    ASSERT_NE(onTuesday, nullptr);
    EXPECT_DOUBLE_EQ(onTuesday->start, Ole(2026, 3, 9, 22));
    COutlookMobileAppointment* onMonday = session.FindCachedAppointment(series, Ole(2026, 3, 9, 23), FALSE);
    ASSERT_NE(onMonday, nullptr);
    EXPECT_DOUBLE_EQ(onMonday->start, Ole(2026, 3, 9, 22));
    // No night between Tuesday morning and Monday evening.
    EXPECT_EQ(session.FindCachedAppointment(series, Ole(2026, 3, 4, 12), FALSE), nullptr);
    EXPECT_EQ(session.FindCachedAppointment(0x40FFFFFF, 0, FALSE), nullptr);
}

TEST_F(StoreTest, TheSecondMatchIsTheOccurrenceThatStartsThatDay) {
    // A nightly shift: each day holds the end of last night's and the start
    // of tonight's; the first day only the start.
    auto night = Create<IAppointment>(olAppointmentItem, IID_IAppointment);
    CBstr subject(u"Night shift");
    night->put_Subject(subject.Get());
    night->put_Start(Ole(2026, 3, 2, 22));
    night->put_End(Ole(2026, 3, 3, 6));
    CComRef<IRecurrencePattern> pattern;
    ASSERT_EQ(night->GetRecurrencePattern(pattern.Out()), S_OK);
    pattern->put_RecurrenceType(olRecursDaily);
    pattern->put_Interval(1);
    pattern->put_PatternStartDate(Ole(2026, 3, 2));
    pattern->put_Occurrences(5);
    ASSERT_EQ(night->Save(), S_OK);
    CEOID series = 0;
    night->get_Oid(&series);
    LoadDays(Ole(2026, 3, 1), Ole(2026, 3, 10));

    const COutlookMobileAppointment* tonight = session.FindCachedAppointment(series, Ole(2026, 3, 4), TRUE);
    ASSERT_NE(tonight, nullptr);
    EXPECT_DOUBLE_EQ(tonight->start, Ole(2026, 3, 4, 22));
    const COutlookMobileAppointment* lastNight = session.FindCachedAppointment(series, Ole(2026, 3, 4), FALSE);
    ASSERT_NE(lastNight, nullptr);
    EXPECT_DOUBLE_EQ(lastNight->start, Ole(2026, 3, 3, 22));
    // One match only: no second one; the first is the night that starts.
    EXPECT_EQ(session.FindCachedAppointment(series, Ole(2026, 3, 2), TRUE), nullptr);
    const COutlookMobileAppointment* first = session.FindCachedAppointment(series, Ole(2026, 3, 2), FALSE);
    ASSERT_NE(first, nullptr);
    EXPECT_DOUBLE_EQ(first->start, Ole(2026, 3, 2, 22));
}

// Items added, changed and deleted while a large range loads, each change
// handled as its message comes (on this thread, as on the UI thread): once
// the range is posted, the cache has each day as the store has it.
TEST_F(StoreTest, ChangesWhileTheirDaysLoadAreNotLost) {
    std::vector<CEOID> early;
    for (int i = 0; i < 400; ++i)
        early.push_back(NewAppointment(u"Busy day", Ole(2026, 3, 1 + i % 28, 8 + i % 10, 0),
                                       Ole(2026, 3, 1 + i % 28, 8 + i % 10, 30)));
    Store()->RequestRange(Ole(2026, 3, 1), Ole(2026, 3, 31), Window(1), kLoaded, 0);
    for (int i = 0; i < 28; ++i) {
        const CEOID added = NewAppointment(u"Added", Ole(2026, 3, 1 + i, 19), Ole(2026, 3, 1 + i, 20));
        Store()->OnItemChanged(added, PIMCHANGE_CREATED_REMOTE);
        auto item = Appointment(early[static_cast<std::size_t>(i)]);
        CBstr s(u"Changed");
        item->put_Subject(s.Get());
        ASSERT_EQ(item->Save(), S_OK);
        Store()->OnItemChanged(early[static_cast<std::size_t>(i)], PIMCHANGE_CHANGED_REMOTE);
        auto gone = Appointment(early[static_cast<std::size_t>(28 + i)]);
        ASSERT_EQ(gone->Delete(), S_OK);
        Store()->OnItemChanged(early[static_cast<std::size_t>(28 + i)], PIMCHANGE_DELETED_REMOTE);
    }
    const auto seen = posts.WaitUntil([](const Posted& p) { return p.message == kLoaded && p.wParam != 0; });
    ASSERT_FALSE(seen.empty());
    for (int i = 0; i < 28; ++i) {
        const DATE day = Ole(2026, 3, 1 + i);
        std::vector<std::u16string> subjects = DaySubjects(day);
        std::sort(subjects.begin(), subjects.end());
        std::vector<std::u16string> expected(14, u"Busy day");  // 400 over 28 days, two changed or deleted
        if (i < 8) expected.push_back(u"Busy day");             // the 29th of the first eight days
        expected.erase(expected.begin(), expected.begin() + 2);
        expected.insert(expected.begin(), {u"Added", u"Changed"});
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(subjects, expected) << "3/" << (i + 1);
    }
}

TEST_F(StoreTest, TheStoreGoesWhileItsLoaderWorks) {
    for (int i = 0; i < 200; ++i)
        NewAppointment(u"Busy day", Ole(2026, 3, 1 + i % 28, 8 + i % 10), Ole(2026, 3, 1 + i % 28, 9 + i % 10));
    Store()->RequestRange(Ole(2026, 3, 1), Ole(2026, 3, 31), Window(1), kLoaded, 0);
    // Log-off deletes the store at once: the loader is stopped and joined
    // before anything of the store goes.
    session.Logoff();
    const auto seen = posts.Take();
    for (const Posted& p : seen) EXPECT_EQ(p.message, kLoaded);
}

}  // namespace
