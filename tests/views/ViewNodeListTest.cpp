// The row list: a day's rows in order with their links, the index and
// height queries at their edges, and finding rows again by item and date.
#include "views/ViewNodeList.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "pim/DayItems.h"
#include "pim/OutlookMobileAppointment.h"
#include "pim/OutlookMobileContact.h"
#include "pim/OutlookMobileTask.h"
#include "utilities/DateTime.h"

namespace {

// A whole number, so midnight. A DATE counts days, which makes kMonday + 1 the next day and
// kMonday + 2.5 noon on the day after that.
constexpr DATE kMonday = 46000.0;

// A stand-in link finder: "@" makes an e-mail address, "www." a web
// address, a "+" a phone number.
int FindLinks(const WCHAR* text) {
    // The text must not be null. The kinds are bits, so a text with both "@" and "+" reports two
    // at once.
    std::u16string s(text);
    int kinds = 0;
    if (s.find(u'@') != std::u16string::npos) kinds |= LINKKIND_EMAIL;
    if (s.find(u"www.") != std::u16string::npos) kinds |= LINKKIND_WEB;
    if (s.find(u'+') != std::u16string::npos) kinds |= LINKKIND_PHONE;
    return kinds;
}

// Owns the items, while day containers and rows hold plain pointers to them. Declare it first in a
// test, so that it is destroyed last. The unique_ptr elements keep the returned pointers valid as
// the vectors grow.
class DayFixture {
public:
    COutlookMobileAppointment* Appointment(CEOID oid, const WCHAR* subject, const WCHAR* location = u"") {
        auto item = std::make_unique<COutlookMobileAppointment>();
        item->oid = oid;
        item->SetSubject(subject);
        item->SetLocation(location);
        appointments.push_back(std::move(item));
        return appointments.back().get();
    }
    COutlookMobileTask* Task(CEOID oid, const WCHAR* subject) {
        auto item = std::make_unique<COutlookMobileTask>();
        item->oid = oid;
        item->SetSubject(subject);
        tasks.push_back(std::move(item));
        return tasks.back().get();
    }
    COutlookMobileContact* Contact(CEOID oid) {
        auto item = std::make_unique<COutlookMobileContact>();
        item->oid = oid;
        contacts.push_back(std::move(item));
        return contacts.back().get();
    }
    // A day container holding the items given, dated `day`.
    std::unique_ptr<CDayItems> Day(DATE day, std::vector<COutlookMobileAppointment*> appts,
                                   std::vector<COutlookMobileTask*> dayTasks,
                                   std::vector<COutlookMobileContact*> dayContacts) {
        // The container owns none of the items, so it must not outlive this fixture. Each list
        // keeps the order in which the items are given.
        auto items = std::make_unique<CDayItems>();
        items->SetDay(DayNumber(day));
        items->headingDate = day;
        for (auto* a : appts) items->AddAppointment(a, FALSE);
        for (auto* t : dayTasks) items->tasks.Add(t);
        for (auto* c : dayContacts) items->contacts.Add(c);
        return items;
    }

    std::vector<std::unique_ptr<COutlookMobileAppointment>> appointments;
    std::vector<std::unique_ptr<COutlookMobileTask>> tasks;
    std::vector<std::unique_ptr<COutlookMobileContact>> contacts;
};

// The container is filled with appointments, then tasks, then contacts, so the order of the rows
// is AppendDay's own. One heading, two contacts, three appointments and a task make seven.
TEST(ViewNodeList, DayRowsComeHeadingContactsAppointmentsTasks) {
    DayFixture f;
    auto day =
        f.Day(kMonday, {f.Appointment(0x40001, u"a"), f.Appointment(0x40002, u"b"), f.Appointment(0x40003, u"c")},
              {f.Task(0xC0001, u"t")}, {f.Contact(0x80001), f.Contact(0x80002)});
    CViewNodeList rows;
    ASSERT_TRUE(rows.AppendDay(day.get(), TRUE, nullptr));
    ASSERT_EQ(rows.GetCount(), 7);
    const int kinds[7] = {VNODE_HEADER,      VNODE_CONTACT,     VNODE_CONTACT, VNODE_APPOINTMENT,
                          VNODE_APPOINTMENT, VNODE_APPOINTMENT, VNODE_TASK};
    for (int i = 0; i < 7; ++i) {
        const CViewNode* row = rows.GetAt(i);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GetKind(), kinds[i]) << "row " << i;
        EXPECT_EQ(row->date, kMonday) << "row " << i;
    }
    // The heading points at the container itself (a pointer-sized field),
    // which now carries its counts for the heading's painter.
    EXPECT_EQ(rows.GetAt(0)->GetDay(), day.get());
    EXPECT_EQ(rows.GetAt(0)->GetHeaderKind(), VNODE_HEADER_DAY);
    EXPECT_EQ(day->viewSelf, day.get());
    EXPECT_EQ(day->viewContactCount, 2);
    EXPECT_EQ(day->viewAppointmentCount, 3);
    EXPECT_EQ(day->viewTaskCount, 1);
    int kind = 0;
    // For a heading row the item is the day container, and the kind comes back through the second
    // argument, so a caller must look at the kind before casting the pointer.
    EXPECT_EQ(CViewNode::GetItem(rows.GetAt(0), &kind), day.get());
    EXPECT_EQ(kind, VNODE_HEADER);
}

// Asks for a heading as well, to show that a null day does not leave a lone heading row behind.
TEST(ViewNodeList, NullDayAppendsNothing) {
    CViewNodeList rows;
    EXPECT_FALSE(rows.AppendDay(nullptr, TRUE, FindLinks));
    EXPECT_TRUE(rows.IsEmpty());
}

struct LinkCase {
    const char* name;
    const char16_t* subject;
    const char16_t* location;
    int expected;
};

// gtest finds this by argument lookup and prints the case name in its messages, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

class AppointmentLinks : public ::testing::TestWithParam<LinkCase> {};

// The location is looked at just when the subject has no link, and the two results are not merged.
// "Call +1 555" with an e-mail address as location gives the phone kind alone.
TEST_P(AppointmentLinks, SubjectFirstThenLocation) {
    const LinkCase& c = GetParam();
    DayFixture f;
    auto day = f.Day(kMonday, {f.Appointment(0x40001, c.subject, c.location)}, {}, {});
    CViewNodeList rows;
    rows.AppendDay(day.get(), FALSE, FindLinks);
    ASSERT_EQ(rows.GetCount(), 1);
    EXPECT_EQ(rows.GetAt(0)->linkKinds, c.expected);
}

// The case names become part of the test names, so gtest needs them to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, AppointmentLinks,
    ::testing::Values(LinkCase{"LocationMailWhenSubjectHasNone", u"Lunch", u"ann@example.org", LINKKIND_EMAIL},
                      LinkCase{"SubjectWinsOverLocation", u"Call +1 555", u"ann@example.org", LINKKIND_PHONE},
                      LinkCase{"EmptySubjectUsesLocation", u"", u"www.example.org", LINKKIND_WEB},
                      LinkCase{"NoLinksAnywhere", u"Lunch", u"Cafe", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Contacts come before tasks, so row 0 is the contact and row 1 the task, although the task is
// given first.
TEST(ViewNodeList, TaskLinksFromSubjectContactsNone) {
    DayFixture f;
    auto day = f.Day(kMonday, {}, {f.Task(0xC0001, u"mail bob@example.org")}, {f.Contact(0x80001)});
    CViewNodeList rows;
    rows.AppendDay(day.get(), FALSE, FindLinks);
    ASSERT_EQ(rows.GetCount(), 2);
    EXPECT_EQ(rows.GetAt(0)->linkKinds, 0);  // the contact
    EXPECT_EQ(rows.GetAt(1)->linkKinds, LINKKIND_EMAIL);
    // Without a finder no row is examined.
    CViewNodeList plain;
    plain.AppendDay(day.get(), FALSE, nullptr);
    EXPECT_EQ(plain.GetAt(1)->linkKinds, 0);
}

// The rows are 10, 20 and 30 high. GetHeightUpTo includes the row at the index: 0 gives 10 and 2
// gives 60. An index past the end gives the whole height and a negative one gives 0, while
// GetHeightAt gives 0 for a row that does not exist.
TEST(ViewNodeList, IndexAndHeightQueriesAtTheirEdges) {
    DayFixture f;
    CViewNodeList rows;
    for (int i = 0; i < 3; ++i)
        rows.Append(VNODE_APPOINTMENT, f.Appointment(0x40001 + i, u"x"), kMonday)->height = 10 * (i + 1);
    EXPECT_EQ(rows.GetAt(-1), nullptr);
    EXPECT_EQ(rows.GetAt(3), nullptr);
    EXPECT_NE(rows.GetAt(2), nullptr);
    EXPECT_EQ(rows.GetHeightUpTo(-1), 0);
    EXPECT_EQ(rows.GetHeightUpTo(0), 10);
    EXPECT_EQ(rows.GetHeightUpTo(2), 60);
    EXPECT_EQ(rows.GetHeightUpTo(99), 60);
    EXPECT_EQ(rows.GetHeightAt(1), 20);
    EXPECT_EQ(rows.GetHeightAt(3), 0);
    EXPECT_EQ(rows.GetDateAt(3), DATE_NONE);
    EXPECT_EQ(rows.GetDateAt(0), kMonday);
    EXPECT_EQ(rows.IndexOf(rows.GetAt(2)), 2);
    EXPECT_EQ(rows.IndexOf(nullptr), -1);
}

// A row with an unknown kind is still added, but the item passed in is dropped, so it has no id
// and cannot be found by one. GetItem also accepts null when the kind is not wanted.
TEST(ViewNodeList, RowsOfOtherKindsKeepNoItem) {
    DayFixture f;
    CViewNodeList rows;
    CViewNode* row = rows.Append(9, f.Appointment(1, u"x"), kMonday);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(CViewNode::GetItem(row, nullptr), nullptr);
    EXPECT_EQ(row->GetOid(), 0u);
}

// With three rows to a day, the heading of day d is at 3 * d, the trip at 3 * d + 1 and the task
// at 3 * d + 2, so the second day's trip is row 4.
TEST(ViewNodeList, FindIndexByItemAndDate) {
    // One appointment shown on three days, a task and headings between.
    DayFixture f;
    COutlookMobileAppointment* trip = f.Appointment(0x40007, u"Trip");
    CViewNodeList rows;
    for (int d = 0; d < 3; ++d) {
        // A heading can be added without a container. It then carries just its date, which is what
        // the heading searches below go by.
        rows.AppendDayHeader(nullptr, kMonday + d);                       // 0, 3, 6
        rows.Append(VNODE_APPOINTMENT, trip, kMonday + d);                // 1, 4, 7
        rows.Append(VNODE_TASK, f.Task(0xC0001 + d, u"t"), kMonday + d);  // 2, 5, 8
    }
    // An exact date picks that day's row, no date picks the first match and a date not shown the
    // last. Headings compare whole days, so kMonday + 2.5 finds row 6. When nothing matches the
    // answer is 0, which is also the index of the first row, so a result of 0 alone does not tell
    // that something was found.
    struct Case {
        const char* name;
        CEOID oid;
        DATE date;
        int kind;
        int expected;
    } cases[] = {
        {"second day's occurrence", 0x40007, kMonday + 1, VNODE_APPOINTMENT, 4},
        {"no date: the first", 0x40007, DATE_NONE, VNODE_APPOINTMENT, 1},
        {"zero date: the first", 0x40007, 0.0, VNODE_APPOINTMENT, 1},
        {"date not shown: the last", 0x40007, kMonday + 9, VNODE_APPOINTMENT, 7},
        {"heading of a shown day", 0, kMonday + 2.5, VNODE_HEADER, 6},
        {"heading of a day not shown", 0, kMonday + 20, VNODE_HEADER, 0},
        {"unknown item", 0x49999, DATE_NONE, VNODE_APPOINTMENT, 0},
        {"id 0", 0, kMonday, VNODE_APPOINTMENT, 0},
        {"kind 5", 0x40007, DATE_NONE, VNODE_RESERVED, 0},
        {"a task by id", 0xC0003, DATE_NONE, VNODE_TASK, 8},
    };
    for (const Case& c : cases) EXPECT_EQ(rows.FindIndex(c.oid, c.date, c.kind), c.expected) << c.name;
}

// Takes rows out of the middle, then the end, then the last one left, so each way of mending the
// links is used. An unknown id returns FALSE and changes nothing.
TEST(ViewNodeList, RemoveByOidRelinksAndClearEmpties) {
    DayFixture f;
    CViewNodeList rows;
    rows.Append(VNODE_APPOINTMENT, f.Appointment(1, u"a"), kMonday);
    rows.Append(VNODE_TASK, f.Task(2, u"b"), kMonday);
    rows.Append(VNODE_APPOINTMENT, f.Appointment(3, u"c"), kMonday);
    EXPECT_FALSE(rows.RemoveByOid(99));
    EXPECT_TRUE(rows.RemoveByOid(2));
    ASSERT_EQ(rows.GetCount(), 2);
    // Both directions are checked, since a walk forward would not notice a stale prev pointer.
    EXPECT_EQ(rows.GetAt(0)->next, rows.GetAt(1));
    EXPECT_EQ(rows.GetAt(1)->prev, rows.GetAt(0));
    EXPECT_TRUE(rows.RemoveByOid(3));
    // After the tail is removed the last pointer has to move back to the row before it, here the
    // single one left.
    EXPECT_EQ(rows.GetLast(), rows.GetFirst());
    EXPECT_TRUE(rows.RemoveByOid(1));
    EXPECT_TRUE(rows.IsEmpty());
    EXPECT_EQ(rows.GetLast(), nullptr);
    // Adding to a list emptied row by row shows that it can be used again. Clear then drops the
    // row, while the appointment itself still belongs to the fixture.
    rows.Append(VNODE_APPOINTMENT, f.Appointment(4, u"d"), kMonday);
    rows.Clear();
    EXPECT_EQ(rows.GetCount(), 0);
    EXPECT_EQ(rows.FindByOid(4), nullptr);
}

}  // namespace
