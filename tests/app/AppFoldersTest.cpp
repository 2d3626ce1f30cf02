/*
 * Checks how CAppFolders turns the path of the running program into the folders and data files the
 * program uses, and how it makes and clears them on disk. The fixture calls Build once before each
 * of its tests, and the lookups then work from that path by index. The lookup tests compare
 * strings alone, while the folder and update package tests also act on the temporary device's file
 * system.
 */
#include <gtest/gtest.h>

#include <string>

#include "TempDevice.h"
#include "app/AppFolders.h"
#include "platform/kernel.h"

namespace {

class AppFoldersTest : public pal::testing::DeviceTest {
protected:
    // Build takes the path of the executable, not of its folder: the part after the last backslash
    // is dropped and the backslash kept, so the program folder becomes "\Program Files\Palvero\".
    void SetUp() override { folders.Build(u"\\Program Files\\Palvero\\Palvero.exe"); }
    CAppFolders folders;
};

TEST_F(AppFoldersTest, FoldersLieBelowTheProgramFolder) {
    struct Case {
        int index;
        const char16_t* path;
    } cases[] = {
        {APPFOLDER_PROGRAM, u"\\Program Files\\Palvero\\"},
        {APPFOLDER_ICONS, u"\\Program Files\\Palvero\\Icons\\"},
        {APPFOLDER_ASSIGNED, u"\\Program Files\\Palvero\\Assigned\\"},
        {APPFOLDER_THEMES, u"\\Program Files\\Palvero\\Themes\\"},
        {APPFOLDER_OEM, u"\\Program Files\\Palvero\\OEM\\"},
        {APPFOLDER_VIEWS, u"\\Program Files\\Palvero\\Views\\"},
        {APPFOLDER_UPDATES, u"\\Program Files\\Palvero\\Updates\\"},
        {APPFOLDER_IMAGES, u"\\Program Files\\Palvero\\Images\\"},
        {APPFOLDER_IMAGES_APPT, u"\\Program Files\\Palvero\\Images\\Appt\\"},
        {APPFOLDER_IMAGES_TASK, u"\\Program Files\\Palvero\\Images\\Task\\"},
        {APPFOLDER_IMAGES_NOITEMS, u"\\Program Files\\Palvero\\Images\\NoItems\\"},
        {APPFOLDER_THEME_BACKUP, u"\\Program Files\\Palvero\\Themes\\My Backup\\"},
        {12, u""},
        {-1, u""},
    };
    // Each result is copied into a string before the next lookup. The indexes 12 and -1 name no
    // folder and give an empty string, not null.
    for (const Case& c : cases) EXPECT_EQ(std::u16string(folders.GetFolder(c.index)), c.path) << c.index;
}

TEST_F(AppFoldersTest, SubfoldersShareOneBuffer) {
    const WCHAR* backup = folders.GetFolder(APPFOLDER_THEME_BACKUP);
    const WCHAR* appt = folders.GetFolder(APPFOLDER_IMAGES_APPT);
    EXPECT_EQ(backup, appt);
    // The pointer fetched for the theme backup now reads as the Appt folder, because the second
    // call rewrote the buffer. A caller that needs two subfolders must copy the first.
    EXPECT_EQ(std::u16string(backup), u"\\Program Files\\Palvero\\Images\\Appt\\");
}

TEST_F(AppFoldersTest, DataFilesByNameAndPath) {
    struct Case {
        int index;
        const char16_t* name;
        const char16_t* path;
    } cases[] = {
        {DATAFILE_OPTIONS, u"palvero.dat", u"\\Program Files\\Palvero\\palvero.dat"},
        {DATAFILE_COLORS, u"palverocolors.dat", u"\\Program Files\\Palvero\\palverocolors.dat"},
        {DATAFILE_CATEGORYINFO, u"categoryinfo.dat", u"\\Program Files\\Palvero\\categoryinfo.dat"},
        {DATAFILE_NOITEMS, u"noitems.bmp", u"\\Program Files\\Palvero\\Images\\noitems.bmp"},
        {DATAFILE_APPTBKG, u"apptbkg.bmp", u"\\Program Files\\Palvero\\Images\\apptbkg.bmp"},
        {DATAFILE_TASKBKG, u"taskbkg.bmp", u"\\Program Files\\Palvero\\Images\\taskbkg.bmp"},
        {6, u"", u""},
    };
    for (const Case& c : cases) {
        // TRUE asks for the bare file name, FALSE for the full path. The .dat files lie beside the
        // program and the bitmaps in Images.
        EXPECT_EQ(std::u16string(folders.GetDataFile(c.index, TRUE)), c.name) << c.index;
        EXPECT_EQ(std::u16string(folders.GetDataFile(c.index, FALSE)), c.path) << c.index;
    }
    // Called on the class, so these names need no Build; an unknown index such as 9 gives an empty
    // string.
    EXPECT_EQ(std::u16string(CAppFolders::GetThemeFileName(THEMEFILE_BACKUP)), u"My Backup");
    EXPECT_EQ(std::u16string(CAppFolders::GetThemeFileName(THEMEFILE_PALETTE)), u"palette.dat");
    EXPECT_EQ(std::u16string(CAppFolders::GetThemeFileName(9)), u"");
}

TEST_F(AppFoldersTest, CreatesTheFiveWritableFolders) {
    // CreateDirectoryW makes one level at a time, so both parents must exist before CreateFolders
    // runs.
    CreateDirectoryW(u"\\Program Files", nullptr);
    CreateDirectoryW(u"\\Program Files\\Palvero", nullptr);
    folders.CreateFolders();
    folders.CreateFolders();  // existing folders are left alone
    for (int index : {APPFOLDER_ASSIGNED, APPFOLDER_THEMES, APPFOLDER_VIEWS, APPFOLDER_UPDATES, APPFOLDER_IMAGES})
        EXPECT_NE(GetFileAttributesW(folders.GetFolder(index)) & FILE_ATTRIBUTE_DIRECTORY, 0u) << index;
    for (int index : {APPFOLDER_ICONS, APPFOLDER_OEM})
        EXPECT_EQ(GetFileAttributesW(folders.GetFolder(index)), INVALID_FILE_ATTRIBUTES) << index;
}

TEST_F(AppFoldersTest, DeletesTheUpdatePackage) {
    device_.WriteHostFile("Program Files/Palvero/Updates/PalveroUpdate.cab", "cab");
    // Proves the package was there, or the check after the deletion would pass without anything
    // deleted.
    EXPECT_NE(GetFileAttributesW(u"\\Program Files\\Palvero\\Updates\\PalveroUpdate.cab"), INVALID_FILE_ATTRIBUTES);
    folders.DeleteUpdatePackage();
    EXPECT_EQ(GetFileAttributesW(u"\\Program Files\\Palvero\\Updates\\PalveroUpdate.cab"), INVALID_FILE_ATTRIBUTES);
    folders.DeleteUpdatePackage();  // a missing package is no error
}

TEST(AppFolders, AProgramPathWithoutAFolderGivesRootlessNames) {
    CAppFolders folders;
    // Without a backslash the program folder is empty, so "Icons\" is appended to nothing.
    folders.Build(u"Palvero.exe");
    EXPECT_EQ(std::u16string(folders.GetFolder(APPFOLDER_PROGRAM)), u"");
    EXPECT_EQ(std::u16string(folders.GetFolder(APPFOLDER_ICONS)), u"Icons\\");
    folders.Build(nullptr);
    EXPECT_EQ(std::u16string(folders.GetDataFile(DATAFILE_OPTIONS, FALSE)), u"palvero.dat");
}

}  // namespace
