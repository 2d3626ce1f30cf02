// Folder lists: the filters, the folder's trailing backslash, paths that do
// not fit, and ResizeIcon.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TempDevice.h"
#include "platform/crt.h"
#include "utilities/FileListFolders.h"
#include "utilities/FileListIcons.h"
#include "utilities/ResizeIcon.h"

namespace {

// Every test starts from the same folder of eight entries, two folders and six files, so the
// counts and name lists the tests expect follow from SetUp. A name added here changes them.
class FileLists : public pal::testing::DeviceTest {
protected:
    void SetUp() override {
        CreateDirectoryW(u"\\Icons", nullptr);
        CreateDirectoryW(u"\\Icons\\Blue", nullptr);
        CreateDirectoryW(u"\\Icons\\odd.ico", nullptr);
        // The names sit on both sides of an icon filter: an extension in capitals, "ico" without a
        // dot, a longer extension, and an extension with nothing before it.
        for (const WCHAR* name : {u"\\Icons\\a.ico", u"\\Icons\\B.ICO", u"\\Icons\\ico", u"\\Icons\\c.icon",
                                  u"\\Icons\\.ico", u"\\Icons\\readme"}) {
            HANDLE h = CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
            // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
            // half-filled folder.
            ASSERT_NE(h, INVALID_HANDLE_VALUE);
            CloseHandle(h);
        }
    }

    static std::vector<std::u16string> Names(const CFileList& list) {
        std::vector<std::u16string> names;
        for (int i = 0; i < list.GetCount(); ++i) names.emplace_back(list.GetItem(i));
        // Sorting makes the comparison independent of the order the folder is listed in. It goes
        // by code unit, so capitals come first: "B.ICO" before "a.ico".
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(FileLists, EachFilterKeepsItsEntries) {
    CFileList all;
    EXPECT_EQ(all.Load(u"\\Icons", nullptr), 8);  // never "." or ".."
    CFileListIcons icons;
    icons.Load(u"\\Icons", nullptr);
    // A folder named like an icon file is listed too; loading it as an icon fails later.
    EXPECT_EQ(Names(icons), (std::vector<std::u16string>{u"B.ICO", u"a.ico", u"odd.ico"}));
    CFileListFolders folders;
    // This folder already ends with a backslash, unlike the one above, and both forms must list
    // the same place.
    folders.Load(u"\\Icons\\", nullptr);
    EXPECT_EQ(Names(folders), (std::vector<std::u16string>{u"Blue", u"odd.ico"}));
    CFileList pattern;
    // Only c.icon fits the pattern; the names ending in .ico do not.
    EXPECT_EQ(pattern.Load(u"\\Icons", u"*.icon"), 1);
}

TEST_F(FileLists, TheFolderEndsWithABackslashAndPathsJoinIt) {
    CFileListIcons icons;
    // Fatal when the list is empty, since item 0 is used below.
    ASSERT_GT(icons.Load(u"\\Icons", nullptr), 0);
    EXPECT_EQ(std::u16string(icons.GetFolder()), u"\\Icons\\");
    // Taken from the list, because which icon comes first is not fixed.
    const std::u16string first = icons.GetItem(0);
    EXPECT_EQ(std::u16string(icons.GetItemPath(0)), u"\\Icons\\" + first);
    CeString path;
    EXPECT_TRUE(icons.GetItemPathString(0, path));
    EXPECT_EQ(std::u16string(path.c_str()), u"\\Icons\\" + first);
    CeString name;
    EXPECT_TRUE(icons.GetItemName(0, name));
    EXPECT_EQ(std::u16string(name.c_str()), first);
    // Out of range: the empty text.
    EXPECT_EQ(std::u16string(icons.GetItem(99)), u"");
    EXPECT_EQ(std::u16string(icons.GetItem(-1)), u"");
    EXPECT_EQ(std::u16string(icons.GetItemPath(99)), u"");
    // A reload starts afresh.
    EXPECT_EQ(icons.Load(u"\\Nowhere", nullptr), 0);
    // The three icons of the first load must be gone, although the second load found nothing.
    EXPECT_EQ(icons.GetCount(), 0);
}

TEST_F(FileLists, AFolderPathWithoutRoomForTheBackslashListsNothing) {
    CFileList list;
    // MAX_PATH - 1 characters and the terminator just fill a MAX_PATH buffer, so a backslash would
    // be one character too many. The list then stays empty and the folder is not cut short.
    EXPECT_EQ(list.Load(std::u16string(MAX_PATH - 1, u'x').c_str(), nullptr), 0);
    EXPECT_EQ(std::u16string(list.GetFolder()), u"");
    EXPECT_EQ(list.Load(nullptr, nullptr), 0);
}

class IconResize : public pal::testing::DeviceTest {};

TEST_F(IconResize, ResizeIconReplacesTheIconWithOneOfTheNewSize) {
    // A 16-pixel icon: red inside a transparent one-pixel border.
    std::vector<uint32_t> pixels(16 * 16, 0);
    // The top byte is the alpha, so these 14 by 14 pixels are opaque red and the border stays at
    // alpha 0.
    for (int y = 1; y < 15; ++y)
        for (int x = 1; x < 15; ++x) pixels[static_cast<size_t>(y) * 16 + x] = 0xFFFF0000;
    HBITMAP color = CreateBitmap(16, 16, 1, 32, pixels.data());
    // One bit a pixel makes two bytes a row. A set bit means transparent, so rows 0 and 15 stay
    // wholly so.
    std::vector<uint8_t> mask(2 * 16, 0xFF);
    // 0x80 is the leftmost pixel and 0x01 the rightmost, leaving columns 1 to 14 opaque.
    for (int y = 1; y < 15; ++y) mask[2 * static_cast<size_t>(y)] = 0x80, mask[2 * static_cast<size_t>(y) + 1] = 0x01;
    HBITMAP maskBitmap = CreateBitmap(16, 16, 1, 1, mask.data());
    ICONINFO info{TRUE, 0, 0, maskBitmap, color};
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so they remain the test's to delete.
    DeleteObject(color);
    DeleteObject(maskBitmap);
    ASSERT_NE(icon, nullptr);
    // ResizeIcon overwrites the handle it is given; this copy lets the test ask what became of the
    // old icon.
    HICON original = icon;
    ASSERT_TRUE(ResizeIcon(&icon, 7, 7));
    EXPECT_NE(icon, original);
    EXPECT_FALSE(DestroyIcon(original));  // already destroyed
    ICONINFO resized{};
    ASSERT_TRUE(GetIconInfo(icon, &resized));
    BITMAP bm{};
    GetObjectW(resized.hbmColor, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 7);
    EXPECT_EQ(bm.bmHeight, 7);
    // GetIconInfo hands out fresh bitmaps that its caller must delete.
    DeleteObject(resized.hbmColor);
    DeleteObject(resized.hbmMask);
    // Drawn over white: red in the middle.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP canvas = CreateBitmap(7, 7, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, canvas);
    RECT all{0, 0, 7, 7};
    // A bitmap made without bits has undefined contents, so it is painted before the icon goes
    // over it.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(GetPixel(dc, 3, 3), RGB(255, 0, 0));
    // The canvas must leave the DC before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);
    DestroyIcon(icon);

    HICON none = nullptr;
    EXPECT_FALSE(ResizeIcon(&none, 7, 7));
    EXPECT_FALSE(ResizeIcon(nullptr, 7, 7));
}

}  // namespace
