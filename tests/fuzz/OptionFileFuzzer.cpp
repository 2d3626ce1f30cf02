// Feeds the option schema and the colour schema what "palvero.dat" and
// "palverocolors.dat" (or a theme's "colors.dat") could hold after the
// byte-order mark. Both schemas are registered once; each input resets them,
// applies the text to both, then every option is asked what the settings
// pages ask (its value, its choice and the choice's text, the next and the
// previous choice). The file written from what was read must then read back
// into the same file: a value once taken keeps its meaning.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzDevice.h"
#include "FuzzInput.h"
#include "options/AppOptions.h"
#include "options/ColorScheme.h"
#include "platform/ole.h"
#include "utilities/DeviceInfo.h"

namespace {

CAppOptions* options = nullptr;
CColorScheme* colors = nullptr;

void AskEveryOption(COptionSet& set) {
    for (int i = 0; i < set.GetCount(); ++i) {
        COption* option = set.GetAt(i);
        VARIANT value;
        VariantInit(&value);
        option->GetValue(&value);
        VariantClear(&value);
        const int index = option->GetCurrentIndex();
        WCHAR text[256];
        if (option->GetChoiceTextLength(index) >= 0) option->GetChoiceText(index, text, 256);
        option->SelectNext();
        option->SelectPrevious();
    }
}

void ExpectReadsBackTheSame(COptionSet& set) {
    const std::u16string written = set.BuildFileText();
    set.ResetToDefaults(0);
    set.LoadFromBuffer(written.data(), static_cast<int>(written.size() * 2));
    if (set.BuildFileText() != written) fuzz::Fail();
}

void Feed(COptionSet& set, const std::u16string& text) {
    set.ResetToDefaults(0);
    set.LoadFromBuffer(text.data(), static_cast<int>(text.size() * 2));
    ExpectReadsBackTheSame(set);
    AskEveryOption(set);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const HMODULE module = fuzz::OpenDeviceWithLanguageModule();
    // The file's header names the device: asked once, not at every write.
    static CDeviceInfo device;
    // Without a file of their own: nothing is read or saved but the inputs.
    static CAppOptions appOptions;
    appOptions.SetSources(CAppOptionSources());
    appOptions.SetDeviceInfo(&device);
    appOptions.RegisterKeys(module, u"Palvero", u"1.0.3910");
    static CColorScheme colorScheme;
    colorScheme.SetDeviceInfo(&device);
    colorScheme.RegisterKeys(module);
    options = &appOptions;
    colors = &colorScheme;
    return module ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string text = fuzz::Utf16Text(data, size);
    Feed(*options, text);
    Feed(*colors, text);
    return 0;
}
