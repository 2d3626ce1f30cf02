/*
 * Keeps only the entries whose attributes mark them as directories.
 */
#include "utilities/FileListFolders.h"

BOOL CFileListFolders::Accept(const WIN32_FIND_DATAW* entry) {
    return (entry->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
