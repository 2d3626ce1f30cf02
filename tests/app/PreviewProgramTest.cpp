// The preview end to end: `palvero` on a temporary device with known items.
// A tap on an appointment, an occurrence of a recurring one or a task in the
// Agenda opens the preview dialog with the item's page in the HTML control;
// a contact's birthday opens the contact card instead. Links in the notes
// reach the browser, the mail program and the phone; Delete (after its
// question) and Mark Complete from the preview's menu change the store and
// the Agenda's rows follow; a delete the store refuses leaves the preview
// open with the store's error.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ProgramDriver.h"
#include "StoreRefusal.h"
#include "TempDevice.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace programtest;

// Wednesday 4 March 2026, 08:00, on the device's clock.
const std::vector<std::string> kClock = {"PALVERO_CLOCK=2026-03-04T08:00:00"};

// The first item under the first day's heading, wherever the Agenda puts
// it at 240x320: every case puts the item it opens there.
constexpr int kFirstItemX = 60;
constexpr int kFirstItemY = 85;

// A property the window does not publish reads as an empty string, the same as one published
// empty. A check that depends on the difference looks in `properties` itself, as the waits for
// "links" do.
std::string Property(const Window& window, const std::string& name) {
    const auto found = window.properties.find(name);
    return found != window.properties.end() ? found->second : std::string();
}

// The empty parent picks a top-level dialog: the window listing gives a parent handle to child
// windows only. The owner is a separate field and plays no part here.
bool IsPreview(const Window& w) { return w.className == "Dialog" && w.visible && w.parent.empty(); }
bool IsPage(const Window& w) { return w.className == "DISPLAYCLASS" && w.visible; }

// Each test calls Start first, as `program` is null until then, and waits for the Agenda before it
// sends input. Input and queries go through palvero-device against the same device folder, so a
// test sees the program only from outside and has to wait for each effect.
class PreviewProgramTest : public ::testing::Test {
protected:
    // The options and the items are in place before the program starts, so it finds both when it
    // loads. `options` is appended to the fixed lines and has to end its own lines with \r\n. A
    // failed import returns from Start alone, with no program started; the wait for the Agenda
    // that follows in each test then ends the test.
    void Start(const std::string& json, const std::string& options = "") {
        device.WriteOptions("App.SplashDelay=0\r\nApp.ViewLast=1\r\n" + options);
        const ToolRun imported = device.Import(json);
        ASSERT_EQ(imported.status, 0) << imported.out;
        program = std::make_unique<Program>(device.Root(), std::vector<std::string>{}, kClock);
    }
    // Compares the whole "rows" text, line breaks included, not a part of it. When the time runs
    // out it returns the last visible Agenda, whatever its rows, so a test that must have exactly
    // these rows compares them again on the result.
    std::optional<Window> WaitForRows(const std::string& expected, std::chrono::milliseconds timeout = 30s) {
        return WaitForProperty(device.Root(), "PV:Agenda", "rows", expected, timeout);
    }
    // The assertion ends only this helper: the failure is recorded and the calling test goes on to
    // its next line.
    void Key(const std::string& name) { ASSERT_EQ(Tool(device.Root(), {"key", name}).status, 0) << name; }
    void Tap(int x, int y) { ASSERT_EQ(Tool(device.Root(), {"tap", std::to_string(x), std::to_string(y)}).status, 0); }
    // The preview's page once its text holds `expected` (the last page seen
    // otherwise, or nothing when no preview showed).
    std::optional<Window> WaitForPage(const std::string& expected, std::chrono::milliseconds timeout = 30s) {
        // The matcher notes each visible page before it looks at the text. After a timeout the
        // test therefore still has a page to compare, and its failure message shows the text that
        // was there instead of the one expected.
        std::optional<Window> last;
        const auto found = WaitFor(
            device.Root(),
            [&](const Window& w) {
                if (!IsPage(w)) return false;
                last = w;
                return Property(w, "text").find(expected) != std::string::npos;
            },
            timeout);
        return found ? found : last;
    }
    // The Agenda has to be showing with its rows before this call, since the tap goes to a fixed
    // point. The page returned can lack `expected` after a timeout, so the tests go on to check
    // its text.
    std::optional<Window> OpenFirstItem(const std::string& expected) {
        Tap(kFirstItemX, kFirstItemY);
        return WaitForPage(expected);
    }
    bool PreviewGone() { return NoWindow(device.Root(), IsPreview); }
    // Menu > the item `index` places down from the first.
    void MenuItem(int index) {
        // The right soft key opens the menu on its first item, so `index` counts the presses of
        // Down: 0 sends none, 1 sends one and takes the second item. Which command that is depends
        // on the item shown, as the menu of a complete task has one entry fewer.
        ASSERT_EQ(Tool(device.Root(), {"softkey", "right"}).status, 0);
        for (int i = 0; i < index; ++i) Key("down");
        Key("action");
    }
    // Taps the link of the page whose target begins with `target`.
    void TapLink(const Window& page, const std::string& target) {
        std::istringstream lines(Property(page, "links"));
        std::string line;
        while (std::getline(lines, line)) {
            const size_t blank = line.find(' ');
            // Only the start of the target is compared, so "tel:" finds a phone link without its
            // number being spelled out. The first link that fits is taken.
            if (blank == std::string::npos || line.compare(blank + 1, target.size(), target) != 0) continue;
            int left = 0, top = 0, right = 0, bottom = 0;
            // Reading into a char takes up the comma between two numbers; without it the next
            // number could not be read.
            char comma = 0;
            std::istringstream box(line.substr(0, blank));
            box >> left >> comma >> top >> comma >> right >> comma >> bottom;
            // The boxes count from the page's own corner but a tap counts from the screen's, hence
            // the page's left and top are added.
            Tap(page.rect[0] + (left + right) / 2, page.rect[1] + (top + bottom) / 2);
            return;
        }
        // No tap is sent in this case. The failure lists the links that were there, and the test
        // continues.
        ADD_FAILURE() << "no link to " << target << " in " << Property(page, "links");
    }
    // Repeats a palvero-device command until its output holds `expected`, for effects that come
    // some time after a tap. With 300 rounds and 100 ms between them it gives up after 30 s plus
    // the time the tool runs take. The last output is returned either way, so the caller has to
    // search it again to know which it was.
    std::string Until(const std::vector<std::string>& args, const std::string& expected) {
        std::string out;
        for (int i = 0; i < 300; ++i) {
            out = Tool(device.Root(), args).out;
            if (out.find(expected) != std::string::npos) break;
            std::this_thread::sleep_for(100ms);
        }
        return out;
    }

    // Declared before `program` so that it is destroyed after it: the device's folder must outlast
    // the process that runs on it.
    ProgramDevice device;
    std::unique_ptr<Program> program;
};

// One appointment with a place, a category, a reminder and all three kinds of link in its notes,
// so that one page text covers each of these lines. It starts two hours after the clock's 08:00
// and is the only item on the first day, which puts it where OpenFirstItem taps.
const char* const kDentist = R"({
  "categories": ["Health"],
  "appointments": [
    {"Subject": "Dentist", "Location": "Main Street 5", "Start": "2026-03-04T10:00", "End": "2026-03-04T11:00",
     "Categories": "Health", "ReminderSet": true, "ReminderMinutesBeforeStart": 15,
     "Body": "Directions on www.example.com or ask ann@example.com, call 555 0100"}
  ]
})";
// The Agenda lists five days from the clock's date and keeps the heading of a day without items.
// Rows are compared whole, so the headings and the last line break belong to the expected text.
const char* const kDentistRows =
    "3/4/2026\n10:00a-11:00a Dentist (Main Street 5)\n3/5/2026\n3/6/2026\n3/7/2026\n3/8/2026\n";
const char* const kNoRows = "3/4/2026\n3/5/2026\n3/6/2026\n3/7/2026\n3/8/2026\n";

TEST_F(PreviewProgramTest, ATappedAppointmentOpensItsPreviewOverTheAgenda) {
    Start(kDentist);
    ASSERT_TRUE(WaitForRows(kDentistRows)) << "no Agenda shown";
    const auto page = OpenFirstItem("Dentist");
    ASSERT_TRUE(page) << "no preview page";
    // "Today" holds only because the program's clock is set to the appointment's day. The status
    // line is there although the imported item names no status.
    EXPECT_EQ(
        Property(*page, "text"),
        "Dentist\n(Main Street 5)\n10:00 AM-11:00 AM\nToday\nReminder: 15 minutes\nCategory: Health\nStatus: Busy\n"
        "Directions on www.example.com or ask ann@example.com, call 555 0100");
    const auto dialog = WaitFor(device.Root(), IsPreview);
    ASSERT_TRUE(dialog);
    // The HTML control is a direct child of the dialog, while the dialog itself has no parent and
    // is tied to the main window as its owner. Handles are compared as the strings the listing
    // gives.
    EXPECT_EQ(page->parent, dialog->handle);
    const auto main = MainWindows(device.Root());
    ASSERT_EQ(main.size(), 1u);
    EXPECT_EQ(dialog->owner, main[0].handle);
    // Back closes it; the Agenda is as it was.
    Key("back");
    EXPECT_TRUE(PreviewGone()) << "Back did not close the preview";
    EXPECT_TRUE(WaitForRows(kDentistRows));
    // Close gives no value when the process did not exit by itself in time or died from a signal,
    // and no value is not equal to 0. So this line also catches a crash or a hang on the way out.
    EXPECT_EQ(program->Close(), 0);
}

TEST_F(PreviewProgramTest, AnOccurrenceOfARecurringAppointmentShowsItsDayAndTheSeries) {
    // The series starts on 2 March, two days before the clock's date, so the occurrence tapped is
    // not the first one. A page made from the series' start would not say "Today".
    Start(R"({"appointments": [
      {"Subject": "Standup", "Start": "2026-03-02T09:00", "End": "2026-03-02T09:15",
       "RecurrencePattern": {"RecurrenceType": 0, "Interval": 1, "PatternStartDate": "2026-03-02",
                             "NoEndDate": true}}]})");
    // The daily rule puts one row under each of the five headings, from 3/4 to 3/8.
    std::string daily;
    for (int day = 4; day <= 8; ++day) daily += "3/" + std::to_string(day) + "/2026\n9:00a-9:15a Standup\n";
    const auto agenda = WaitForRows(daily);
    ASSERT_TRUE(agenda) << "no Agenda shown";
    // WaitForRows also returns an Agenda with other rows once its time is up, so the rows are
    // checked here.
    ASSERT_EQ(Property(*agenda, "rows"), daily);
    // Waits for the recurrence line and not for the subject, so that the text checked below
    // already holds it.
    const auto page = OpenFirstItem("Occurs:");
    ASSERT_TRUE(page) << "no preview page";
    const std::string text = Property(*page, "text");
    // rfind from position 0 finds the text only at the very start. The item has no location, so
    // the time follows the subject directly.
    EXPECT_EQ(text.rfind("Standup\n9:00 AM-9:15 AM\nToday\n", 0), 0u) << text;
    EXPECT_NE(text.find("Occurs: Every day"), std::string::npos) << text;
    EXPECT_EQ(program->Close(), 0);
}

TEST_F(PreviewProgramTest, ATappedTaskOpensItsPreviewAndMarkCompleteShowsItAgainDone) {
    Start(R"({"tasks": [{"Subject": "Buy milk", "DueDate": "2026-03-04"}]})");
    ASSERT_TRUE(WaitForRows("3/4/2026\n[ ] Buy milk\n3/5/2026\n3/6/2026\n3/7/2026\n3/8/2026\n")) << "no Agenda shown";
    auto page = OpenFirstItem("Buy milk");
    ASSERT_TRUE(page) << "no preview page";
    EXPECT_EQ(Property(*page, "text"), "Buy milk\nStart: None\nDue: Wed, Mar 04, 2026");
    // Menu: Edit, Mark Complete, ...
    MenuItem(1);
    // The page open before the command has no "Completed:" line, so the wait cannot be met by the
    // old page.
    page = WaitForPage("Completed:");
    ASSERT_TRUE(page);
    EXPECT_EQ(Property(*page, "text"), "Buy milk\nCompleted: Wed, Mar 04, 2026\nStart: None\nDue: Wed, Mar 04, 2026");
    const auto rows = WaitForRows("3/4/2026\n[x] Buy milk\n3/5/2026\n3/6/2026\n3/7/2026\n3/8/2026\n", 15s);
    ASSERT_TRUE(rows);
    EXPECT_EQ(Property(*rows, "rows"), "3/4/2026\n[x] Buy milk\n3/5/2026\n3/6/2026\n3/7/2026\n3/8/2026\n");
    // A complete task has no Mark Complete: the second item is Delete, whose
    // question shows.
    MenuItem(1);
    const ToolRun box = WaitForMessageBox(device.Root());
    ASSERT_EQ(box.status, 0);
    EXPECT_NE(box.out.find("Delete this task?"), std::string::npos) << box.out;
    // Declined, so the task stays and no question is open when the program is told to close.
    ASSERT_EQ(Tool(device.Root(), {"msgbox", "--answer", "no"}).status, 0);
    EXPECT_EQ(program->Close(), 0);
}

TEST_F(PreviewProgramTest, DeleteAfterItsQuestionClosesThePreviewAndTheRowGoes) {
    Start(kDentist);
    ASSERT_TRUE(WaitForRows(kDentistRows)) << "no Agenda shown";
    ASSERT_TRUE(OpenFirstItem("Dentist"));
    // Menu: Edit, Delete, ...; declined, the preview stays.
    MenuItem(1);
    ToolRun box = WaitForMessageBox(device.Root());
    ASSERT_EQ(box.status, 0);
    EXPECT_NE(box.out.find("Delete this appointment?"), std::string::npos) << box.out;
    ASSERT_EQ(Tool(device.Root(), {"msgbox", "--answer", "no"}).status, 0);
    EXPECT_TRUE(WaitFor(device.Root(), IsPreview)) << "declining closed the preview";
    // Declining changed nothing, so Delete is still the second item of the same open preview.
    MenuItem(1);
    box = WaitForMessageBox(device.Root());
    ASSERT_EQ(box.status, 0);
    ASSERT_EQ(Tool(device.Root(), {"msgbox", "--answer", "yes"}).status, 0);
    EXPECT_TRUE(PreviewGone()) << "the preview stayed after the delete";
    // The row goes some time after the dialog. The heading of 3/4 has to stay with nothing under
    // it.
    const auto rows = WaitForRows(kNoRows, 15s);
    ASSERT_TRUE(rows);
    EXPECT_EQ(Property(*rows, "rows"), kNoRows);
    EXPECT_EQ(program->Close(), 0);
}

TEST_F(PreviewProgramTest, ADeleteTheStoreRefusesKeepsThePreviewAndShowsTheError) {
    Start(kDentist);
    ASSERT_TRUE(WaitForRows(kDentistRows)) << "no Agenda shown";
    ASSERT_TRUE(OpenFirstItem("Dentist"));
    pal::testing::JoinDevice(device.Root());
    // Made only once the preview is open and before Delete is chosen. It is a local of the test,
    // so it is still there during the checks at the end.
    pal::testing::StoreRefusesDeletes refusing;
    ASSERT_TRUE(refusing.Active());
    MenuItem(1);
    ASSERT_EQ(WaitForMessageBox(device.Root()).status, 0);
    ASSERT_EQ(Tool(device.Root(), {"msgbox", "--answer", "yes"}).status, 0);
    // The store's error follows the question.
    const ToolRun error = WaitForMessageBox(device.Root());
    ASSERT_EQ(error.status, 0);
    // The absence of the question's text shows that this is a second box and not the first one
    // still waiting for its answer.
    EXPECT_EQ(error.out.find("Delete this appointment?"), std::string::npos) << error.out;
    ASSERT_EQ(Tool(device.Root(), {"msgbox", "--answer", "ok"}).status, 0);
    // Three things must be unchanged after the refusal: the dialog is open, its page still shows
    // the appointment, and the Agenda still lists it.
    EXPECT_TRUE(WaitFor(device.Root(), IsPreview)) << "the preview closed as if the item were gone";
    EXPECT_TRUE(WaitForPage("Dentist"));
    EXPECT_TRUE(WaitForRows(kDentistRows));
    EXPECT_EQ(program->Close(), 0);
}

TEST_F(PreviewProgramTest, LinksInTheNotesReachTheBrowserTheMailProgramAndThePhone) {
    Start(kDentist);
    ASSERT_TRUE(WaitForRows(kDentistRows)) << "no Agenda shown";
    auto page = OpenFirstItem("Dentist");
    ASSERT_TRUE(page);
    // The text and the links are separate properties, and OpenFirstItem waits for the text alone.
    // TapLink needs the boxes, so the page is fetched again once it has them.
    page = WaitFor(device.Root(), [](const Window& w) { return IsPage(w) && w.properties.count("links") != 0; });
    ASSERT_TRUE(page);

    TapLink(*page, "http://www.example.com");
    EXPECT_NE(Until({"launches"}, "http://www.example.com").find("http://www.example.com"), std::string::npos);

    TapLink(*page, "mailto:ann@example.com");
    EXPECT_NE(Until({"outbox"}, "ann@example.com").find("ann@example.com"), std::string::npos);

    // The phone asks before it calls.
    TapLink(*page, "tel:");
    const ToolRun ask = WaitForMessageBox(device.Root());
    ASSERT_EQ(ask.status, 0) << "no question before the call";
    ASSERT_EQ(Tool(device.Root(), {"msgbox", "--answer", "yes"}).status, 0);
    EXPECT_NE(Until({"launches"}, "555 0100").find("555 0100"), std::string::npos);
    // The call is in the device's call log.
    const std::string exported = Until({"export"}, "\"Number\": \"555 0100\"");
    EXPECT_NE(exported.find("\"Number\": \"555 0100\""), std::string::npos) << exported;
    // The preview stays through all three.
    EXPECT_TRUE(WaitFor(device.Root(), IsPreview));
    EXPECT_EQ(program->Close(), 0);
}

TEST_F(PreviewProgramTest, AnAttendeesLinkOpensTheContactsCardAndThePreviewStays) {
    // The attendee and the contact share an e-mail address, and the link's target is made of that
    // address, which is how the attendee leads to the card.
    Start(R"({"appointments": [
      {"Subject": "Review", "Start": "2026-03-04T10:00", "End": "2026-03-04T11:00",
       "Recipients": [{"Name": "Ann Lee", "Address": "ann@example.com"}]}],
      "contacts": [{"FileAs": "Lee, Ann", "FirstName": "Ann", "LastName": "Lee", "Email1Address": "ann@example.com"}]})");
    ASSERT_TRUE(WaitForRows("3/4/2026\n10:00a-11:00a Review\n3/5/2026\n3/6/2026\n3/7/2026\n3/8/2026\n"))
        << "no Agenda shown";
    auto page = OpenFirstItem("Attendees: Ann Lee");
    ASSERT_TRUE(page) << "no preview page";
    page = WaitFor(device.Root(), [](const Window& w) { return IsPage(w) && w.properties.count("links") != 0; });
    ASSERT_TRUE(page);
    TapLink(*page, "contact:ann@example.com");
    const auto card =
        WaitFor(device.Root(), [](const Window& w) { return w.className == "CONTACTS_SUMMARY_CARD" && w.visible; });
    ASSERT_TRUE(card) << "no contact card";
    // The card's OK has the focus.
    ASSERT_EQ(Tool(device.Root(), {"wait-idle"}).status, 0);
    Key("action");
    EXPECT_TRUE(NoWindow(device.Root(), [](const Window& w) { return w.className == "CONTACTS_SUMMARY_CARD"; }));
    EXPECT_TRUE(WaitFor(device.Root(), IsPreview)) << "the preview closed with the card";
    EXPECT_TRUE(NoWindow(
        device.Root(), [](const Window& w) { return w.className == "MessageBox"; }, 1s));
    // The link holds a mail address too, so the outbox shows whether it was taken for a mail link.
    EXPECT_EQ(Tool(device.Root(), {"outbox"}).out.find("ann@example.com"), std::string::npos)
        << "a mail was composed instead of opening the contact";
    EXPECT_EQ(program->Close(), 0);
}

TEST_F(PreviewProgramTest, AContactsBirthdayOpensTheContactCardAndNoPreview) {
    // The Agenda lists birthdays when "Cal.ShowEvents" is on.
    Start(R"({"contacts": [{"FileAs": "Ann Lee", "FirstName": "Ann", "LastName": "Lee", "Birthday": "1990-03-04"}]})",
          "Cal.ShowEvents=1\r\n");
    // The name is searched for within the rows, as the exact wording of a birthday's row does not
    // matter here. The birth year is 1990, but the row has to appear on 4 March of the clock's
    // year.
    const auto agenda = WaitFor(device.Root(), [](const Window& w) {
        return w.className == "PV:Agenda" && Property(w, "rows").find("Ann Lee") != std::string::npos;
    });
    ASSERT_TRUE(agenda) << "no birthday in the Agenda";
    Tap(kFirstItemX, kFirstItemY);
    EXPECT_TRUE(WaitFor(device.Root(), [](const Window& w) { return w.className == "CONTACTS_SUMMARY_CARD"; }))
        << "no contact card";
    EXPECT_TRUE(NoWindow(device.Root(), IsPreview, 1s));
    EXPECT_EQ(program->Close(), 0);
}

}  // namespace
