// CDownloadStatus: the one background download over HTTP into a file, and
// the record the UI reads while it runs. There is one download at a time.
//
// Threads: StartDownload, CancelDownload and the status calls run on the UI
// thread; the download thread writes the record. Every access goes through
// one lock, so a copy of the record is consistent, if a block behind.
#pragma once

#include "platform/types.h"
#include "utilities/UrlConnection.h"

struct CDownloadStatus {
    BOOL busy;  // from StartDownload until the thread has closed everything
    WCHAR targetPath[260];
    DWORD bytesWritten;  // set when the download succeeded
    BOOL cancel;
    HWND window;
    UINT message;
    BOOL success;
    DWORD lastError;  // the last error after reading the response information
    DWORD responseCode;
    WCHAR responseText[1024];
    LONG expectedSize;
    LONG bytesRead;
    CUrlConnection connection;
};

// Downloads `address` ("http://%s" of it with `addScheme`) into the file
// `folder` + `fileName` on a thread of its own, then posts `message` to
// `window` with wParam 1 on success (0 otherwise) and lParam the bytes
// written. While a download runs it is cancelled instead, and FALSE returned.
BOOL StartDownload(LPCWSTR address, BOOL addScheme, LPCWSTR folder, LPCWSTR fileName, HWND window, UINT message,
                   LONG expectedSize);
// Asks the running download to stop; a read that waits for the server ends.
void CancelDownload();
BOOL IsDownloading();
void GetDownloadStatus(CDownloadStatus* status);
// Clears the record, unless a download runs.
void ResetDownloadStatus();
