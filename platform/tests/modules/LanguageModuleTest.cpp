// Language modules: loading by name, the string loader in place and copied,
// reference counts and module names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "BuildPaths.h"
#include "ModulesTestSupport.h"
#include "platform/kernel.h"

namespace pal::testing {
namespace {

class LanguageModule : public DeviceTest {
protected:
    void SetUp() override { InstallSampleModule(device_); }
};

TEST_F(LanguageModule, LoadStringInPlaceGivesTheTerminatedTextUntilFreeLibrary) {
    HMODULE module = LoadLibraryW(u"Palvero.exe.0409.mui");
    ASSERT_NE(module, nullptr) << GetLastError();
    const WCHAR* text = nullptr;
    int length = LoadStringW(module, 5001, reinterpret_cast<LPWSTR>(&text), 0);
    ASSERT_EQ(length, 31);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text), u"A longer text\nwith a line break");  // read up to its terminator
    const WCHAR* again = nullptr;
    EXPECT_EQ(LoadStringW(module, 5001, reinterpret_cast<LPWSTR>(&again), 0), 31);
    EXPECT_EQ(again, text) << "the text is used in place, not copied";
    // With no buffer at all, only the length.
    EXPECT_EQ(LoadStringW(module, 391, nullptr, 0), 7);

    // A second load shares the module: freeing one keeps the text alive.
    HMODULE second = LoadLibraryW(u"\\program files\\PALVERO\\palvero.exe.0409.MUI");
    EXPECT_EQ(second, module);
    EXPECT_TRUE(FreeLibrary(second));
    EXPECT_EQ(std::u16string(text), u"A longer text\nwith a line break");
    EXPECT_TRUE(FreeLibrary(module));

    // Freed: the handle is refused, and a new load gets a new handle.
    EXPECT_FALSE(FreeLibrary(module));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    WCHAR buffer[8];
    EXPECT_EQ(LoadStringW(module, 391, buffer, 8), 0);
    HMODULE reloaded = LoadLibraryW(u"Palvero.exe.0409.mui");
    ASSERT_NE(reloaded, nullptr);
    EXPECT_NE(reloaded, module);
    FreeLibrary(reloaded);
}

TEST_F(LanguageModule, LoadStringIntoABufferCopiesCutsAndTerminates) {
    HMODULE module = LoadLibraryW(u"Palvero.exe.0409.mui");
    ASSERT_NE(module, nullptr);
    struct Case {
        int size;
        int result;
        std::u16string text;
    };
    const Case cases[] = {
        {64, 7, u"Palvero"},  // room to spare
        {8, 7, u"Palvero"},   // exactly the text and its terminator
        {7, 6, u"Palver"},    // one short: cut and terminated
        {1, 0, u""},          // room for the terminator only
    };
    for (const auto& c : cases) {
        std::u16string buffer(65, u'#');
        EXPECT_EQ(LoadStringW(module, 391, buffer.data(), c.size), c.result) << "size " << c.size;
        EXPECT_EQ(std::u16string(buffer.c_str()), c.text.substr(0, c.result)) << "size " << c.size;
        EXPECT_EQ(buffer[c.size], u'#') << "wrote past the buffer of size " << c.size;
    }
    FreeLibrary(module);
}

TEST_F(LanguageModule, AMissingNumberGivesZeroSoTheCallerUsesItsFallback) {
    HMODULE module = LoadLibraryW(u"Palvero.exe.0409.mui");
    ASSERT_NE(module, nullptr);
    const WCHAR* text = u"stale";
    EXPECT_EQ(LoadStringW(module, 390, reinterpret_cast<LPWSTR>(&text), 0), 0);
    EXPECT_EQ(text, nullptr);
    WCHAR buffer[8] = u"keep";
    EXPECT_EQ(LoadStringW(module, 65535, buffer, 8), 0);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    FreeLibrary(module);
}

TEST_F(LanguageModule, NamesAndHandles) {
    HMODULE module = LoadLibraryW(u"palvero.exe.0409.mui");
    ASSERT_NE(module, nullptr);
    // The file's own case, as it lies in the device.
    WCHAR path[MAX_PATH];
    ASSERT_EQ(GetModuleFileNameW(module, path, MAX_PATH), 43u);
    EXPECT_EQ(std::u16string(path), u"\\Program Files\\Palvero\\Palvero.exe.0409.mui");
    // GetModuleHandle finds it by file name or path without adding a load.
    EXPECT_EQ(GetModuleHandleW(u"PALVERO.EXE.0409.MUI"), module);
    EXPECT_EQ(GetModuleHandleW(u"\\Program Files\\Palvero\\Palvero.exe.0409.mui"), module);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(GetModuleHandleW(u"Palvero.exe.0409.mui"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

TEST_F(LanguageModule, ModulesThatAreMissingOrMalformedDoNotLoad) {
    EXPECT_EQ(LoadLibraryW(u"Palvero.exe.0407.mui"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);

    std::string bytes = BuildResourceModule(0x0407, SampleTexts());
    bytes.resize(bytes.size() - 3);
    device_.WriteHostFile("Program Files/Palvero/Palvero.exe.0407.mui", bytes);
    EXPECT_EQ(LoadLibraryW(u"Palvero.exe.0407.mui"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_BAD_EXE_FORMAT);

    device_.WriteHostFile("Windows/notes.txt", "just some text");
    EXPECT_EQ(LoadLibraryW(u"\\Windows\\notes.txt"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_BAD_EXE_FORMAT);

    EXPECT_EQ(LoadLibraryW(nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(LoadLibraryW(u"\\Program Files\\Palvero"), nullptr);
}

TEST_F(LanguageModule, TheBuildsEnglishModuleLoads) {
    std::ifstream in(LanguageModulePath(), std::ios::binary);
    ASSERT_TRUE(in) << "the build makes the US English module";
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    device_.WriteHostFile(kModuleHostPath, bytes);
    HMODULE module = LoadLibraryW(u"Palvero.exe.0409.mui");
    ASSERT_NE(module, nullptr);
    EXPECT_GT(LoadStringW(module, 1501, nullptr, 0), 0);
    FreeLibrary(module);
}

}  // namespace
}  // namespace pal::testing
