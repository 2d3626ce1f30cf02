// Link taps as the control reports them to the viewer's parent: calls,
// mails, web pages and contacts, and every other target swallowed so the
// control never leaves the page. What was launched is read from the
// device's launch log.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "HtmlViewerTesting.h"
#include "MessagePump.h"
#include "PimImport.h"
#include "Utf8.h"
#include "platform/ole.h"

namespace htmltest {
namespace {

// Answers the phone's "Call ...?" prompt once its modal loop runs: Enter
// takes the default button, Yes; closing the box is No.
enum class Answer { Yes, No };

// The answer travels in wParam of a WM_APP message. The prompt's own modal loop dispatches that
// message, so the box is already open when this looks for it. With no box open the message does
// nothing, which lets tests post an answer without knowing whether a prompt will come.
LRESULT CALLBACK PromptAnswerer(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) {
        const HWND box = FindWindowW(u"MessageBox", nullptr);
        if (box && wParam == static_cast<WPARAM>(Answer::Yes)) SendMessageW(box, WM_KEYDOWN, VK_RETURN, 0);
        if (box && wParam == static_cast<WPARAM>(Answer::No)) SendMessageW(box, WM_CLOSE, 0, 0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Call this before the tap: Notify does not return until the prompt is closed, so nothing after it
// could answer. The message must be posted, not sent, as a sent one would arrive before the box
// exists.
void AnswerThePromptWith(Answer answer) {
    // The window is made on the first call and kept in the static, so its class is registered just
    // once per process.
    static HWND answerer = [] {
        pal::testing::RegisterTestClass(u"HtmlViewerTest.Answerer", PromptAnswerer);
        return pal::testing::MakeWindow(u"HtmlViewerTest.Answerer", 0, {0, 0, 0, 0});
    }();
    PostMessageW(answerer, WM_APP, static_cast<WPARAM>(answer), 0);
}

// The closing quote is part of the text sought, so a launch with anything added to the address
// does not match.
std::string Arguments(const char* address) { return std::string("\"arguments\":\"") + address + "\""; }

struct LinkRow {
    const char* name;
    bool phone;
    const char16_t* target;
    // What the notification returns: TRUE for a link that was acted on or swallowed, FALSE for one
    // not handled.
    LRESULT handled;
    const char* program;    // in the launch log; null: nothing launched
    const char* arguments;  // what it was launched with
};

// gtest finds this by the row's type and prints the name in place of the structure's raw bytes.
void PrintTo(const LinkRow& row, std::ostream* out) { *out << row.name; }

class LinkTest : public ViewerFixture, public ::testing::WithParamInterface<LinkRow> {};

TEST_P(LinkTest, ATappedLinkDoesItsActionOrNothing) {
    const LinkRow& row = GetParam();
    Open(row.phone);
    ASSERT_TRUE(CreateViewer());
    // Posted for every row, though just the tel link on a device with a phone raises a prompt.
    AnswerThePromptWith(Answer::Yes);
    EXPECT_EQ(Notify(NM_HOTSPOT, row.target), row.handled);
    // Runs whatever is still queued, including an answer no prompt has used up, before the log and
    // the parent's record are read.
    pal::testing::Pump();
    const std::string log = LaunchLog();
    if (row.program) {
        EXPECT_NE(log.find(row.program), std::string::npos) << log;
        EXPECT_NE(log.find(Arguments(row.arguments)), std::string::npos) << log;
    } else {
        EXPECT_EQ(log, "");
    }
    // No row reaches the parent's own procedure, not even "tel:" with its FALSE: the viewer
    // settles each link from its own control.
    EXPECT_TRUE(Parent().notifications.empty());
    EXPECT_TRUE(Parent().openedContacts.empty());
}

// TRUE with a null program is a swallowed link. In the two refused rows the blank would split the
// address into two arguments for the launched program, so nothing is launched at all.
INSTANTIATE_TEST_SUITE_P(
    Links, LinkTest,
    ::testing::Values(LinkRow{"TelWithAPhone", true, u"tel:(555) 0100", TRUE, "cprog", "(555) 0100"},
                      LinkRow{"TelWithoutAPhoneIsSwallowed", false, u"tel:5550100", TRUE, nullptr, nullptr},
                      LinkRow{"TelWithNothingAfterIsNotHandled", true, u"tel:", FALSE, nullptr, nullptr},
                      LinkRow{"MailtoComposesToTheAddress", true, u"mailto:anna@example.com", TRUE, "tmail",
                              "mailto:?to=anna@example.com"},
                      LinkRow{"Http", true, u"http://example.com/a?b=1", TRUE, "iexplore", "http://example.com/a?b=1"},
                      LinkRow{"HttpsOpensLikeHttp", true, u"https://example.com/secure", TRUE, "iexplore",
                              "https://example.com/secure"},
                      LinkRow{"FileIsSwallowed", true, u"file:///etc/passwd", TRUE, nullptr, nullptr},
                      LinkRow{"JavascriptIsSwallowed", true, u"javascript:alert(1)", TRUE, nullptr, nullptr},
                      LinkRow{"FtpIsSwallowed", true, u"ftp://example.com/", TRUE, nullptr, nullptr},
                      LinkRow{"AnchorIsSwallowed", true, u"#top", TRUE, nullptr, nullptr},
                      LinkRow{"WebSecondArgumentIsRefused", true, u"http://example.com --new-window", TRUE, nullptr,
                              nullptr},
                      LinkRow{"MailSecondArgumentIsRefused", true, u"mailto:a@example.com -x", TRUE, nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// This one goes through the real control instead of a made-up notification. Without margins and
// with letters 40 pixels high, the point (20, 20) falls on the link's text; the tap needs both
// button messages there.
TEST_F(ViewerFixture, ATapOnALinkInTheControlReachesItsAction) {
    Open();
    ASSERT_TRUE(CreateViewer());
    ASSERT_TRUE(viewer->AddText(0, u"%s",
                                u"<html><body style=\"margin:0\"><p style=\"margin:0; font-size:40px\">"
                                u"<a href=\"https://example.com/tapped\">WWWW</a></p></body></html>"));
    ASSERT_TRUE(viewer->Flush());
    SendMessageW(viewer->GetControl(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    SendMessageW(viewer->GetControl(), WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
    const std::string log = LaunchLog();
    EXPECT_NE(log.find(Arguments("https://example.com/tapped")), std::string::npos) << log;
}

// Unlike a swallowed link, a declined call returns FALSE. No pump is needed, because the prompt's
// loop has already run the posted answer by the time Notify returns.
TEST_F(ViewerFixture, ADeclinedCallIsNotPlaced) {
    Open(true);
    ASSERT_TRUE(CreateViewer());
    AnswerThePromptWith(Answer::No);
    EXPECT_EQ(Notify(NM_HOTSPOT, u"tel:5550100"), FALSE);
    EXPECT_EQ(LaunchLog(), "");
}

TEST_F(ViewerFixture, AnUnknownSchemeReachesNoLaunchEvenFromAMail) {
    Open();
    ASSERT_TRUE(CreateViewer());
    // "mailto:?to=" of a text with a quote would be two arguments.
    EXPECT_EQ(Notify(NM_HOTSPOT, u"mailto:a@example.com\"b"), TRUE);
    // A blank in a contact address is refused too, although the address would otherwise fall back
    // to a mail. Both targets still return TRUE, so the control does not follow them.
    EXPECT_EQ(Notify(NM_HOTSPOT, u"contact:a@example.com b"), TRUE);
    EXPECT_EQ(LaunchLog(), "");
}

// A contact, an appointment, and the ids the store gave them.
constexpr const char* kItems = R"({
  "contacts": [{"FirstName": "Anna", "LastName": "Berg", "Email1Address": "anna@example.com"}],
  "appointments": [{"Subject": "Budget", "Start": "2026-03-02T09:30", "End": "2026-03-02T10:30"}]
})";

class ContactLinkTest : public ViewerFixture {
protected:
    // The order matters: Open makes the device whose store receives the items, and the import must
    // succeed before its ids are used. The ids come back with the contact first and the
    // appointment second, as in kItems.
    void SetUp() override {
        Open();
        const pal::testing::PimImportResult imported = pal::testing::ImportPimJson(kItems);
        ASSERT_TRUE(imported.ok) << imported.error;
        ASSERT_EQ(imported.oids.size(), 2u);
        contact = imported.oids[0];
        appointment = imported.oids[1];
        ASSERT_TRUE(CreateViewer());
    }

    // Taps the link and runs what it posted.
    LRESULT Tap(const std::u16string& target) {
        // The request to open a contact is posted to the parent, so openedContacts is filled by
        // the pump and not yet when Notify returns.
        const LRESULT handled = Notify(NM_HOTSPOT, target.c_str());
        pal::testing::Pump();
        return handled;
    }
    // The id is written in decimal, so oid 42 gives "contact:oid:42".
    static std::u16string IdTarget(CEOID oid) { return u"contact:oid:" + pal::testing::FromUtf8(std::to_string(oid)); }

    CEOID contact = 0;
    CEOID appointment = 0;
};

TEST_F(ContactLinkTest, AnAddressThatIsAContactsOpensIt) {
    EXPECT_EQ(Tap(u"contact:anna@example.com"), TRUE);
    EXPECT_EQ(Parent().openedContacts, std::vector<LPARAM>{static_cast<LPARAM>(contact)});
    EXPECT_EQ(LaunchLog(), "");
}

struct MailFallbackRow {
    const char* name;
    const char16_t* target;
    const char* mailed;
};

void PrintTo(const MailFallbackRow& row, std::ostream* out) { *out << row.name; }

// The inherited SetUp puts Anna in the store, so the row that differs from her address by case
// alone has a near match to turn down.
class ContactMailTest : public ContactLinkTest, public ::testing::WithParamInterface<MailFallbackRow> {};

TEST_P(ContactMailTest, AnAddressOfNoContactComposesAMail) {
    EXPECT_EQ(Tap(GetParam().target), TRUE);
    EXPECT_TRUE(Parent().openedContacts.empty());
    const std::string log = LaunchLog();
    EXPECT_NE(log.find(Arguments(GetParam().mailed)), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, ContactMailTest,
    ::testing::Values(MailFallbackRow{"Unknown", u"contact:bo@example.com", "mailto:?to=bo@example.com"},
                      // The store matches ignoring case; a link names one exactly.
                      MailFallbackRow{"OtherLetterCase", u"contact:Anna@Example.com", "mailto:?to=Anna@Example.com"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactLinkTest, AnIdOfAContactOpensIt) {
    EXPECT_EQ(Tap(IdTarget(contact)), TRUE);
    EXPECT_EQ(Parent().openedContacts, std::vector<LPARAM>{static_cast<LPARAM>(contact)});
    EXPECT_EQ(LaunchLog(), "");
}

TEST_F(ContactLinkTest, AnIdOfNoContactDoesNothing) {
    // An item that is no contact, an id far from both imported ones, no digits, a letter after the
    // digits, and a negative number. Each is still reported as handled, and the checks after the
    // loop cover all five together. The literals are wrapped because the list needs a single
    // element type.
    for (const std::u16string& target :
         {IdTarget(appointment), IdTarget(contact + 4096), std::u16string(u"contact:oid:"),
          std::u16string(u"contact:oid:12x"), std::u16string(u"contact:oid:-1")}) {
        SCOPED_TRACE(pal::testing::ToUtf8(target));
        EXPECT_EQ(Tap(target), TRUE);
    }
    EXPECT_TRUE(Parent().openedContacts.empty());
    EXPECT_EQ(LaunchLog(), "");
}

// CoInitializeEx returns S_OK for a thread's first initialisation and S_FALSE for a further one,
// so S_OK shows that the count was zero. Traced: 0 after two taps, 1 after the first call here,
// still 1 after the third tap, 0 after CoUninitialize, and S_OK again. An initialisation left
// behind by the viewer would turn either check into S_FALSE.
TEST_F(ContactLinkTest, TheLookUpLeavesTheThreadsComAsItFoundIt) {
    // Without COM: the viewer's own initialisation is undone, so the
    // thread's first one afterwards is new again.
    Tap(u"contact:anna@example.com");
    Tap(IdTarget(contact));
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    // With COM: it stays, once.
    Tap(u"contact:bo@example.com");
    CoUninitialize();
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    CoUninitialize();
}

}  // namespace
}  // namespace htmltest
