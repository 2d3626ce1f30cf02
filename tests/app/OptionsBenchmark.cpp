// The cost of the option file (register and load, load, save) and of the
// date headings of a month, so that later changes can be compared.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "LanguageModule.h"
#include "TempDevice.h"
#include "options/AppOptions.h"
#include "utilities/DateText.h"
#include "utilities/DateTime.h"

namespace {

struct OptionFile {
    pal::testing::TempDevice device;
    HMODULE module = programtest::InstallLanguageModule(device);
    CAppOptions options;
    OptionFile() {
        options.SetFile(u"\\Program Files\\Palvero\\palvero.dat");
        options.RegisterKeys(module, u"Palvero", u"1.0.3910");
        options.Save();
    }
};

void RegisterAndLoad(benchmark::State& state) {
    OptionFile file;
    for (auto _ : state) {
        auto options = std::make_unique<CAppOptions>();
        options->SetFile(u"\\Program Files\\Palvero\\palvero.dat");
        benchmark::DoNotOptimize(options->RegisterKeys(file.module, u"Palvero", u"1.0.3910"));
        // The destructor's save is SaveOptionFile's to measure.
        state.PauseTiming();
        options.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(RegisterAndLoad)->Unit(benchmark::kMicrosecond);

void LoadOptionFile(benchmark::State& state) {
    OptionFile file;
    for (auto _ : state) benchmark::DoNotOptimize(file.options.Load());
}
BENCHMARK(LoadOptionFile)->Unit(benchmark::kMicrosecond);

void SaveOptionFile(benchmark::State& state) {
    OptionFile file;
    for (auto _ : state) benchmark::DoNotOptimize(file.options.Save());
}
BENCHMARK(SaveOptionFile)->Unit(benchmark::kMicrosecond);

// A month of the Agenda's day headings with the week number, as the views
// format them on their loader threads.
void FormatMonthOfHeadings(benchmark::State& state) {
    pal::testing::TempDevice device;
    WCHAR picture[128];
    BuildDatePicture(DATEPIC_STYLE_FULLWEEKDAY_MONTH_DAY, picture, 128, TRUE, TRUE);
    const DATE first = 39448.0;  // 1 January 2008
    for (auto _ : state) {
        for (int day = 0; day < 31; ++day) {
            WCHAR text[128];
            FormatDateWithWeek(first + day, picture, text, 128, u"Week", WEEKRULE_ISO, 0, FALSE, TRUE);
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * 31);
}
BENCHMARK(FormatMonthOfHeadings)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
