/*
 * Appends text lines to a log file shared by threads and processes. The printf-like entry points
 * format into heap buffers and end in LogLine, which opens the file for one stamped line. Writing
 * takes a process lock and then a device-wide mutex, measures the file, rolls it over when it is
 * too long, starts an empty file with a creation line and converts the text to 8 bits. The entry
 * points turn C++ exceptions into FALSE, so logging does not throw at code that is already
 * handling a failure.
 */
#include "utilities/LogFile.h"

#include <cstdarg>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/crt.h"
#include "platform/kernel.h"
#include "utilities/ScopedHandle.h"

namespace {

// 65520-byte buffers, counted in characters so that a wide formatter never
// writes past them; on the heap, because loggers run on worker threads too.
constexpr size_t kLineChars = 65520 / sizeof(WCHAR);
constexpr int kLineBytes = 65520;

// Starts with a backslash because GetModuleFolder drops the folder's last one.
constexpr WCHAR kLogName[] = u"\\Corv.log";
constexpr WCHAR kDeviceLockName[] = u"Palvero.ExceptionLog";

// The process's log lock: exists before the first line is written, from any
// thread or static initialiser.
std::recursive_mutex& LogLock() {
    // Never deleted, so code that logs during static destruction still finds it.
    static std::recursive_mutex* lock = new std::recursive_mutex;
    return *lock;
}

// Holds the device-wide log lock for the life of one line. A named mutex whose
// holder died is abandoned, not lost: the wait still gives ownership.
class DeviceLogLock {
public:
    DeviceLogLock() : mutex_(CreateMutexW(nullptr, FALSE, kDeviceLockName)) {
        if (mutex_) {
            DWORD r = WaitForSingleObject(mutex_.Get(), 5000);
            // After a timeout or a failed wait owned_ stays false, since a thread may release only
            // a mutex it owns.
            owned_ = r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
        }
    }
    // Released before the handle closes (the member goes after this body).
    ~DeviceLogLock() {
        if (owned_) ReleaseMutex(mutex_.Get());
    }
    DeviceLogLock(const DeviceLogLock&) = delete;
    DeviceLogLock& operator=(const DeviceLogLock&) = delete;

private:
    ScopedMutex mutex_;
    bool owned_ = false;
};

void FormatStamp(WCHAR* out, size_t size) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    _snwprintf(out, size, u"[%02d/%02d/%02d %02d:%02d:%02d]", now.wMonth, now.wDay, now.wYear, now.wHour, now.wMinute,
               now.wSecond);
}

bool WriteAll(HANDLE file, const char* bytes, DWORD count) {
    DWORD written = 0;
    return WriteFile(file, bytes, count, &written, nullptr) && written == count;
}

BOOL FormatAndLog(const WCHAR* format, va_list args) {
    std::unique_ptr<WCHAR[]> line(new WCHAR[kLineChars]);
    _vsnwprintf(line.get(), kLineChars, format, args);
    return LogLine(line.get());
}

}  // namespace

BOOL GetModuleFolder(WCHAR* folder, DWORD size) {
    if (!folder || size == 0) return FALSE;
    DWORD n = GetModuleFileNameW(nullptr, folder, size);
    // A result equal to size means the path was cut off; the folder is emptied so that no partial
    // path gets used.
    if (n == 0 || n >= size) {
        folder[0] = 0;
        return FALSE;
    }
    WCHAR* slash = wcsrchr(folder, u'\\');
    if (!slash) {
        folder[0] = 0;
        return FALSE;
    }
    *slash = 0;
    return TRUE;
}

CLogFile::CLogFile(const WCHAR* logPath) {
    path[0] = 0;
    if (logPath) {
        // Too long for path with its terminator: the handle stays invalid and WriteLine returns
        // FALSE.
        if (wcslen(logPath) >= MAX_PATH) return;
        wcscpy(path, logPath);
    } else {
        WCHAR folder[MAX_PATH];
        if (!GetModuleFolder(folder, MAX_PATH)) folder[0] = 0;
        _snwprintf(path, MAX_PATH, u"%s%s", folder, kLogName);
    }
    // OPEN_ALWAYS keeps existing content; write sharing lets another process have the log open at
    // the same time.
    handle.Reset(CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

CLogFile::~CLogFile() = default;

BOOL CLogFile::WriteLine(const WCHAR* text, BOOL withStamp) {
    if (!handle || !text) return FALSE;
    const HANDLE file = handle.Get();
    std::lock_guard<std::recursive_mutex> processLock(LogLock());
    DeviceLogLock deviceLock;

    // Measured under the locks, because other writers may have added lines since the file was
    // opened.
    DWORD size = GetFileSize(file, nullptr);
    if (size == INVALID_FILE_SIZE) return FALSE;
    // With 32700 bytes in the file, a text of 60 characters is appended, while 61 reach 32761 and
    // roll it over.
    if (static_cast<ULONGLONG>(size) + wcslen(text) < kRollOverSize) {
        SetFilePointer(file, 0, nullptr, FILE_END);
    } else {
        WCHAR oldPath[MAX_PATH + 8];
        _snwprintf(oldPath, MAX_PATH + 8, u"%s.old", path);
        // The log is cut only once its copy exists; if copying fails, the line is appended to the
        // long file instead. FALSE lets the copy replace an earlier .old file.
        if (CopyFileW(path, oldPath, FALSE)) {
            // SetEndOfFile cuts at the current position, so the move to the start must come first.
            SetFilePointer(file, 0, nullptr, FILE_BEGIN);
            SetEndOfFile(file);
            size = 0;
        } else {
            SetFilePointer(file, 0, nullptr, FILE_END);
        }
    }

    std::unique_ptr<char[]> bytes(new char[kLineBytes]);
    WCHAR stamp[64] = u"";
    // An empty file needs the stamp for its creation line even when the caller wants none.
    if (withStamp || size == 0) FormatStamp(stamp, 64);
    if (size == 0) {
        WCHAR created[96];
        _snwprintf(created, 96, u"%s\tlog created.\r\n", stamp);
        if (!WideToAnsi(bytes.get(), created, kLineBytes, CP_ACP)) return FALSE;
        if (!WriteAll(file, bytes.get(), static_cast<DWORD>(std::strlen(bytes.get())))) return FALSE;
    }
    std::unique_ptr<WCHAR[]> line(new WCHAR[kLineChars]);
    if (withStamp)
        _snwprintf(line.get(), kLineChars, u"%s\t%s\r\n", stamp, text);
    else
        _snwprintf(line.get(), kLineChars, u"%s\r\n", text);
    if (!WideToAnsi(bytes.get(), line.get(), kLineBytes, CP_ACP)) return FALSE;
    return WriteAll(file, bytes.get(), static_cast<DWORD>(std::strlen(bytes.get()))) ? TRUE : FALSE;
}

char* WideToAnsi(char* out, const WCHAR* text, int outSize, UINT codePage) {
    if (!out || !text || outSize <= 0) return nullptr;
    if (WideCharToMultiByte(codePage, 0, text, -1, out, outSize, nullptr, nullptr) == 0) return nullptr;
    return out;
}

BOOL LogLine(const WCHAR* text) {
    try {
        CLogFile log;
        return log.WriteLine(text, TRUE);
    } catch (...) {
        return FALSE;
    }
}

BOOL LogPrintf(const WCHAR* format, ...) {
    if (!format) return FALSE;
    try {
        va_list args;
        va_start(args, format);
        BOOL ok = FormatAndLog(format, args);
        va_end(args);
        return ok;
    } catch (...) {
        return FALSE;
    }
}

BOOL LogException(DWORD code, const WCHAR* format, ...) {
    if (!format) return FALSE;
    try {
        std::unique_ptr<WCHAR[]> message(new WCHAR[kLineChars]);
        va_list args;
        va_start(args, format);
        _vsnwprintf(message.get(), kLineChars, format, args);
        va_end(args);
        std::unique_ptr<WCHAR[]> codeText(new WCHAR[kLineChars]);
        _snwprintf(codeText.get(), kLineChars, u"Exception Error: %d\r\n", static_cast<int>(code));
        // The finished message goes in as an argument, not as the format, so percent signs in it
        // are not interpreted again. The code prints signed: 0xC0000005 appears as -1073741819.
        return LogPrintf(u"[EXCEPTION] %s -- %s\r\n", message.get(), codeText.get());
    } catch (...) {
        return FALSE;
    }
}
