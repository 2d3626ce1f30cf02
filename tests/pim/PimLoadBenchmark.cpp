// The cost of loading the demo device's data the way the application does
// (three months of appointments on the loader thread, all tasks, all
// contacts) and of filling the 42 days of a month view from it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "FrozenClock.h"
#include "PimImport.h"
#include "TempDevice.h"
#include "pim/AppointmentStore.h"
#include "pim/DayItems.h"
#include "pim/DayQuery.h"
#include "pim/OutlookMobileContactList.h"
#include "pim/OutlookMobileTaskList.h"
#include "pim/PimDefs.h"
#include "pim/PimPost.h"
#include "pim/PoomSession.h"
#include "utilities/DateTime.h"

namespace {

constexpr UINT kApptsReady = 0x8003;
const HWND kWindow = reinterpret_cast<HWND>(0x6001);

// One demo device for the whole run.
struct DemoDevice {
    pal::testing::TempDevice device;
    pal::testing::FrozenClock clock{"2026-03-04T10:00:00"};
    int appointments = 0, tasks = 0, contacts = 0;
    DemoDevice() {
        const auto r = pal::testing::ImportDemoData(11);
        appointments = r.counts.appointments;
        tasks = r.counts.tasks;
        contacts = r.counts.contacts;
    }
};

DemoDevice& Demo() {
    static DemoDevice* demo = new DemoDevice;  // kept for the whole run
    return *demo;
}

// Waits for the loader's post of the range.
struct RangeWaiter {
    std::atomic<bool> done{false};
    RangeWaiter() {
        SetPimMessagePoster([this](HWND, UINT message, WPARAM first, LPARAM) {
            if (message == kApptsReady && first != 0) done = true;
            return TRUE;
        });
    }
    ~RangeWaiter() { SetPimMessagePoster(nullptr); }
    void Wait() {
        while (!done.load()) std::this_thread::sleep_for(std::chrono::microseconds(200));
        done = false;
    }
};

// A month view of March 2026 with a week before and after (three months'
// worth of days with the start-up range's margins).
const DATE kFrom = 46054;  // 1 February 2026
const DATE kTo = 46142;    // 30 April 2026

void LoadAppointmentsOfThreeMonths(benchmark::State& state) {
    DemoDevice& demo = Demo();
    RangeWaiter waiter;
    for (auto _ : state) {
        CPoomSession session;
        session.Logon(kWindow);
        session.GetAppointmentStore()->SetLoadFlags(0xD3);
        session.GetAppointmentStore()->RequestRange(kFrom, kTo, kWindow, kApptsReady, 0);
        waiter.Wait();
        state.counters["wrappers"] = session.GetAppointmentStore()->GetCache().GetCount();
    }
    state.counters["appointments in store"] = demo.appointments;
}
BENCHMARK(LoadAppointmentsOfThreeMonths)->Unit(benchmark::kMillisecond)->UseRealTime();

// The list loads include their deliberate pauses (below-normal priority, a
// start delay and a few sleeps a pass), which keep the device responsive.
void LoadAllTasks(benchmark::State& state) {
    DemoDevice& demo = Demo();
    for (auto _ : state) {
        CPoomSession session;
        session.Logon(kWindow);
        benchmark::DoNotOptimize(session.GetTaskList()->Load(FALSE, nullptr, 0));
    }
    state.counters["tasks"] = demo.tasks;
}
BENCHMARK(LoadAllTasks)->Unit(benchmark::kMillisecond)->UseRealTime();

void LoadAllContacts(benchmark::State& state) {
    DemoDevice& demo = Demo();
    for (auto _ : state) {
        CPoomSession session;
        session.Logon(kWindow);
        benchmark::DoNotOptimize(session.GetContactList()->Load(FALSE, nullptr, 0));
    }
    state.counters["contacts"] = demo.contacts;
}
BENCHMARK(LoadAllContacts)->Unit(benchmark::kMillisecond)->UseRealTime();

// 42 days of a month view with everything the views ask: appointments
// with busy map, conflicts and notes marks, tasks sorted, contact events.
void Fill42Days(benchmark::State& state) {
    Demo();
    RangeWaiter waiter;
    CPoomSession session;
    session.Logon(kWindow);
    session.GetAppointmentStore()->SetLoadFlags(0xD3);
    session.GetAppointmentStore()->RequestRange(kFrom, kTo, kWindow, kApptsReady, 0);
    waiter.Wait();
    session.GetTaskList()->Load(FALSE, nullptr, 0);
    session.GetContactList()->Load(FALSE, nullptr, 0);
    CDayQuery query;
    query.kinds = DAYKIND_APPOINTMENTS | DAYKIND_TASKS | DAYKIND_CONTACTS;
    query.markBusy = query.markConflicts = query.markNotes = query.includeEndedToday = TRUE;
    query.includeOverdue = query.includeUndated = TRUE;
    query.sort1 = TASKSORT_DUEDATE;
    query.sort2 = TASKSORT_PRIORITY;
    std::vector<CDayItems> days(42);
    const DWORD first = DayNumber(StartOfMonthWeek(46082, 0));  // the month view of March 2026
    long items = 0;
    for (auto _ : state) {
        items = 0;
        for (DWORD d = 0; d < 42; ++d) items += session.FillDay(first + d, &days[d], &query);
    }
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(Fill42Days)->Unit(benchmark::kMillisecond);

// Everything at once, as the application's start-up and first month view do.
void LoadEverythingAndFill42Days(benchmark::State& state) {
    Demo();
    RangeWaiter waiter;
    for (auto _ : state) {
        CPoomSession session;
        session.Logon(kWindow);
        session.GetAppointmentStore()->SetLoadFlags(0xD3);
        session.GetAppointmentStore()->RequestRange(kFrom, kTo, kWindow, kApptsReady, 0);
        session.GetTaskList()->Load(TRUE, kWindow, 0x8005);
        session.GetContactList()->Load(TRUE, kWindow, 0x8004);
        waiter.Wait();
        while (!session.GetTaskList()->IsLoaded() || !session.GetContactList()->IsLoaded())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        CDayQuery query;
        query.kinds = DAYKIND_APPOINTMENTS | DAYKIND_TASKS | DAYKIND_CONTACTS;
        query.markBusy = query.markConflicts = TRUE;
        CDayItems day;
        const DWORD first = DayNumber(StartOfMonthWeek(46082, 0));
        for (DWORD d = 0; d < 42; ++d) session.FillDay(first + d, &day, &query);
    }
}
BENCHMARK(LoadEverythingAndFill42Days)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
