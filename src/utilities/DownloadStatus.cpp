/*
 * Downloads one address at a time to a file on a worker thread. StartDownload claims the shared
 * record by setting `busy`, opens the connection and hands a job to the thread, which copies the
 * data, publishes the outcome, clears `busy` and posts a message to the window. The record is
 * touched only under g_lock; cancelling sets a flag there and closes the request.
 */
#include "utilities/DownloadStatus.h"

#include <memory>
#include <mutex>

#include "platform/crt.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "utilities/ScopedHandle.h"

namespace {

constexpr DWORD kBlockSize = 4096;

std::mutex g_lock;
CDownloadStatus g_status{};

// What the thread works with: its own copies, so that nothing a later
// StartDownload puts in the record can reach this download.
struct DownloadJob {
    // Holds the same handles as the record's copy, which is there so that a cancel can reach the
    // request.
    CUrlConnection connection;
    WCHAR targetPath[260];
    HWND window;
    UINT message;
};

bool CancelAsked() {
    std::lock_guard<std::mutex> guard(g_lock);
    return g_status.cancel != FALSE;
}

// Under g_lock. Closing the request ends a read that waits for the server;
// the thread's own later close of it is refused harmlessly.
void CancelLocked() {
    g_status.cancel = TRUE;
    if (g_status.connection.request) {
        InternetCloseHandle(g_status.connection.request);
        // Cleared so that a second cancel does not close the handle again.
        g_status.connection.request = nullptr;
    }
}

DWORD WINAPI DownloadThread(LPVOID parameter) {
    std::unique_ptr<DownloadJob> job(static_cast<DownloadJob*>(parameter));
    {
        // StartDownload holds g_lock across CreateThread, so the thread waits here until that call
        // is done with the record.
        std::lock_guard<std::mutex> guard(g_lock);
        g_status.bytesWritten = 0;
        g_status.success = FALSE;
    }

    bool complete = false;
    DWORD readSum = 0;
    DWORD writtenSum = 0;
    ScopedFile file(
        CreateFileW(job->targetPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    const bool created = file.Valid();
    if (created) {
        BYTE block[kBlockSize];
        for (;;) {
            DWORD read = 0;
            // A successful read of 0 bytes marks the end of the data. A failed read, such as one
            // ended by a cancel, leaves `complete` false.
            if (!InternetReadFile(job->connection.request, block, kBlockSize, &read)) break;
            if (read == 0) {
                complete = true;
                break;
            }
            readSum += read;
            {
                std::lock_guard<std::mutex> guard(g_lock);
                g_status.bytesRead = static_cast<LONG>(readSum);
            }
            DWORD written = 0;
            if (!WriteFile(file.Get(), block, read, &written, nullptr)) break;
            writtenSum += written;
            if (CancelAsked()) {
                writtenSum = 0;
                break;
            }
        }
    }

    DWORD responseCode = 0;
    WCHAR responseText[1024] = {};
    DWORD textLength = 1024;
    if (!InternetGetLastResponseInfoW(&responseCode, responseText, &textLength)) responseText[0] = 0;
    // Taken before the closes below, which could set another error.
    const DWORD lastError = GetLastError();
    // Opened without sharing, the file must be closed before it can be deleted.
    file.Reset();

    // 10000 bytes may come as 4096, 4096 and 1808. If the last write stores only 1000, the sums
    // are 9192 and 10000 and the download fails; so does an empty response.
    const bool success = complete && !CancelAsked() && writtenSum != 0 && writtenSum == readSum;
    // If the file could not be created, whatever stands at that path is left alone.
    if (!success && created) DeleteFileW(job->targetPath);
    job->connection.Close();

    {
        // Everything is closed: only now may another download take the record.
        std::lock_guard<std::mutex> guard(g_lock);
        g_status.responseCode = responseCode;
        wcsncpy(g_status.responseText, responseText, 1023);
        g_status.responseText[1023] = 0;
        g_status.lastError = lastError;
        g_status.connection = CUrlConnection{};
        if (success) {
            g_status.bytesWritten = writtenSum;
            g_status.success = TRUE;
        } else {
            g_status.bytesRead = 0;
        }
        g_status.busy = FALSE;
    }
    // Another download may already have taken the record, so the message carries the outcome
    // itself: 1 and the byte count, or 0 and 0.
    PostMessageW(job->window, job->message, success ? 1 : 0, static_cast<LPARAM>(success ? writtenSum : 0));
    return 0;
}

}  // namespace

// TRUE means only that the thread has started; the outcome comes by message. While a download
// runs, a call cancels it and returns FALSE, and the caller must try again later.
BOOL StartDownload(LPCWSTR address, BOOL addScheme, LPCWSTR folder, LPCWSTR fileName, HWND window, UINT message,
                   LONG expectedSize) {
    if (!address || !folder || !fileName || !window || !message) return FALSE;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        if (g_status.busy) {
            CancelLocked();
            return FALSE;
        }
        // Busy from here on, so that a cancel or a second start before the
        // thread runs finds the download.
        g_status = CDownloadStatus{};
        g_status.busy = TRUE;
    }

    auto job = std::make_unique<DownloadJob>();
    job->window = window;
    job->message = message;
    // `folder` must end with its separator: "\Temp" and "a.txt" would give "\Tempa.txt".
    _snwprintf(job->targetPath, 260, u"%s%s", folder, fileName);
    job->targetPath[259] = 0;
    // Opened without the lock, so a cancel need not wait. The record has no request yet, so a
    // cancel now only sets the flag tested below.
    const BOOL opened = OpenUrlConnection(address, addScheme, &job->connection);

    std::unique_lock<std::mutex> guard(g_lock);
    if (!opened || g_status.cancel) {
        // A cancel while the address was being opened ends the download here.
        g_status.busy = FALSE;
        guard.unlock();
        job->connection.Close();
        return FALSE;
    }
    wcsncpy(g_status.targetPath, job->targetPath, 259);
    g_status.window = window;
    g_status.message = message;
    g_status.expectedSize = expectedSize;
    g_status.connection = job->connection;

    // The thread owns the job once it is created; if creation fails, it is taken back here and
    // closed.
    DownloadJob* handedOver = job.release();
    ScopedThread thread(CreateThread(nullptr, 0, DownloadThread, handedOver, 0, nullptr));
    if (!thread) {
        job.reset(handedOver);
        g_status.connection = CUrlConnection{};
        g_status.busy = FALSE;
        guard.unlock();
        job->connection.Close();
        return FALSE;
    }
    return TRUE;
}

void CancelDownload() {
    std::lock_guard<std::mutex> guard(g_lock);
    if (g_status.busy) CancelLocked();
}

BOOL IsDownloading() {
    std::lock_guard<std::mutex> guard(g_lock);
    return g_status.busy;
}

// The copy includes connection handles that still belong to the download; the caller must not
// close them.
void GetDownloadStatus(CDownloadStatus* status) {
    if (!status) return;
    std::lock_guard<std::mutex> guard(g_lock);
    *status = g_status;
}

void ResetDownloadStatus() {
    std::lock_guard<std::mutex> guard(g_lock);
    // Clearing a busy record would drop `busy` and `cancel` and let a second download start beside
    // the first.
    if (!g_status.busy) g_status = CDownloadStatus{};
}
