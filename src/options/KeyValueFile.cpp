#include "options/KeyValueFile.h"

#include <vector>

#include "platform/crt.h"
#include "platform/kernel.h"
#include "utilities/ScopedHandle.h"

namespace {

bool IsBlank(WCHAR c) { return c == u' ' || c == u'\t'; }

// Trims [begin, end) and terminates it; its new start. A NUL inside (a
// damaged file) ends the text there, so the blanks before it are trimmed
// too: readers see the text only up to it.
WCHAR* Trim(WCHAR* begin, WCHAR* end) {
    for (WCHAR* p = begin; p < end; ++p) {
        if (*p == 0) {
            end = p;
            break;
        }
    }
    while (begin < end && IsBlank(*begin)) ++begin;
    while (end > begin && IsBlank(end[-1])) --end;
    *end = 0;
    return begin;
}

// Decodes "||" (a line break) and "|!" (a bar) in place, left to right.
void DecodeValue(WCHAR* value) {
    WCHAR* out = value;
    for (WCHAR* in = value; *in;) {
        if (in[0] == u'|' && in[1] == u'|') {
            *out++ = u'\r';
            *out++ = u'\n';
            in += 2;
        } else if (in[0] == u'|' && in[1] == u'!') {
            *out++ = u'|';
            in += 2;
        } else {
            *out++ = *in++;
        }
    }
    *out = 0;
}

}  // namespace

int ParseKeyValueText(WCHAR* text, int byteLength, KeyValueCallback callback, void* user) {
    if (!text || byteLength <= 0) return -1;
    if (byteLength < 4) return 0;
    // An odd last byte is no character.
    const size_t size = static_cast<size_t>(byteLength) / 2;
    size_t n = size;
    // A line break at the very end (CR LF, LF or CR) ends the last line.
    if (n >= 2 && text[n - 2] == u'\r' && text[n - 1] == u'\n') {
        n -= 2;
    } else if (text[n - 1] == u'\r' || text[n - 1] == u'\n') {
        --n;
    }
    int count = 0;
    size_t start = 0;
    std::vector<WCHAR> lastLine;
    while (start <= n) {
        // A line ends at LF (a CR before it belongs to the break) or at the
        // text's end; a lone CR stays inside the line.
        size_t end = start;
        while (end < n && text[end] != u'\n') ++end;
        size_t lineEnd = end;
        if (lineEnd > start && end < n && text[lineEnd - 1] == u'\r') --lineEnd;
        WCHAR* line = text + start;
        WCHAR* lineStop = text + lineEnd;
        if (lineEnd >= size) {
            // The last line runs to the end of the buffer, where there is no
            // room for a terminator: it is read from a copy.
            lastLine.assign(line, lineStop);
            lastLine.push_back(0);
            line = lastLine.data();
            lineStop = line + (lastLine.size() - 1);
        }
        WCHAR* equals = nullptr;
        for (WCHAR* p = line; p < lineStop; ++p) {
            if (*p == u'=') {
                equals = p;
                break;
            }
        }
        if (equals) {
            WCHAR* key = Trim(line, equals);
            WCHAR* value = Trim(equals + 1, lineStop);
            DecodeValue(value);
            ++count;
            if (callback && !callback(key, value, user)) return count;
        }
        if (end >= n) break;
        start = end + 1;
    }
    return count;
}

KeyValueFileStatus ReadKeyValueFileStatus(const WCHAR* path, KeyValueCallback callback, void* user, int& count) {
    count = 0;
    if (!path || !*path || !callback) return KeyValueFileStatus::Missing;
    const ScopedFile file(
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? KeyValueFileStatus::Missing
                                                                              : KeyValueFileStatus::Unreadable;
    }
    DWORD high = 0;
    const DWORD size = GetFileSize(file.Get(), &high);
    if (size == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) return KeyValueFileStatus::Unreadable;
    // Option files are small; one beyond 2 GB is not one of them.
    if (high != 0 || size > 0x7FFFFFF0u) return KeyValueFileStatus::Unreadable;
    if (size < 4) return KeyValueFileStatus::TooShort;
    BYTE mark[2];
    DWORD got = 0;
    if (!ReadFile(file.Get(), mark, 2, &got, nullptr) || got != 2) return KeyValueFileStatus::Unreadable;
    if (mark[0] != 0xFF || mark[1] != 0xFE) return KeyValueFileStatus::NoByteOrderMark;
    const DWORD rest = size - 2;
    // Zeroed, with room for a terminator after the text.
    std::vector<WCHAR> buffer(rest / 2 + 2, 0);
    got = 0;
    if (!ReadFile(file.Get(), buffer.data(), rest, &got, nullptr) || got != rest) return KeyValueFileStatus::Unreadable;
    count = ParseKeyValueText(buffer.data(), static_cast<int>(rest), callback, user);
    if (count < 0) count = 0;
    return KeyValueFileStatus::Read;
}

int ReadKeyValueFile(const WCHAR* path, KeyValueCallback callback, void* user) {
    if (!path || !*path || !callback) return -1;
    int count = 0;
    switch (ReadKeyValueFileStatus(path, callback, user, count)) {
        case KeyValueFileStatus::Read: return count;
        case KeyValueFileStatus::TooShort:
        case KeyValueFileStatus::Unreadable: return 0;
        case KeyValueFileStatus::Missing:
        case KeyValueFileStatus::NoByteOrderMark: return -1;
    }
    return -1;
}

std::u16string EncodeKeyValueText(const WCHAR* text) {
    std::u16string out;
    if (!text) return out;
    const bool hasLineFeed = wcschr(text, u'\n') != nullptr;
    auto isBreak = [&](WCHAR c) { return c == u'\n' || (hasLineFeed && c == u'\r'); };
    for (size_t i = 0; text[i]; ++i) {
        const WCHAR c = text[i];
        if (isBreak(c)) {
            out += u"||";
            // Two adjacent break characters (CR LF, LF CR, CR CR) make one break.
            if (isBreak(text[i + 1])) ++i;
            continue;
        }
        if (c == u'|') {
            const WCHAR next = text[i + 1];
            // A bar that a reader could pair with what follows is escaped.
            out += (next == u'|' || next == u'!' || isBreak(next)) ? u"|!" : u"|";
            continue;
        }
        out += c;
    }
    return out;
}
