// The Tasks view's rebuild after a regrouping: the grouping option changes
// and the view's loader thread reads the filtered tasks, sorts them, builds
// the groups and the rows and lays them out, as after a Group By command.
// Each iteration regroups (due date, priority, category and all in turn)
// and waits until the new rows are ready. On the demo device (argument 0)
// and on the demo device with 5,000 tasks more (argument 5000), at the
// profile of PALVERO_BENCH_PROFILE ("pocketpc" by default).
#include <benchmark/benchmark.h>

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
#include "pim/CategoryTable.h"
#include "pim/OutlookMobileTaskList.h"
#include "pim/PimText.h"
#include "pim/PoomSession.h"
#include "utilities/FontCache.h"
#include "views/ViewMenus.h"
#include "views/ViewNavigator.h"
#include "views/ViewServices.h"
#include "views/View_Tasks.h"

namespace {

using namespace std::chrono_literals;

// `count` tasks spread over the year round today, some done, some in
// categories, some without a due date.
std::string ManyTasks(int count) {
    static const char* const kCategories[] = {"Business", "Personal", "Projects", "Errands", "Home"};
    std::string json = R"({"tasks": [)";
    for (int i = 0; i < count; ++i) {
        const int day = 1 + i % 28;
        const int month = 1 + (i / 28) % 12;
        char item[256];
        std::snprintf(item, sizeof item, R"(%s{"Subject": "Task %d of the plan", "Importance": %d%s%s%s%s})",
                      i == 0 ? "" : ",", i, i % 3, i % 7 == 0 ? "" : R"(, "DueDate": ")",
                      i % 7 == 0 ? ""
                                 : (std::to_string(2026) + "-" + (month < 10 ? "0" : "") + std::to_string(month) + "-" +
                                    (day < 10 ? "0" : "") + std::to_string(day) + "\"")
                                       .c_str(),
                      i % 5 == 0 ? R"(, "Complete": true)" : "",
                      i % 2 == 0 ? (std::string(R"(, "Categories": ")") + kCategories[i % 5] + "\"").c_str() : "");
        json += item;
    }
    return json + "]}";
}

struct TasksDevice : viewstest::BenchmarkDevice {
    pal::testing::FrozenClock clock{"2026-03-04T08:30:00"};
    std::unique_ptr<CPoomSession> session;
    viewstest::BenchNavigator navigator;
    HWND main = nullptr;
    std::unique_ptr<CView_Tasks> view;
    int taskCount = 0;

    explicit TasksDevice(int extraTasks) {
        SetPimTextModule(module);
        pal::testing::ImportDemoData(1);
        if (extraTasks > 0) pal::testing::ImportPimJson(ManyTasks(extraTasks));
        options.tasks.groupExp.SetCurrent(0xFFFFFFFF);
        session = std::make_unique<CPoomSession>();
        session->Logon(nullptr);
        taskCount = session->GetTaskList()->Load(FALSE, nullptr, 0);
        CViewServices services = Services();
        services.session = session.get();
        SetViewServices(services);
        main = viewstest::MakeBenchMainWindow(DefWindowProc, 0, 26, GetSystemMetrics(SM_CXSCREEN),
                                              GetSystemMetrics(SM_CYSCREEN) - 52);
        navigator.main = main;
        navigator.current = MakeDate(3, 4, 2026, 0, 0);
        view = std::make_unique<CView_Tasks>();
        view->SetManager(&navigator);
        view->Activate(TRUE, main);
        WaitForRows();
    }
    ~TasksDevice() {
        view.reset();
        DestroyWindow(main);
        SetViewServices(CViewServices());
        session.reset();
        SetPimTextModule(nullptr);
    }
    // Handles the window messages until the loader has attached new rows.
    void WaitForRows() {
        const auto until = std::chrono::steady_clock::now() + 120s;
        while (std::chrono::steady_clock::now() < until) {
            MSG message;
            while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
            if (view->IsDataReady() && !view->IsWorkerBusy()) return;
            std::this_thread::sleep_for(50us);
        }
    }
};

void RegroupTasks(benchmark::State& state) {
    TasksDevice tasks(static_cast<int>(state.range(0)));
    static const int kGroupings[] = {TASKGROUP_DUEDATE, TASKGROUP_PRIORITY, TASKGROUP_CATEGORY, TASKGROUP_ALL};
    int turn = 0;
    for (auto _ : state) {
        tasks.options.tasks.grouping.SetCurrent(static_cast<DWORD>(kGroupings[turn++ % 4]));
        tasks.view->Reload();
        tasks.WaitForRows();
    }
    state.counters["tasks"] = tasks.taskCount;
    state.SetLabel(std::string(viewstest::BenchmarkProfile()) +
                   (state.range(0) > 0 ? " demo + 5000 tasks" : " demo device"));
}
BENCHMARK(RegroupTasks)->Arg(0)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
