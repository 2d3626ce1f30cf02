/*
 * Builds the path of a folder beside the program file by cutting the program's path after its last
 * backslash and adding the name.
 */
#include "dialogs/PickerFolders.h"

#include "platform/crt.h"
#include "platform/kernel.h"
#include "ui/UiServices.h"

namespace {

CeString ProgramSubfolder(const WCHAR* name) {
    WCHAR path[MAX_PATH] = {};
    if (GetModuleFileNameW(ProgramModule(), path, MAX_PATH) == 0) return CeString(u"");
    WCHAR* slash = wcsrchr(path, u'\\');
    if (slash == nullptr) return CeString(u"");
    // Ends the text after the backslash, which the format below relies on: "\App\x.exe" becomes
    // "\App\".
    slash[1] = 0;
    CeString folder;
    folder.Format(u"%s%s\\", path, name);
    return folder;
}

}  // namespace

CeString GetIconsFolder() { return ProgramSubfolder(u"Icons"); }

CeString GetThemesFolder() { return ProgramSubfolder(u"Themes"); }
