// The program's own module with the resources embedded from the test
// manifest (resources/manifest.txt).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "BuildPaths.h"
#include "TempDevice.h"
#include "platform/kernel.h"

namespace pal::testing {
namespace {

// Checks the running program's own module: its path on the device, the resources embedded in it
// and its texts. ReadResourceFile gives the bytes of a source file, ResourceBytes fetches the
// embedded ones by finding, loading and locking them, and the tests compare the two. The file is
// opened as binary so that its bytes stay unchanged, and one that cannot be opened reads as an
// empty string.
std::string ReadResourceFile(const char* name) {
    std::ifstream in(SourceDir() / "platform/tests/modules/resources" / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A failed step gives a marker text instead of stopping, so the caller's comparison prints which
// step failed. The string is built with the resource's size because binary data may hold zeros.
std::string ResourceBytes(HMODULE module, LPCWSTR name, LPCWSTR type) {
    HRSRC found = FindResourceW(module, name, type);
    if (!found) return "<not found>";
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = LockResource(loaded);
    if (!data) return "<not loaded>";
    return std::string(static_cast<const char*>(data), SizeofResource(module, found));
}

using ProgramModule = DeviceTest;

TEST_F(ProgramModule, ItsPathIsTheProgramsOnTheDevice) {
    HMODULE program = GetModuleHandleW(nullptr);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(GetModuleHandleW(nullptr), program);
    EXPECT_EQ(GetModuleHandleW(u"palvero.exe"), program);
    const std::u16string full = u"\\Program Files\\Palvero\\Palvero.exe";
    struct Case {
        DWORD size;
        DWORD result;
        std::u16string text;
        bool insufficient;
    };
    // The path has 34 characters, so 35 is the smallest size that takes it with its terminator.
    const Case cases[] = {
        {MAX_PATH, 34, full, false},
        {35, 34, full, false},
        {34, 34, full.substr(0, 33), true},  // cut, terminated, the size returned
        {5, 5, u"\\Prog", true},
        {1, 1, u"", true},
    };
    for (const auto& c : cases) {
        // One unit longer than the largest size tried, so that buffer[c.size] exists in every
        // case.
        std::u16string buffer(MAX_PATH + 1, u'#');
        // Cleared so that an insufficient buffer reported by one case is not seen again by the
        // next.
        SetLastError(0);
        EXPECT_EQ(GetModuleFileNameW(nullptr, buffer.data(), c.size), c.result) << "size " << c.size;
        // The last unit goes to the terminator: with size 5 the expected text is cut to the four
        // characters "\Pro", although 5 is returned.
        EXPECT_EQ(std::u16string(buffer.c_str()), c.text.substr(0, c.size - 1)) << "size " << c.size;
        EXPECT_EQ(GetLastError() == ERROR_INSUFFICIENT_BUFFER, c.insufficient) << "size " << c.size;
        EXPECT_EQ(buffer[c.size], u'#') << "wrote past the buffer of size " << c.size;
    }
    EXPECT_EQ(GetModuleFileNameW(program, nullptr, 0), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // Freeing the program's module changes nothing.
    EXPECT_TRUE(FreeLibrary(program));
    EXPECT_EQ(GetModuleHandleW(nullptr), program);
}

TEST_F(ProgramModule, EmbeddedResourcesAreFoundByTypeAndNumber) {
    HMODULE program = GetModuleHandleW(nullptr);
    // A bitmap without its 14-byte file header, as the platform keeps it.
    std::string bmp = ReadResourceFile("tile.bmp");
    EXPECT_EQ(ResourceBytes(program, MAKEINTRESOURCEW(300), RT_BITMAP), bmp.substr(14));
    EXPECT_EQ(ResourceBytes(nullptr, u"#300", RT_BITMAP), bmp.substr(14));
    EXPECT_EQ(ResourceBytes(program, MAKEINTRESOURCEW(100), RT_GROUP_ICON), ReadResourceFile("app.ico"));
    EXPECT_EQ(ResourceBytes(program, MAKEINTRESOURCEW(350), RT_DIALOG), ReadResourceFile("empty.dlg"));
    EXPECT_EQ(ResourceBytes(program, MAKEINTRESOURCEW(7), RT_RCDATA), ReadResourceFile("data.bin"));

    // The two errors differ: 301 is missing among bitmaps that exist, while the program holds no
    // menu at all, so there the type is what is not found.
    EXPECT_EQ(FindResourceW(program, MAKEINTRESOURCEW(301), RT_BITMAP), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    EXPECT_EQ(FindResourceW(program, MAKEINTRESOURCEW(300), RT_MENU), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);
    EXPECT_EQ(FindResourceW(program, u"tile", RT_BITMAP), nullptr);
}

TEST_F(ProgramModule, AResourceHandleBelongsToItsModule) {
    HMODULE program = GetModuleHandleW(nullptr);
    HRSRC bitmap = FindResourceW(program, MAKEINTRESOURCEW(300), RT_BITMAP);
    ASSERT_NE(bitmap, nullptr);
    HMODULE html = LoadLibraryW(u"htmlview.dll");
    ASSERT_NE(html, nullptr);
    // The handle is valid, but only together with the module it was found in. An invented handle
    // is refused in the same way.
    EXPECT_EQ(LoadResource(html, bitmap), nullptr);
    EXPECT_EQ(SizeofResource(html, bitmap), 0u);
    EXPECT_EQ(LoadResource(program, reinterpret_cast<HRSRC>(0x1234)), nullptr);
    FreeLibrary(html);
}

TEST_F(ProgramModule, TheProgramsOwnTextsLoadLikeAModules) {
    const WCHAR* text = nullptr;
    // With size 0 the call stores a pointer to the text in place of copying it, which is why the
    // address of text is passed as the buffer.
    ASSERT_EQ(LoadStringW(nullptr, 391, reinterpret_cast<LPWSTR>(&text), 0), 20);
    EXPECT_EQ(std::u16string(text), u"Test language\tmarker");
    WCHAR buffer[7];
    // Seven units are exactly "Second" and its terminator.
    EXPECT_EQ(LoadStringW(GetModuleHandleW(nullptr), 392, buffer, 7), 6);
    EXPECT_EQ(std::u16string(buffer), u"Second");
    EXPECT_EQ(LoadStringW(nullptr, 393, buffer, 7), 0);
}

}  // namespace
}  // namespace pal::testing
