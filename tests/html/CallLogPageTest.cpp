// The call-log page as text: a contact's calls against a golden page, the
// header's link that opens the contact by its item id, a log without calls,
// and a summary that counted more calls than the sequence holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "GoldenFile.h"
#include "LanguageModule.h"
#include "TempDevice.h"
#include "Utf8.h"
#include "html/HtmlCallLogPreview.h"
#include "ui/UiServices.h"

namespace {

// The array length is deduced, so a text too long for its field is cut: a WCHAR[32] would take 31
// characters and the terminator. What lies behind the terminator is left alone; it is zero here
// because both builders below start from zeroed structures.
template <size_t N>
void Copy(WCHAR (&field)[N], std::u16string_view text) {
    const size_t length = std::min(text.size(), N - 1);
    text.copy(field, length);
    field[length] = 0;
}

using pal::testing::MatchesGoldenText;
using pal::testing::ToUtf8;

class CallLogPage : public ::testing::Test {
protected:
    // gtest constructs the fixture's members first, so the device exists when the language module
    // is installed on it. The services are in place before the page is initialised or built.
    void SetUp() override {
        CUiServices services;
        services.languageModule = programtest::InstallLanguageModule(device);
        SetUiServices(services);
        page.Init(9, u"DejaVu Sans", TRUE, FALSE, FALSE, nullptr, TRUE, nullptr, 0xFFFFFF, 0x000080, 0x000000,
                  0x808000);
    }

    // Both totals are the same whatever the call count, and the test without calls looks for
    // exactly these values. An oid of 0 makes the page show the name without a link.
    static CCallLogSummary Summary(LONG calls, const WCHAR* name, DWORD oid) {
        CCallLogSummary summary{};
        summary.calls = calls;
        Copy(summary.contactName, name);
        summary.contactOid = oid;
        Copy(summary.incomingTotal, u"00:12:30");
        Copy(summary.outgoingTotal, u"01:02:03");
        return summary;
    }

    static CCallLogEntry Call(const WCHAR* number, const WCHAR* when, const WCHAR* duration, const WCHAR* status,
                              LONG icon, bool connected) {
        CCallLogEntry entry{};
        Copy(entry.number, number);
        Copy(entry.dateTime, when);
        Copy(entry.duration, duration);
        Copy(entry.status, status);
        entry.callIcon = icon;
        entry.statusIcon = 117;
        entry.connected = connected ? 1 : 0;
        return entry;
    }

    // The golden file has this same layout: style sheet, blank line, page text, final newline.
    std::string Document() const { return ToUtf8(page.StyleSheet()) + "\n\n" + ToUtf8(page.PageText()) + "\n"; }

    // Declared before the page so that it is destroyed after it, since members go in reverse
    // order.
    pal::testing::TempDevice device{"pocketpc"};
    CHtmlCallLogPreview page;
};

TEST_F(CallLogPage, CallsMatchTheGoldenPage) {
    const CCallLogSummary summary = Summary(3, u"Anna Berg", 0x10042);
    // The middle call has no duration, a status text and connected 0; the other two are the
    // reverse, so the golden page covers both kinds of call.
    const std::vector<CCallLogEntry> calls = {
        Call(u"+1 555 0100  Mobile", u"17/12/2026 09:15", u"00:04:10", u"", 107, true),
        Call(u"(555) 123-4567  Work", u"16/12/2026 18:02", u"", u"Missed", 109, false),
        Call(u"555 0199  Home", u"15/12/2026 08:00", u"00:08:20", u"", 108, true),
    };
    ASSERT_TRUE(page.BuildPage(&summary, calls));
    EXPECT_TRUE(MatchesGoldenText(Document(), "tests/html/golden/call-log.html"));
}

// The contact's name is no e-mail address: the link carries the item id, and
// the name is escaped where it is shown.
TEST_F(CallLogPage, HeaderLinksTheContactByItsId) {
    const CCallLogSummary summary = Summary(0, u"Tom & \"Jerry\" <Co>", 4711);
    ASSERT_TRUE(page.BuildPage(&summary, {}));
    EXPECT_NE(ToUtf8(page.PageText()).find("<a href=\"contact:oid:4711\"><b>Tom &amp; \"Jerry\" &lt;Co&gt;</b></a>"),
              std::string::npos)
        << ToUtf8(page.PageText());
}

TEST_F(CallLogPage, UnknownContactIsShownWithoutLink) {
    const CCallLogSummary summary = Summary(0, u"555 0100", 0);
    ASSERT_TRUE(page.BuildPage(&summary, {}));
    const std::string text = ToUtf8(page.PageText());
    EXPECT_EQ(text.find("contact:"), std::string::npos);
    EXPECT_NE(text.find("<b>555 0100</b>"), std::string::npos);
}

TEST_F(CallLogPage, NoCallsShowsTheHeaderAndTheThreeSummaryRows) {
    const CCallLogSummary summary = Summary(0, u"Anna Berg", 1);
    ASSERT_TRUE(page.BuildPage(&summary, {}));
    const std::string text = ToUtf8(page.PageText());
    // The text sought runs on to the closing html tag, so a match also shows that nothing follows
    // the three rows.
    EXPECT_NE(text.find("<tr><td>Calls:</td><td align=\"right\">0</td></tr><tr><td>Incoming:</td><td "
                        "align=\"right\">00:12:30</td></tr><tr><td>Outgoing:</td><td "
                        "align=\"right\">01:02:03</td></tr></table></body></html>"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("<hr"), std::string::npos);
}

TEST_F(CallLogPage, CountedCallsBeyondTheSequenceAreNotRead) {
    // Five calls are counted but one is given: a loop going by the count would read entries 1 to 4
    // past the end of the vector.
    const CCallLogSummary summary = Summary(5, u"Anna Berg", 1);
    const std::vector<CCallLogEntry> calls = {Call(u"555 0100", u"today", u"00:00:10", u"", 107, true)};
    ASSERT_TRUE(page.BuildPage(&summary, calls));
    const std::string text = ToUtf8(page.PageText());
    size_t blocks = 0;
    // Searching on from at + 1 steps over the rule just found; from at itself the loop would never
    // end. One call gives one hit and then npos, so blocks ends at 1.
    for (size_t at = text.find("<hr size=\"1\" />"); at != std::string::npos; at = text.find("<hr size", at + 1)) {
        ++blocks;
    }
    EXPECT_EQ(blocks, 1u);
}

}  // namespace
