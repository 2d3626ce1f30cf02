// The PIM store's exchange files: a document round-trips through import and
// export, bad documents fail with a message naming the item and field and
// import nothing (also under fuzzing), and the demo data is the same for the
// same seed and day.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <random>

#include "TempDevice.h"
#include "pim/exchange/PimExchange.h"
#include "pim/store/PimTime.h"
#include "pim/store/PimVolume.h"

namespace {

using nlohmann::json;
using namespace pal::pim;
using pal::testing::DeviceTest;

// The round-trip test reads exported entries by position, so the order of entries matters as well
// as their content. The text mixes the forms an import must accept: End before Start, dates with
// and without a time, a call without an EndTime, contacts without a FileAs, and non-ASCII names.
// The fuzz test breaks copies of this same text, so a new field here widens both tests.
const char* kDocument = R"json({
  "categories": ["Business", "Personal"],
  "appointments": [
    {"Subject": "Standup", "Location": "Room 1", "End": "2026-01-05T09:15", "Start": "2026-01-05T09:00",
     "Categories": "Business", "ReminderSet": true, "ReminderMinutesBeforeStart": 5,
     "Recipients": [{"Name": "Ann", "Address": "ann@example.org"}, {"Name": "Bo", "Address": "bo@example.org", "Type": 2}],
     "RecurrencePattern": {"RecurrenceType": 1, "DayOfWeekMask": 62, "PatternStartDate": "2026-01-05", "Occurrences": 20,
                           "Exceptions": [{"OriginalDate": "2026-01-07T09:00", "Deleted": true},
                                          {"OriginalDate": "2026-01-08T09:00", "Start": "2026-01-08T11:00",
                                           "End": "2026-01-08T11:30", "Subject": "Standup (late)"}]}},
    {"Subject": "Holiday", "Start": "2026-02-10", "End": "2026-02-14", "AllDayEvent": true, "BusyStatus": 3,
     "Body": "Out of the office\r\nBack on Monday"}
  ],
  "tasks": [
    {"Subject": "Taxes", "StartDate": "2026-03-01", "DueDate": "2026-04-15", "Importance": 2, "Categories": "Personal"},
    {"Subject": "Done", "DueDate": "2026-01-02", "Complete": true, "DateCompleted": "2026-01-03"},
    {"Subject": "Weekly", "DueDate": "2026-01-06", "RecurrencePattern": {"RecurrenceType": 1, "DayOfWeekMask": 4}}
  ],
  "contacts": [
    {"FirstName": "Émile", "LastName": "Zola", "Email1Address": "emile@example.fr", "Birthday": "1840-04-02",
     "Picture": "AAECAwQFBgcICQ==", "Categories": "Personal, Business", "SmartProperty": 9437215},
    {"CompanyName": "Nobody Inc."}
  ],
  "callLog": [
    {"StartTime": "2026-01-04T10:00:00", "EndTime": "2026-01-04T10:05:30", "Type": "incoming", "Number": "+1 555 0100",
     "Name": "Émile Zola", "NameType": "m"},
    {"StartTime": "2026-01-04T11:00:00", "Type": "missed", "Number": "+1 555 0199"}
  ]
})json";

// The lists of a document, each as a multiset of its entries' texts.
std::map<std::string, std::multiset<std::string>> Contents(const json& doc) {
    // Entries are compared as dumped text. The JSON library keeps object keys sorted, so two equal
    // entries give the same text whatever order their fields were written in. The multiset drops
    // the order of a list but keeps repeats, which the round-trip test needs to see each entry
    // twice.
    std::map<std::string, std::multiset<std::string>> out;
    for (const auto& [key, list] : doc.items()) {
        for (const auto& entry : list) out[key].insert(entry.dump());
    }
    return out;
}

class Exchange : public DeviceTest {
protected:
    json ExportNow() {
        auto text = PimExchange::Export();
        // A failed expectation does not stop the helper. Text that is not JSON makes parse throw,
        // which the test framework reports as a failure of the running test.
        EXPECT_TRUE(text.ok());
        return json::parse(*text);
    }
    // Adds up the rows of the main tables and of those that hang off them, such as recipients and
    // exceptions, so that leftovers of a partly undone import change the sum even when the item
    // itself is gone. Callers only compare sums, so a new table the import writes to has to be
    // added to this list to be covered.
    long CountRows() {
        Status s;
        StoreSession* session = StoreSession::ForThread(&s);
        long rows = 0;
        for (const char* table : {"appointments", "tasks", "contacts", "categories", "category_items", "call_log",
                                  "recipients", "appointment_exceptions"}) {
            // A table name cannot be a bound SQL parameter, so it is joined into the text; the
            // names come from the fixed list above.
            Query q(session->Connection(), std::string("SELECT count(*) FROM ") + table);
            if (q.Step()) rows += static_cast<long>(q.Int(0));
        }
        return rows;
    }
};

// Goes through import, export, import of that export, and export again. The first half checks
// chosen fields against the source, the second checks that whole entries survive a trip unchanged.
TEST_F(Exchange, ADocumentRoundTrips) {
    ImportResult first = PimExchange::Import(kDocument);
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_EQ(first.counts.appointments, 2);
    EXPECT_EQ(first.counts.tasks, 3);
    EXPECT_EQ(first.counts.contacts, 2);
    EXPECT_EQ(first.counts.calls, 2);
    const json exported = ExportNow();
    // What went in is there, in the same words.
    const json& standup = exported["appointments"][0];
    EXPECT_EQ(standup["Start"], "2026-01-05T09:00");
    EXPECT_EQ(standup["End"], "2026-01-05T09:15");
    EXPECT_EQ(standup["Recipients"][1]["Type"], 2);
    EXPECT_EQ(standup["RecurrencePattern"]["Occurrences"], 20);
    EXPECT_EQ(standup["RecurrencePattern"]["Exceptions"].size(), 2u);
    EXPECT_EQ(exported["appointments"][1]["Body"], "Out of the office\r\nBack on Monday");
    EXPECT_EQ(exported["contacts"][0]["Picture"], "AAECAwQFBgcICQ==");
    // The document gives no FileAs: the store makes it from the last and first name, and for the
    // second contact, which has no name, from the company.
    EXPECT_EQ(exported["contacts"][0]["FileAs"], "Zola, Émile");
    EXPECT_EQ(exported["contacts"][0]["Categories"], "Personal, Business");
    EXPECT_EQ(exported["contacts"][1]["FileAs"], "Nobody Inc.");
    EXPECT_EQ(exported["tasks"][1]["DateCompleted"], "2026-01-03");
    // Calls come back newest first: the missed call of 11:00 is entry 0, so entry 1 is the 10:00
    // call that ended at 10:05:30.
    EXPECT_EQ(exported["callLog"][1]["EndTime"], "2026-01-04T10:05:30");
    EXPECT_EQ(exported["categories"], json::array({"Business", "Personal"}));
    // Importing the export adds the same items again.
    ImportResult second = PimExchange::Import(exported.dump());
    ASSERT_TRUE(second.ok) << second.error;
    const json twice = ExportNow();
    auto once = Contents(exported), doubled = Contents(twice);
    for (const char* key : {"appointments", "tasks", "contacts", "callLog"}) {
        std::multiset<std::string> expected = once[key];
        // Each text is expected twice, so the 2 appointments become 4 and the 3 tasks 6. An entry
        // that was merged with its twin or changed on the way would break the equality.
        expected.insert(once[key].begin(), once[key].end());
        EXPECT_EQ(doubled[key], expected) << key;
    }
    // Categories are unique by name, so importing the same two again adds none, unlike the items.
    EXPECT_EQ(doubled["categories"], once["categories"]);
}

TEST_F(Exchange, BadDocumentsNameTheItemAndFieldAndImportNothing) {
    struct Case {
        std::string document;
        std::string error;  // the start of the message
    };
    const std::string good = R"({"Subject": "fine", "DueDate": "2026-01-01"})";
    // Paths count list entries from 0. The case with a good first task fails at tasks[1], which
    // shows that an entry already accepted is not left behind. 2e820262026 is well-formed JSON but
    // too large for a double, so the parser itself refuses it. A category name may not hold a
    // comma because the comma separates names in an item's Categories text.
    const Case cases[] = {
        {"{not json", "not a JSON document"},
        {R"({"tasks": [{"Importance": 2e820262026}]})", "not a JSON document"},
        {"[]", "the document must be an object"},
        {R"({"notes": []})", "document.notes: no such field"},
        {R"({"tasks": [)" + good + R"(, {"Subject": "bad", "DueDate": "2026-13-01"}]})",
         "tasks[1].DueDate: not a date: \"2026-13-01\""},
        {R"({"tasks": [{"Importance": 5}]})", "tasks[0].Importance: value out of range"},
        {R"({"tasks": [{"Importance": "high"}]})", "tasks[0].Importance: expected a whole number"},
        {R"({"tasks": [{"Oid": 12}]})", "tasks[0].Oid: is kept by the store"},
        {R"({"tasks": [{"FileAs": "x"}]})", "tasks[0].FileAs: no such field of this kind of item"},
        {R"({"appointments": [{"Start": null}]})", "appointments[0].Start: value out of range"},
        {R"({"appointments": [{"RecurrencePattern": {"RecurrenceType": 4}}]})",
         "appointments[0].RecurrencePattern.RecurrenceType: expected 0, 1, 2, 3, 5 or 6"},
        {R"({"appointments": [{"Start": "2026-01-05T09:00", "RecurrencePattern": {"RecurrenceType": 1,
            "Exceptions": [{"OriginalDate": "2026-01-06T09:00", "Deleted": true}]}}]})",
         "appointments[0].RecurrencePattern.Exceptions[0].OriginalDate: not an occurrence of the pattern"},
        {R"({"appointments": [{"RecurrencePattern": {"RecurrenceType": 1, "NoEndDate": true, "Occurrences": 3}}]})",
         "appointments[0].RecurrencePattern.NoEndDate: true, while"},
        {R"({"contacts": [{"Picture": "not base64!"}]})", "contacts[0].Picture: not valid base64"},
        {R"({"contacts": [{"Categories": "A,,B"}]})", "contacts[0].Categories: value out of range"},
        {R"({"categories": ["Good", "Bad, name"]})", "categories[1]: not a valid category name"},
        {R"({"callLog": [{"StartTime": "2026-01-01T10:00", "Type": "lost"}]})", "callLog[0].Type: expected"},
        {R"({"callLog": [{"StartTime": "2026-01-01T10:00", "EndTime": "2026-01-01T09:00", "Type": "missed"}]})",
         "callLog[0]: an end before the start"},
    };
    // All cases share one store that is not emptied in between, so each import has to leave it at
    // zero rows for the later checks to hold as well.
    for (const Case& c : cases) {
        ImportResult r = PimExchange::Import(c.document);
        EXPECT_FALSE(r.ok) << c.document;
        // rfind with position 0 can match only at the start, which makes this a prefix test: the
        // end of the message may vary, but the path may not.
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << "got: " << r.error;
        EXPECT_EQ(CountRows(), 0) << c.document;
    }
}

// Broken copies of a good document: each import succeeds whole or fails and
// leaves the store as it was. The seed is printed to replay a failure.
TEST_F(Exchange, FuzzedDocumentsImportWholeOrNotAtAll) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const std::string original = kDocument;
    int failed = 0;
    for (int round = 0; round < 300; ++round) {
        // Each round starts from the intact text, so damage does not pile up and a round has at
        // most three edits.
        std::string text = original;
        const int edits = 1 + static_cast<int>(random() % 3);
        for (int i = 0; i < edits; ++i) {
            // The size cannot reach zero here: one edit removes at most 8 bytes and the original
            // is far longer than three such cuts.
            const std::size_t at = random() % text.size();
            switch (random() % 4) {
                case 0: text.erase(at, 1 + random() % 8); break;
                // The literal has 21 characters, and index 21 is its terminator, so a NUL byte is
                // among the possible insertions.
                case 1: text.insert(at, 1, "{}[]\",:0123456789-Tx\\"[random() % 22]); break;
                // Any byte value may appear, including ones that make the text invalid UTF-8.
                case 2: text[at] = static_cast<char>(random() % 256); break;
                default: text.insert(at, text.substr(random() % text.size(), random() % 40)); break;
            }
        }
        // Harmless edits let an import succeed and its rows stay, so the baseline is taken anew
        // each round instead of being zero.
        const long before = CountRows();
        ImportResult r = PimExchange::Import(text);
        if (!r.ok) {
            ++failed;
            EXPECT_FALSE(r.error.empty());
            EXPECT_EQ(CountRows(), before);
        }
    }
    // Shows that the edits do reach the failure path; without a failed import the checks above
    // would have tested nothing.
    EXPECT_GT(failed, 0);
}

TEST_F(Exchange, DemoDataIsTheSameForTheSameSeedAndDay) {
    // Ten hours of minutes after midnight: 10:00 on 15 June 2026. A fixed moment keeps the result
    // independent of the clock.
    const LocalTicks today = StartOfDay(DayOfCivil(2026, 6, 15)) + 10 * 60 * kTicksPerMinute;
    const std::string a = PimExchange::DemoDocument(7, today), b = PimExchange::DemoDocument(7, today);
    EXPECT_EQ(a, b);
    // Another seed must change the text, otherwise a constant document would pass the check above.
    EXPECT_NE(a, PimExchange::DemoDocument(8, today));
    ImportResult r = PimExchange::Import(a);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_GE(r.counts.contacts, 300);
    EXPECT_GE(r.counts.appointments, 250);
    EXPECT_GE(r.counts.tasks, 150);
    EXPECT_GE(r.counts.calls, 100);
    // Looks at the generated text itself, since the import's counts do not tell how many items
    // recur or carry a picture.
    const json doc = json::parse(a);
    int recurring = 0, withExceptions = 0, birthdays = 0, pictures = 0;
    for (const auto& item : doc["appointments"]) {
        if (item.contains("RecurrencePattern")) {
            ++recurring;
            if (item["RecurrencePattern"].contains("Exceptions")) ++withExceptions;
        }
    }
    for (const auto& c : doc["contacts"]) {
        // contains gives a bool, which adds 0 or 1.
        birthdays += c.contains("Birthday");
        pictures += c.contains("Picture");
    }
    EXPECT_GE(recurring, 5);
    EXPECT_GE(withExceptions, 1);
    EXPECT_GE(birthdays, 100);
    EXPECT_GE(pictures, 10);
}

}  // namespace
