/*
 * Build derives the fixed folder and file paths from the program file's path and keeps them in the
 * object's buffers. The other members look these up or hand them to the system, so Build has to
 * run first; until then the buffers hold empty strings. Only the four deeper folders are formatted
 * on request, and the theme file names need no object at all.
 */
#include "app/AppFolders.h"

#include <initializer_list>

#include "platform/crt.h"
#include "platform/kernel.h"

namespace {

// Entry i belongs to folder index i + 1, since index 0 is the program folder; keep the order in
// step with the APPFOLDER constants.
constexpr const WCHAR* kFolderNames[CAppFolders::kFolderCount] = {u"Icons", u"Assigned", u"Themes", u"OEM",
                                                                  u"Views", u"Updates",  u"Images"};
constexpr const WCHAR* kFileNames[CAppFolders::kFileCount] = {u"palvero.dat", u"palverocolors.dat", u"categoryinfo.dat",
                                                              u"noitems.bmp", u"apptbkg.bmp",       u"taskbkg.bmp"};
constexpr const WCHAR* kThemeFileNames[] = {u"noitems.bmp", u"apptbkg.bmp", u"taskbkg.bmp", u"noitems",  u"apptbkg",
                                            u"taskbkg",     u"palette.dat", u"colors.dat",  u"My Backup"};

}  // namespace

void CAppFolders::Build(const WCHAR* programPath) {
    program[0] = 0;
    if (programPath) {
        const WCHAR* slash = wcsrchr(programPath, u'\\');
        // The + 1 keeps the backslash: "\Apps\x.exe" has its last one at 5, so 6 characters are
        // copied. Without a backslash the length is 0 and the paths become relative.
        const size_t length = slash ? static_cast<size_t>(slash - programPath) + 1 : 0;
        // Leaves room for the terminator, which wcsncpy does not add here. A longer folder leaves
        // the program path empty.
        if (length < MAX_PATH) {
            wcsncpy(program, programPath, length);
            program[length] = 0;
        }
    }
    for (int i = 0; i < kFolderCount; ++i) swprintf(folders[i], MAX_PATH, u"%s%s\\", program, kFolderNames[i]);
    // Needs the folders formatted above: file 3 becomes folders[6] followed by "noitems.bmp".
    for (int i = 0; i < kFileCount; ++i)
        swprintf(files[i], MAX_PATH, u"%s%s", i < 3 ? program : folders[APPFOLDER_IMAGES - 1], kFileNames[i]);
}

void CAppFolders::CreateFolders() const {
    for (int index : {APPFOLDER_ASSIGNED, APPFOLDER_THEMES, APPFOLDER_VIEWS, APPFOLDER_UPDATES, APPFOLDER_IMAGES})
        CreateDirectoryW(folders[index - 1], nullptr);
}

const WCHAR* CAppFolders::GetFolder(int index) {
    if (index == APPFOLDER_PROGRAM) return program;
    if (index >= APPFOLDER_ICONS && index <= APPFOLDER_IMAGES) return folders[index - 1];
    const WCHAR* parent = nullptr;
    const WCHAR* name = nullptr;
    switch (index) {
        case APPFOLDER_IMAGES_APPT:
            parent = folders[APPFOLDER_IMAGES - 1];
            name = u"Appt";
            break;
        case APPFOLDER_IMAGES_TASK:
            parent = folders[APPFOLDER_IMAGES - 1];
            name = u"Task";
            break;
        case APPFOLDER_IMAGES_NOITEMS:
            parent = folders[APPFOLDER_IMAGES - 1];
            name = u"NoItems";
            break;
        case APPFOLDER_THEME_BACKUP:
            parent = folders[APPFOLDER_THEMES - 1];
            name = u"My Backup";
            break;
        default: return u"";
    }
    // Overwrites the text an earlier call for indexes 8 to 11 returned.
    swprintf(subfolder, MAX_PATH, u"%s%s\\", parent, name);
    return subfolder;
}

const WCHAR* CAppFolders::GetDataFile(int index, BOOL nameOnly) const {
    if (index < 0 || index >= kFileCount) return u"";
    return nameOnly ? kFileNames[index] : files[index];
}

const WCHAR* CAppFolders::GetThemeFileName(int index) {
    if (index < 0 || index >= static_cast<int>(sizeof kThemeFileNames / sizeof kThemeFileNames[0])) return u"";
    return kThemeFileNames[index];
}

void CAppFolders::DeleteUpdatePackage() const {
    WCHAR path[MAX_PATH];
    swprintf(path, MAX_PATH, u"%s%s", folders[APPFOLDER_UPDATES - 1], kUpdatePackageName);
    DeleteFileW(path);
}
