#include "platform/kernel.h"
#include "platform/ole.h"

void ReleaseStgMedium(LPSTGMEDIUM medium) {
    if (!medium) return;
    if (medium->pUnkForRelease) {
        // The object that handed out the medium still owns it.
        medium->pUnkForRelease->Release();
    } else {
        switch (medium->tymed) {
            case TYMED_HGLOBAL:
                if (medium->hGlobal) GlobalFree(medium->hGlobal);
                break;
            case TYMED_ISTREAM:
                if (medium->pstm) medium->pstm->Release();
                break;
            case TYMED_FILE:
                // The platform deletes the file the medium names, then frees the name.
                if (medium->lpszFileName) {
                    DeleteFileW(medium->lpszFileName);
                    CoTaskMemFree(medium->lpszFileName);
                }
                break;
            default: break;
        }
    }
    medium->tymed = TYMED_NULL;
    medium->hGlobal = nullptr;
    medium->pUnkForRelease = nullptr;
}
