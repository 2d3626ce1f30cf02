// Add-in libraries: shared objects inside the device, loaded with dlopen and
// confined to the device root.
#include <gtest/gtest.h>

#include <filesystem>

#include "BuildPaths.h"
#include "ModulesTestSupport.h"
#include "TempDevice.h"
#include "platform/kernel.h"

namespace pal::testing {
namespace {

namespace fs = std::filesystem;

// The add-in library the build makes beside the test executables.
fs::path AddInLibrary() { return BuildDir() / "tests" / "platform_modules_test_addin.so"; }

class AddInModules : public DeviceTest {
protected:
    void SetUp() override {
        // The folders come first, since copy_file does not create them.
        fs::create_directories(device_.HostPath("Program Files/AddIn"));
        fs::copy_file(AddInLibrary(), device_.HostPath("Program Files/AddIn/addin.dll"));
    }
};

TEST_F(AddInModules, AnAddInInsideTheDeviceLoadsAndExportsItsFunctions) {
    // The path differs in case from the file on disk, yet the module later reports its name as the
    // disk has it.
    HMODULE module = LoadLibraryW(u"\\program files\\addin\\ADDIN.DLL");
    ASSERT_NE(module, nullptr) << GetLastError();
    using Value = int (*)();
    auto value = ProcAs<Value>(GetProcAddressW(module, u"PalveroTestAddInValue"));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value(), 42);
    // A missing export gives null and leaves the module loaded.
    EXPECT_EQ(GetProcAddressA(module, "Missing"), nullptr);
    WCHAR path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(module, path, MAX_PATH), 0u);
    EXPECT_EQ(std::u16string(path), u"\\Program Files\\AddIn\\addin.dll");
    // Loading again returns the same handle and adds a reference. Two loads therefore allow two
    // FreeLibrary calls, and the third fails.
    EXPECT_EQ(LoadLibraryW(u"\\Program Files\\AddIn\\addin.dll"), module);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_FALSE(FreeLibrary(module));
}

// What counts is where a link ends, not that it is a link: this one has a full host path as its
// target, but the target lies within the device root.
TEST_F(AddInModules, ALinkInsideTheDeviceToAFileInsideItIsFollowed) {
    fs::create_symlink(device_.HostPath("Program Files/AddIn/addin.dll"), device_.HostPath("Windows.dll"));
    HMODULE module = LoadLibraryW(u"\\Windows.dll");
    ASSERT_NE(module, nullptr) << GetLastError();
    FreeLibrary(module);
}

TEST_F(AddInModules, NothingOutsideTheDeviceRootLoads) {
    TempFolder outside;
    // The file outside is a copy of the working add-in, so a refusal can only come from its place
    // and not from its content.
    fs::copy_file(AddInLibrary(), outside.Path() / "outside.dll");
    fs::create_symlink(outside.Path() / "outside.dll", device_.HostPath("Program Files/AddIn/link.dll"));
    fs::create_symlink(outside.Path(), device_.HostPath("Program Files/AddIn/folder"));
    // Climbs with a run of parent steps and then goes down to the outside file from the host's
    // root. Steps beyond the root would stay at the root, so a few too many do not matter.
    std::u16string relativeOut = u"\\..\\..\\..\\..\\..\\..\\..\\..\\";
    for (char c : fs::relative(outside.Path() / "outside.dll", "/").string())
        relativeOut += c == '/' ? u'\\' : static_cast<char16_t>(c);
    std::u16string hostPath;
    // Widening byte by byte is enough for an ASCII path. The slashes stay forward here, unlike in
    // the climbing path.
    for (char c : (outside.Path() / "outside.dll").string()) hostPath += static_cast<char16_t>(c);
    struct Case {
        const char* what;
        std::u16string path;
    };
    const Case cases[] = {
        {"a link to a file outside", u"\\Program Files\\AddIn\\link.dll"},
        {"a link to a folder outside", u"\\Program Files\\AddIn\\folder\\outside.dll"},
        {"a path climbing out", relativeOut},
        {"a host path", hostPath},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LoadLibraryW(c.path.c_str()), nullptr) << c.what;
        // The error is access denied rather than not found, although the file is there in each
        // case.
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED) << c.what;
    }
}

// The same file loads as code in the first test. As a shared object it is not in the format a data
// file load reads, so that request fails with a format error.
TEST_F(AddInModules, AnAddInIsNoDataFile) {
    EXPECT_EQ(LoadLibraryExW(u"\\Program Files\\AddIn\\addin.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_BAD_EXE_FORMAT);
}

}  // namespace
}  // namespace pal::testing
