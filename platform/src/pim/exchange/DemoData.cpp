// The demo data set: people with telephone numbers, addresses, birthdays and
// a few pictures; tasks and appointments over the months around a day, with
// recurring series and their exceptions, meetings with attendees; a call log
// of the last weeks. Every choice comes from one random generator seeded
// with the seed, so a seed and a day always give the same data.
#include <nlohmann/json.hpp>

#include <random>

#include "pim/exchange/Base64.h"
#include "pim/exchange/PimExchange.h"
#include "pim/store/PimTime.h"
#include "platform/cedb.h"

namespace pal::pim {

namespace {

using nlohmann::json;

// The length of a list is the divisor in Pick, so adding, removing or reordering entries here or
// in the lists below changes what an existing seed produces.
constexpr const char* kFirstNames[] = {
    "Ada",   "Alan",  "Amelia", "Anders", "Aroha", "Beatriz", "Bjorn",  "Camille", "Chen",  "Dalia",
    "Diego", "Elena", "Emeka",  "Farah",  "Felix", "Grace",   "Hana",   "Hugo",    "Ines",  "Ivan",
    "Jonas", "Kaito", "Keira",  "Lars",   "Leila", "Lucas",   "Maja",   "Mateo",   "Mei",   "Nadia",
    "Niko",  "Olga",  "Omar",   "Paula",  "Pedro", "Priya",   "Quinn",  "Rafael",  "Rosa",  "Sami",
    "Sofia", "Tariq", "Tessa",  "Umar",   "Vera",  "Wanda",   "Xavier", "Yara",    "Yusuf", "Zoe"};
constexpr const char* kLastNames[] = {
    "Abbott",  "Alvarez", "Bauer",    "Bianchi",  "Brennan", "Carvalho", "Chowdhury", "Dubois",   "Eriksen", "Fischer",
    "Garcia",  "Haddad",  "Hansen",   "Ibrahim",  "Ito",     "Jansen",   "Kowalski",  "Kumar",    "Larsen",  "Lopez",
    "Moreau",  "Muller",  "Nakamura", "Novak",    "Okafor",  "O'Brien",  "Petrov",    "Quintero", "Rossi",   "Sato",
    "Schmidt", "Silva",   "Singh",    "Svensson", "Tanaka",  "Torres",   "Ueda",      "Varga",    "Wagner",  "Walsh",
    "Weber",   "Xu",      "Yamada",   "Young",    "Zhang",   "Zielinski"};
constexpr const char* kCompanies[] = {"Northwind Traders", "Contoso Books",  "Blue Yonder Air",      "Fabrikam Labs",
                                      "Lakeside Clinic",   "Harbor Freight", "Tailspin Toys",        "Alpine Ski House",
                                      "Margie's Travel",   "Coho Winery",    "Wide World Importers", "Adatum Legal"};
constexpr const char* kJobs[] = {"Engineer", "Manager", "Designer",   "Accountant", "Nurse",
                                 "Teacher",  "Lawyer",  "Sales lead", "Researcher", "Pilot"};
// The columns are city, state and postal code, in the order Contacts reads them. Appointments uses
// the city alone, for the trips.
constexpr const char* kCities[][3] = {{"Lisbon", "", "1100-148"},   {"Oslo", "", "0150"},
                                      {"Seattle", "WA", "98101"},   {"Austin", "TX", "78701"},
                                      {"Toronto", "ON", "M5H 2N2"}, {"Melbourne", "VIC", "3000"},
                                      {"Kyoto", "", "600-8216"},    {"Lyon", "", "69002"},
                                      {"Nairobi", "", "00100"},     {"Porto Alegre", "RS", "90010-000"}};
constexpr const char* kStreets[] = {"Harbour Road", "Elm Street", "Market Square", "Via Roma",    "Rua Augusta",
                                    "Kingsway",     "Birch Lane", "Station Road",  "Main Street", "Lakeview Drive"};
// This list is also written to the document as its categories. The functions below name several of
// these as plain text, such as "Friends" or "Travel, Holiday", so an entry renamed here has to be
// renamed there too.
constexpr const char* kCategories[] = {"Business", "Personal", "Family", "Friends", "Holiday",
                                       "Projects", "Errands",  "Health", "Travel",  "Sports"};
constexpr const char* kTaskSubjects[] = {
    "Renew passport",        "Book dentist",         "Send invoice to Contoso", "Prepare quarterly report",
    "Water the plants",      "Call the insurance",   "Buy birthday present",    "Review pull requests",
    "Plan the team offsite", "Pay electricity bill", "Update the budget sheet", "Return library books",
    "Write meeting notes",   "Order printer toner",  "Fix the bike brakes",     "Submit travel expenses",
    "Clean up the inbox",    "Draft the newsletter", "Check the smoke alarms",  "Back up the laptop"};
constexpr const char* kMeetingSubjects[] = {"Project review",     "Budget meeting", "Lunch with a client",
                                            "Design workshop",    "Interview",      "Sprint planning",
                                            "Coffee catch-up",    "Vendor call",    "Training session",
                                            "Board presentation", "Customer demo",  "Architecture review"};
constexpr const char* kPrivateSubjects[] = {"Gym",
                                            "Piano lesson",
                                            "Dinner with friends",
                                            "Haircut",
                                            "Parents' evening",
                                            "Football practice",
                                            "Doctor's appointment",
                                            "Car service"};
constexpr const char* kRooms[] = {"Room 101",   "Room 204",      "Main hall", "Cafe Aurora",
                                  "Video call", "Client office", "Library",   "Studio B"};
constexpr const char* kNotes[] = {"Bring the printed agenda.",
                                  "Ask about the delivery dates.",
                                  "Parking in the north garage.",
                                  "Remember the slides and the adapter.",
                                  "Dress code: casual.",
                                  "Call if running late.",
                                  "Follow up on the open questions from last time."};

// Takes one draw and returns a reference into the list. N comes from the array's type, so a list
// can grow without a count to update.
template <typename T, std::size_t N>
const T& Pick(std::mt19937& r, const T (&list)[N]) {
    return list[r() % N];
}

// Both ends are included: 201 to 989 is 789 values, so the remainder runs from 0 to 788. high must
// not be below low, since high - low + 1 is the divisor. The standard fixes the raw output of
// mt19937 but not that of its distributions, which may differ between libraries.
int Between(std::mt19937& r, int low, int high) {
    return low + static_cast<int>(r() % static_cast<unsigned>(high - low + 1));
}

// The draw is 0 to 99, so 40 is true for 0 to 39. A call takes one draw whatever the answer.
bool Chance(std::mt19937& r, int percent) { return static_cast<int>(r() % 100) < percent; }

std::string Iso(LocalTicks t, bool dateOnly = false) { return FormatIsoLocal(t, dateOnly); }

// The ranges keep the first two groups at three digits and %04d pads the last, so the text is 17
// characters and fits the buffer with its terminator.
std::string Phone(std::mt19937& r) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "+1 (%03d) %03d-%04d", Between(r, 201, 989), Between(r, 200, 999),
                  Between(r, 0, 9999));
    return buffer;
}

// Makes a name fit for a mail address: ASCII capitals become small letters, apostrophes and blanks
// become dots. "O'Brien" gives "o.brien".
std::string Lower(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c == '\'' || c == ' ') c = '.';
    }
    return s;
}

// A small 24-bit BMP of one colour with a lighter band: enough for a
// contact's picture that the imaging decodes and scales.
std::vector<std::uint8_t> Picture(std::mt19937& r) {
    // A BMP row must take a multiple of four bytes. 48 pixels of 3 bytes make 144, so no padding
    // is written; a width of 47 would make 141 and need 3 bytes more per row. The file is 54 + 144
    // * 48 = 6966 bytes.
    const int w = 48, h = 48, row = w * 3;
    std::vector<std::uint8_t> bmp(54 + row * h, 0);
    // Writes the number low byte first, as BMP wants it, whatever the byte order of the machine,
    // and at offsets such as 2 and 10 that are not aligned for 32 bits.
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, static_cast<std::uint32_t>(bmp.size()));
    // The pixels begin at 54, after the 14-byte file header and the 40-byte info header.
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    // One plane and 24 bits per pixel. Both are 16-bit fields whose high bytes are already zero
    // from the vector.
    bmp[26] = 1;
    bmp[28] = 24;
    put32(34, static_cast<std::uint32_t>(row * h));
    const std::uint8_t red = static_cast<std::uint8_t>(Between(r, 40, 220));
    const std::uint8_t green = static_cast<std::uint8_t>(Between(r, 40, 220));
    const std::uint8_t blue = static_cast<std::uint8_t>(Between(r, 40, 220));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // With h at 48 the band is rows 17 to 31.
            const bool band = y > h / 3 && y < 2 * h / 3;
            std::uint8_t* p = &bmp[54 + y * row + x * 3];
            // A 24-bit BMP stores a pixel as blue, green, red.
            p[0] = band ? static_cast<std::uint8_t>(255 - blue / 2) : blue;
            p[1] = band ? static_cast<std::uint8_t>(255 - green / 2) : green;
            p[2] = band ? static_cast<std::uint8_t>(255 - red / 2) : red;
        }
    }
    return bmp;
}

// Adds one entry to people for each contact, with name, address and mobile number. Appointments
// and Calls draw from it, so attendees and callers match contacts in the same document.
json Contacts(std::mt19937& r, std::int64_t today, std::vector<json>* people) {
    json list = json::array();
    for (int i = 0; i < 320; ++i) {
        const std::string first = Pick(r, kFirstNames), last = Pick(r, kLastNames);
        json c = {{"FirstName", first}, {"LastName", last}};
        // The number is i % 7, with 1 in place of 0: contact 9 gets 2, and contacts 7 and 8 both
        // get 1. It sets apart many of the people who draw the same name, but not all of them.
        const std::string mail = Lower(first) + "." + Lower(last) + std::to_string(i % 7 ? i % 7 : 1) + "@example.com";
        c["Email1Address"] = mail;
        c["MobileTelephoneNumber"] = Phone(r);
        if (Chance(r, 40)) c["HomeTelephoneNumber"] = Phone(r);
        if (Chance(r, 55)) {
            c["CompanyName"] = Pick(r, kCompanies);
            c["JobTitle"] = Pick(r, kJobs);
            c["BusinessTelephoneNumber"] = Phone(r);
            c["Email2Address"] = Lower(first) + "@" + Lower(std::string(Pick(r, kCompanies))).substr(0, 8) + ".example";
        }
        // One draw picks the whole row, so the city, state and postal code belong together.
        const auto& city = kCities[r() % std::size(kCities)];
        c["HomeAddressStreet"] = std::to_string(Between(r, 1, 220)) + " " + Pick(r, kStreets);
        c["HomeAddressCity"] = city[0];
        // An empty state leaves the key out of the contact instead of writing an empty value.
        if (city[1][0]) c["HomeAddressState"] = city[1];
        c["HomeAddressPostalCode"] = city[2];
        if (Chance(r, 60)) {
            const CivilDay now = CivilOfDay(today);
            const int year = now.year - Between(r, 18, 80);
            // This month is used in the second case below. The first takes the current month and
            // adds 0 to 27 days to the 1st, days that exist in every month; the second asks for
            // the month's length in that year, so 29 February comes up only in a leap year.
            const int month = Between(r, 1, 12);
            // Some birthdays in the weeks around today, so the views show them.
            std::int64_t day = Chance(r, 15) ? DayOfCivil(year, now.month, 1) + Between(r, 0, 27)
                                             : DayOfCivil(year, month, Between(r, 1, DaysInMonthOf(year, month)));
            c["Birthday"] = Iso(StartOfDay(day), true);
        }
        if (Chance(r, 10)) {
            const int year = CivilOfDay(today).year - Between(r, 1, 40);
            // The day stops at 28 so that it exists in whatever month is drawn.
            c["Anniversary"] = Iso(StartOfDay(DayOfCivil(year, Between(r, 1, 12), Between(r, 1, 28))), true);
        }
        if (Chance(r, 30)) c["Categories"] = Chance(r, 50) ? "Friends" : "Business, Friends";
        if (Chance(r, 15)) c["Body"] = Pick(r, kNotes);
        // Every sixteenth contact gets a picture, 20 of the 320. 6966 bytes become 9288
        // characters, so more pictures would soon make up most of the document.
        if (i % 16 == 0) c["Picture"] = EncodeBase64(Picture(r));
        if (Chance(r, 20)) c["SmartProperty"] = PIMPR_MOBILE_TELEPHONE_NUMBER;
        // The number is copied from the contact just built, so a call in the log can be matched to
        // it.
        people->push_back({{"Name", first + " " + last}, {"Address", mail}, {"Number", c["MobileTelephoneNumber"]}});
        list.push_back(c);
    }
    return list;
}

// Gives each task a random due date, state and reminder first; every twentieth is then turned into
// a recurring chore, which overwrites or removes some of those fields.
json Tasks(std::mt19937& r, std::int64_t today) {
    json list = json::array();
    for (int i = 0; i < 160; ++i) {
        json t = {{"Subject", Pick(r, kTaskSubjects)}};
        if (Chance(r, 85)) {
            const std::int64_t due = today + Between(r, -45, 60);
            t["DueDate"] = Iso(StartOfDay(due), true);
            // The start is counted back from the due date by up to a week, so it cannot come after
            // it.
            if (Chance(r, 50)) t["StartDate"] = Iso(StartOfDay(due - Between(r, 0, 7)), true);
            // A task due today or later is not marked complete. For such a task the second draw is
            // not taken either.
            if (due < today && Chance(r, 70)) {
                t["Complete"] = true;
                // Completion falls from two days before the due date to three days after it, but
                // not in the future: a task due yesterday and finished three days late is given
                // today.
                t["DateCompleted"] = Iso(StartOfDay(std::min(today, due + Between(r, -2, 3))), true);
            }
            if (Chance(r, 25)) {
                t["ReminderSet"] = true;
                // 9 * 60 minutes after midnight puts the reminder at 09:00 on the due day.
                t["ReminderTime"] = Iso(StartOfDay(due) + 9 * 60 * kTicksPerMinute);
            }
        }
        // The second draw is made when the first fails: 20 percent get 2, 15 percent of the other
        // 80, which is 12, get 0, and the remaining 68 get 1.
        t["Importance"] = Chance(r, 20) ? 2 : Chance(r, 15) ? 0 : 1;
        if (Chance(r, 10)) t["Sensitivity"] = 2;
        if (Chance(r, 60)) t["Categories"] = Chance(r, 50) ? Pick(r, kCategories) : std::string("Projects, Business");
        if (Chance(r, 20)) t["Body"] = Pick(r, kNotes);
        // Numbers 0, 20, 40 and so on to 140 make eight chores. The multiples of 40 become monthly
        // and the other four weekly.
        if (i % 20 == 0) {
            // A chore every week, or every month.
            const std::int64_t start = today - Between(r, 0, 6);
            t["StartDate"] = Iso(StartOfDay(start), true);
            t["DueDate"] = Iso(StartOfDay(start + 1), true);
            // The completion and the reminder were worked out from the due date just replaced, so
            // they go. Erasing a key the task does not have does nothing.
            t.erase("Complete");
            t.erase("DateCompleted");
            t.erase("ReminderTime");
            t.erase("ReminderSet");
            // The mask has one bit per weekday, with Sunday as bit 0, so a start on a Wednesday,
            // weekday 3, gives 8. Taking the day from start keeps the first occurrence on the
            // start date.
            t["RecurrencePattern"] = i % 40 ? json{{"RecurrenceType", 1}, {"DayOfWeekMask", 1 << WeekdayOfDay(start)}}
                                            : json{{"RecurrenceType", 2}, {"DayOfMonth", CivilOfDay(start).day}};
        }
        list.push_back(t);
    }
    return list;
}

// people must not be empty, since its size is a divisor below. Times are built as a day number
// plus an offset in minutes, so moving an appointment by days keeps its time of day.
json Appointments(std::mt19937& r, std::int64_t today, const std::vector<json>& people) {
    json list = json::array();
    auto at = [](std::int64_t day, int hour, int minute = 0) {
        return StartOfDay(day) + (hour * 60 + minute) * kTicksPerMinute;
    };
    // Meetings and private appointments on the weekdays of three months
    // before and after today.
    for (int i = 0; i < 260; ++i) {
        std::int64_t day = today + Between(r, -90, 90);
        // Weekday 0 is Sunday and moves on to Monday, 6 is Saturday and moves back to Friday. A
        // Sunday moved by the first line is a Monday when the second tests it, so a day moves at
        // most once.
        if (WeekdayOfDay(day) == 0) day += 1;
        if (WeekdayOfDay(day) == 6) day -= 1;
        const bool work = Chance(r, 70);
        // Work begins from 8:00 to 16:30 and private appointments from 17:00 to 20:30. With the
        // longest length of 120 minutes the latest end is 22:30, so none runs past midnight.
        const int hour = work ? Between(r, 8, 16) : Between(r, 17, 20);
        const int minutes = Chance(r, 50) ? 30 : 0;
        // 60 is listed twice, which gives an hour two chances in six.
        const int length = Pick(r, (const int[]){30, 45, 60, 60, 90, 120});
        json a = {{"Subject", work ? Pick(r, kMeetingSubjects) : Pick(r, kPrivateSubjects)},
                  {"Start", Iso(at(day, hour, minutes))},
                  {"End", Iso(at(day, hour, minutes) + length * kTicksPerMinute)}};
        if (Chance(r, 70)) a["Location"] = Pick(r, kRooms);
        a["Categories"] = work ? (Chance(r, 40) ? "Business, Projects" : "Business") : Pick(r, kCategories);
        if (Chance(r, 50)) {
            a["ReminderSet"] = true;
            a["ReminderMinutesBeforeStart"] = Pick(r, (const int[]){5, 10, 15, 30, 60});
        }
        if (Chance(r, 10)) a["BusyStatus"] = 1;
        if (Chance(r, 20)) a["Body"] = Pick(r, kNotes);
        // Only work meetings have attendees, and because work is tested first, a private
        // appointment takes no draw here.
        if (work && Chance(r, 35)) {
            json recipients = json::array();
            const int n = Between(r, 1, 4);
            for (int k = 0; k < n; ++k) {
                const json& p = people[r() % people.size()];
                recipients.push_back({{"Name", p["Name"]}, {"Address", p["Address"]}});
            }
            a["Recipients"] = recipients;
            a["Organizer"] = "Me";
        }
        list.push_back(a);
    }
    // All-day events and trips of several days.
    for (int i = 0; i < 24; ++i) {
        const std::int64_t day = today + Between(r, -80, 80);
        // The end is the midnight after the last day, so a single day ends at day + 1 and a trip
        // of three days from the 10th ends on the 13th. Above one day, the subject, busy status
        // and categories change to those of a trip.
        const int days = Chance(r, 30) ? Between(r, 2, 6) : 1;
        json a = {{"Subject", days > 1 ? "Trip to " + std::string(kCities[r() % std::size(kCities)][0])
                                       : std::string(Chance(r, 50) ? "Public holiday" : "Conference")},
                  {"Start", Iso(StartOfDay(day), true)},
                  {"End", Iso(StartOfDay(day + days), true)},
                  {"AllDayEvent", true},
                  {"BusyStatus", days > 1 ? 3 : 0},
                  {"Categories", days > 1 ? "Travel, Holiday" : "Holiday"}};
        list.push_back(a);
    }
    // Recurring series around today, with a moved, a changed and a deleted
    // occurrence.
    const std::int64_t monday = today - ((WeekdayOfDay(today) + 6) % 7) - 28;
    // (weekday + 6) % 7 is the number of days since Monday: 2 for a Wednesday, 6 for a Sunday. The
    // monday above is thus the one four weeks before this week's, and monday + 2 falls on a
    // Wednesday whatever day today is.
    const std::int64_t week = 7;
    // 62 is 2 + 4 + 8 + 16 + 32, Monday to Friday. The exceptions are a deleted Wednesday in the
    // second week, a Monday in the third moved from 9:15 to 10:00, and a Friday in the sixth,
    // which is next week, with another subject. Each OriginalDate repeats the 9:15 start on a
    // weekday in the mask, so a new start time for the series has to be changed there too.
    json standup = {
        {"Subject", "Team standup"},
        {"Location", "Video call"},
        {"Start", Iso(at(monday, 9, 15))},
        {"End", Iso(at(monday, 9, 30))},
        {"Categories", "Business"},
        {"RecurrencePattern",
         {{"RecurrenceType", 1},
          {"DayOfWeekMask", 62},
          {"PatternStartDate", Iso(StartOfDay(monday), true)},
          {"NoEndDate", true},
          {"Exceptions", json::array({{{"OriginalDate", Iso(at(monday + week + 2, 9, 15))}, {"Deleted", true}},
                                      {{"OriginalDate", Iso(at(monday + 2 * week, 9, 15))},
                                       {"Start", Iso(at(monday + 2 * week, 10))},
                                       {"End", Iso(at(monday + 2 * week, 10, 15))},
                                       {"Location", "Room 204"}},
                                      {{"OriginalDate", Iso(at(monday + 5 * week + 4, 9, 15))},
                                       {"Subject", "Team standup and demo"}}})}}}};
    list.push_back(standup);
    // Mask 4 is Tuesday, the weekday of monday + 1. Twelve occurrences two weeks apart put the
    // last one 22 weeks after the first, so the series runs from the past well beyond today.
    list.push_back({{"Subject", "One-to-one"},
                    {"Start", Iso(at(monday + 1, 14))},
                    {"End", Iso(at(monday + 1, 14, 30))},
                    {"Categories", "Business"},
                    {"RecurrencePattern",
                     {{"RecurrenceType", 1},
                      {"Interval", 2},
                      {"DayOfWeekMask", 4},
                      {"PatternStartDate", Iso(StartOfDay(monday + 1), true)},
                      {"Occurrences", 12}}}});
    // Mask 16 is bit 4, Thursday. The pattern's end is counted from today, not from monday, so the
    // series keeps 200 days ahead of it on any weekday.
    list.push_back({{"Subject", "Monthly review"},
                    {"Location", "Main hall"},
                    {"Start", Iso(at(monday, 16))},
                    {"End", Iso(at(monday, 17))},
                    {"Categories", "Business, Projects"},
                    {"RecurrencePattern",
                     {{"RecurrenceType", 3},
                      {"DayOfWeekMask", 16},
                      {"Instance", 5},
                      {"PatternStartDate", Iso(StartOfDay(monday), true)},
                      {"PatternEndDate", Iso(StartOfDay(today + 200), true)}}}});
    // 8 | 2 is Wednesday and Monday. No interval and no end are written, so the reader's defaults
    // decide them.
    list.push_back(
        {{"Subject", "Yoga"},
         {"Start", Iso(at(monday + 2, 18, 30))},
         {"End", Iso(at(monday + 2, 19, 30))},
         {"Categories", "Health"},
         {"RecurrencePattern",
          {{"RecurrenceType", 1}, {"DayOfWeekMask", 8 | 2}, {"PatternStartDate", Iso(StartOfDay(monday), true)}}}});
    // No month is longer than 31 days, so starting 40 days back puts at least one first of the
    // month before today. The start day itself need not be a first.
    list.push_back(
        {{"Subject", "Pay the rent"},
         {"Start", Iso(StartOfDay(today - 40), true)},
         {"End", Iso(StartOfDay(today - 39), true)},
         {"AllDayEvent", true},
         {"BusyStatus", 0},
         {"Categories", "Errands"},
         {"RecurrencePattern",
          {{"RecurrenceType", 2}, {"DayOfMonth", 1}, {"PatternStartDate", Iso(StartOfDay(today - 40), true)}}}});
    // The day and month are those of the event's own start, so an occurrence falls 12 days from
    // today. The pattern begins 1095 days before that, which gives the series a past.
    list.push_back({{"Subject", "Wedding anniversary"},
                    {"Start", Iso(StartOfDay(today + 12), true)},
                    {"End", Iso(StartOfDay(today + 13), true)},
                    {"AllDayEvent", true},
                    {"BusyStatus", 0},
                    {"Categories", "Family"},
                    {"RecurrencePattern",
                     {{"RecurrenceType", 5},
                      {"DayOfMonth", CivilOfDay(today + 12).day},
                      {"MonthOfYear", CivilOfDay(today + 12).month},
                      {"PatternStartDate", Iso(StartOfDay(today + 12 - 365 * 3), true)}}}});
    return list;
}

// people must not be empty here either, as its size is a divisor.
json Calls(std::mt19937& r, std::int64_t today, const std::vector<json>& people) {
    json list = json::array();
    static const char* kTypes[] = {"incoming", "outgoing", "missed"};
    for (int i = 0; i < 120; ++i) {
        // The start is between 7:00 and 22:00, drawn as minutes 420 to 1320 of a day up to 30 days
        // back.
        const LocalTicks start = StartOfDay(today - Between(r, 0, 30)) + Between(r, 7 * 60, 22 * 60) * kTicksPerMinute;
        // Two separate draws: 4 in 10 are incoming, and of the other 60 percent 8 in 10 are
        // outgoing, which makes 40, 48 and 12 percent.
        const char* type = kTypes[Between(r, 0, 9) < 4 ? 0 : Between(r, 0, 9) < 8 ? 1 : 2];
        const bool missed = std::string(type) == "missed";
        // A missed call lasts no time, so its end equals its start; it is also written as not
        // connected.
        const int seconds = missed ? 0 : Between(r, 15, 1800);
        json c = {{"StartTime", FormatIsoLocal(start)},
                  {"EndTime", FormatIsoLocal(start + seconds * kTicksPerSecond)},
                  {"Type", type},
                  {"Connected", !missed}};
        // A known caller has the mobile number and name of a contact; the others have a new random
        // number and no name.
        if (Chance(r, 85)) {
            const json& p = people[r() % people.size()];
            c["Number"] = p["Number"];
            c["Name"] = p["Name"];
            c["NameType"] = "m";
        } else {
            c["Number"] = Phone(r);
        }
        list.push_back(c);
    }
    return list;
}

}  // namespace

std::string PimExchange::DemoDocument(std::uint32_t seed, std::int64_t todayLocalTicks) {
    std::mt19937 r(seed);
    // The time of day is dropped, so any moment of one day gives the same document.
    const std::int64_t today = DayOf(todayLocalTicks);
    std::vector<json> people;
    json doc = json::object();
    doc["categories"] = json::array();
    for (const char* c : kCategories) doc["categories"].push_back(c);
    // Contacts must run before Appointments and Calls, which divide by the size of people. The
    // four share one generator, so an extra draw in one of them, or another order of calls,
    // changes everything generated after it.
    doc["contacts"] = Contacts(r, today, &people);
    doc["tasks"] = Tasks(r, today);
    doc["appointments"] = Appointments(r, today, people);
    doc["callLog"] = Calls(r, today, people);
    // A json object keeps its keys sorted, so the sections come out in alphabetical order, not in
    // the order they were filled. The 1 puts each value on its own line, one blank per level.
    return doc.dump(1);
}

}  // namespace pal::pim
