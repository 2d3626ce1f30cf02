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
struct LoadedWeek : viewstest::BenchmarkDevice {
    pal::testing::FrozenClock clock{kDemoClock};
    CComRef<IPOutlookApp2> app;
    std::unique_ptr<CPoomSession> session;
    viewstest::BenchNavigator navigator;
    HWND main = nullptr;
    std::unique_ptr<CView_Week> view;
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);
    bool ready = false;

    explicit LoadedWeek(int copies) {
        const fs::path& demo = DemoExport();
        if (demo.empty()) return;
        for (int i = 0; i < copies; ++i)
            if (!RunTool({"--device", device.Root().string(), "import", demo.string()})) return;
        options.app.ppcNavBar.SetCurrent(0);
        if (CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp2, app.OutVoid()) !=
                S_OK ||
            app->Logon(0) != S_OK)
            return;
        session = std::make_unique<CPoomSession>();
        if (!session->Logon(nullptr)) return;
        session->GetTaskList()->Load(FALSE, nullptr, 0);
        session->GetContactList()->Load(FALSE, nullptr, 0);
        CViewServices services = Services();
        services.session = session.get();
        SetViewServices(services);

        main = viewstest::MakeBenchMainWindow(viewstest::BenchMainProc, 0, 0, width, height);
        navigator.main = main;
        navigator.session = session.get();
        navigator.current = MakeDate(3, 4, 2026, 0, 0);
        view = std::make_unique<CView_Week>();
        view->SetManager(&navigator);
        if (!view->Activate(TRUE, main)) return;
        viewstest::g_benchView = view->GetHandle();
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
    ~LoadedWeek() {
        view.reset();
        viewstest::g_benchView = nullptr;
        if (main != nullptr) DestroyWindow(main);
        SetViewServices(CViewServices());
        session.reset();
        if (app) app->Logoff();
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
