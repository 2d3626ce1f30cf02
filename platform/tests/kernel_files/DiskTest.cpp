/*
 * Checks how a device profile's store and storage cards appear through the flash card search, the
 * file attributes and the free space calls. Each test builds a TempDevice whose profile is
 * adjusted by a function before the calls run. Enumerating the cards has a side effect the tests
 * depend on: it creates the card folders, so a test that needs paths on a card enumerates first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "KernelTestSupport.h"
#include "TempDevice.h"
#include "device/Profile.h"
#include "platform/kernel.h"
#include "runtime/Utf.h"

namespace {

using pal::testing::ScopedHandle;
using pal::testing::TempDevice;

constexpr std::uint64_t kGiB = 1ull << 30;
constexpr std::uint64_t kMiB = 1ull << 20;

// The sizes all differ, so an answer taken from the wrong volume, or free space mistaken for the
// total, fails a comparison.
void TwoCards(pal::Profile& p) {
    p.storeSize = 96 * kMiB;
    p.storeFree = 40 * kMiB;
    p.storageCards = {{"Storage Card", 2 * kGiB, 1536 * kMiB}, {"SD Card", 8 * kGiB, 6 * kGiB}};
}

// Returns the card names in the order found and, if asked, their attributes at matching positions.
// A search that finds nothing gives an empty list.
std::vector<std::string> CardNames(std::vector<DWORD>* attributes = nullptr) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFlashCard(&data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        names.push_back(pal::ToUtf8(data.cFileName));
        if (attributes) attributes->push_back(data.dwFileAttributes);
    } while (FindNextFlashCard(find, &data));
    // The last error is read before FindClose, which could change it. It tells a finished search
    // from one that broke off.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(find));
    return names;
}

TEST(StorageCards, EnumerationMakesTheCardFolders) {
    TempDevice device("pocketpc", TwoCards);
    // This has to come before CardNames, which makes the folder.
    EXPECT_FALSE(std::filesystem::exists(device.HostPath("SD Card")));
    std::vector<DWORD> attributes;
    EXPECT_EQ(CardNames(&attributes), (std::vector<std::string>{"Storage Card", "SD Card"}));
    EXPECT_EQ(attributes, (std::vector<DWORD>(2, FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY)));
    EXPECT_TRUE(std::filesystem::is_directory(device.HostPath("SD Card")));
    // The card folders read as cards everywhere, in any case.
    EXPECT_EQ(GetFileAttributesW(u"\\storage card"), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY);
    // The temporary mark belongs to the card's own folder; a folder made inside it reads as a
    // plain directory.
    ASSERT_TRUE(CreateDirectoryW(u"\\Storage Card\\Sub", nullptr));
    EXPECT_EQ(GetFileAttributesW(u"\\Storage Card\\Sub"), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_FALSE(RemoveDirectoryW(u"\\SD Card"));
    WIN32_FIND_DATAW data;
    ScopedHandle root(FindFirstFileW(u"\\SD*", &data));
    ASSERT_TRUE(root.IsValid());
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY);
}

TEST(StorageCards, AnExistingFolderKeepsItsCase) {
    TempDevice device("pocketpc", TwoCards);
    // The folder exists before the enumeration, which must adopt it with its lower-case name
    // instead of making a second one beside it.
    std::filesystem::create_directory(device.HostPath("storage card"));
    EXPECT_EQ(CardNames(), (std::vector<std::string>{"storage card", "SD Card"}));
}

TEST(StorageCards, NoCards) {
    TempDevice device("pocketpc", [](pal::Profile& p) { p.storageCards.clear(); });
    WIN32_FIND_DATAW data;
    EXPECT_EQ(FindFirstFlashCard(&data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
}

TEST(FreeSpace, TheStoreOrTheCardAPathIsOn) {
    TempDevice device("pocketpc", TwoCards);
    // Creates the card folders, without which \SD Card\Music could not be made.
    ASSERT_EQ(CardNames().size(), 2u);
    ASSERT_TRUE(CreateDirectoryW(u"\\SD Card\\Music", nullptr));
    ASSERT_TRUE(CreateDirectoryW(u"\\My Documents", nullptr));
    const struct {
        const WCHAR* path;
        std::uint64_t total;
        std::uint64_t free;
    } cases[] = {
        {nullptr, 96 * kMiB, 40 * kMiB},
        {u"\\", 96 * kMiB, 40 * kMiB},
        {u"\\My Documents", 96 * kMiB, 40 * kMiB},
        {u"\\Storage Card", 2 * kGiB, 1536 * kMiB},
        {u"\\sd card\\MUSIC\\", 8 * kGiB, 6 * kGiB},
    };
    for (const auto& c : cases) {
        // A null path is a real case, meaning the store, and cannot be converted for the trace.
        SCOPED_TRACE(c.path ? pal::ToUtf8(c.path) : "(null)");
        ULARGE_INTEGER toCaller{}, total{}, totalFree{};
        ASSERT_TRUE(GetDiskFreeSpaceExW(c.path, &toCaller, &total, &totalFree));
        EXPECT_EQ(total.QuadPart, c.total);
        EXPECT_EQ(totalFree.QuadPart, c.free);
        EXPECT_EQ(toCaller.QuadPart, c.free);
    }
    ULARGE_INTEGER free{};
    EXPECT_FALSE(GetDiskFreeSpaceExW(u"\\Missing", &free, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(GetDiskFreeSpaceExW(u"\\..", &free, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST(FreeSpace, StoreInformationIsClampedTo32Bits) {
    {
        // The block ends the first device before the second is built, so the two do not overlap.
        TempDevice device("pocketpc", TwoCards);
        STORE_INFORMATION info{};
        ASSERT_TRUE(GetStoreInformation(&info));
        EXPECT_EQ(info.dwStoreSize, 96 * kMiB);
        EXPECT_EQ(info.dwFreeSize, 40 * kMiB);
        EXPECT_FALSE(GetStoreInformation(nullptr));
    }
    TempDevice big("pocketpc", [](pal::Profile& p) {
        p.storeSize = 16 * kGiB;
        p.storeFree = 5 * kGiB;
    });
    STORE_INFORMATION info{};
    ASSERT_TRUE(GetStoreInformation(&info));
    // Cutting 16 GiB to 32 bits would give 0, and 5 GiB would become 1 GiB; both must read as the
    // largest 32-bit value. The 64-bit call below still gives the full size.
    EXPECT_EQ(info.dwStoreSize, 0xFFFFFFFFu);
    EXPECT_EQ(info.dwFreeSize, 0xFFFFFFFFu);
    ULARGE_INTEGER total{};
    ASSERT_TRUE(GetDiskFreeSpaceExW(u"\\", nullptr, &total, nullptr));
    EXPECT_EQ(total.QuadPart, 16 * kGiB);
}

}  // namespace
