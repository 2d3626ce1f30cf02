// The Agenda painter's cost for one full frame: seven days of appointments,
// tasks and headings with busy bars, laid out and painted into a buffer the
// size of the screen, as the view's painter thread does on every paint.
// The screen is the device profile's: run with PALVERO_BENCH_PROFILE set to
// "pocketpc" (240x320 at 96 dpi, the default) or "pocketpc-vga" (480x640
// at 192 dpi).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BenchmarkProfile.h"
#include "LanguageModule.h"
#include "TempDevice.h"
#include "options/AppOptions.h"
#include "options/ColorScheme.h"
#include "pim/CategoryTable.h"
#include "pim/DayItems.h"
#include "pim/OutlookMobileAppointment.h"
#include "pim/OutlookMobileTask.h"
#include "pim/PimDefs.h"
#include "utilities/DCState.h"
#include "utilities/DateTime.h"
#include "utilities/FontCache.h"
#include "views/ItemListCtrl.h"
#include "views/ViewServices.h"
#include "views/View_Agenda.h"

namespace {

// Draws no list of its own, so the painting measured below comes from the direct calls to Paint.
LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// A week as the Agenda shows it: per day four timed appointments (one with
// a location), an all-day one and two tasks.
struct AgendaWeek : viewstest::BenchmarkDevice {
    CDayItems days[7];
    // The days are given plain pointers to these items, so the vectors must keep them alive as
    // long as the days are used. Growing a vector moves the unique_ptrs but not the items, and the
    // pointers stay good.
    std::vector<std::unique_ptr<COutlookMobileAppointment>> appointments;
    std::vector<std::unique_ptr<COutlookMobileTask>> tasks;
    CViewNodeList rows;
    CItemListCtrl list;
    HWND window = nullptr;
    // The base class is constructed before the members, so the device is already set up when its
    // screen size is read here.
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);

    AgendaWeek() {
        SetViewServices(Services());

        // Monday, 2 March 2026. A DATE counts in days, so adding d gives the following days and
        // hours are added as fractions of 24.
        const DATE first = MakeDate(3, 2, 2026, 0, 0);
        for (int d = 0; d < 7; ++d) {
            const DATE day = first + d;
            days[d].SetDay(DayNumber(day));
            days[d].headingDate = day;
            for (int i = 0; i < 5; ++i) {
                auto a = std::make_unique<COutlookMobileAppointment>();
                // The id comes from the count before this item is added: the 35 appointments get
                // 0x40000 to 0x40022. The 14 tasks start at 0xC0000, so the two ranges do not
                // meet.
                a->oid = 0x40000 + static_cast<CEOID>(appointments.size());
                a->SetSubject(i == 0 ? u"Conference day" : u"Project meeting with the design team");
                if (i == 2) a->SetLocation(u"Room 4.12");
                // Item 0 takes the whole day, up to the next midnight. The others last an hour
                // each and start two hours apart: item 1 runs from 10 to 11, item 4 from 16 to 17.
                a->start = i == 0 ? day : day + (8 + 2 * i) / 24.0;
                a->end = i == 0 ? day + 1 : day + (9 + 2 * i) / 24.0;
                a->SetFlag(ITEMFLAG_ALLDAY, i == 0);
                days[d].AddAppointment(a.get(), FALSE);
                days[d].MarkBusy(a.get());
                appointments.push_back(std::move(a));
            }
            for (int i = 0; i < 2; ++i) {
                auto t = std::make_unique<COutlookMobileTask>();
                t->oid = 0xC0000 + static_cast<CEOID>(tasks.size());
                t->SetSubject(u"Write the quarterly report and send it round");
                t->dueDate = day;
                days[d].tasks.Add(t.get());
                tasks.push_back(std::move(t));
            }
            rows.AppendDay(&days[d], TRUE, nullptr);
        }
        WNDCLASS wc{};
        wc.lpfnWndProc = PlainProc;
        wc.lpszClassName = u"Bench.Agenda";
        RegisterClass(&wc);
        window = CreateWindowEx(0, u"Bench.Agenda", u"", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 0, width, height,
                                nullptr, nullptr, nullptr, nullptr);
        CItemListStyle style;
        CView_Agenda::BuildStyle(options, style);
        list.SetWindow(window, nullptr);
        list.Attach(&rows, &style);
        // Layout is called here, before any timing starts, so the paint loop does not call it
        // itself.
        list.Layout(LAYOUT_SELECT_FIRST, 0, 0, nullptr);
    }
    ~AgendaWeek() {
        DestroyWindow(window);
        // The services were taken from this object's device, so empty ones replace them before the
        // device goes.
        SetViewServices(CViewServices());
    }
};

void PaintAgendaFrame(benchmark::State& state) {
    AgendaWeek week;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made to match the screen DC: a new memory DC holds a monochrome bitmap, and one made to
    // match that would have no colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, week.width, week.height);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // For a 240x320 screen this is 0, 0, 239, 319.
    const RECT area = {0, 0, week.width - 1, week.height - 1};
    for (auto _ : state) {
        // The state object is made anew for each frame, so its set-up and restoring are part of
        // the measured time.
        CDCState target(dc);
        week.list.Paint(target, &area);
    }
    state.SetLabel(std::string(viewstest::BenchmarkProfile()) + " " + std::to_string(week.width) + "x" +
                   std::to_string(week.height));
    // The bitmap has to be out of the DC before it is deleted, since GDI does not delete a bitmap
    // that is still selected.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}
BENCHMARK(PaintAgendaFrame)->Unit(benchmark::kMillisecond);

void LayOutAgendaWeek(benchmark::State& state) {
    AgendaWeek week;
    // Times repeated layouts of the same unchanged week, with no painting in the loop.
    for (auto _ : state) week.list.Layout(LAYOUT_RESTORE, 0, 0, nullptr);
    state.SetLabel(viewstest::BenchmarkProfile());
}
BENCHMARK(LayOutAgendaWeek)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
