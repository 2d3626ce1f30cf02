// The device the views' benchmarks run on: the profile is "pocketpc" unless
// PALVERO_BENCH_PROFILE names another (a VGA one, say), so one build times
// every screen size.
#pragma once

#include <cstdlib>

#include "LanguageModule.h"
#include "TempDevice.h"
#include "options/AppOptions.h"
#include "options/ColorScheme.h"
#include "pim/CategoryTable.h"
#include "utilities/FontCache.h"
#include "views/ViewServices.h"

namespace viewstest {

inline const char* BenchmarkProfile() {
    const char* name = std::getenv("PALVERO_BENCH_PROFILE");
    return name != nullptr && *name != 0 ? name : "pocketpc";
}

// A fresh device of the benchmark profile with the language module, the
// option and colour sets registered on it, a category table and the fonts:
// what the views read through their services. A benchmark's own state
// derives from it, so that the device is open before anything else (a
// frozen clock reads the device's time zone).
struct BenchmarkDevice {
    pal::testing::TempDevice device{BenchmarkProfile()};
    HMODULE module = programtest::InstallLanguageModule(device);
    CAppOptions options;
    CColorScheme colors;
    CCategoryTable categories;
    CFontCache fonts;

    BenchmarkDevice() {
        options.SetFile(u"\\Program Files\\Palvero\\palvero.dat");
        options.RegisterKeys(module, u"Palvero", u"1.0.3910");
        colors.SetFile(u"\\Program Files\\Palvero\\palverocolors.dat");
        colors.RegisterKeys(module);
    }

    // The views' services over this device's sets; the benchmark adds what
    // is its own (a session, say) before it sets them.
    CViewServices Services() {
        CViewServices services;
        services.options = &options;
        services.colors = &colors;
        services.categories = &categories;
        services.appFonts = &fonts;
        services.systemFonts = &fonts;
        services.languageModule = module;
        return services;
    }
};

}  // namespace viewstest
