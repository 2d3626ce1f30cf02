// The category icons: one ".ico" file per category in the icon folder,
// named after the category, and the icons loaded from them.
#include "pim/CategoryTable.h"

#include "platform/crt.h"
#include "platform/gdi.h"
#include "utilities/IconFile.h"
#include "utilities/IconSize.h"
#include "utilities/ResizeIcon.h"
#include "utilities/ScopedHandle.h"

namespace {

const WCHAR kFileNameCharacters[] = u"\\/:*?\"<>|";

// A longer name keeps this many characters and gets "~" and a hash of the
// whole name, so that the file name stays short and inside the folder, and
// two names never share a file.
constexpr size_t kLongNameKeep = 48;
constexpr size_t kLongName = 64;

const WCHAR* SpecialFileName(int special) {
    return special == CCategoryTable::kSpecialNoCategories ? u"_NoCategories_" : u"_Event_";
}

// FNV-1a over the name's upper-cased characters: names that differ only in
// case are one category and share the file.
DWORD NameHash(const WCHAR* name) {
    DWORD hash = 2166136261u;
    for (const WCHAR* p = name; *p; ++p) {
        const WCHAR c = towupper(*p);
        hash = (hash ^ (c & 0xFF)) * 16777619u;
        hash = (hash ^ (c >> 8)) * 16777619u;
    }
    return hash;
}

}  // namespace

BOOL SanitizeFileName(WCHAR* name) {
    if (!name || !*name) return FALSE;
    const size_t length = wcslen(name);
    if (length > 250) return FALSE;
    for (WCHAR* p = name; *p == u' '; ++p) *p = u'_';
    for (WCHAR* p = name; *p; ++p)
        if (wcschr(kFileNameCharacters, *p) || *p < 0x20) *p = u'_';
    return TRUE;
}

BOOL CCategoryTable::GetIconPath(const WCHAR* name, CeString& out) const {
    out = CeString();
    if (!name || !*name) return FALSE;
    std::u16string file(name);
    if (file.size() > kLongName) {
        WCHAR hash[16];
        swprintf(hash, 16, u"~%08x", static_cast<unsigned>(NameHash(name)));
        file.resize(kLongNameKeep);
        file += hash;
    }
    SanitizeFileName(file.data());
    // A name of dots alone would name the folder or its parent.
    if (file.find_first_not_of(u'.') == std::u16string::npos) file.assign(file.size(), u'_');
    WCHAR folder[MAX_PATH];
    {
        Lock guard(*this);
        wcscpy(folder, iconFolder);
    }
    out = folder;
    out.Append(file.c_str());
    out.Append(u".ico");
    return TRUE;
}

BOOL CCategoryTable::CopyIconFile(const WCHAR* name, const WCHAR* source) {
    CeString path;
    if (!GetIconPath(name, path)) return FALSE;
    if (!source || !*source) {
        // No icon to take away counts as taken away.
        return DeleteFileW(path) || GetLastError() == ERROR_FILE_NOT_FOUND;
    }
    if (!CopyFileW(source, path, FALSE)) return FALSE;
    // A copy of a read-only file is read-only too; the copy is the
    // program's own and must stay replaceable and deletable. The file the
    // user chose is left as it is.
    const DWORD attributes = GetFileAttributesW(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        SetFileAttributesW(path, attributes & ~FILE_ATTRIBUTE_READONLY);
    return TRUE;
}

BOOL CCategoryTable::SetCategoryIcon(const WCHAR* name, const WCHAR* source) {
    const BOOL copied = CopyIconFile(name, source);
    Lock guard(*this);
    const int index = FindLocked(name);
    if (index >= 0) DestroyIcons(records[static_cast<size_t>(index)]);
    return copied;
}

BOOL CCategoryTable::SetSpecialIcon(int special, const WCHAR* source) {
    if (!SpecialRecord(special)) return FALSE;
    const BOOL copied = CopyIconFile(SpecialFileName(special), source);
    Lock guard(*this);
    DestroyIcons(specials[special]);
    return copied;
}

BOOL CCategoryTable::RemoveCategoryIcon(const WCHAR* name) {
    if (!name || !*name) return FALSE;
    return SetCategoryIcon(name, nullptr);
}

BOOL CCategoryTable::RemoveSpecialIcon(int special) { return SetSpecialIcon(special, nullptr); }

HICON LoadCategoryIconFile(const WCHAR* path, int size, int* actualSize) {
    const int drawn = DrawnIconSize(size);
    const int loadSize = drawn == kSmallestIconSize ? SnapIconSize(drawn, nullptr) : drawn;
    CIconFile file;
    HICON loaded = nullptr;
    if (file.LoadFromFile(path, loadSize, 0, TRUE, &loaded) != ICONLOAD_OK) return nullptr;
    ScopedIcon icon(loaded);
    if (drawn != loadSize) {
        // ResizeIcon replaces the icon or leaves it as it was; one that
        // cannot be shrunk is not handed out at the wrong size.
        HICON resized = icon.Release();
        const BOOL shrunk = ResizeIcon(&resized, drawn, drawn);
        icon.Reset(resized);
        if (!shrunk) return nullptr;
    }
    if (actualSize) *actualSize = drawn;
    return icon.Release();
}

HICON CCategoryTable::GetRecordIcon(CCategoryRecord& record, const WCHAR* fileName, int size, int* sizeOut) {
    // Every size of one class shares the class's icon.
    const int drawn = DrawnIconSize(size);
    const auto cached = record.icons.find(drawn);
    if (cached != record.icons.end()) {
        if (sizeOut) *sizeOut = cached->second.size;
        return cached->second.handle.Get();
    }
    if (!fileName || !*fileName || !iconLoader) return nullptr;
    CeString path;
    if (!GetIconPath(fileName, path)) return nullptr;
    int actual = size;
    HICON icon = iconLoader(path, size, &actual);
    if (!icon) return nullptr;
    record.icons[drawn] = CCategoryRecord::Icon{ScopedIcon(icon), actual};
    if (sizeOut) *sizeOut = actual;
    return icon;
}

HICON CCategoryTable::GetIconAt(int index, int size, int* sizeOut) {
    Lock guard(*this);
    if (index < 0 || index >= static_cast<int>(records.size())) return nullptr;
    CCategoryRecord& record = records[static_cast<size_t>(index)];
    const CeString name = record.name;
    return GetRecordIcon(record, name, size, sizeOut);
}

HICON CCategoryTable::GetSpecialIcon(int special, int size, int* sizeOut) {
    Lock guard(*this);
    CCategoryRecord* record = SpecialRecord(special);
    if (!record) return nullptr;
    return GetRecordIcon(*record, SpecialFileName(special), size, sizeOut);
}

HICON CCategoryTable::GetIconByName(const WCHAR* name, int size, int* sizeOut) {
    Lock guard(*this);
    const int index = FindLocked(name);
    return index < 0 ? nullptr : GetIconAt(index, size, sizeOut);
}

HICON CCategoryTable::GetEntryIcon(BOOL withSpecials, int index, int size, int* sizeOut) {
    if (!withSpecials) return GetIconAt(index, size, sizeOut);
    if (index == 0 || index == 1) return GetSpecialIcon(index, size, sizeOut);
    return index >= 2 ? GetIconAt(index - 2, size, sizeOut) : nullptr;
}
