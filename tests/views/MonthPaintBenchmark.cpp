// The Month view's costs. The painter's for one full frame: the weekday header, the 42
// day cells with their counts, and the preview pane with the selected day's
// rows built and laid out again (the selected day changes every frame), on
// the demo data and on ten times the demo data (its items imported ten
// times), from a real store loaded by the view's own loader; and a switch
// to the view with everything loaded (show, refill, paint). The screen is
// the device profile's: run with PALVERO_BENCH_PROFILE set to "pocketpc"
// (240x320 at 96 dpi, the default) or "pocketpc-vga" (480x640 at 192 dpi).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "BenchmarkProfile.h"
#include "FrozenClock.h"
#include "LanguageModule.h"
#include "PimImport.h"
#include "TempDevice.h"
#include "options/AppOptions.h"
#include "options/ColorScheme.h"
#include "pim/AppointmentStore.h"
#include "pim/CategoryTable.h"
#include "pim/OutlookMobileContactList.h"
#include "pim/OutlookMobileTaskList.h"
#include "pim/PoomSession.h"
#include "ui/ImageCache.h"
#include "utilities/AppMessages.h"
#include "utilities/DateTime.h"
#include "utilities/FontCache.h"
#include "views/ViewMenus.h"
#include "views/ViewNavigator.h"
#include "views/ViewPainting.h"
#include "views/ViewServices.h"
#include "views/View_Month.h"

namespace {

using namespace std::chrono_literals;

// The demo data `copies` times over on a device frozen at 4 March 2026, and
// the Month view over it with every day of its grid filled.
struct MonthOnDemo : viewstest::BenchmarkDevice {
    pal::testing::FrozenClock clock{"2026-03-04T08:30:00"};
    CImageCache images;
    CPoomSession session;
    viewstest::BenchNavigator navigator;
    HWND main = nullptr;
    std::unique_ptr<CView_Month> view;
    bool ready = false;

    explicit MonthOnDemo(int copies) {
        for (int i = 0; i < copies; ++i)
            if (!pal::testing::ImportDemoData(1).ok) return;
        options.app.ppcNavBar.SetCurrent(0);
        if (!session.Logon(nullptr)) return;
        session.GetTaskList()->Load(FALSE, nullptr, 0);
        session.GetContactList()->Load(FALSE, nullptr, 0);
        CViewServices services = Services();
        services.images = &images;
        services.session = &session;
        SetViewServices(services);

        const int width = GetSystemMetrics(SM_CXSCREEN);
        const int height = GetSystemMetrics(SM_CYSCREEN);
        const int bar = height / 12;
        main = viewstest::MakeBenchMainWindow(viewstest::BenchMainProc, 0, bar, width, height - 2 * bar);
        navigator.main = main;
        navigator.menuPopup = true;
        navigator.session = &session;
        navigator.current = MakeDate(3, 4, 2026, 0, 0);
        view = std::make_unique<CView_Month>();
        view->SetManager(&navigator);
        if (!view->Activate(TRUE, main)) return;
        viewstest::g_benchView = view->GetHandle();
        const auto until = std::chrono::steady_clock::now() + 120s;
        while (std::chrono::steady_clock::now() < until) {
            MSG message;
            while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
            if (view->IsDataReady() && !view->IsWorkerBusy() && !session.GetAppointmentStore()->IsBusy() &&
                view->CountFilled() == CView_Month::kCells) {
                ready = true;
                break;
            }
            std::this_thread::sleep_for(2ms);
        }
    }
    ~MonthOnDemo() {
        view.reset();
        viewstest::g_benchView = nullptr;
        if (main != nullptr) DestroyWindow(main);
        session.Logoff();
        SetViewServices(CViewServices());
    }
};

void PaintMonthFrame(benchmark::State& state) {
    MonthOnDemo month(static_cast<int>(state.range(0)));
    if (!month.ready) {
        state.SkipWithError("the Month view did not fill its grid");
        return;
    }
    const DATE first = MakeDate(3, 4, 2026, 0, 0);
    int frame = 0;
    for (auto _ : state) {
        // Another day in the pane: its rows are built and laid out again.
        month.navigator.current = first + (frame++ % 2);
        PaintWithWindowDC(month.view->GetHandle(), [&](CDCState& dc) { month.view->PaintInBackground(&dc); });
    }
    state.SetLabel(std::string(viewstest::BenchmarkProfile()) + " " + std::to_string(GetSystemMetrics(SM_CXSCREEN)) +
                   "x" + std::to_string(GetSystemMetrics(SM_CYSCREEN)) + (state.range(0) == 1 ? " demo" : " demo x10"));
}
BENCHMARK(PaintMonthFrame)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// The view shown again with everything loaded, as a switch from another
// view shows it: from Show to its days filled again from the store's cache
// and one frame painted.
void ShowMonthAgain(benchmark::State& state) {
    MonthOnDemo month(static_cast<int>(state.range(0)));
    if (!month.ready) {
        state.SkipWithError("the Month view did not fill its grid");
        return;
    }
    CView_Month& view = *month.view;
    for (auto _ : state) {
        state.PauseTiming();
        view.Activate(FALSE, month.main);
        state.ResumeTiming();
        view.Activate(TRUE, month.main);
        for (;;) {
            MSG message;
            while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
            if (view.IsDataReady() && !view.IsWorkerBusy() && view.CountFilled() == CView_Month::kCells) break;
            std::this_thread::yield();
        }
        PaintWithWindowDC(view.GetHandle(), [&](CDCState& dc) { view.PaintInBackground(&dc); });
    }
    state.SetLabel(std::string(viewstest::BenchmarkProfile()) + (state.range(0) == 1 ? " demo" : " demo x10"));
}
BENCHMARK(ShowMonthAgain)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
