// One search of the whole store for a word, as the Search view runs it on
// its loader (appointments with their changed occurrences, tasks, contacts),
// on the demo device and on one with 10,000 contacts and 5,000 tasks more.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "FrozenClock.h"
#include "PimImport.h"
#include "TempDevice.h"
#include "pim/PimTextSearch.h"
#include "pim/PoomSession.h"

namespace {

// The JSON of `contacts` contacts and `tasks` tasks, a few of which hold the
// word searched for.
std::string ManyItems(int contacts, int tasks) {
    std::string json = R"({"contacts": [)";
    for (int i = 0; i < contacts; ++i) {
        if (i > 0) json += ",";
        json += R"({"FirstName": "First)" + std::to_string(i) + R"(", "LastName": "Last)" + std::to_string(i) +
                R"(", "CompanyName": ")" + (i % 500 == 0 ? "Meeting Rooms Ltd" : "Acme") +
                R"(", "Email1Address": "person)" + std::to_string(i) + R"(@example.com"})";
    }
    json += R"(], "tasks": [)";
    for (int i = 0; i < tasks; ++i) {
        if (i > 0) json += ",";
        json += R"({"Subject": ")" + std::string(i % 250 == 0 ? "Book the meeting room " : "Task ") +
                std::to_string(i) + R"(", "DueDate": "2026-04-01"})";
    }
    return json + "]}";
}

struct SearchDevice {
    pal::testing::TempDevice device;
    pal::testing::FrozenClock clock{"2026-03-04T10:00:00"};
    explicit SearchDevice(bool large) {
        pal::testing::ImportDemoData(11);
        if (large) pal::testing::ImportPimJson(ManyItems(10000, 5000));
    }
};

void SearchTheStore(benchmark::State& state) {
    // One device at a time: each run of the benchmark makes its own.
    auto device = std::make_unique<SearchDevice>(state.range(0) != 0);
    CPoomSession session;
    if (!session.Logon(nullptr)) {
        state.SkipWithError("no store");
        return;
    }
    size_t found = 0;
    for (auto _ : state) {
        CPimTextSearch search(u"MEET", FALSE, SEARCH_ALL);
        CPimSearchResult result;
        search.Run(
            session, [] { return TRUE; }, result);
        found = result.found.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
    state.SetLabel(state.range(0) != 0 ? "demo + 10000 contacts + 5000 tasks" : "demo device");
    session.Logoff();
}
BENCHMARK(SearchTheStore)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
