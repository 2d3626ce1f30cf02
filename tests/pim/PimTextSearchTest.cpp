// One search of the store through the object model: which appointments,
// tasks and contacts a text finds, anywhere or at the start of a text;
// exceptions of a series tested on their own (a deleted one never); the
// kinds asked for; the limits, which say when they cut the search; and a
// stop after any item, which keeps what was found until then.
#include "pim/PimTextSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PimImport.h"
#include "PoomFixture.h"
#include "pim/OutlookMobileAppointment.h"
#include "pim/PimDefs.h"
#include "pim/PoomSession.h"

namespace {

using pimtest::PoomFixture;

constexpr const char* kStore = R"({
  "appointments": [
    {"Subject": "Budget review", "Start": "2026-03-05T09:00", "End": "2026-03-05T10:00"},
    {"Subject": "Lunch", "Location": "Cafe Budapest", "Start": "2026-03-05T12:00", "End": "2026-03-05T13:00"},
    {"Subject": "Standup", "Start": "2026-03-02T09:00", "End": "2026-03-02T09:15",
     "RecurrencePattern": {"RecurrenceType": 0, "Interval": 1, "PatternStartDate": "2026-03-02", "Occurrences": 10,
       "Exceptions": [{"OriginalDate": "2026-03-03T09:00", "Subject": "Standup on the budget"},
                      {"OriginalDate": "2026-03-04T09:00", "Deleted": true}]}}],
  "tasks": [{"Subject": "Send the budget", "DueDate": "2026-03-06"},
            {"Subject": "Water the plants", "Body": "and the budgie"}],
  "contacts": [{"FirstName": "Ada", "LastName": "Budd", "Email1Address": "ada@example.com"},
               {"FirstName": "Bob", "LastName": "Smith", "Body": "met at the budget meeting"}]
})";

class PimTextSearchTest : public PoomFixture {
protected:
    void SetUp() override {
        PoomFixture::SetUp();
        const auto imported = pal::testing::ImportPimJson(kStore);
        ASSERT_TRUE(imported.ok) << imported.error;
        ASSERT_TRUE(session.Logon(nullptr));
    }
    void TearDown() override {
        session.Logoff();
        PoomFixture::TearDown();
    }

    // The titles found, each with its kind's letter: a, t or c.
    std::vector<std::string> Titles(const CPimSearchResult& result) {
        std::vector<std::string> titles;
        for (const CPimFoundItem& found : result.found) {
            CeString title;
            found.item->GetTitle(title);
            std::string text(1, found.kind == ITEMKIND_APPOINTMENT ? 'a' : found.kind == ITEMKIND_TASK ? 't' : 'c');
            text += ' ';
            for (const WCHAR* c = title.c_str(); *c; ++c) text += static_cast<char>(*c);
            titles.push_back(text);
        }
        return titles;
    }
    CPimSearchResult Search(const WCHAR* text, BOOL prefix, DWORD kinds, int limit = CPimTextSearch::kMaxAppointments) {
        CPimTextSearch search(text, prefix, kinds);
        search.SetLimits(limit, limit);
        CPimSearchResult result;
        EXPECT_TRUE(search.Run(
            session, [] { return TRUE; }, result));
        return result;
    }

    CPoomSession session;
};

TEST_F(PimTextSearchTest, FindsEveryKindByAnyOfItsTexts) {
    const CPimSearchResult result = Search(u"BUD", FALSE, SEARCH_ALL);
    EXPECT_EQ(Titles(result),
              (std::vector<std::string>{"a Budget review", "a Lunch", "a Standup on the budget", "t Send the budget",
                                        "t Water the plants", "c Budd, Ada", "c Smith, Bob"}));
    EXPECT_FALSE(result.appointmentsCut);
    EXPECT_FALSE(result.tasksCut);
    EXPECT_FALSE(result.stopped);
}

TEST_F(PimTextSearchTest, AtTheStartOnlyMatchesTextsThatBeginWithIt) {
    const CPimSearchResult result = Search(u"BUD", TRUE, SEARCH_ALL);
    EXPECT_EQ(Titles(result), (std::vector<std::string>{"a Budget review", "c Budd, Ada"}));
}

TEST_F(PimTextSearchTest, AMatchingExceptionIsMarkedAndADeletedOneIsNeverTested) {
    const CPimSearchResult result = Search(u"STANDUP", FALSE, SEARCH_APPOINTMENTS);
    // The series itself and its one changed occurrence; the deleted one is
    // passed over although it would match by the series' subject.
    ASSERT_EQ(Titles(result), (std::vector<std::string>{"a Standup", "a Standup on the budget"}));
    EXPECT_FALSE(result.found[0].item->HasFlag(ITEMFLAG_ALTRECURRENCE));
    EXPECT_TRUE(result.found[1].item->HasFlag(ITEMFLAG_ALTRECURRENCE));
}

TEST_F(PimTextSearchTest, OnlyTheKindsAskedFor) {
    EXPECT_EQ(Titles(Search(u"BUD", FALSE, SEARCH_TASKS)),
              (std::vector<std::string>{"t Send the budget", "t Water the plants"}));
    EXPECT_EQ(Titles(Search(u"BUD", FALSE, SEARCH_CONTACTS)),
              (std::vector<std::string>{"c Budd, Ada", "c Smith, Bob"}));
}

TEST_F(PimTextSearchTest, ALimitExaminesOnlyTheFirstItemsAndSaysSo) {
    const CPimSearchResult result = Search(u"BUD", FALSE, SEARCH_APPOINTMENTS | SEARCH_TASKS, 1);
    EXPECT_EQ(Titles(result), (std::vector<std::string>{"a Budget review", "t Send the budget"}));
    EXPECT_TRUE(result.appointmentsCut);
    EXPECT_TRUE(result.tasksCut);
    EXPECT_FALSE(result.stopped);
}

TEST_F(PimTextSearchTest, AStopKeepsWhatWasFoundUntilThen) {
    CPimTextSearch search(u"BUD", FALSE, SEARCH_ALL);
    CPimSearchResult result;
    int asked = 0;
    // Stops after the second appointment has been examined.
    EXPECT_TRUE(search.Run(
        session, [&] { return ++asked < 4 ? TRUE : FALSE; }, result));
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(Titles(result), (std::vector<std::string>{"a Budget review", "a Lunch"}));
}

TEST_F(PimTextSearchTest, NothingToSearchForSearchesNothing) {
    CPimTextSearch search(u"", FALSE, SEARCH_ALL);
    CPimSearchResult result;
    EXPECT_FALSE(search.Run(
        session, [] { return TRUE; }, result));
    EXPECT_TRUE(result.found.empty());
}

}  // namespace
