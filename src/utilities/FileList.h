// CFileList: the entries of one folder that a filter accepts, by name, in
// the order the file system lists them. CFileListFolders and CFileListIcons
// are the filters the theme, palette and icon-set lists use.
//
// A list is reused: every load starts by clearing it. UI thread only.
#pragma once

#include <vector>

#include "platform/kernel.h"
#include "utilities/CeString.h"

class CFileList {
public:
    CFileList();
    virtual ~CFileList();
    CFileList(const CFileList&) = delete;
    CFileList& operator=(const CFileList&) = delete;

    // Lists `folder` (a backslash is added when it has none) with `pattern`
    // ("*.*" when null); the number of entries kept. 0 also for a folder
    // path too long to search.
    int Load(const WCHAR* folder, const WCHAR* pattern);
    void Clear();

    int GetCount() const { return static_cast<int>(items.size()); }
    // The folder of the last load, ending with a backslash.
    const WCHAR* GetFolder() const { return folder; }
    // The name, or the empty text out of range.
    const WCHAR* GetItem(int index) const;
    BOOL GetItemName(int index, CeString& out) const;
    // Folder and name in a buffer of the calling thread, overwritten by the
    // next call; the empty text for a missing item and for a path that would
    // not fit in MAX_PATH characters.
    const WCHAR* GetItemPath(int index) const;
    BOOL GetItemPathString(int index, CeString& out) const;

protected:
    // Keeps the entry when TRUE; the base keeps every entry.
    virtual BOOL Accept(const WIN32_FIND_DATAW* entry);

private:
    WCHAR folder[MAX_PATH];
    std::vector<CeString> items;
};
