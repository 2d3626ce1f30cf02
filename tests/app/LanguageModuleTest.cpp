/*
 * Checks which module the language lookup picks and how texts are read from it. Each test sets up
 * a temporary device first, since the lookup, given the executable's handle, depends on the
 * device's language and installed module.
 */
#include <gtest/gtest.h>

#include <string>

#include "../support/LanguageModule.h"
#include "TempDevice.h"
#include "TestResources.h"
#include "app/LanguageModule.h"
#include "platform/kernel.h"

namespace {

using pal::testing::TempDevice;

TEST(AppLanguageModule, LoadsTheModuleOfTheUiLanguage) {
    TempDevice device;
    programtest::InstallLanguageModule(device);
    EXPECT_EQ(GetUiLanguage(), 1033);
    HMODULE module = LoadLanguageModule(GetModuleHandleW(nullptr));
    ASSERT_NE(module, nullptr);
    EXPECT_NE(module, GetModuleHandleW(nullptr));
    EXPECT_EQ(std::u16string(GetModuleText(module, 391, nullptr)), u"Palvero");
    EXPECT_EQ(std::u16string(GetModuleText(module, 65000, u"fallback")), u"fallback");
    // Without a fallback, a missing text reads as an empty string, not null, from which no
    // std::u16string could be built.
    EXPECT_EQ(std::u16string(GetModuleText(module, 65000, nullptr)), u"");
    EXPECT_TRUE(FreeLibrary(module));
}

TEST(AppLanguageModule, FallsBackToUsEnglish) {
    // 1031 is German, so none of these settings leads to 1033, US English, directly.
    TempDevice device(
        "pocketpc",
        {{"UILanguage", "1031"}, {"SystemUILanguage", "1031"}, {"UserLocale", "1031"}, {"LocaleName", "de-DE"}});
    programtest::InstallLanguageModule(device);
    EXPECT_EQ(GetUiLanguage(), 1031);
    HMODULE module = LoadLanguageModule(GetModuleHandleW(nullptr));
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(std::u16string(GetModuleText(module, 391, nullptr)), u"Palvero");
    FreeLibrary(module);
}

TEST(AppLanguageModule, NoneWithoutAModule) {
    TempDevice device;
    EXPECT_EQ(LoadLanguageModule(GetModuleHandleW(nullptr)), nullptr);
    // A null module still yields the fallback, so a failed lookup's result can be passed on.
    EXPECT_EQ(std::u16string(GetModuleText(nullptr, 391, u"x")), u"x");
}

TEST(AppLanguageModule, AProgramHoldingTheProbeTextIsItsOwnModule) {
    TempDevice device;
    programtest::InstallLanguageModule(device);
    static const WCHAR kName[] = u"Palvero (built in)";
    // With text 391 in the executable itself, the lookup returns the handle it was given, despite
    // the installed module.
    pal::testing::UseProgramResources({}, {{391, kName}});
    HMODULE executable = GetModuleHandleW(nullptr);
    EXPECT_EQ(LoadLanguageModule(executable), executable);
    EXPECT_EQ(std::u16string(GetModuleText(executable, 391, nullptr)), kName);
}

}  // namespace
