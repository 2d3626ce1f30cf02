// "categoryinfo.dat": the colours and time filters of the categories, in the
// Key=Value file form (UTF-16LE with its byte-order mark, CR LF line ends):
//   Name=TTRRGGBB        a colour as its top byte, red, green and blue in
//                        lower-case hexadecimal; "ffffffff" for none
//   Name.Time=A,B        the weekday part from minute A to minute B
//   Name.Time=,,C,D      the weekend part alone
//   Name.Time=A,B,C,D    both parts
// "_NoCategories_" and "_Event_" come first, then the categories in table
// order.
#include <string>
#include <string_view>

#include "options/KeyValueFile.h"
#include "pim/CategoryTable.h"
#include "platform/crt.h"
#include "utilities/ScopedHandle.h"

namespace {

std::u16string ColorLine(const WCHAR* name, COLORREF color) {
    WCHAR digits[16];
    if (color == CATEGORY_NO_COLOR) {
        wcscpy(digits, u"ffffffff");
    } else {
        swprintf(digits, 16, u"%02x%02x%02x%02x", static_cast<unsigned>(color >> 24), GetRValue(color),
                 GetGValue(color), GetBValue(color));
    }
    std::u16string line(name);
    line += u'=';
    line += digits;
    line += u"\r\n";
    return line;
}

std::u16string TimeLine(const WCHAR* name, const CCategoryTimeFilter& f) {
    if (!f.enabled || (!f.weekdayOn && !f.weekendOn)) return {};
    WCHAR value[64];
    if (f.weekdayOn && f.weekendOn) {
        swprintf(value, 64, u"%d,%d,%d,%d", static_cast<int>(f.weekdayStart), static_cast<int>(f.weekdayEnd),
                 static_cast<int>(f.weekendStart), static_cast<int>(f.weekendEnd));
    } else if (f.weekdayOn) {
        swprintf(value, 64, u"%d,%d", static_cast<int>(f.weekdayStart), static_cast<int>(f.weekdayEnd));
    } else {
        swprintf(value, 64, u",,%d,%d", static_cast<int>(f.weekendStart), static_cast<int>(f.weekendEnd));
    }
    std::u16string line(name);
    line += u".Time=";
    line += value;
    line += u"\r\n";
    return line;
}

BOOL WriteWholeFile(const WCHAR* path, const std::u16string& text) {
    const ScopedFile file(CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return FALSE;
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    DWORD written = 0;
    return WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size() && FlushFileBuffers(file.Get());
}

constexpr DWORD kMinutesPerDay = 24 * 60;

// Reads the digits at `p` (none: not present) and passes one separator after
// them. A time of day past midnight is taken as midnight at the day's end:
// a longer number would not be written back as it was read.
bool ReadNumber(const WCHAR*& p, DWORD& value) {
    const WCHAR* start = p;
    value = 0;
    while (*p >= u'0' && *p <= u'9') {
        value = value * 10 + static_cast<DWORD>(*p++ - u'0');
        if (value > kMinutesPerDay) value = kMinutesPerDay;
    }
    const bool present = p > start;
    if (*p) ++p;
    return present;
}

constexpr std::u16string_view kTimeSuffix = u".Time";

// A time line's key is its category's name with ".Time" after it, and its
// value always holds a comma. A category whose own name ends in ".Time"
// writes its colour (hexadecimal digits alone) under the same form of key,
// so such a line is that category's colour.
bool IsTimeLine(const CCategoryTable& table, const WCHAR* key, const WCHAR* value) {
    const std::u16string_view name(key);
    if (name.size() < kTimeSuffix.size() || name.substr(name.size() - kTimeSuffix.size()) != kTimeSuffix) return false;
    return wcschr(value, u',') != nullptr || !table.Find(key, nullptr);
}

}  // namespace

int ReadCategoryInfoLine(const WCHAR* key, const WCHAR* value, void* user) {
    auto* table = static_cast<CCategoryTable*>(user);
    if (!table) return 0;
    if (!key || !value) return 1;
    if (!IsTimeLine(*table, key, value)) {
        const ULONG v = wcstoul(value, nullptr, 16);
        const COLORREF color = v == 0xFFFFFFFFu
                                   ? CATEGORY_NO_COLOR
                                   : ((v & 0xFF000000u) | ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF));
        table->SetColor(key, color);
        return 1;
    }
    const std::u16string name(key, wcslen(key) - kTimeSuffix.size());
    WCHAR text[32];
    wcsncpy(text, value, 31);
    text[31] = 0;
    CCategoryTimeFilter filter;
    const WCHAR* p = text;
    if (*p != u',') {
        DWORD start = 0, end = 0;
        const bool a = ReadNumber(p, start);
        const bool b = ReadNumber(p, end);
        if (a && b) {
            filter.weekdayOn = 1;
            filter.weekdayStart = start;
            filter.weekdayEnd = end;
        }
    }
    while (*p == u',') ++p;
    DWORD start = 0, end = 0;
    const bool c = ReadNumber(p, start);
    const bool d = ReadNumber(p, end);
    if (c && d) {
        filter.weekendOn = 1;
        filter.weekendStart = start;
        filter.weekendEnd = end;
    }
    filter.enabled = filter.weekdayOn || filter.weekendOn;
    table->SetTimeFilter(name.c_str(), &filter);
    return 1;
}

void CCategoryTable::LoadInfoFile(const WCHAR* path) {
    if (!path || !*path) return;
    if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) {
        // A save that was cut off between its two renames left the new file
        // (whole) and the old one beside the name.
        for (const WCHAR* suffix : {u".new", u".old"}) {
            const std::u16string other = std::u16string(path) + suffix;
            if (ReadKeyValueFile(other.c_str(), &ReadCategoryInfoLine, this) >= 0) return;
        }
        return;
    }
    ReadKeyValueFile(path, &ReadCategoryInfoLine, this);
}

BOOL CCategoryTable::SaveInfoFile(const WCHAR* path) const {
    if (!path || !*path) return FALSE;
    std::u16string text;
    {
        Lock guard(*this);
        text += ColorLine(u"_NoCategories_", specials[kSpecialNoCategories].color);
        text += ColorLine(u"_Event_", specials[kSpecialEvent].color);
        for (const CCategoryRecord& record : records) {
            // A removed category has nothing left to keep.
            if (record.name.IsEmpty()) continue;
            text += ColorLine(record.name, record.color);
            text += TimeLine(record.name, record.filter);
        }
    }
    // The new file is written whole beside the old one before it takes its
    // place: a process ended half-way leaves the old file as it was. It is
    // written under a name no reader takes and becomes ".new" only once it is
    // whole and flushed, since a reader that finds no file takes ".new" (a
    // save cut short between its renames): a write cut short there, in a
    // save after such a cut, would otherwise be read as the categories' file.
    const std::u16string target = path;
    const std::u16string writing = target + u".tmp";
    const std::u16string fresh = target + u".new";
    const std::u16string old = target + u".old";
    if (!WriteWholeFile(writing.c_str(), text)) {
        DeleteFileW(writing.c_str());
        return FALSE;
    }
    DeleteFileW(fresh.c_str());
    if (!MoveFileW(writing.c_str(), fresh.c_str())) {
        DeleteFileW(writing.c_str());
        return FALSE;
    }
    const bool replacing = GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
    if (replacing) {
        DeleteFileW(old.c_str());
        if (!MoveFileW(path, old.c_str())) {
            DeleteFileW(fresh.c_str());
            return FALSE;
        }
    }
    if (!MoveFileW(fresh.c_str(), path)) {
        if (replacing) MoveFileW(old.c_str(), path);
        DeleteFileW(fresh.c_str());
        return FALSE;
    }
    // Also the old file an earlier save cut short left behind.
    DeleteFileW(old.c_str());
    return TRUE;
}
