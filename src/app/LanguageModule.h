// The language module: the resource library "Palvero.exe.%04x.mui" of the
// user-interface language, from which every numbered text the user reads is
// taken, in place.
#pragma once

#include "platform/types.h"
#include "utilities/ResourceIds.h"

// The text that tells a language module: a program file that holds it is its
// own language module.
constexpr UINT kLanguageProbeString = IDS_PRODUCT_NAME;

// The user's UI language, else the system's, else the user's default one.
LANGID GetUiLanguage();

// The executable itself when it holds the probe text; else the module of the
// user's UI language, the system's, the user's default language, or US
// English, the first that loads; null when none does.
HMODULE LoadLanguageModule(HINSTANCE executable);

// Text `id` of `module` in place (terminated, alive until the module is
// freed); `fallback`, or an empty text when that is null, when the module
// lacks it.
const WCHAR* GetModuleText(HMODULE module, UINT id, const WCHAR* fallback);
