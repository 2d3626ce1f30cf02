// What a preview costs at 480x640 (192 dpi): an appointment with 20
// attendees and 4 KB of notes full of links, from its page builder to the
// HTML display control's first complete paint. The builder alone is timed
// apart, so that the control's share shows.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "TempDevice.h"
#include "TestWindows.h"
#include "html/HtmlApptPreview.h"
#include "platform/htmlview.h"
#include "platform/user.h"

namespace {

// Child id of the display control in its parent window. CreateWindowExW takes it through the menu
// argument, since a child window has no menu.
constexpr int kViewId = 10;
constexpr LPCWSTR kParentClass = u"Bench.PreviewParent";
constexpr COLORREF kBackground = 0xEAFCFF;  // 0x00BBGGRR
// The lowest byte is red: 0x252581 has blue 0x25, green 0x25 and red 0x81, so it shows as a dark
// red. Style passes it twice, for the headers and for the links.
constexpr COLORREF kHeaders = 0x252581;
constexpr COLORREF kText = 0x814F25;

// The attendees' texts and the notes, kept while the page is built.
struct LargeAppointment {
    std::vector<std::u16string> names;
    std::vector<std::u16string> addresses;
    std::u16string notes;
    CApptPreviewInfo info;

    // The info holds bare pointers into the strings of this object, so the object must outlive
    // each build. A copy would still point at the attendees' texts of its source.
    LargeAppointment() {
        for (int i = 0; i < 20; ++i) {
            names.push_back(u"Attendee Number " + Number(i));
            addresses.push_back(u"attendee" + Number(i) + u"@example.com");
        }
        // Runs only after both vectors are full: a push_back that reallocates moves the strings,
        // and a c_str() taken earlier could then dangle.
        for (int i = 0; i < 20; ++i) info.attendees.push_back({names[i].c_str(), addresses[i].c_str()});
        // The length is checked between items, so the last one is added whole and the notes end at
        // or a little past 4096 UTF-16 units. Each item brings a web address, a mail address and a
        // phone number.
        for (int i = 0; notes.size() < 4096; ++i)
            notes += u"Item " + Number(i) + u": the minutes are at www.example.com/minutes/item" + Number(i) +
                     u".html, questions to secretary@example.org or call (555) 010-" + Number(1000 + i) +
                     u" before the meeting.\r\n";
        info.subject = u"Annual planning with the whole department";
        info.location = u"Main hall, building 4";
        info.time = u"Thursday, 17 December 2026\r\n09:00 - 17:00";
        info.reminderLabel = u"Reminder";
        info.reminder = u"1 day";
        info.categoriesLabel = u"Categories";
        info.categories = u"Work, Planning, Department";
        info.attendeesLabel = u"Attendees";
        info.statusLabel = u"Status";
        info.status = u"Busy";
        info.recurrenceLabel = u"Occurs";
        info.recurrence = u"Every year on 17 December";
        // Taken after the last append, because growing the string may move its buffer.
        info.notes = notes.c_str();
    }

    // Widens each digit by itself, which is right only because std::to_string of an int gives
    // plain ASCII.
    static std::u16string Number(int value) {
        const std::string digits = std::to_string(value);
        return std::u16string(digits.begin(), digits.end());
    }
};

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

void Style(CHtmlApptPreview& builder) {
    builder.Init(8, u"Tahoma", TRUE, FALSE, FALSE, nullptr, TRUE, nullptr, kBackground, kHeaders, kText, kHeaders);
}

void BuildLargePreviewPage(benchmark::State& state) {
    pal::testing::TempDevice device("pocketpc-vga");
    const LargeAppointment appointment;
    // The appointment is made before the loop and stays out of the time, while constructing and
    // styling a fresh builder is part of each iteration.
    for (auto _ : state) {
        CHtmlApptPreview builder(PhoneLinks::Yes);
        Style(builder);
        benchmark::DoNotOptimize(builder.BuildPage(&appointment.info));
        benchmark::DoNotOptimize(builder.PageText().size());
    }
}
BENCHMARK(BuildLargePreviewPage)->Unit(benchmark::kMicrosecond);

// Built, handed over as the preview hands it (sheet, text, end of source),
// laid out and painted once at 480x640.
void LargePreviewToFirstPaint(benchmark::State& state) {
    pal::testing::TempDevice device("pocketpc-vga");
    const LargeAppointment appointment;
    pal::testing::RegisterTestClass(kParentClass, ParentProc);
    // Registers the display control's window class, so it has to come before the CreateWindowExW
    // that names DISPLAYCLASS.
    InitHTMLControl(nullptr);
    HWND parent = pal::testing::MakeWindow(kParentClass, WS_POPUP | WS_VISIBLE, {0, 0, 480, 640});
    HWND view = CreateWindowExW(0, DISPLAYCLASS, u"CX.HTMLPreview", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 480,
                                640, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kViewId)), nullptr, nullptr);
    SendMessageW(view, DTM_ENABLESHRINK, 0, TRUE);
    SendMessageW(view, DTM_ENABLECONTEXTMENU, 0, TRUE);
    size_t pageChars = 0;
    for (auto _ : state) {
        CHtmlApptPreview builder(PhoneLinks::Yes);
        Style(builder);
        builder.BuildPage(&appointment.info);
        // The same control serves all iterations. Without the clear, each page would be added to
        // the one before and the layout would grow from round to round.
        SendMessageW(view, DTM_CLEAR, 0, 0);
        SendMessageW(view, DTM_ADDSTYLE, 0, reinterpret_cast<LPARAM>(builder.StyleSheet().c_str()));
        SendMessageW(view, DTM_ADDTEXTW, 0, reinterpret_cast<LPARAM>(builder.PageText().c_str()));
        SendMessageW(view, DTM_ENDOFSOURCE, 0, 0);
        // Sends WM_PAINT at once when part of the view is invalid. No message loop runs here, so a
        // paint left pending would fall outside the measured time.
        UpdateWindow(view);
        pageChars = builder.PageText().size();
    }
    // Length of the last page in UTF-16 units, reported beside the time so that a change in page
    // size can be told from a change in speed.
    state.counters["page_chars"] = static_cast<double>(pageChars);
    // Destroys the display control too, as a child of this window.
    DestroyWindow(parent);
}
BENCHMARK(LargePreviewToFirstPaint)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
