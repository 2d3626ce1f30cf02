// The preview pages as text: an appointment, a recurring appointment with
// attendees and a task against golden pages, the style sheet's variants,
// hostile item texts that must stay text, and long texts that are never cut.
#include <gtest/gtest.h>

#include <string>

#include "GoldenFile.h"
#include "PreviewSamples.h"
#include "Utf8.h"
#include "html/HtmlApptPreview.h"
#include "html/HtmlTaskPreview.h"

namespace {

using pal::testing::MatchesGoldenText;
using pal::testing::ToUtf8;

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
// Red is the lowest byte, so 0x000080 is half red, and 0x808000 below is half blue and half green
// without red.
constexpr COLORREF kDarkRed = 0x000080;  // 0x00BBGGRR
constexpr COLORREF kTeal = 0x808000;

// A template so that the appointment and the task builder get the same settings. The four colours
// go in as background, headers, text and links, each different, so that a swap shows in the golden
// pages.
template <typename Builder>
void Style(Builder& page, BOOL tile = TRUE, const WCHAR* notesPath = nullptr) {
    page.Init(9, u"DejaVu Sans", TRUE, FALSE, FALSE, nullptr, tile, notesPath, kWhite, kDarkRed, kBlack, kTeal);
}

// Joins the sheet and the page into one text, so a single golden file pins both.
std::string Document(const CHtmlPreviewDialog& page) {
    return ToUtf8(page.StyleSheet()) + "\n\n" + ToUtf8(page.PageText()) + "\n";
}

// Shared by the golden appointment tests, so a change here alters both golden pages. The location
// holds a web address, the notes a phone number and a mail address, and the time a CR LF break.
// Recurrence and attendees stay unset for the recurring test to add.
CApptPreviewInfo Meeting() {
    CApptPreviewInfo info;
    info.subject = u"Budget review";
    info.location = u"Room 4, see www.example.com/rooms";
    info.time = u"Thursday, 17 December 2026\r\n10:00 - 11:30";
    info.reminderLabel = u"Reminder";
    info.reminder = u"15 minutes";
    info.categoriesLabel = u"Categories";
    info.categories = u"Work, Finance";
    info.statusLabel = u"Status";
    info.status = u"Busy";
    info.notes = u"Bring the figures.\nDial-in: +1 555 0100 200\nQuestions to anna@example.com";
    info.icons[0] = u"\\Program Files\\Palvero\\alarm.png";
    info.icons[1] = u"\\Program Files\\Palvero\\notes.png";
    return info;
}

TEST(PreviewPage, AppointmentMatchesItsGoldenPage) {
    CHtmlApptPreview page(PhoneLinks::Yes);
    Style(page);
    const CApptPreviewInfo info = Meeting();
    ASSERT_TRUE(page.BuildPage(&info));
    EXPECT_TRUE(MatchesGoldenText(Document(page), "tests/html/golden/appointment.html"));
}

TEST(PreviewPage, RecurringAppointmentWithAttendeesMatchesItsGoldenPage) {
    // Phone links are off here and on in the plain appointment's test, so the dial-in number in
    // the same notes is pinned under both settings.
    CHtmlApptPreview page(PhoneLinks::No);
    Style(page, FALSE, u"\\My Documents\\paper.png");
    CApptPreviewInfo info = Meeting();
    info.recurrenceLabel = u"Occurs";
    info.recurrence = u"Every week on Thursday\r\nuntil 31 March 2027";
    info.attendeesLabel = u"Attendees";
    // Covers an address without a name, both together, a name without an address, and a name with
    // quotes in it.
    info.attendees = {{nullptr, u"nobody@example.com"},
                      {u"Anna Berg", u"anna@example.com"},
                      {u"Bo Lind", nullptr},
                      {u"Cy \"C\" Ode", u"cy@example.org"}};
    ASSERT_TRUE(page.BuildPage(&info));
    EXPECT_TRUE(MatchesGoldenText(Document(page), "tests/html/golden/recurring-appointment.html"));
}

TEST(PreviewPage, TaskMatchesItsGoldenPage) {
    CHtmlTaskPreview page(PhoneLinks::Yes);
    Style(page);
    CTaskPreviewInfo info = previewtest::PassportTask();
    info.notes = u"Office: (555) 123-4567";
    ASSERT_TRUE(page.BuildPage(&info));
    EXPECT_TRUE(MatchesGoldenText(Document(page), "tests/html/golden/task.html"));
}

TEST(PreviewPage, TileFlagChoosesTheBackgroundPlacementOfItemPagesOnly) {
    CHtmlApptPreview appt(PhoneLinks::No);
    CHtmlTaskPreview task(PhoneLinks::No);
    Style(appt, FALSE);
    Style(task, FALSE);
    // Infos with nothing filled in: BuildPage must succeed on them too, and the sheet is all that
    // matters here.
    const CApptPreviewInfo apptInfo;
    const CTaskPreviewInfo taskInfo;
    ASSERT_TRUE(appt.BuildPage(&apptInfo));
    ASSERT_TRUE(task.BuildPage(&taskInfo));
    const std::string apptSheet = ToUtf8(appt.StyleSheet());
    EXPECT_NE(apptSheet.find("background-repeat:no-repeat; background-size:100%;"), std::string::npos);
    const std::string taskSheet = ToUtf8(task.StyleSheet());
    // The task page gets the same FALSE flag, yet its sheet must name neither background property.
    EXPECT_EQ(taskSheet.find("background-repeat"), std::string::npos);
    EXPECT_EQ(taskSheet.find("background-size"), std::string::npos);
}

TEST(PreviewPage, StyleDefaultsForSizeFaceAndColours) {
    CHtmlApptPreview page(PhoneLinks::No);
    // Size 0, a null face and kDefaultColor each ask for a fallback: 8pt, Tahoma and #0000ff, the
    // last for both headers and links.
    page.Init(0, nullptr, FALSE, FALSE, FALSE, nullptr, TRUE, nullptr, kWhite, CHtmlPreviewDialog::kDefaultColor,
              kBlack, CHtmlPreviewDialog::kDefaultColor);
    const CApptPreviewInfo info;
    ASSERT_TRUE(page.BuildPage(&info));
    const std::string sheet = ToUtf8(page.StyleSheet());
    EXPECT_NE(sheet.find("font-family:Tahoma; font-size:8pt;"), std::string::npos);
    EXPECT_NE(sheet.find("td.header {color:#0000ff;"), std::string::npos);
    EXPECT_NE(sheet.find("a:link {color:#0000ff;}"), std::string::npos);
}

// The tile flag goes with a picture that exists: asked for with a missing
// one, the page keeps the placement it had.
TEST(PreviewPage, MissingBackgroundPictureLeavesNoBodyBackgroundAndTheTileFlag) {
    CHtmlApptPreview page(PhoneLinks::No);
    Style(page, TRUE);
    // Style asked for tiling without any picture path and this call names a missing file, so
    // neither may switch it on: the sheet below still says no-repeat.
    EXPECT_FALSE(page.SetBackgroundImage(u"\\no such folder\\back.png", TRUE));
    const CApptPreviewInfo info;
    ASSERT_TRUE(page.BuildPage(&info));
    // The body tag must close at once and be followed by the first div, which leaves no room for a
    // background attribute.
    EXPECT_NE(ToUtf8(page.PageText()).find("</head><body><div"), std::string::npos);
    EXPECT_NE(ToUtf8(page.StyleSheet()).find("background-repeat:no-repeat;"), std::string::npos);
}

struct HostileCase {
    const char* name;
    const char16_t* text;
    const char* shown;  // how the subject's cell must read
};

// Lets a failing test print the case's name; without it GoogleTest would dump the bytes of the
// struct.
std::ostream& operator<<(std::ostream& out, const HostileCase& c) { return out << c.name; }

const HostileCase kHostileCases[] = {
    {"OwnTag", u"<b>Bold</b> move", "&lt;b&gt;Bold&lt;/b&gt; move"},
    {"Script", u"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
    {"Ampersand", u"Tom & Jerry", "Tom &amp; Jerry"},
    {"EntityWritten", u"&lt;&amp;&#60;", "&amp;lt;&amp;amp;&amp;#60;"},
    {"QuotesOutsideAttributes", u"say \"hi\" 'there'", "say \"hi\" 'there'"},
    {"QuoteAfterAddress", u"www.example.com\"><img src=x>",
     "<a href=\"http://www.example.com\">www.example.com</a>\"&gt;&lt;img src=x&gt;"},
};

class HostileSubject : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileSubject, StaysTextInItsCell) {
    CHtmlApptPreview page(PhoneLinks::Yes);
    Style(page);
    CApptPreviewInfo info;
    info.subject = GetParam().text;
    ASSERT_TRUE(page.BuildPage(&info));
    // Includes the cell's opening and closing tags, so anything extra before or after the text in
    // the cell fails the match.
    const std::string expected = std::string("<td class=\"subject\">") + GetParam().shown + "</td></tr>";
    EXPECT_NE(ToUtf8(page.PageText()).find(expected), std::string::npos) << ToUtf8(page.PageText());
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Texts, HostileSubject, ::testing::ValuesIn(kHostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each item text escaped in its own place: label rows, attendees and their
// link targets, recurrence, notes.
TEST(PreviewPage, EveryItemTextIsEscaped) {
    CHtmlApptPreview page(PhoneLinks::No);
    Style(page);
    CApptPreviewInfo info;
    info.location = u"<i>";
    info.time = u"<t>";
    info.reminderLabel = u"Reminder";
    info.reminder = u"<r>";
    info.categoriesLabel = u"Categories";
    info.categories = u"A&B";
    info.statusLabel = u"Status";
    info.status = u"<s>";
    info.recurrenceLabel = u"Occurs";
    info.recurrence = u"<x>\n<y>";
    info.attendeesLabel = u"Attendees";
    // Unescaped, the first quote would end the href and turn the rest into an onclick attribute of
    // the link.
    info.attendees = {{u"<n>", u"a\"onclick=\"b@c.de"}};
    info.notes = u"</pre><p>";
    ASSERT_TRUE(page.BuildPage(&info));
    const std::string text = ToUtf8(page.PageText());
    // These can be searched for in the whole page only as long as its own markup uses none of
    // them. The notes' </pre> is left out because the page closes its own pre block with it; the
    // exact match at the end covers it.
    for (const char* raw : {"<i>", "<t>", "<r>", "A&B", "<s>", "<x>", "<y>", "<n>", "\"onclick", "<p>"}) {
        EXPECT_EQ(text.find(raw), std::string::npos) << raw;
    }
    // The line break inside the recurrence turns into a br tag, while the angle brackets around it
    // are escaped.
    EXPECT_NE(text.find("&lt;x&gt;<br />&lt;y&gt;"), std::string::npos);
    EXPECT_NE(text.find("<a href=\"contact:a&quot;onclick=&quot;b@c.de\">&lt;n&gt;</a>"), std::string::npos);
    EXPECT_NE(text.find("<pre>&lt;/pre&gt;&lt;p&gt;</pre>"), std::string::npos);
}

// Long texts are appended whole: no cut can fall inside a link or an entity.
TEST(PreviewPage, LongItemTextsAreNeverCut) {
    std::u16string subject;
    // One round is 20 characters, so the subject comes to 6000 with 300 addresses and 300
    // ampersands.
    for (int i = 0; i < 300; ++i) subject += u"a&b www.example.com ";
    std::u16string notes(50000, u'n');
    notes += u" end";
    CHtmlApptPreview page(PhoneLinks::No);
    Style(page);
    CApptPreviewInfo info;
    info.subject = subject.c_str();
    info.location = subject.c_str();
    info.categoriesLabel = u"Categories";
    info.categories = subject.c_str();
    info.notes = notes.c_str();
    ASSERT_TRUE(page.BuildPage(&info));
    const std::u16string& text = page.PageText();
    // The notes come last on the page, so their final word followed by the closing tags shows that
    // neither was dropped.
    EXPECT_TRUE(text.ends_with(u" end</pre></td></tr></table></div></body></html>"));
    size_t links = 0;
    for (size_t at = text.find(u"</a>"); at != std::u16string::npos; at = text.find(u"</a>", at + 1)) ++links;
    // The same text also fills the categories, which are escaped but not searched for links: 2 x
    // 300 links here, against 3 x 300 ampersands below.
    EXPECT_EQ(links, 600u);  // subject and location
    size_t amps = 0;
    for (size_t at = text.find(u"a&amp;b"); at != std::u16string::npos; at = text.find(u"a&amp;b", at + 1)) ++amps;
    EXPECT_EQ(amps, 900u);
}

TEST(PreviewPage, IconsStopAtTheFirstAbsentOne) {
    CHtmlApptPreview page(PhoneLinks::No);
    Style(page);
    CApptPreviewInfo info;
    info.icons[0] = u"a.png";
    info.icons[1] = u"b.png";
    // Slot 2 stays empty, so the run of icons ends after b.png and this one must not appear
    // although it is set.
    info.icons[3] = u"d.png";
    ASSERT_TRUE(page.BuildPage(&info));
    const std::string text = ToUtf8(page.PageText());
    EXPECT_NE(text.find("file://b.png"), std::string::npos);
    EXPECT_EQ(text.find("file://d.png"), std::string::npos);
}

}  // namespace
