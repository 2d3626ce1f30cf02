/*
 * Finds the module that holds the program's texts and reads single texts from it.
 * LoadLanguageModule tries the executable first, then language libraries by name; GetModuleText
 * then works on whichever module was found, and also accepts null.
 */
#include "app/LanguageModule.h"

#include "platform/crt.h"
#include "platform/kernel.h"
#include "platform/locale.h"

namespace {

constexpr LANGID kUsEnglish = 0x0409;

HMODULE LoadModuleFor(LANGID language) {
    WCHAR name[MAX_PATH];
    // The language id becomes four hexadecimal digits: 0x0409 gives "Palvero.exe.0409.mui".
    swprintf(name, MAX_PATH, u"Palvero.exe.%04x.mui", static_cast<unsigned>(language));
    return LoadLibraryW(name);
}

}  // namespace

LANGID GetUiLanguage() {
    LANGID language = GetUserDefaultUILanguage();
    if (!language) language = GetSystemDefaultUILanguage();
    if (!language) language = GetUserDefaultLangID();
    return language;
}

HMODULE LoadLanguageModule(HINSTANCE executable) {
    // With no buffer size the loader hands a pointer to the text in place,
    // null when the module has no such text.
    const WCHAR* probe = nullptr;
    if (executable) LoadStringW(executable, kLanguageProbeString, reinterpret_cast<LPWSTR>(&probe), 0);
    if (probe) return executable;
    const LANGID candidates[] = {GetUiLanguage(), GetSystemDefaultUILanguage(), GetUserDefaultLangID(), kUsEnglish};
    for (size_t i = 0; i < sizeof candidates / sizeof candidates[0]; ++i) {
        const LANGID language = candidates[i];
        bool tried = language == 0;
        // A language already tried is skipped. With candidates 0407, 0409, 0407, 0409, only the
        // first two are loaded.
        for (size_t j = 0; j < i && !tried; ++j) tried = candidates[j] == language;
        if (tried) continue;
        if (HMODULE module = LoadModuleFor(language)) return module;
    }
    return nullptr;
}

const WCHAR* GetModuleText(HMODULE module, UINT id, const WCHAR* fallback) {
    const WCHAR* text = nullptr;
    if (module) LoadStringW(module, id, reinterpret_cast<LPWSTR>(&text), 0);
    if (text) return text;
    return fallback ? fallback : u"";
}
