// The exception log "\Corv.log" next to the program: 8-bit text in the
// device's default code page, one stamped line per call, rolled over into
// "<path>.old" before it reaches 32761 bytes. Each line is written by opening,
// appending and closing the file.
//
// Writers of this process hold the log lock; the roll-over and append also
// hold a device-wide lock, because the process that runs the open, edit and
// new commands writes the same file while the main instance runs.
#pragma once

#include "platform/types.h"
#include "utilities/ScopedHandle.h"

class CLogFile {
public:
    // `path` (at most 260 characters), or the default log in the program's
    // folder when null.
    explicit CLogFile(const WCHAR* path = nullptr);
    ~CLogFile();
    CLogFile(const CLogFile&) = delete;
    CLogFile& operator=(const CLogFile&) = delete;

    // TRUE when every byte of the line was written.
    BOOL WriteLine(const WCHAR* text, BOOL withStamp);
    bool IsOpen() const { return handle.Valid(); }
    const WCHAR* GetPath() const { return path; }

    // The file's size at which a line rolls the log over.
    static constexpr DWORD kRollOverSize = 32761;

private:
    ScopedFile handle;  // open from construction; invalid when the file could not be opened
    WCHAR path[MAX_PATH];
};

BOOL LogLine(const WCHAR* text);
BOOL LogPrintf(const WCHAR* format, ...);
BOOL LogException(DWORD code, const WCHAR* format, ...);
// The text in `codePage` into `out` (size in bytes); null when a buffer is
// missing or the conversion fails.
char* WideToAnsi(char* out, const WCHAR* text, int outSize, UINT codePage);
// The program's folder: its file's path up to, not including, the last
// backslash.
BOOL GetModuleFolder(WCHAR* folder, DWORD size);
