// CFileListIcons: the .ico files of a folder: names longer than 4 characters
// that end with ".ico" in any case.
#pragma once

#include "utilities/FileList.h"

class CFileListIcons : public CFileList {
protected:
    BOOL Accept(const WIN32_FIND_DATAW* entry) override;
};
