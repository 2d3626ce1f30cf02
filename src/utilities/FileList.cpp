/*
 * Reads a folder in two searches, one to count the entries and one to store the names that the
 * virtual Accept lets through. Only names are stored; full paths are put together on request from
 * the folder kept by the last Load.
 */
#include "utilities/FileList.h"

#include "platform/crt.h"
#include "utilities/ScopedHandle.h"

CFileList::CFileList() { folder[0] = 0; }

CFileList::~CFileList() { Clear(); }

void CFileList::Clear() {
    items.clear();
    folder[0] = 0;
}

BOOL CFileList::Accept(const WIN32_FIND_DATAW*) { return TRUE; }

int CFileList::Load(const WCHAR* path, const WCHAR* pattern) {
    Clear();
    if (!path) return 0;
    const size_t length = wcslen(path);
    const bool slash = length > 0 && path[length - 1] == u'\\';
    // Leaves room for the added backslash and the terminator: 259 characters pass only if the last
    // is already a backslash, otherwise 259 + 1 reaches MAX_PATH (260).
    if (length + (slash ? 0 : 1) >= MAX_PATH) return 0;
    wcscpy(folder, path);
    if (!slash) wcscat(folder, u"\\");

    WCHAR search[2 * MAX_PATH];
    swprintf(search, 2 * MAX_PATH, u"%s%s", folder, pattern ? pattern : u"*.*");
    WIN32_FIND_DATAW entry;
    // Count first, then keep what the filter accepts, at most as many as
    // were counted (the folder may change in between).
    size_t counted = 0;
    {
        ScopedFind find(FindFirstFileW(search, &entry));
        if (!find) return 0;
        do ++counted;
        while (FindNextFileW(find.Get(), &entry));
    }
    items.reserve(counted);
    ScopedFind find(FindFirstFileW(search, &entry));
    if (!find) return 0;
    do {
        // The size is tested first, so no further entry is fetched once the counted number is
        // stored.
        if (Accept(&entry)) items.emplace_back(entry.cFileName);
    } while (items.size() < counted && FindNextFileW(find.Get(), &entry));
    return GetCount();
}

const WCHAR* CFileList::GetItem(int index) const {
    if (index < 0 || index >= GetCount()) return u"";
    return items[static_cast<size_t>(index)].c_str();
}

BOOL CFileList::GetItemName(int index, CeString& out) const {
    out = GetItem(index);
    return TRUE;
}

const WCHAR* CFileList::GetItemPath(int index) const {
    thread_local WCHAR path[MAX_PATH];
    path[0] = 0;
    const WCHAR* name = GetItem(index);
    if (!*name || wcslen(folder) + wcslen(name) >= MAX_PATH) return path;
    wcscpy(path, folder);
    wcscat(path, name);
    return path;
}

// Has no length limit, unlike GetItemPath; an index out of range gives the folder alone.
BOOL CFileList::GetItemPathString(int index, CeString& out) const {
    out.Format(u"%s%s", folder, GetItem(index));
    return TRUE;
}
