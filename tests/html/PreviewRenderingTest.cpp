// The preview pages as the HTML display control shows them: an appointment
// and a task, styled with the colour schema's preview colours and rendered
// at 240x320 and at 480x640, checked on what the control laid out and
// painted: texts in reading order, every link answering a tap at its centre
// with its own target, the schema's colours on the screen, and long web
// addresses wrapped inside the width.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "../support/LanguageModule.h"
#include "HtmlViewLayout.h"
#include "MessagePump.h"
#include "PreviewSamples.h"
#include "ScreenPixels.h"
#include "TempDevice.h"
#include "TestWindows.h"
#include "Utf8.h"
#include "html/HtmlApptPreview.h"
#include "html/HtmlTaskPreview.h"
#include "options/ColorScheme.h"
#include "platform/htmlview.h"
#include "platform/user.h"

namespace {

using pal::testing::HtmlViewLayout;
using pal::testing::ReadHtmlViewLayout;
using pal::testing::ToUtf8;

constexpr int kViewId = 10;
constexpr LPCWSTR kParentClass = u"Test.PreviewParent";
constexpr const WCHAR* kColorFile = u"\\Program Files\\Palvero\\palverocolors.dat";
constexpr const char* kHostColorFile = "Program Files/Palvero/palverocolors.dat";

// Four preview colours unlike each other and unlike any default, so that a
// colour taken from the wrong entry shows.
constexpr const char16_t* kPreviewColors =
    u"Prv.Text=00203a6b\r\nPrv.Headers=007a1f3d\r\nPrv.Links=00006f2a\r\nPrv.Bkgd=00f4efd8\r\n";

// Long enough to take several lines at either width.
constexpr const char16_t* kLongUrl =
    u"http://www.example.com/projects/palvero/planning/2027/quarterone/"
    u"agenda_and_minutes_of_the_planning_meeting_with_every_attachment.html";

std::vector<std::u16string> heard;

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) {
        const auto* note = reinterpret_cast<const NM_HTMLVIEW*>(lParam);
        if (note->hdr.code == NM_HOTSPOT && wParam == static_cast<WPARAM>(kViewId)) {
            heard.push_back(note->szTarget ? note->szTarget : u"");
            return TRUE;
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

struct PreviewColors {
    COLORREF background;
    COLORREF headers;
    COLORREF text;
    COLORREF links;
};

// A page built by its builder: the sheet and the document the control gets.
struct BuiltPage {
    std::u16string sheet;
    std::u16string page;
};

BuiltPage BuildAppointment(const PreviewColors& colors) {
    const std::u16string notes =
        std::u16string(u"Agenda at ") + kLongUrl + u"\r\nQuestions to anna@example.com\r\nDial-in: (555) 123-4567";
    CApptPreviewInfo info;
    info.subject = u"Quarterly planning";
    info.location = u"Room 12";
    info.time = u"Thursday, 17 December 2026\r\n10:00 - 11:30";
    info.reminderLabel = u"Reminder";
    info.reminder = u"15 minutes";
    info.categoriesLabel = u"Categories";
    info.categories = u"Work, Planning";
    info.attendeesLabel = u"Attendees";
    info.attendees = {{u"Anna Berg", u"anna@example.com"}, {u"Bo Lind", u"bo@example.org"}, {u"Cy Ode", nullptr}};
    info.statusLabel = u"Status";
    info.status = u"Busy";
    info.recurrenceLabel = u"Occurs";
    info.recurrence = u"Every week on Thursday\r\nuntil 31 March 2027";
    info.notes = notes.c_str();
    CHtmlApptPreview builder(PhoneLinks::Yes);
    builder.Init(8, u"Tahoma", TRUE, FALSE, FALSE, nullptr, TRUE, nullptr, colors.background, colors.headers,
                 colors.text, colors.links);
    EXPECT_TRUE(builder.BuildPage(&info));
    return {builder.StyleSheet(), builder.PageText()};
}

BuiltPage BuildTask(const PreviewColors& colors) {
    CTaskPreviewInfo info = previewtest::PassportTask();
    info.reminderLabel = u"Reminder";
    info.reminder = u"2 days";
    info.notes =
        u"Forms at www.example.org/passports/forms/adult_renewal_application_form_and_guidance_notes.pdf\r\n"
        u"Office: (555) 987-6543";
    CHtmlTaskPreview builder(PhoneLinks::Yes);
    builder.Init(8, u"Tahoma", TRUE, FALSE, FALSE, nullptr, TRUE, nullptr, colors.background, colors.headers,
                 colors.text, colors.links);
    EXPECT_TRUE(builder.BuildPage(&info));
    return {builder.StyleSheet(), builder.PageText()};
}

struct PageCase {
    const char* name;
    std::function<BuiltPage(const PreviewColors&)> build;
    // Words as the page shows them, in reading order.
    std::vector<std::u16string> readingOrder;
    // Row labels and the first word of their values.
    std::vector<std::pair<std::u16string, std::u16string>> rows;
    std::vector<std::u16string> links;  // targets, in document order
    std::u16string subject;             // first word
};

const PageCase kPages[] = {
    {"Appointment",
     BuildAppointment,
     {u"Quarterly",   u"planning", u"Room",       u"Thursday,", u"10:00",  u"Reminder:", u"15",
      u"Categories:", u"Work,",    u"Attendees:", u"Anna",      u"Bo",     u"Cy",        u"Status:",
      u"Busy",        u"Occurs:",  u"Every",      u"until",     u"Agenda", u"Questions", u"Dial-in:"},
     {{u"Reminder:", u"15"}, {u"Categories:", u"Work,"}, {u"Status:", u"Busy"}, {u"Occurs:", u"Every"}},
     {u"contact:anna@example.com", u"contact:bo@example.org", kLongUrl, u"mailto:anna@example.com",
      u"tel:(555) 123-4567"},
     u"Quarterly"},
    {"Task",
     BuildTask,
     {u"Renew", u"passport", u"Completed:", u"No", u"Starts:", u"Due:", u"Categories:", u"Personal", u"Reminder:",
      u"Occurs:", u"Every", u"Forms", u"Office:"},
     {{u"Completed:", u"No"},
      {u"Starts:", u"1"},
      {u"Due:", u"18"},
      {u"Categories:", u"Personal"},
      {u"Reminder:", u"2"},
      {u"Occurs:", u"Every"}},
     {u"http://www.example.org/passports/forms/adult_renewal_application_form_and_guidance_notes.pdf",
      u"tel:(555) 987-6543"},
     u"Renew"},
};

void PrintTo(const PageCase& page, std::ostream* out) { *out << page.name; }

struct Screen {
    const char* profile;
    int width;
    int height;
};

void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.profile; }

const Screen kScreens[] = {{"pocketpc", 240, 320}, {"pocketpc-vga", 480, 640}};

using Param = std::tuple<PageCase, Screen>;

std::string ParamName(const ::testing::TestParamInfo<Param>& info) {
    return std::string(std::get<0>(info.param).name) + "At" + std::to_string(std::get<1>(info.param).width);
}

bool SameBox(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool SameLine(const RECT& a, const RECT& b) { return a.top < b.bottom && b.top < a.bottom; }

class PreviewRendering : public ::testing::TestWithParam<Param> {
protected:
    PreviewRendering() : device_(std::get<1>(GetParam()).profile) {}

    void SetUp() override {
        heard.clear();
        const Screen& screen = std::get<1>(GetParam());
        ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), screen.width);
        ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), screen.height);
        colors_ = SchemaColors();

        pal::testing::RegisterTestClass(kParentClass, ParentProc);
        ASSERT_TRUE(InitHTMLControl(nullptr));
        parent_ = pal::testing::MakeWindow(kParentClass, WS_POPUP | WS_VISIBLE, {0, 0, screen.width, screen.height});
        view_ = CreateWindowExW(0, DISPLAYCLASS, u"CX.HTMLPreview", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0,
                                screen.width, screen.height, parent_,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kViewId)), nullptr, nullptr);
        ASSERT_NE(view_, nullptr);

        // What the preview's Show and Flush send, in their order.
        const BuiltPage built = std::get<0>(GetParam()).build(colors_);
        SendMessageW(view_, DTM_ENABLESHRINK, 0, TRUE);
        SendMessageW(view_, DTM_ENABLECONTEXTMENU, 0, TRUE);
        SendMessageW(view_, DTM_CLEAR, 0, 0);
        SendMessageW(view_, DTM_ADDSTYLE, 0, reinterpret_cast<LPARAM>(built.sheet.c_str()));
        SendMessageW(view_, DTM_ADDTEXTW, 0, reinterpret_cast<LPARAM>(built.page.c_str()));
        SendMessageW(view_, DTM_ENDOFSOURCE, 0, 0);
        Repaint();
    }

    void TearDown() override {
        if (parent_) DestroyWindow(parent_);
    }

    // The schema's preview colours, from a colour file that sets all four.
    PreviewColors SchemaColors() {
        HMODULE module = programtest::InstallLanguageModule(device_);
        std::string bytes("\xFF\xFE", 2);
        for (char16_t c : std::u16string(kPreviewColors)) {
            bytes.push_back(static_cast<char>(c & 0xFF));
            bytes.push_back(static_cast<char>(c >> 8));
        }
        device_.WriteHostFile(kHostColorFile, bytes);
        CColorScheme schema;
        schema.SetFile(kColorFile);
        schema.RegisterKeys(module);
        return {schema.prvBkgd.GetCurrent(), schema.prvHeaders.GetCurrent(), schema.prvText.GetCurrent(),
                schema.prvLinks.GetCurrent()};
    }

    void Repaint() {
        InvalidateRect(view_, nullptr, TRUE);
        UpdateWindow(view_);
    }

    SIZE Client() const {
        RECT client{};
        GetClientRect(view_, &client);
        return {client.right, client.bottom};
    }

    HtmlViewLayout Layout() const { return ReadHtmlViewLayout(view_); }

    // The layout with the runs of the whole page: a paint draws only what is
    // in view, so the page is painted a screenful at a time from the top.
    HtmlViewLayout WholePage() {
        SendMessageW(view_, WM_VSCROLL, SB_TOP, 0);
        Repaint();
        HtmlViewLayout whole = Layout();
        for (;;) {
            const int top = Layout().scrollTop;
            SendMessageW(view_, WM_VSCROLL, SB_PAGEDOWN, 0);
            Repaint();
            const HtmlViewLayout shown = Layout();
            if (shown.scrollTop == top) break;
            for (const auto& run : shown.runs) {
                const bool known = std::any_of(whole.runs.begin(), whole.runs.end(), [&run](const auto& seen) {
                    return seen.text == run.text && SameBox(seen.box, run.box);
                });
                if (!known) whole.runs.push_back(run);
            }
        }
        SendMessageW(view_, WM_VSCROLL, SB_TOP, 0);
        Repaint();
        return whole;
    }

    // The first run that is exactly `word`; fails the test when there is none.
    static RECT BoxOf(const HtmlViewLayout& layout, const std::u16string& word) {
        for (const auto& run : layout.runs)
            if (run.text == word) return run.box;
        ADD_FAILURE() << "no run \"" << ToUtf8(word) << "\"";
        return {};
    }
    static COLORREF ColorOf(const HtmlViewLayout& layout, const std::u16string& word) {
        for (const auto& run : layout.runs)
            if (run.text == word) return run.color;
        ADD_FAILURE() << "no run \"" << ToUtf8(word) << "\"";
        return CLR_INVALID;
    }

    COLORREF PixelAt(int x, int y) const {
        POINT at{x, y};
        ClientToScreen(view_, &at);
        return pal::testing::Pixel(at.x, at.y);
    }

    // Whether any pixel of the client box (page coordinates) has the colour.
    bool BoxShows(const RECT& pageBox, COLORREF color) const {
        const int top = Layout().scrollTop;
        for (int y = pageBox.top; y < pageBox.bottom; ++y)
            for (int x = pageBox.left; x < pageBox.right; ++x)
                if (PixelAt(x, y - top) == color) return true;
        return false;
    }

    // Scrolls a line at a time until the page row is inside the view.
    void ScrollToShow(int pageY) {
        for (int i = 0; i < 1000; ++i) {
            const int top = Layout().scrollTop;
            if (pageY < top)
                SendMessageW(view_, WM_VSCROLL, SB_LINEUP, 0);
            else if (pageY >= top + Client().cy)
                SendMessageW(view_, WM_VSCROLL, SB_LINEDOWN, 0);
            else
                return;
            ASSERT_NE(Layout().scrollTop, top) << "cannot scroll to " << pageY;
        }
    }

    pal::testing::TempDevice device_;
    PreviewColors colors_{};
    HWND parent_ = nullptr;
    HWND view_ = nullptr;
};

TEST_P(PreviewRendering, TextsComeInReadingOrder) {
    const PageCase& page = std::get<0>(GetParam());
    const HtmlViewLayout layout = WholePage();
    ASSERT_FALSE(layout.runs.empty());
    RECT before = BoxOf(layout, page.readingOrder.front());
    for (size_t i = 1; i < page.readingOrder.size(); ++i) {
        const RECT after = BoxOf(layout, page.readingOrder[i]);
        const std::string where = ToUtf8(page.readingOrder[i - 1]) + " then " + ToUtf8(page.readingOrder[i]);
        if (SameLine(before, after))
            EXPECT_GE(after.left, before.right) << where;
        else
            EXPECT_GE(after.top, before.bottom) << where;
        before = after;
    }
}

// Each label's value sits on its row, right of it, and the values start in
// one column.
TEST_P(PreviewRendering, LabelsAndValuesShareTheirRowsAndValuesAColumn) {
    const PageCase& page = std::get<0>(GetParam());
    const HtmlViewLayout layout = WholePage();
    const int column = BoxOf(layout, page.rows.front().second).left;
    for (const auto& [label, value] : page.rows) {
        const RECT labelBox = BoxOf(layout, label);
        const RECT valueBox = BoxOf(layout, value);
        EXPECT_EQ(labelBox.top, valueBox.top) << ToUtf8(label);
        EXPECT_GT(valueBox.left, labelBox.right) << ToUtf8(label);
        EXPECT_EQ(valueBox.left, column) << ToUtf8(label);
    }
}

TEST_P(PreviewRendering, EveryLinkAnswersATapAtItsCentreWithItsTarget) {
    const PageCase& page = std::get<0>(GetParam());
    const HtmlViewLayout layout = Layout();
    std::vector<std::u16string> targets;
    for (const auto& link : layout.links) targets.push_back(link.target);
    ASSERT_EQ(targets, page.links);

    for (const auto& link : layout.links) {
        SCOPED_TRACE(ToUtf8(link.target));
        EXPECT_GT(link.box.right, link.box.left);
        EXPECT_GT(link.box.bottom, link.box.top);
        const POINT centre{(link.box.left + link.box.right) / 2, (link.box.top + link.box.bottom) / 2};
        ScrollToShow(centre.y);
        const int top = Layout().scrollTop;
        heard.clear();
        SendMessageW(view_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y - top));
        SendMessageW(view_, WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y - top));
        EXPECT_EQ(heard, std::vector<std::u16string>{link.target});
    }
}

TEST_P(PreviewRendering, TheSchemaColoursReachTheScreen) {
    const PageCase& page = std::get<0>(GetParam());
    const HtmlViewLayout layout = WholePage();
    const SIZE client = Client();

    // The runs are drawn in the schema's colours: the subject and the values
    // in the text colour, the labels in the header colour, links in theirs.
    EXPECT_EQ(ColorOf(layout, page.subject), colors_.text);
    for (const auto& [label, value] : page.rows) {
        EXPECT_EQ(ColorOf(layout, label), colors_.headers) << ToUtf8(label);
        EXPECT_EQ(ColorOf(layout, value), colors_.text) << ToUtf8(value);
    }
    const RECT lastLink = layout.links.back().box;
    for (const auto& run : layout.runs) {
        if (run.box.left >= lastLink.left && run.box.right <= lastLink.right && run.box.top >= lastLink.top &&
            run.box.bottom <= lastLink.bottom && run.text != u" ") {
            EXPECT_EQ(run.color, colors_.links) << ToUtf8(run.text);
        }
    }

    // And on the screen: the page's background fills the view, beside and
    // below the text; label, value and subject glyphs show their colours.
    EXPECT_EQ(PixelAt(0, 0), colors_.background);
    EXPECT_EQ(PixelAt(client.cx - 1, client.cy / 2), colors_.background);
    const RECT label = BoxOf(layout, page.rows.front().first);
    const RECT value = BoxOf(layout, page.rows.front().second);
    EXPECT_EQ(PixelAt((label.right + value.left) / 2, label.top), colors_.background);
    EXPECT_TRUE(BoxShows(label, colors_.headers));
    EXPECT_TRUE(BoxShows(value, colors_.text));
    EXPECT_TRUE(BoxShows(BoxOf(layout, page.subject), colors_.text));

    // The rule under the top table is a line in the text colour across the
    // page, between the subject and the first label.
    int ruleRows = 0;
    for (int y = BoxOf(layout, page.subject).bottom; y < label.top; ++y) {
        bool across = true;
        for (int x = client.cx / 4; x <= client.cx * 3 / 4 && across; x += client.cx / 16)
            across = PixelAt(x, y - layout.scrollTop) == colors_.text;
        if (across) ++ruleRows;
    }
    EXPECT_GE(ruleRows, 1);

    // Below a page shorter than the view, the background goes on to the
    // bottom edge; a longer page is scrolled to its end to see its bottom.
    SendMessageW(view_, WM_VSCROLL, SB_BOTTOM, 0);
    Repaint();
    EXPECT_EQ(PixelAt(client.cx / 2, client.cy - 1), colors_.background);
}

TEST_P(PreviewRendering, LongAddressesWrapInsideTheWidthWithoutSideways) {
    const HtmlViewLayout layout = WholePage();
    const SIZE client = Client();
    EXPECT_EQ(GetWindowLongW(view_, GWL_STYLE) & WS_HSCROLL, 0);
    EXPECT_EQ(GetScrollPos(view_, SB_HORZ), 0);
    for (const auto& run : layout.runs) {
        if (run.text == u" ") continue;
        EXPECT_GE(run.box.left, 0) << ToUtf8(run.text);
        EXPECT_LE(run.box.right, client.cx) << ToUtf8(run.text);
    }
    // The web link, far wider than the view, takes several lines and stays
    // inside it.
    const auto web = std::find_if(layout.links.begin(), layout.links.end(),
                                  [](const auto& link) { return link.target.rfind(u"http", 0) == 0; });
    ASSERT_NE(web, layout.links.end());
    EXPECT_LE(web->box.right, client.cx);
    EXPECT_GE(web->box.left, 0);
    int lines = 0;
    int lastTop = -1;
    for (const auto& run : layout.runs) {
        const bool inside = run.box.top >= web->box.top && run.box.bottom <= web->box.bottom &&
                            run.box.left >= web->box.left && run.box.right <= web->box.right;
        if (inside && run.box.top != lastTop) {
            ++lines;
            lastTop = run.box.top;
        }
    }
    EXPECT_GE(lines, 2);
}

INSTANTIATE_TEST_SUITE_P(Pages, PreviewRendering,
                         ::testing::Combine(::testing::ValuesIn(kPages), ::testing::ValuesIn(kScreens)), ParamName);

}  // namespace
