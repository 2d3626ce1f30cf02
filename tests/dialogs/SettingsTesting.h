// What the tests of the settings list and pages share: a device of a given profile and dpi
// with the program's language module, the widgets' shared objects (the
// system font cache the settings list draws with) as their services, and a
// few options of different kinds to put on a page.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/LanguageModule.h"
#include "TempDevice.h"
#include "options/ColorScheme.h"
#include "options/Option.h"
#include "options/OptionColor.h"
#include "options/OptionDate.h"
#include "options/OptionDuration.h"
#include "options/OptionDword.h"
#include "options/OptionText.h"
#include "options/OptionTime.h"
#include "options/OptionYesNo.h"
#include "platform/user.h"
#include "ui/ImageCache.h"
#include "ui/UiServices.h"
#include "utilities/FontCache.h"

namespace dialogstest {

// A screen to test on: a profile and, when not 0, a dpi set over it.
struct Screen {
    const char* name;
    const char* profile;
    int dpi;
};

inline const Screen kScreens[] = {
    {"PocketPc96", "pocketpc", 0},
    {"PocketPc192", "pocketpc-vga", 0},
    {"Smartphone", "smartphone", 0},
};

// The touch screens alone, for what only a stylus does.
inline const Screen kTouchScreens[] = {kScreens[0], kScreens[1]};

inline void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.name; }

inline std::string ScreenName(const ::testing::TestParamInfo<Screen>& info) { return info.param.name; }

constexpr COptionChoice kSizes[] = {{1, 0, u"Small"}, {2, 0, u"Medium"}, {3, 0, u"Large"}};

// One option of each kind a page shows, with short labels.
struct SampleOptions {
    COptionYesNo weekNumbers;
    COptionDword textSize;     // three choices, shown in the row when they fit
    COptionDword plainChoice;  // three choices, never in the row
    COptionColor background;
    COptionDate startDate;
    COptionTime dayStart;
    COptionDuration reminder;
    COptionText signature;

    SampleOptions() {
        weekNumbers.Init(nullptr, FALSE, 1, u"Test.WeekNumbers", u"Week numbers", 0, FALSE);
        textSize.Init(nullptr, FALSE, 2, u"Test.TextSize", u"Text size", 3, kSizes, 2, TRUE);
        plainChoice.Init(nullptr, FALSE, 3, u"Test.Plain", u"Plain", 3, kSizes, 1, FALSE);
        background.Init(nullptr, FALSE, 4, u"Test.Background", 453, RGB(0x20, 0x40, 0xC0), 0);
        startDate.Init(nullptr, FALSE, 5, u"Test.Start", 405, 46000.0, nullptr, TRUE, nullptr, nullptr);
        startDate.SetTexts(u"Start", nullptr);
        dayStart.Init(nullptr, FALSE, 6, u"Test.DayStart", u"Day starts", 8 * 60, nullptr, TRUE, u"Day start");
        reminder.Init(nullptr, FALSE, 7, u"Test.Reminder", 441, 15, nullptr, TRUE, u"Reminder", 60 * 24 * 7);
        reminder.SetTexts(u"Reminder", nullptr);
        signature.Init(nullptr, FALSE, 8, u"Test.Signature", u"Signature", u"Regards", FALSE, FALSE);
    }
};

// A device with the language module and the services the dialogs read.
class DeviceFixture {
public:
    void OpenDevice(const Screen& screen) {
        device = std::make_unique<pal::testing::TempDevice>(
            screen.profile, screen.dpi != 0 ? pal::testing::ProfileFacts{{"Dpi", std::to_string(screen.dpi)}}
                                            : pal::testing::ProfileFacts{});
        language = programtest::InstallLanguageModule(*device);
        SetOptionLanguageModule(language);
        shared = std::make_unique<Shared>();
        CUiServices services;
        services.colors = &shared->colors;
        services.images = &shared->images;
        services.appFonts = &shared->appFonts;
        services.systemFonts = &shared->systemFonts;
        services.languageModule = language;
        SetUiServices(services);
    }
    void CloseDevice() {
        SetUiServices(CUiServices());
        SetOptionLanguageModule(nullptr);
        shared.reset();
    }

    struct Shared {
        CColorScheme colors;
        CImageCache images;
        CFontCache appFonts;
        CFontCache systemFonts;
    };
    std::unique_ptr<pal::testing::TempDevice> device;
    HMODULE language = nullptr;
    std::unique_ptr<Shared> shared;
};

}  // namespace dialogstest
