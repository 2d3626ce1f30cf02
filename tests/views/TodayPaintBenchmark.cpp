// The Today view's cost for one full frame on the demo data: the busy strip
// as the view's painter draws it, and the list window's WM_PAINT with the
// day's rows, once the view has loaded its day from a PIM store holding the
// demo data set. Also the rebuild of the day (the loader's work). The
// screen is the device profile's: run with PALVERO_BENCH_PROFILE set to
// "pocketpc" (240x320, the default) or "pocketpc-vga" (480x640).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "BenchmarkProfile.h"
#include "BenchmarkView.h"
#include "FrozenClock.h"
#include "LanguageModule.h"
#include "PimImport.h"
#include "TempDevice.h"
#include "options/AppOptions.h"
#include "options/ColorScheme.h"
#include "pim/AppointmentStore.h"
#include "pim/CategoryTable.h"
#include "pim/ComRef.h"
#include "pim/OutlookMobileTaskList.h"
#include "pim/PoomSession.h"
#include "platform/poom.h"
#include "utilities/AppMessages.h"
#include "utilities/DCState.h"
#include "utilities/DateTime.h"
#include "utilities/FontCache.h"
#include "utilities/ScopedWindowDc.h"
#include "views/ViewMenus.h"
#include "views/ViewNavigator.h"
#include "views/ViewServices.h"
#include "views/View_Today.h"

namespace {

using namespace std::chrono_literals;

// The demo device with the Today view showing 4 March 2026, settled.
struct TodayOnDemoData : viewstest::BenchmarkView<CView_Today> {
    bool ready = false;

    TodayOnDemoData() : BenchmarkView("2026-03-04T08:30:00") {
        if (!pal::testing::ImportDemoData(1).ok) return;
        options.app.ppcNavBar.SetCurrent(0);
        if (!OpenSession() || !ShowView()) return;
        ready = Settle();
    }
    // Until the day's rows are in and nothing is left to do (a minute at most).
    bool Settle() {
        const auto until = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < until) {
            MSG message;
            while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
            if (view->IsDataReady() && !view->IsWorkerBusy() && !session->GetAppointmentStore()->IsBusy() &&
                !view->GetRowInfos().empty())
                return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }
};

// The demo day is in, or the benchmark is skipped with why.
bool Loaded(benchmark::State& state, const TodayOnDemoData& today) {
    if (!today.ready) state.SkipWithError("the Today view did not load the demo day");
    return today.ready;
}

void PaintTodayFrame(benchmark::State& state) {
    TodayOnDemoData today;
    if (!Loaded(state, today)) return;
    const HWND list = today.view->GetListWindow().GetHandle();
    for (auto _ : state) {
        {
            const ScopedWindowDc dc(today.view->GetHandle());
            CDCState target(dc.Get());
            today.view->PaintInBackground(&target);
        }
        InvalidateRect(list, nullptr, FALSE);
        UpdateWindow(list);
    }
    state.counters["rows"] = static_cast<double>(today.view->GetRowInfos().size());
    state.SetLabel(std::string(viewstest::BenchmarkProfile()) + " " + std::to_string(today.width) + "x" +
                   std::to_string(today.height));
}
BENCHMARK(PaintTodayFrame)->Unit(benchmark::kMillisecond);

// The frame's two halves on their own: the painter's strip and the list
// window's rows.
void PaintTodayStrip(benchmark::State& state) {
    TodayOnDemoData today;
    if (!Loaded(state, today)) return;
    for (auto _ : state) {
        const ScopedWindowDc dc(today.view->GetHandle());
        CDCState target(dc.Get());
        today.view->PaintInBackground(&target);
    }
    state.SetLabel(viewstest::BenchmarkProfile());
}
BENCHMARK(PaintTodayStrip)->Unit(benchmark::kMillisecond);

void PaintTodayList(benchmark::State& state) {
    TodayOnDemoData today;
    if (!Loaded(state, today)) return;
    const HWND list = today.view->GetListWindow().GetHandle();
    for (auto _ : state) {
        InvalidateRect(list, nullptr, FALSE);
        UpdateWindow(list);
    }
    state.SetLabel(viewstest::BenchmarkProfile());
}
BENCHMARK(PaintTodayList)->Unit(benchmark::kMillisecond);

void RebuildTodayDay(benchmark::State& state) {
    TodayOnDemoData today;
    if (!Loaded(state, today)) return;
    for (auto _ : state) today.view->LoadDataInBackground();
    state.SetLabel(viewstest::BenchmarkProfile());
}
BENCHMARK(RebuildTodayDay)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
