// The Contacts view end to end: `palvero` on a device with known contacts,
// started in the Contacts view and driven with palvero-device. Typing
// narrows the list (letters on a Pocket PC, keypad digits on a Smartphone),
// the Talk key dials the selected contact once, which the device's call
// log records, and the contact form saves a change that another process
// sees. The view's automation property "rows" lists its rows, one a
// line, as name, label and value separated by tabs.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "ProgramDriver.h"

namespace {

using namespace std::chrono_literals;
using namespace programtest;

const std::vector<std::string> kClock = {"PALVERO_CLOCK=2026-03-04T08:00:00"};

const char* const kContacts = R"({
  "contacts": [
    {"FileAs": "Young, Yves", "MobileTelephoneNumber": "0180 555"},
    {"FileAs": "Smith, Sam", "MobileTelephoneNumber": "0172 3333"},
    {"FileAs": "Abel, Ann", "MobileTelephoneNumber": "0170 1111"},
    {"FileAs": "Smithers, Wayne", "MobileTelephoneNumber": "0173 4444"},
    {"FileAs": "Baker, Bob", "MobileTelephoneNumber": "0171 2222"}
  ]
})";

const char* const kAllRows =
    "Abel, Ann\tMobile\t0170 1111\n"
    "Baker, Bob\tMobile\t0171 2222\n"
    "Smith, Sam\tMobile\t0172 3333\n"
    "Smithers, Wayne\tMobile\t0173 4444\n"
    "Young, Yves\tMobile\t0180 555";
const char* const kSmiRows =
    "Smith, Sam\tMobile\t0172 3333\n"
    "Smithers, Wayne\tMobile\t0173 4444";

class ContactsProgramTest : public ::testing::Test {
protected:
    void Prepare(const std::string& profile) {
        if (profile != "pocketpc") {
            const ToolRun init = Tool(device.Root(), {"init", "--profile", profile, "--force"});
            ASSERT_EQ(init.status, 0) << init.out;
        }
        device.WriteOptions("App.SplashDelay=0\r\n");
        const ToolRun imported = device.Import(kContacts);
        ASSERT_EQ(imported.status, 0) << imported.out;
    }
    std::optional<Window> WaitForRows(const std::string& expected) {
        return WaitForProperty(device.Root(), "PV:Contacts", "rows", expected, 60s);
    }
    void Type(const std::string& text) {
        const ToolRun typed = Tool(device.Root(), {"text", text});
        ASSERT_EQ(typed.status, 0) << typed.out;
    }

    ProgramDevice device;
};

TEST_F(ContactsProgramTest, TypingLettersNarrowsTheList) {
    Prepare("pocketpc");
    Program program(device.Root(), {"goto", "contacts"}, kClock);
    auto contacts = WaitForRows(kAllRows);
    ASSERT_TRUE(contacts) << "no Contacts view";
    ASSERT_EQ(RowsOf(*contacts), kAllRows);
    Type("smi");
    contacts = WaitForRows(kSmiRows);
    ASSERT_TRUE(contacts);
    EXPECT_EQ(RowsOf(*contacts), kSmiRows);
    EXPECT_EQ(contacts->properties["search"], "SMI");
    EXPECT_EQ(program.Close(), 0);
}

TEST_F(ContactsProgramTest, KeypadDigitsNarrowTheListOnASmartphone) {
    Prepare("smartphone");
    Program program(device.Root(), {"goto", "contacts"}, kClock);
    ASSERT_TRUE(WaitForRows(kAllRows)) << "no Contacts view";
    Type("764");
    const auto contacts = WaitForRows(kSmiRows);
    ASSERT_TRUE(contacts);
    EXPECT_EQ(RowsOf(*contacts), kSmiRows);
    EXPECT_EQ(program.Close(), 0);
}

TEST_F(ContactsProgramTest, TalkDialsTheSelectedContactOnce) {
    Prepare("smartphone");
    Program program(device.Root(), {"goto", "contacts"}, kClock);
    ASSERT_TRUE(WaitForRows(kAllRows)) << "no Contacts view";
    Type("smithe");
    ASSERT_TRUE(WaitForRows("Smithers, Wayne\tMobile\t0173 4444"));
    const ToolRun talk = Tool(device.Root(), {"key", "talk"});
    ASSERT_EQ(talk.status, 0) << talk.out;
    // The call log gets the call, and only one: the press and the release
    // of the key both reach the view before the tool returns, so a second
    // call would be there with the first.
    auto calls = [&] {
        const nlohmann::json store = nlohmann::json::parse(Tool(device.Root(), {"export"}).out, nullptr, false);
        int count = 0;
        if (store.is_object() && store.contains("callLog"))
            for (const auto& call : store["callLog"])
                if (call.value("Number", "") == "0173 4444") ++count;
        return count;
    };
    int made = 0;
    const auto until = std::chrono::steady_clock::now() + 60s;
    while ((made = calls()) == 0 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(100ms);
    EXPECT_EQ(made, 1);
    // The program is still in the Contacts view, with the call behind it.
    EXPECT_TRUE(WaitForRows("Smithers, Wayne\tMobile\t0173 4444"));
    EXPECT_EQ(calls(), 1);
    EXPECT_EQ(program.Close(), 0);
}

TEST_F(ContactsProgramTest, TheContactFormSavesAChangeAnotherProcessSees) {
    Prepare("pocketpc");
    Program program(device.Root(), {"goto", "contacts"}, kClock);
    ASSERT_TRUE(WaitForRows(kAllRows)) << "no Contacts view";
    Type("smithe");
    ASSERT_TRUE(WaitForRows("Smithers, Wayne\tMobile\t0173 4444"));
    // Menu > More... > Edit.
    auto run = [&](std::vector<std::string> args) {
        const ToolRun done = Tool(device.Root(), std::move(args));
        EXPECT_EQ(done.status, 0) << done.out;
    };
    run({"softkey", "right"});
    ASSERT_TRUE(WaitFor(device.Root(), [](const Window& w) { return w.className == "#32768" && w.visible; }));
    run({"key", "down"});
    run({"key", "down"});
    run({"key", "right"});
    run({"key", "action"});
    ASSERT_TRUE(WaitFor(device.Root(), [](const Window& w) {
        return w.className == "CONTACTS_EDIT_FORM" && w.visible;
    })) << "no contact form";
    // The first field has the focus; the mobile number is the fifth.
    for (int i = 0; i < 4; ++i) run({"key", "tab"});
    for (int i = 0; i < 9; ++i) run({"key", "backspace"});
    Type("0999 1234");
    run({"key", "action"});
    ASSERT_TRUE(NoWindow(device.Root(), [](const Window& w) { return w.className == "CONTACTS_EDIT_FORM"; }));
    // Another process reads the store, and the view follows it in its search.
    std::string mobile;
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < until) {
        const nlohmann::json store = nlohmann::json::parse(Tool(device.Root(), {"export"}).out, nullptr, false);
        if (store.is_object() && store.contains("contacts"))
            for (const auto& contact : store["contacts"])
                if (contact.value("FileAs", "") == "Smithers, Wayne")
                    mobile = contact.value("MobileTelephoneNumber", "");
        if (mobile == "0999 1234") break;
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_EQ(mobile, "0999 1234");
    EXPECT_TRUE(WaitForRows("Smithers, Wayne\tMobile\t0999 1234"));
    EXPECT_EQ(program.Close(), 0);
}

}  // namespace
