// The Search view end to end: `palvero goto search` on a temporary device,
// a word typed into its edit and Enter find an appointment, a task and a
// contact by a word of their notes; a text too short is refused with a
// message; an item deleted by another process leaves the results; leaving
// the view while a search runs stops it and forgets it.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramDriver.h"

namespace {

using namespace std::chrono_literals;
using namespace programtest;

const std::vector<std::string> kClock = {"PALVERO_CLOCK=2026-03-04T08:00:00"};

constexpr const char* kItems = R"({
  "appointments": [
    {"Subject": "Dentist", "Start": "2026-03-10T09:00", "End": "2026-03-10T10:00", "Body": "ask about the zebra"},
    {"Subject": "Lunch", "Start": "2026-03-11T12:00", "End": "2026-03-11T13:00", "Body": "nothing to see"}],
  "tasks": [{"Subject": "Feed the fish", "Body": "zebra danios first"}],
  "contacts": [{"FirstName": "Zoe", "LastName": "Keeper", "Body": "looks after the zebras"}]
})";

const char* const kFound = "3/10/2026   9:00 AM Dentist\n[ ] Feed the fish\nKeeper, Zoe\n";

bool IsSearchView(const Window& w) { return w.className == "PV:Search" && w.visible; }

class SearchProgramTest : public ::testing::Test {
protected:
    void SetUp() override { device.WriteOptions("App.SplashDelay=0\r\n"); }
    void Start(const std::string& json) {
        const ToolRun imported = device.Import(json, true);
        ASSERT_EQ(imported.status, 0) << imported.out;
        ids = imported.out;
        program = std::make_unique<Program>(device.Root(), std::vector<std::string>{"goto", "search"}, kClock);
        ASSERT_TRUE(WaitFor(device.Root(), IsSearchView)) << "no Search view";
    }
    void Type(const std::string& text) { ASSERT_EQ(Tool(device.Root(), {"text", text}).status, 0); }
    void Key(const std::string& name) { ASSERT_EQ(Tool(device.Root(), {"key", name}).status, 0) << name; }
    std::optional<Window> WaitForRows(const std::string& rows) {
        return WaitForProperty(device.Root(), "PV:Search", "rows", rows);
    }
    // The id import gave the item at `place` ("tasks[0]").
    std::string IdOf(const std::string& place) {
        std::istringstream lines(ids);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(place + " ", 0) == 0) return line.substr(place.size() + 1);
        return {};
    }

    ProgramDevice device;
    std::unique_ptr<Program> program;
    std::string ids;
};

TEST_F(SearchProgramTest, AWordOfTheNotesFindsEachKind) {
    Start(kItems);
    Type("zebra");
    Key("action");
    const auto view = WaitForRows(kFound);
    ASSERT_TRUE(view) << "no results";
    EXPECT_EQ(RowsOf(*view), kFound);
    EXPECT_EQ(program->Close(), 0);
}

TEST_F(SearchProgramTest, AnItemDeletedElsewhereLeavesTheResults) {
    Start(kItems);
    Type("zebra");
    Key("action");
    ASSERT_TRUE(WaitForRows(kFound)) << "no results";
    ASSERT_EQ(Tool(device.Root(), {"delete", IdOf("tasks[0]")}).status, 0);
    const char* const kLeft = "3/10/2026   9:00 AM Dentist\nKeeper, Zoe\n";
    const auto view = WaitForRows(kLeft);
    ASSERT_TRUE(view);
    EXPECT_EQ(RowsOf(*view), kLeft);
    EXPECT_EQ(program->Close(), 0);
}

TEST_F(SearchProgramTest, ATextOfTwoCharactersIsRefused) {
    Start(kItems);
    Type("ze ");
    Key("action");
    const ToolRun box = WaitForMessageBox(device.Root());
    ASSERT_EQ(box.status, 0) << box.out;
    EXPECT_NE(box.out.find("at least three characters"), std::string::npos) << box.out;
    ASSERT_EQ(Tool(device.Root(), {"msgbox", "--answer", "ok"}).status, 0);
    EXPECT_EQ(program->Close(), 0);
}

// `count` appointments whose subjects begin "Zebra walk".
std::string ZebraWalks(int count) {
    std::string json = R"({"appointments": [)";
    for (int i = 0; i < count; ++i) {
        if (i > 0) json += ",";
        json += R"({"Subject": "Zebra walk )" + std::to_string(i) +
                R"(", "Start": "2026-03-10T09:00", "End": "2026-03-10T10:00"})";
    }
    return json + "]}";
}

TEST_F(SearchProgramTest, LeavingTheViewDuringASearchStopsAndForgetsIt) {
    // Enough matching appointments that the search is still running when
    // the view is left.
    Start(ZebraWalks(3000));
    Type("zebra");
    Key("action");
    // Another start hands "goto agenda" to this one, which switches at once.
    {
        Program second(device.Root(), {"goto", "agenda"}, kClock);
        EXPECT_EQ(ExitStatus(second.Process(), 30s), 0);
    }
    ASSERT_TRUE(WaitFor(device.Root(), [](const Window& w) { return w.className == "PV:Agenda" && w.visible; }))
        << "no Agenda";
    {
        Program third(device.Root(), {"goto", "search"}, kClock);
        EXPECT_EQ(ExitStatus(third.Process(), 30s), 0);
    }
    ASSERT_TRUE(WaitFor(device.Root(), IsSearchView));
    ASSERT_EQ(Tool(device.Root(), {"wait-idle"}).status, 0);
    // The search and its text are gone with the view.
    const auto view = WaitFor(device.Root(), IsSearchView);
    ASSERT_TRUE(view);
    EXPECT_EQ(RowsOf(*view).find("Zebra walk"), std::string::npos) << RowsOf(*view);
    EXPECT_EQ(program->Close(), 0);
}

}  // namespace
