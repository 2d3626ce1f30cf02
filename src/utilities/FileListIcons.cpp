/*
 * Compares the last four characters of each name, so "a.ico" passes and ".ico" alone does not.
 */
#include "utilities/FileListIcons.h"

#include "platform/crt.h"

BOOL CFileListIcons::Accept(const WIN32_FIND_DATAW* entry) {
    const size_t length = wcslen(entry->cFileName);
    return length > 4 && _wcsicmp(entry->cFileName + length - 4, u".ico") == 0;
}
