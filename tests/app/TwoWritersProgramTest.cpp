// Two other processes of the device write the PIM store at once, a thousand
// changes each, while the program shows the Agenda: afterwards it still
// answers, and its rows are exactly what the store holds for the days
// shown, with no item the store no longer has and the changed subjects and
// times of every item it has.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ChildProcess.h"
#include "ProgramDriver.h"

namespace {

using namespace std::chrono_literals;
using namespace programtest;

// Wednesday 4 March 2026, 08:00, on the device's clock (running from there).
const std::vector<std::string> kClock = {"PALVERO_CLOCK=2026-03-04T08:00:00"};
constexpr int kChangesEach = 1000;

// Items the writers share out between them before they add their own.
const char* const kKnownData = R"({
  "categories": ["Health"],
  "appointments": [
    {"Subject": "Dentist", "Location": "Main Street 5", "Start": "2026-03-04T10:00", "End": "2026-03-04T11:00",
     "Categories": "Health"},
    {"Subject": "Lunch with Ann", "Start": "2026-03-04T12:30", "End": "2026-03-04T13:30"},
    {"Subject": "Team meeting", "Start": "2026-03-05T09:00", "End": "2026-03-05T10:00"},
    {"Subject": "Last week", "Start": "2026-02-25T09:00", "End": "2026-02-25T10:00"}
  ],
  "tasks": [
    {"Subject": "Buy milk", "DueDate": "2026-03-04"},
    {"Subject": "File taxes", "DueDate": "2026-03-07"}
  ]
})";

const char* const kKnownRows =
    "3/4/2026\n"
    "10:00a-11:00a Dentist (Main Street 5)\n"
    "12:30p-1:30p Lunch with Ann\n"
    "[ ] Buy milk\n"
    "3/5/2026\n"
    "9:00a-10:00a Team meeting\n"
    "3/6/2026\n"
    "3/7/2026\n"
    "[ ] File taxes\n"
    "3/8/2026\n";

// The writers write on the days up to 59 after 4 March 2026: twelve pages
// of the Agenda's five days. The program loads the first five weeks when
// it starts; the later pages load while the writers work.
constexpr int kDaysShown = 5;
constexpr int kPages = 12;

// A day counted from 4 March 2026: its date as the store exports it, and as
// the Agenda's heading.
struct ShownDay {
    std::string iso;
    std::string heading;
};
ShownDay DayAfterFirst(int days) {
    using namespace std::chrono;
    const year_month_day day{sys_days{2026y / March / 4} + std::chrono::days{days}};
    char iso[16];
    std::snprintf(iso, sizeof iso, "%04d-%02u-%02u", static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                  static_cast<unsigned>(day.day()));
    return {iso, std::to_string(static_cast<unsigned>(day.month())) + "/" +
                     std::to_string(static_cast<unsigned>(day.day())) + "/" +
                     std::to_string(static_cast<int>(day.year()))};
}

// "2026-03-04T13:30..." as the Agenda writes the time: "1:30p".
std::string ShortTime(const std::string& iso) {
    const int hour = std::stoi(iso.substr(11, 2));
    const std::string minutes = iso.substr(14, 2);
    const int shown = hour % 12 == 0 ? 12 : hour % 12;
    return std::to_string(shown) + ":" + minutes + (hour < 12 ? "a" : "p");
}

std::string Text(const nlohmann::json& item, const char* key) {
    return item.contains(key) ? item[key].get<std::string>() : std::string();
}

// The rows the Agenda shows on the page `page` (0 for the days from today)
// for what palvero-device exports of the store: the writers make
// appointments that begin and end on one day and tasks that are due, never
// complete, on a day.
std::string ExpectedRows(const std::string& exported, int page) {
    const auto store = nlohmann::json::parse(exported);
    std::map<std::string, std::vector<std::string>> byDay;
    for (const auto& a : store.value("appointments", nlohmann::json::array())) {
        const std::string start = Text(a, "Start"), end = Text(a, "End");
        std::string row = ShortTime(start) + "-" + ShortTime(end) + " " + Text(a, "Subject");
        if (const std::string location = Text(a, "Location"); !location.empty()) row += " (" + location + ")";
        byDay[start.substr(0, 10)].push_back(row);
    }
    for (const auto& t : store.value("tasks", nlohmann::json::array()))
        byDay[Text(t, "DueDate").substr(0, 10)].push_back("[ ] " + Text(t, "Subject"));
    std::string rows;
    for (int i = 0; i < kDaysShown; ++i) {
        const ShownDay day = DayAfterFirst(page * kDaysShown + i);
        rows += day.heading + "\n";
        for (const std::string& row : byDay[day.iso]) rows += row + "\n";
    }
    return rows;
}

// The rows with each day's items in one order: which of two items that
// start together comes first is the list's business, not the store's.
std::string Normalised(const std::string& rows) {
    std::istringstream in(rows);
    std::string line, out;
    std::vector<std::string> day;
    auto flush = [&] {
        std::sort(day.begin(), day.end());
        for (const std::string& item : day) out += item + "\n";
        day.clear();
    };
    while (std::getline(in, line)) {
        const bool heading = std::count(line.begin(), line.end(), '/') == 2 && line.find(' ') == std::string::npos;
        if (heading) {
            flush();
            out += line + "\n";
        } else {
            day.push_back(line);
        }
    }
    flush();
    return out;
}

std::unique_ptr<pal::testing::ChildProcess> StartWriter(const ProgramDevice& device, int index, int seed) {
    auto writer = std::make_unique<pal::testing::ChildProcess>(
        pal::testing::HelperProgram("app_store_writer"),
        std::vector<std::string>{std::to_string(index), std::to_string(kChangesEach), std::to_string(seed)},
        std::vector<std::string>{pal::testing::DeviceEnvironment(device.Root())});
    return writer;
}

// A writer's last line, "done FAILURES", once it has come.
bool Finished(pal::testing::ChildProcess& writer, std::optional<std::string>& last) {
    if (last) return true;
    last = writer.ReadLine(10ms);
    return last.has_value();
}

// The Agenda's rows on each page once they are what the store holds, from
// today's page on; a page that never matches fails with its rows.
void ExpectPagesMatch(const ProgramDevice& device, const std::string& exported) {
    for (int page = 0; page < kPages; ++page) {
        const std::string expected = Normalised(ExpectedRows(exported, page));
        const auto shown = WaitFor(
            device.Root(),
            [&](const Window& w) { return w.className == "PV:Agenda" && Normalised(RowsOf(w)) == expected; }, 30s);
        if (!shown) {
            std::string last;
            for (const Window& w : Windows(device.Root()))
                if (w.className == "PV:Agenda") last = Normalised(RowsOf(w));
            EXPECT_EQ(last, expected) << "page " << page << " does not show what the store holds";
            return;
        }
        ASSERT_EQ(Tool(device.Root(), {"key", "right"}).status, 0);
    }
}

TEST(TwoWritersProgramTest, TheAgendaShowsExactlyWhatTwoWritersAtOnceLeftInTheStore) {
    ProgramDevice device;
    device.WriteOptions("App.SplashDelay=0\r\nApp.ViewStartup=1\r\n");
    const ToolRun imported = device.Import(kKnownData);
    ASSERT_EQ(imported.status, 0) << imported.out;
    Program program(device.Root(), {}, kClock);
    const auto first = WaitForProperty(device.Root(), "PV:Agenda", "rows", kKnownRows);
    ASSERT_TRUE(first) << "no Agenda shown";
    ASSERT_EQ(RowsOf(*first), kKnownRows);

    auto writer0 = StartWriter(device, 0, 17);
    auto writer1 = StartWriter(device, 1, 29);
    ASSERT_EQ(writer0->ReadLine(60s), "ready");
    ASSERT_EQ(writer1->ReadLine(60s), "ready");
    // Both at once, while the Agenda pages through the days they write, so
    // that days are loaded while their items change.
    ASSERT_TRUE(writer0->WriteLine("go"));
    ASSERT_TRUE(writer1->WriteLine("go"));
    std::optional<std::string> done0, done1;
    const auto deadline = std::chrono::steady_clock::now() + 240s;
    for (int step = 0;; ++step) {
        const bool finished0 = Finished(*writer0, done0);
        const bool finished1 = Finished(*writer1, done1);
        if (finished0 && finished1) break;
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the writers did not finish";
        // A key the program is too busy to take within palvero-device's
        // wait (seen once under ThreadSanitizer on a loaded machine) only
        // loads fewer days meanwhile: whether it still answers is checked
        // once the writers are done.
        Tool(device.Root(), {"key", step % (kPages + 1) == kPages ? "star" : "right"});
    }
    EXPECT_EQ(done0, "done 0");
    EXPECT_EQ(done1, "done 0");
    EXPECT_EQ(ExitStatus(*writer0, 30s), 0);
    EXPECT_EQ(ExitStatus(*writer1, 30s), 0);

    // It has not locked up: it answers the window-tree query.
    ASSERT_EQ(MainWindows(device.Root()).size(), 1u) << "the program does not answer";

    const ToolRun exported = Tool(device.Root(), {"export"});
    ASSERT_EQ(exported.status, 0) << exported.out;
    ASSERT_EQ(Tool(device.Root(), {"key", "star"}).status, 0);
    ExpectPagesMatch(device, exported.out);
    EXPECT_EQ(program.Close(), 0);
}

}  // namespace
