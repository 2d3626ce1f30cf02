// The platform's built-in libraries.
#include <gtest/gtest.h>

#include "ModulesTestSupport.h"
#include "TempDevice.h"
#include "device/Profile.h"
#include "modules/BuiltinModules.h"
#include "platform/kernel.h"

namespace pal::testing {
namespace {

// A function with an easily checked result, registered below as an export of a test library.
int TestExportTwice(int value) { return 2 * value; }

// The Pocket PC profile is tried with and without a phone, which shows that the phone setting
// decides and not the kind of device. Without one, the library is reported as not found.
TEST(BuiltinModules, PhoneLoadsOnlyOnADeviceWithAPhone) {
    struct Case {
        const char* profile;
        bool phone;
    };
    for (const Case& c : {Case{"pocketpc", true}, Case{"pocketpc", false}, Case{"smartphone", true}}) {
        // The device lives for one round, so each case starts from its own profile.
        TempDevice device(c.profile, [&](Profile& p) { p.phone = c.phone; });
        HMODULE phone = LoadLibraryW(u"phone.dll");
        if (c.phone) {
            ASSERT_NE(phone, nullptr) << c.profile;
            WCHAR path[MAX_PATH];
            ASSERT_GT(GetModuleFileNameW(phone, path, MAX_PATH), 0u);
            EXPECT_EQ(std::u16string(path), u"\\Windows\\phone.dll");
            EXPECT_TRUE(FreeLibrary(phone));
        } else {
            EXPECT_EQ(phone, nullptr) << c.profile;
            EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
        }
    }
}

// The three spellings give one handle, and each load adds a reference. GetModuleHandleW adds none,
// so exactly three FreeLibrary calls succeed and the fourth fails.
TEST(BuiltinModules, KnownByNameInAnyCaseWithOrWithoutFolderAndExtension) {
    TempDevice device;
    HMODULE html = LoadLibraryW(u"htmlview.dll");
    ASSERT_NE(html, nullptr);
    EXPECT_EQ(LoadLibraryW(u"\\Windows\\HTMLVIEW.DLL"), html);
    EXPECT_EQ(LoadLibraryW(u"HtmlView"), html);
    EXPECT_EQ(GetModuleHandleW(u"htmlview"), html);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(FreeLibrary(html));
    EXPECT_FALSE(FreeLibrary(html));
    // Only the \Windows folder holds them.
    EXPECT_EQ(LoadLibraryW(u"\\My Documents\\htmlview.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

// Registers a library of its own to follow an export from name to call. The library's name matches
// in any case, but an export's name has to match letter for letter.
TEST(BuiltinModules, ExportsAreTheLayersFunctions) {
    TempDevice device;
    RegisterBuiltinModule(u"test.dll", {{"TestExportTwice", BuiltinProc(&TestExportTwice)}});
    HMODULE module = LoadLibraryW(u"TEST.DLL");
    ASSERT_NE(module, nullptr);
    using Twice = int (*)(int);
    auto twice = ProcAs<Twice>(GetProcAddressW(module, u"TestExportTwice"));
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice(21), 42);
    // The narrow and the wide lookup must end at the same function.
    EXPECT_EQ(ProcAs<Twice>(GetProcAddressA(module, "TestExportTwice")), twice);
    // Names are exact, as the platform's export tables are.
    EXPECT_EQ(GetProcAddressW(module, u"testexporttwice"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    // MAKEINTRESOURCEW(1) asks for an export by number instead of by name, and this library has
    // none to give.
    EXPECT_EQ(GetProcAddressW(module, MAKEINTRESOURCEW(1)), nullptr);
    FreeLibrary(module);
    // There was a single load, so one FreeLibrary ends the handle. A lookup then fails with an
    // invalid handle, not with a missing function.
    EXPECT_EQ(GetProcAddressW(module, u"TestExportTwice"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

}  // namespace
}  // namespace pal::testing
