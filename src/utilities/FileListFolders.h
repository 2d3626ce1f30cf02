// CFileListFolders: the folders of a folder (theme, palette and icon-set
// folders).
#pragma once

#include "utilities/FileList.h"

class CFileListFolders : public CFileList {
protected:
    BOOL Accept(const WIN32_FIND_DATAW* entry) override;
};
