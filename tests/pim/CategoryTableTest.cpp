// The category table: loading from the store, adding and deleting
// categories, colours and time filters in "categoryinfo.dat", and the icon
// files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "PimTestSupport.h"
#include "TempDevice.h"
#include "pim/CategoryItemsVariable.h"
#include "pim/CategoryTable.h"
#include "pim/PimCategoryRecords.h"
#include "platform/gdi.h"

namespace {

using namespace pimtest;

constexpr const WCHAR* kFolder = u"\\Program Files\\Palvero\\Assigned";
constexpr const WCHAR* kInfo = u"\\Program Files\\Palvero\\categoryinfo.dat";

HICON MakeIcon(int size) {
    HBITMAP color = CreateBitmap(size, size, 1, 32, nullptr);
    HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(color);
    DeleteObject(mask);
    return icon;
}

// An .ico file of plain 32-bit images, one of each size.
std::string IcoFile(std::initializer_list<int> sizes) {
    auto put = [](std::string& out, size_t at, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    std::string out(6 + 16 * sizes.size(), '\0');
    put(out, 2, 1, 2);
    put(out, 4, static_cast<uint32_t>(sizes.size()), 2);
    size_t entry = 6;
    for (const int size : sizes) {
        const size_t side = static_cast<size_t>(size);
        const size_t maskStride = (side + 31) / 32 * 4;
        std::string image(40 + side * side * 4 + maskStride * side, '\0');
        put(image, 0, 40, 4);
        put(image, 4, static_cast<uint32_t>(size), 4);
        put(image, 8, static_cast<uint32_t>(2 * size), 4);
        put(image, 12, 1, 2);
        put(image, 14, 32, 2);
        for (size_t pixel = 0; pixel < side * side; ++pixel) put(image, 40 + 4 * pixel, 0xFF0000FFu, 4);
        out[entry] = out[entry + 1] = static_cast<char>(size);
        put(out, entry + 4, 1, 2);
        put(out, entry + 6, 32, 2);
        put(out, entry + 8, static_cast<uint32_t>(image.size()), 4);
        put(out, entry + 12, static_cast<uint32_t>(out.size()), 4);
        out += image;
        entry += 16;
    }
    return out;
}

int IconWidth(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return 0;
    BITMAP bitmap{};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

class CategoryTableTest : public pal::testing::DeviceTest {
protected:
    void SetUp() override {
        UseLanguageModule(device_);
        CreateDirectoryW(u"\\Program Files", nullptr);
        CreateDirectoryW(u"\\Program Files\\Palvero", nullptr);
    }
    std::vector<std::u16string> Names() const {
        std::vector<std::u16string> names;
        for (int i = 0; i < table.GetCount(); ++i) names.emplace_back(table.GetName(i));
        return names;
    }
    std::vector<std::u16string> StoreNames() const {
        std::vector<CPimCategoryEntry> entries;
        ReadPimCategories(entries);
        std::vector<std::u16string> names;
        for (const auto& e : entries) names.emplace_back(e.name);
        return names;
    }
    std::string InfoText() const {
        return programtest::Utf16FileToUtf8(
            programtest::ReadDeviceFile(device_, "Program Files/Palvero/categoryinfo.dat"));
    }
    CCategoryTable table;
};

TEST_F(CategoryTableTest, LoadsTheStoresCategoriesSortedWithTheSpecials) {
    for (const WCHAR* name : {u"Travel", u"business", u"Alpha"}) AddCategoryRecord(name);
    table.Load(nullptr, kFolder, FALSE);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Alpha", u"business", u"Travel"}));
    EXPECT_EQ(std::u16string(table.GetIconFolder()), u"\\Program Files\\Palvero\\Assigned\\");
    EXPECT_NE(GetFileAttributesW(kFolder), INVALID_FILE_ATTRIBUTES);

    CCategoryEntry entry;
    ASSERT_TRUE(table.GetEntry(TRUE, 0, &entry));
    EXPECT_EQ(std::u16string(entry.name), std::u16string(PimText(851)));
    EXPECT_FALSE(entry.name.IsEmpty());
    ASSERT_TRUE(table.GetEntry(TRUE, 1, &entry));
    EXPECT_EQ(std::u16string(entry.name), u"Birthdays and anniversaries");
    ASSERT_TRUE(table.GetEntry(TRUE, 2, &entry));
    EXPECT_EQ(std::u16string(entry.name), u"Alpha");
    EXPECT_TRUE(table.GetEntry(TRUE, 4, &entry));
    EXPECT_FALSE(table.GetEntry(TRUE, 5, &entry));
    EXPECT_FALSE(table.GetEntry(FALSE, 3, &entry));
    EXPECT_FALSE(table.GetEntry(FALSE, -1, &entry));
    EXPECT_EQ(std::u16string(table.GetName(3)), u"");
}

TEST_F(CategoryTableTest, TheIconFolderCanBeBelowTheProgram) {
    WCHAR program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::u16string expected(program);
    expected.resize(expected.rfind(u'\\') + 1);
    expected += u"Assigned\\";
    table.Load(nullptr, u"Assigned", TRUE);
    EXPECT_EQ(std::u16string(table.GetIconFolder()), expected);
}

TEST_F(CategoryTableTest, AddingChecksNamesAndReportsWhatTheStoreRefused) {
    AddCategoryRecord(u"business");
    table.Load(nullptr, kFolder, FALSE);
    struct Case {
        const char* edge;
        std::u16string name;
        BOOL toStore;
        bool added;
    };
    const std::u16string longest(PIM_CATEGORY_NAME_MAX, u'x'), tooLong(PIM_CATEGORY_NAME_MAX + 1, u'y');
    const Case cases[] = {
        {"a name the table has, in other case", u"Business", TRUE, false},
        {"an empty name", u"", TRUE, false},
        {"the longest name the store takes", longest, TRUE, true},
        {"one character more, with the store", tooLong, TRUE, false},
        {"one character more, without the store", tooLong, FALSE, false},
        {"a name the store refuses (a comma)", u"A, B", TRUE, false},
        {"a name the store refuses (a line break)", u"Line\nbreak", TRUE, false},
        {"a new name", u"Personal", TRUE, true},
        {"a name learned without the store", u"Learned", FALSE, true},
    };
    for (const Case& c : cases) {
        const int before = table.GetCount();
        const int index = table.Add(c.name.c_str(), c.toStore);
        EXPECT_EQ(index >= 0, c.added) << c.edge;
        EXPECT_EQ(table.GetCount(), before + (c.added ? 1 : 0)) << c.edge;
        if (c.added) {
            EXPECT_EQ(std::u16string(table.GetName(index)), c.name) << c.edge;
        }
    }
    EXPECT_EQ(table.Add(nullptr, FALSE), -1);
    // What the store holds: the loaded name and the two written ones.
    EXPECT_EQ(StoreNames(), (std::vector<std::u16string>{u"business", longest, u"Personal"}));
    int index = -1;
    EXPECT_TRUE(table.Find(u"PERSONAL", &index));
    EXPECT_EQ(std::u16string(table.GetName(index)), u"Personal");
    EXPECT_FALSE(table.Find(u"", &index));
}

TEST_F(CategoryTableTest, RemoveKeepsTheRecordWithoutAName) {
    table.Load(nullptr, kFolder, FALSE);
    table.Add(u"Gone", FALSE);
    table.Add(u"Stays", FALSE);
    table.SetColor(u"Gone", RGB(1, 2, 3));
    EXPECT_TRUE(table.Remove(u"gone"));
    EXPECT_FALSE(table.Remove(u"gone"));
    EXPECT_EQ(table.GetCount(), 2);
    EXPECT_EQ(std::u16string(table.GetName(0)), u"");
    // A removed category leaves nothing in the information file.
    ASSERT_TRUE(table.SaveInfoFile(kInfo));
    EXPECT_EQ(InfoText(), "_NoCategories_=ffffffff\r\n_Event_=ffffffff\r\nStays=ffffffff\r\n");
}

TEST_F(CategoryTableTest, DeletingCountsUsesAndDeletesOnlyAnUnusedCategory) {
    AddCategoryRecord(u"Work");
    AddCategoryRecord(u"Idle");
    const CEOID t1 = WriteRecord(PIMDB_TASKS, {TextValue(PIMPR_SUBJECT, u"one"), TextValue(PIMPR_CATEGORIES, u"Work")});
    WriteRecord(PIMDB_CONTACTS, {TextValue(PIMPR_FILEAS, u"two"), TextValue(PIMPR_CATEGORIES, u"work")});
    table.Load(nullptr, kFolder, FALSE);

    int uses = -1;
    BOOL deleted = TRUE;
    EXPECT_TRUE(table.DeleteIfUnused(u"WORK", &uses, TRUE, &deleted));
    EXPECT_EQ(uses, 2);
    EXPECT_FALSE(deleted);
    EXPECT_TRUE(table.Find(u"Work", nullptr));

    // Asking first deletes nothing.
    EXPECT_FALSE(table.DeleteIfUnused(u"Idle", &uses, FALSE, &deleted));
    EXPECT_EQ(uses, 0);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(StoreNames(), (std::vector<std::u16string>{u"Work", u"Idle"}));
    EXPECT_FALSE(table.DeleteIfUnused(u"Idle", &uses, TRUE, &deleted));
    EXPECT_TRUE(deleted);
    EXPECT_EQ(StoreNames(), (std::vector<std::u16string>{u"Work"}));
    EXPECT_FALSE(table.Find(u"Idle", nullptr));

    EXPECT_FALSE(table.DeleteIfUnused(u"Unknown", &uses, TRUE, &deleted));
    EXPECT_FALSE(deleted);
    EXPECT_FALSE(table.DeleteIfUnused(u"", &uses, TRUE, &deleted));

    // Once no item bears it, it goes.
    WriteRecord(PIMDB_TASKS, {TextValue(PIMPR_CATEGORIES, u"")}, t1);
    CPimDatabase contacts(PIMDB_CONTACTS);
    CeDeleteRecord(contacts.handle.Get(), contacts.SeekFirst());
    EXPECT_FALSE(table.DeleteIfUnused(u"Work", &uses, TRUE, &deleted));
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(StoreNames().empty());
}

TEST_F(CategoryTableTest, ColoursAndTimeFiltersRoundTripThroughTheInformationFile) {
    for (const WCHAR* name : {u"Home", u"Work"}) AddCategoryRecord(name);
    table.Load(nullptr, kFolder, FALSE);
    // Top byte 0, red 0x40, green 0x80, blue 0xFF.
    table.SetColor(u"Home", RGB(0x40, 0x80, 0xFF));
    table.SetColor(u"_event_", RGB(0x12, 0x34, 0x56) | 0x7F000000u);
    CCategoryTimeFilter weekday{1, 1, 480, 1020, 0, 0, 0};
    table.SetTimeFilter(u"Work", &weekday);
    ASSERT_TRUE(table.SaveInfoFile(kInfo));
    EXPECT_EQ(InfoText(),
              "_NoCategories_=ffffffff\r\n_Event_=7f123456\r\nHome=004080ff\r\nWork=ffffffff\r\n"
              "Work.Time=480,1020\r\n");
    // Nothing is left beside the file.
    EXPECT_EQ(GetFileAttributesW(u"\\Program Files\\Palvero\\categoryinfo.dat.new"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesW(u"\\Program Files\\Palvero\\categoryinfo.dat.old"), INVALID_FILE_ATTRIBUTES);

    CCategoryTable again;
    again.Load(nullptr, kFolder, FALSE);
    again.LoadInfoFile(kInfo);
    BOOL has = FALSE;
    EXPECT_EQ(again.GetColorByName(u"home", 0, &has), RGB(0x40, 0x80, 0xFF));
    EXPECT_TRUE(has);
    EXPECT_EQ(again.GetColorByName(u"Work", 0x123, &has), 0x123u);
    EXPECT_FALSE(has);
    EXPECT_EQ(again.GetSpecialColor(CCategoryTable::kSpecialEvent, 0, &has), RGB(0x12, 0x34, 0x56) | 0x7F000000u);
    EXPECT_EQ(again.GetSpecialColor(CCategoryTable::kSpecialNoCategories, 7, &has), 7u);
    EXPECT_EQ(again.GetSpecialColor(2, 9, nullptr), 9u);
    CCategoryTimeFilter read;
    ASSERT_TRUE(again.GetTimeFilter(u"Work", &read));
    EXPECT_EQ(read.enabled, 1u);
    EXPECT_EQ(read.weekdayStart, 480u);
    EXPECT_EQ(read.weekdayEnd, 1020u);
    EXPECT_EQ(read.weekendOn, 0u);
    EXPECT_TRUE(again.HasTimeFilters());
}

TEST_F(CategoryTableTest, ACategoryNamedLikeATimeLineKeepsItsColourAndFilter) {
    for (const WCHAR* name : {u"Gifts", u"Gifts.Time", u"Trips.Times"}) AddCategoryRecord(name);
    table.Load(nullptr, kFolder, FALSE);
    table.SetColor(u"Gifts", RGB(1, 2, 3));
    table.SetColor(u"Gifts.Time", RGB(4, 5, 6));
    table.SetColor(u"Trips.Times", RGB(7, 8, 9));
    CCategoryTimeFilter gifts{1, 1, 480, 1020, 0, 0, 0};
    CCategoryTimeFilter giftsTime{1, 0, 0, 0, 1, 600, 720};
    table.SetTimeFilter(u"Gifts", &gifts);
    table.SetTimeFilter(u"Gifts.Time", &giftsTime);
    ASSERT_TRUE(table.SaveInfoFile(kInfo));

    CCategoryTable again;
    again.Load(nullptr, kFolder, FALSE);
    again.LoadInfoFile(kInfo);
    EXPECT_EQ(again.GetColorByName(u"Gifts", 0, nullptr), RGB(1, 2, 3));
    EXPECT_EQ(again.GetColorByName(u"Gifts.Time", 0, nullptr), RGB(4, 5, 6));
    EXPECT_EQ(again.GetColorByName(u"Trips.Times", 0, nullptr), RGB(7, 8, 9));
    CCategoryTimeFilter read;
    ASSERT_TRUE(again.GetTimeFilter(u"Gifts", &read));
    EXPECT_EQ(std::memcmp(&read, &gifts, sizeof read), 0);
    ASSERT_TRUE(again.GetTimeFilter(u"Gifts.Time", &read));
    EXPECT_EQ(std::memcmp(&read, &giftsTime, sizeof read), 0);
    ASSERT_TRUE(again.GetTimeFilter(u"Trips.Times", &read));
    EXPECT_EQ(read.enabled, 0u);
}

TEST_F(CategoryTableTest, TimeFilterLinesInEachForm) {
    AddCategoryRecord(u"Work");
    table.Load(nullptr, kFolder, FALSE);
    struct Case {
        const char* edge;
        CCategoryTimeFilter filter;
        const char* line;  // null: no line
    };
    const Case cases[] = {
        {"weekday part alone", {1, 1, 480, 1020, 0, 0, 0}, "Work.Time=480,1020"},
        {"weekend part alone", {1, 0, 0, 0, 1, 600, 720}, "Work.Time=,,600,720"},
        {"both parts", {1, 1, 480, 1020, 1, 600, 720}, "Work.Time=480,1020,600,720"},
        {"enabled without a part", {1, 0, 0, 0, 0, 0, 0}, nullptr},
        {"not enabled", {0, 1, 480, 1020, 0, 0, 0}, nullptr},
    };
    for (const Case& c : cases) {
        table.SetTimeFilter(u"Work", &c.filter);
        ASSERT_TRUE(table.SaveInfoFile(kInfo));
        const std::string text = InfoText();
        if (c.line) {
            EXPECT_NE(text.find(std::string(c.line) + "\r\n"), std::string::npos) << c.edge << ": " << text;
        } else {
            EXPECT_EQ(text.find(".Time"), std::string::npos) << c.edge;
        }
        // And it reads back as written.
        CCategoryTable again;
        again.Load(nullptr, kFolder, FALSE);
        again.LoadInfoFile(kInfo);
        CCategoryTimeFilter read;
        ASSERT_TRUE(again.GetTimeFilter(u"Work", &read));
        if (c.line) {
            EXPECT_EQ(read.weekdayOn, c.filter.weekdayOn) << c.edge;
            EXPECT_EQ(read.weekendEnd, c.filter.weekendEnd) << c.edge;
        }
    }
}

TEST_F(CategoryTableTest, InformationLinesAsTheReaderTakesThem) {
    AddCategoryRecord(u"Work");
    table.Load(nullptr, kFolder, FALSE);
    struct Case {
        const WCHAR* value;
        CCategoryTimeFilter expected;
    };
    const Case cases[] = {
        {u"480,1020", {1, 1, 480, 1020, 0, 0, 0}},
        {u",,600,720", {1, 0, 0, 0, 1, 600, 720}},
        {u"480,1020,600,720", {1, 1, 480, 1020, 1, 600, 720}},
        {u"480", {0, 0, 0, 0, 0, 0, 0}},  // half a pair counts for nothing
        {u"480,1020,600", {1, 1, 480, 1020, 0, 0, 0}},
        {u"", {0, 0, 0, 0, 0, 0, 0}},
        // A time past the day's end is its end; one too long for a number too.
        {u"1441,89999999999", {1, 1, 1440, 1440, 0, 0, 0}},
        {u",,0,4294967296", {1, 0, 0, 0, 1, 0, 1440}},
    };
    for (const Case& c : cases) {
        ReadCategoryInfoLine(u"Work.Time", c.value, &table);
        CCategoryTimeFilter read;
        table.GetTimeFilter(u"Work", &read);
        EXPECT_EQ(std::memcmp(&read, &c.expected, sizeof read), 0) << U8(c.value);
    }
    EXPECT_EQ(ReadCategoryInfoLine(u"Work", u"00102030", nullptr), 0);
    EXPECT_EQ(ReadCategoryInfoLine(nullptr, u"00102030", &table), 1);
    EXPECT_EQ(ReadCategoryInfoLine(u"Nobody", u"00102030", &table), 1);
    ReadCategoryInfoLine(u"Work", u"00102030", &table);
    EXPECT_EQ(table.GetColorByName(u"Work", 0, nullptr), RGB(0x10, 0x20, 0x30));
}

TEST_F(CategoryTableTest, AFileLeftBetweenTheRenamesIsStillRead) {
    AddCategoryRecord(u"Home");
    table.Load(nullptr, kFolder, FALSE);
    table.SetColor(u"Home", RGB(9, 8, 7));
    ASSERT_TRUE(table.SaveInfoFile(kInfo));
    ASSERT_TRUE(MoveFileW(kInfo, u"\\Program Files\\Palvero\\categoryinfo.dat.new"));
    CCategoryTable again;
    again.Load(nullptr, kFolder, FALSE);
    again.LoadInfoFile(kInfo);
    EXPECT_EQ(again.GetColorByName(u"Home", 0, nullptr), RGB(9, 8, 7));
}

TEST_F(CategoryTableTest, AWriteCutShortIsNeverReadAndTheNextSaveLeavesNothingBeside) {
    AddCategoryRecord(u"Home");
    table.Load(nullptr, kFolder, FALSE);
    table.SetColor(u"Home", RGB(9, 8, 7));
    ASSERT_TRUE(table.SaveInfoFile(kInfo));
    // As a kill leaves it in a save after one cut between its renames: the
    // last whole file moved aside as the old one, the next one begun.
    ASSERT_TRUE(MoveFileW(kInfo, u"\\Program Files\\Palvero\\categoryinfo.dat.old"));
    std::string half = "\xFF\xFE";
    for (char c : std::string("_NoCategories_=ffffffff\r\nHo")) half.append({c, '\0'});
    device_.WriteHostFile("Program Files/Palvero/categoryinfo.dat.tmp", half);
    CCategoryTable again;
    again.Load(nullptr, kFolder, FALSE);
    again.LoadInfoFile(kInfo);
    EXPECT_EQ(again.GetColorByName(u"Home", 0, nullptr), RGB(9, 8, 7));

    again.SetColor(u"Home", RGB(1, 2, 3));
    ASSERT_TRUE(again.SaveInfoFile(kInfo));
    EXPECT_NE(InfoText().find("Home=00010203\r\n"), std::string::npos) << InfoText();
    for (const WCHAR* beside :
         {u"\\Program Files\\Palvero\\categoryinfo.dat.new", u"\\Program Files\\Palvero\\categoryinfo.dat.old",
          u"\\Program Files\\Palvero\\categoryinfo.dat.tmp"})
        EXPECT_EQ(GetFileAttributesW(beside), INVALID_FILE_ATTRIBUTES) << U8(beside);
}

TEST_F(CategoryTableTest, TimeFiltersHideCategoriesAtTheirTimes) {
    for (const WCHAR* name : {u"Work", u"Weekend", u"Always"}) AddCategoryRecord(name);
    table.Load(nullptr, kFolder, FALSE);
    CCategoryTimeFilter work{1, 1, 480, 1020, 0, 0, 0};
    CCategoryTimeFilter weekend{1, 0, 0, 0, 1, 600, 720};
    table.SetTimeFilter(u"Work", &work);
    table.SetTimeFilter(u"Weekend", &weekend);
    struct Case {
        const char* edge;
        WORD dayOfWeek, hour, minute;
        std::vector<std::u16string> hidden;
    };
    const Case cases[] = {
        {"Monday 16:59", 1, 16, 59, {u"Weekend"}},
        {"Monday 17:00 (the end is excluded)", 1, 17, 0, {u"Weekend", u"Work"}},
        {"Monday 07:59", 1, 7, 59, {u"Weekend", u"Work"}},
        {"Saturday: a weekday-only filter hides all day", 6, 12, 0, {u"Weekend", u"Work"}},
        {"Sunday 10:00", 0, 10, 0, {u"Work"}},
    };
    for (const Case& c : cases) {
        SYSTEMTIME now = SystemTimeOf(2026, 3, 2, c.hour, c.minute);
        now.wDayOfWeek = c.dayOfWeek;
        CCategoryItemsVariable hidden;
        EXPECT_EQ(table.GetTimeFilteredCategoriesAt(now, hidden), static_cast<int>(c.hidden.size())) << c.edge;
        std::vector<std::u16string> names;
        for (int i = 0; i < hidden.GetCount(); ++i) names.emplace_back(hidden.GetItem(i));
        EXPECT_EQ(names, c.hidden) << c.edge;
    }
}

TEST_F(CategoryTableTest, IconFileNamesStayInsideTheFolder) {
    table.Load(nullptr, kFolder, FALSE);
    const std::u16string folder = u"\\Program Files\\Palvero\\Assigned\\";
    struct Case {
        const char* edge;
        std::u16string name;
        std::u16string file;
    };
    const Case cases[] = {
        {"the nine characters", u"a/b: c?", u"a_b_ c_.ico"},
        {"every one of them", u"\\/:*?\"<>|", u"_________.ico"},
        {"blanks at the start", u"  lead", u"__lead.ico"},
        {"a path out of the folder", u"..\\..\\Windows\\x", u".._.._Windows_x.ico"},
        {"dots alone", u"..", u"__.ico"},
    };
    for (const Case& c : cases) {
        CeString path;
        ASSERT_TRUE(table.GetIconPath(c.name.c_str(), path)) << c.edge;
        EXPECT_EQ(std::u16string(path), folder + c.file) << c.edge;
    }
    // A long name is shortened and told apart by a hash of the whole name
    // (the same for another case).
    const std::u16string longA = std::u16string(300, u'a') + u"/..", longB = std::u16string(300, u'a') + u"/.b";
    CeString a, b, upper;
    ASSERT_TRUE(table.GetIconPath(longA.c_str(), a));
    ASSERT_TRUE(table.GetIconPath(longB.c_str(), b));
    const std::u16string longAUpper = std::u16string(300, u'A') + u"/..";
    ASSERT_TRUE(table.GetIconPath(longAUpper.c_str(), upper));
    EXPECT_NE(std::u16string(a), std::u16string(b));
    EXPECT_EQ(std::u16string(a).size(), folder.size() + 48 + 9 + 4);
    EXPECT_EQ(std::u16string(a).substr(folder.size() + 48), std::u16string(upper).substr(folder.size() + 48));
    EXPECT_EQ(std::u16string(a).find(u'/'), std::u16string::npos);

    CeString none;
    EXPECT_FALSE(table.GetIconPath(u"", none));
    EXPECT_FALSE(table.GetIconPath(nullptr, none));

    WCHAR tooLong[260];
    for (int i = 0; i < 251; ++i) tooLong[i] = u'/';
    tooLong[251] = 0;
    EXPECT_FALSE(SanitizeFileName(tooLong));
    EXPECT_EQ(tooLong[0], u'/');
    WCHAR empty[1] = {0};
    EXPECT_FALSE(SanitizeFileName(empty));
}

TEST_F(CategoryTableTest, CopyingIconsReportsTheFileOperations) {
    AddCategoryRecord(u"Work");
    table.Load(nullptr, kFolder, FALSE);
    device_.WriteHostFile("icons/work.ico", "not really an icon");
    const WCHAR* source = u"\\icons\\work.ico";
    ASSERT_TRUE(SetFileAttributesW(source, FILE_ATTRIBUTE_READONLY));

    EXPECT_FALSE(table.CopyIconFile(u"Work", u"\\icons\\missing.ico"));
    EXPECT_FALSE(table.CopyIconFile(u"", source));
    ASSERT_TRUE(table.CopyIconFile(u"Work", source));
    const WCHAR* copy = u"\\Program Files\\Palvero\\Assigned\\Work.ico";
    // The program's copy stays replaceable; the user's file is untouched.
    EXPECT_EQ(GetFileAttributesW(copy) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_NE(GetFileAttributesW(source) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_TRUE(table.CopyIconFile(u"work", source));
    EXPECT_TRUE(table.RemoveCategoryIcon(u"Work"));
    EXPECT_EQ(GetFileAttributesW(copy), INVALID_FILE_ATTRIBUTES);
    // Nothing left to remove is no failure.
    EXPECT_TRUE(table.RemoveCategoryIcon(u"Work"));
    EXPECT_FALSE(table.RemoveCategoryIcon(u""));
}

TEST_F(CategoryTableTest, IconsAreLoadedOnceAndAgainAfterAChange) {
    AddCategoryRecord(u"Work");
    table.Load(nullptr, kFolder, FALSE);
    std::vector<std::u16string> asked;
    table.SetIconLoader([&asked](const WCHAR* path, int size, int* actual) -> HICON {
        if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) return nullptr;
        asked.emplace_back(path);
        *actual = size < 9 ? 7 : size;
        return MakeIcon(*actual);
    });
    int size = 0;
    EXPECT_EQ(table.GetIconByName(u"Work", 16, &size), nullptr);  // no file yet
    device_.WriteHostFile("icons/work.ico", "bytes");
    ASSERT_TRUE(table.SetCategoryIcon(u"Work", u"\\icons\\work.ico"));
    HICON first = table.GetIconByName(u"work", 16, &size);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(size, 16);
    EXPECT_EQ(table.GetIconAt(0, 16, nullptr), first);
    EXPECT_EQ(table.GetEntryIcon(TRUE, 2, 16, nullptr), first);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_NE(table.GetIconAt(0, 8, &size), nullptr);
    EXPECT_EQ(size, 7);
    EXPECT_EQ(asked.size(), 2u);

    // A new icon file: the cached icons go and the next request reads it.
    ASSERT_TRUE(table.SetCategoryIcon(u"Work", u"\\icons\\work.ico"));
    HICON second = table.GetIconAt(0, 16, nullptr);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_FALSE(DestroyIcon(first));  // the replaced icon is gone already

    // The specials have their fixed file names.
    ASSERT_TRUE(table.SetSpecialIcon(CCategoryTable::kSpecialEvent, u"\\icons\\work.ico"));
    EXPECT_NE(table.GetSpecialIcon(CCategoryTable::kSpecialEvent, 16, nullptr), nullptr);
    EXPECT_EQ(asked.back(), u"\\Program Files\\Palvero\\Assigned\\_Event_.ico");
    EXPECT_EQ(table.GetSpecialIcon(2, 16, nullptr), nullptr);
    EXPECT_EQ(table.GetIconAt(5, 16, nullptr), nullptr);
    EXPECT_EQ(table.GetEntryIcon(TRUE, -1, 16, nullptr), nullptr);
}

TEST_F(CategoryTableTest, IconsAreKeptBySizeClassAndTheSmallestAreShrunkTo7) {
    AddCategoryRecord(u"Work");
    table.Load(nullptr, kFolder, FALSE);
    int loads = 0;
    table.SetIconLoader([&loads](const WCHAR* path, int size, int* actual) {
        ++loads;
        return LoadCategoryIconFile(path, size, actual);
    });
    device_.WriteHostFile("icons/work.ico", IcoFile({9, 16}));
    ASSERT_TRUE(table.SetCategoryIcon(u"Work", u"\\icons\\work.ico"));

    struct Case {
        int asked;
        int reported;
        int loadsAfter;  // one load per size class
    };
    const Case cases[] = {{8, 7, 1}, {3, 7, 1}, {16, 16, 2}, {21, 16, 2}, {9, 9, 3}, {11, 9, 3}};
    for (const Case& c : cases) {
        int size = 0;
        HICON icon = table.GetIconAt(0, c.asked, &size);
        ASSERT_NE(icon, nullptr) << c.asked;
        EXPECT_EQ(size, c.reported) << c.asked;
        EXPECT_EQ(IconWidth(icon), c.reported) << c.asked;
        EXPECT_EQ(table.GetIconAt(0, c.reported < 9 ? 8 : c.reported, nullptr), icon) << c.asked;
        EXPECT_EQ(loads, c.loadsAfter) << c.asked;
    }
}

}  // namespace
