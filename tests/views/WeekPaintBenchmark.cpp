// The Week painter's cost for one full frame: the seven boxes with their
// bands, dates, busy bars and item lines, painted into a buffer the size of
// the screen as the view's painter thread does on every paint, with the
// week's days loaded from a PIM store. The store holds the demo device's
// items (made by palvero-device init --demo, exported and imported into the
// benchmark's own device), then ten times as many (imported ten times), on
// the demo's day, Wednesday 4 March 2026.
// The screen is the device profile's: run with PALVERO_BENCH_PROFILE set to
// "pocketpc" (240x320 at 96 dpi, the default) or "pocketpc-vga" (480x640
// at 192 dpi).
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchmarkProfile.h"
#include "BenchmarkView.h"
#include "BuildPaths.h"
#include "ChildProcess.h"
#include "FrozenClock.h"
#include "LanguageModule.h"
#include "TempDevice.h"
#include "options/AppOptions.h"
#include "options/ColorScheme.h"
#include "pim/AppointmentStore.h"
#include "pim/CategoryTable.h"
#include "pim/ComRef.h"
#include "pim/OutlookMobileContactList.h"
#include "pim/OutlookMobileTaskList.h"
#include "pim/PoomSession.h"
#include "platform/poom.h"
#include "utilities/AppMessages.h"
#include "utilities/DCState.h"
#include "utilities/DateTime.h"
#include "utilities/FontCache.h"
#include "views/ViewMenus.h"
#include "views/ViewNavigator.h"
#include "views/ViewServices.h"
#include "views/View_Week.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kDemoClock = "2026-03-04T08:00:00";

bool RunTool(const std::vector<std::string>& args) {
    pal::testing::ChildProcess tool(pal::testing::BuildDir() / "bin" / "palvero-device", args,
                                    {std::string("PALVERO_CLOCK=") + kDemoClock});
    while (tool.ReadLine(300s)) {
    }
    const auto status = tool.Wait(300s);
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

// The demo's items as palvero-device exports them, made once.
const fs::path& DemoExport() {
    static pal::testing::TempFolder folder;
    static const fs::path exported = [] {
        const fs::path root = folder.Path() / "demo";
        const fs::path file = folder.Path() / "demo.json";
        if (!RunTool({"--device", root.string(), "init", "--demo"}) ||
            !RunTool({"--device", root.string(), "export", "--output", file.string()}))
            return fs::path();
        return file;
    }();
    return exported;
}

// A Week view over a store holding the demo's items `copies` times, loaded
// and its workers stopped, ready to paint.
struct LoadedWeek : viewstest::BenchmarkView<CView_Week> {
    bool ready = false;

    explicit LoadedWeek(int copies) : BenchmarkView(kDemoClock) {
        const fs::path& demo = DemoExport();
        if (demo.empty()) return;
        for (int i = 0; i < copies; ++i)
            if (!RunTool({"--device", device.Root().string(), "import", demo.string()})) return;
        options.app.ppcNavBar.SetCurrent(0);
        if (!OpenSession()) return;
        session->GetContactList()->Load(FALSE, nullptr, 0);
        if (!ShowView()) return;
        const auto until = std::chrono::steady_clock::now() + 300s;
        while (std::chrono::steady_clock::now() < until) {
            MSG message;
            while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
            if (view->IsDataReady() && !view->IsWorkerBusy() && !session->GetAppointmentStore()->IsBusy()) {
                ready = true;
                break;
            }
            std::this_thread::sleep_for(2ms);
        }
        // The frames below are painted by the benchmark's thread alone.
        view->StopWorkers();
    }
    int Items() {
        int count = 0;
        for (int i = 0; i < CView_Week::kDays; ++i) {
            const CView_Week::BoxInfo box = view->GetBoxInfo(i);
            count += box.appointments + box.tasks + box.contacts;
        }
        return count;
    }
};

void PaintWeekFrame(benchmark::State& state) {
    LoadedWeek week(static_cast<int>(state.range(0)));
    if (!week.ready) {
        state.SkipWithError("the week could not be loaded");
        return;
    }
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, week.width, week.height);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (auto _ : state) {
        CDCState target(dc);
        // The painter draws the items only while it holds the view lock.
        CViewWorker::CLockGuard guard(week.view->GetWorker());
        week.view->PaintFrame(&target, TRUE);
    }
    state.counters["items"] = week.Items();
    state.SetLabel(std::string(viewstest::BenchmarkProfile()) + " " + std::to_string(week.width) + "x" +
                   std::to_string(week.height) + (state.range(0) == 1 ? " demo" : " ten times the demo"));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}
BENCHMARK(PaintWeekFrame)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
