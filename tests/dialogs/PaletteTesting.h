// What the tests of the palette chooser and the pickers share: the program's
// options as the dialogs' services (for "App.Palette" and "App.IconSet"),
// the screens they run on, and files written into the device in the
// UTF-16LE Key=Value form.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DialogsTesting.h"
#include "options/AppOptions.h"
#include "options/Option.h"

namespace pickertest {

struct Screen {
    const char* name;
    const char* profile;
};

inline const Screen kScreens[] = {
    {"PocketPc96", "pocketpc"},
    {"PocketPc192", "pocketpc-vga"},
    {"Smartphone", "smartphone"},
};

inline void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.name; }
inline std::string ScreenName(const ::testing::TestParamInfo<Screen>& info) { return info.param.name; }

// UTF-16LE with the byte-order mark, from ASCII text.
inline std::string Utf16File(const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    for (char c : ascii) {
        bytes.push_back(c);
        bytes.push_back('\0');
    }
    return bytes;
}

class PickerFixture : public dlgtest::DialogFixture, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        Open(GetParam().profile);
        SetOptionLanguageModule(texts);
        options = std::make_unique<CAppOptions>();
        options->RegisterKeys(texts, u"Palvero", u"1.0");
        CUiServices services = UiServices();
        services.options = options.get();
        SetUiServices(services);
    }
    void TearDown() override {
        SetUiServices(CUiServices());
        SetOptionLanguageModule(nullptr);
        options.reset();
        dlgtest::DialogFixture::TearDown();
    }
    // A file below the program folder, e.g. "Themes/Blue/palette.dat".
    void WriteProgramFile(const std::string& relative, const std::string& content) {
        device->WriteHostFile("Program Files/Palvero/" + relative, content);
    }

    std::unique_ptr<CAppOptions> options;
};

}  // namespace pickertest
