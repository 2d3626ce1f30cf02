// CAppFolders: the program's folders and data files, all below the folder of
// the program file ("\Program Files\Palvero\"). Every path ends with a
// backslash when it is a folder.
#pragma once

#include "platform/types.h"

// Folders (CApplication::GetFolder).
constexpr int APPFOLDER_PROGRAM = 0;
constexpr int APPFOLDER_ICONS = 1;
constexpr int APPFOLDER_ASSIGNED = 2;
constexpr int APPFOLDER_THEMES = 3;
constexpr int APPFOLDER_OEM = 4;
constexpr int APPFOLDER_VIEWS = 5;
constexpr int APPFOLDER_UPDATES = 6;
constexpr int APPFOLDER_IMAGES = 7;
constexpr int APPFOLDER_IMAGES_APPT = 8;
constexpr int APPFOLDER_IMAGES_TASK = 9;
constexpr int APPFOLDER_IMAGES_NOITEMS = 10;
constexpr int APPFOLDER_THEME_BACKUP = 11;

// Data files (CApplication::GetDataFile).
constexpr int DATAFILE_OPTIONS = 0;
constexpr int DATAFILE_COLORS = 1;
constexpr int DATAFILE_CATEGORYINFO = 2;
constexpr int DATAFILE_NOITEMS = 3;
constexpr int DATAFILE_APPTBKG = 4;
constexpr int DATAFILE_TASKBKG = 5;

// Names of a theme's files (CApplication::GetThemeFileName).
constexpr int THEMEFILE_NOITEMS_BMP = 0;
constexpr int THEMEFILE_APPTBKG_BMP = 1;
constexpr int THEMEFILE_TASKBKG_BMP = 2;
constexpr int THEMEFILE_NOITEMS = 3;
constexpr int THEMEFILE_APPTBKG = 4;
constexpr int THEMEFILE_TASKBKG = 5;
constexpr int THEMEFILE_PALETTE = 6;
constexpr int THEMEFILE_COLORS = 7;
constexpr int THEMEFILE_BACKUP = 8;

// The update package a download leaves in the Updates folder.
constexpr WCHAR kUpdatePackageName[] = u"PalveroUpdate.cab";

class CAppFolders {
public:
    static constexpr int kFolderCount = 7;  // Icons to Images
    static constexpr int kFileCount = 6;

    CAppFolders() = default;
    CAppFolders(const CAppFolders&) = delete;
    CAppFolders& operator=(const CAppFolders&) = delete;

    // The program folder is the program file's path up to and including its
    // last backslash; the folder and file paths are made from it.
    void Build(const WCHAR* programPath);
    // Creates Assigned, Themes, Views, Updates and Images when missing (Icons
    // and OEM come with the program); a folder that cannot be made is no
    // error.
    void CreateFolders() const;

    // Empty for an unknown index. Indexes 8 to 11 are formatted into one
    // buffer shared by those four, valid until the next such call (UI thread).
    const WCHAR* GetFolder(int index);
    // The bare name with `nameOnly`, else the full path (0 to 2 in the
    // program folder, 3 to 5 in Images); empty for an unknown index.
    const WCHAR* GetDataFile(int index, BOOL nameOnly) const;
    static const WCHAR* GetThemeFileName(int index);

    // Deletes the update package left in Updates; a missing one is no error.
    void DeleteUpdatePackage() const;

private:
    WCHAR program[MAX_PATH] = {};
    WCHAR folders[kFolderCount][MAX_PATH] = {};
    WCHAR files[kFileCount][MAX_PATH] = {};
    WCHAR subfolder[MAX_PATH] = {};  // the shared buffer of indexes 8 to 11
};
