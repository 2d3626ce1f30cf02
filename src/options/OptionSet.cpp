#include "options/OptionSet.h"

#include <cstdarg>
#include <memory>
#include <string>
#include <vector>

#include "platform/crt.h"
#include "platform/kernel.h"
#include "platform/ole.h"
#include "utilities/DeviceInfo.h"
#include "utilities/ScopedHandle.h"

namespace {

std::u16string WithSuffix(const WCHAR* path, const char16_t* suffix) { return std::u16string(path) + suffix; }

bool Exists(const std::u16string& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Writes the whole file under `path`, created anew: every byte checked,
// flushed and closed. On failure nothing is left behind.
bool WriteWhole(const std::u16string& path, const std::u16string& text) {
    ScopedFile file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    std::vector<BYTE> bytes(2 + text.size() * 2);
    bytes[0] = 0xFF;
    bytes[1] = 0xFE;
    for (size_t i = 0; i < text.size(); ++i) {
        bytes[2 + 2 * i] = static_cast<BYTE>(text[i] & 0xFF);
        bytes[3 + 2 * i] = static_cast<BYTE>(text[i] >> 8);
    }
    DWORD written = 0;
    bool ok = ::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size();
    ok = FlushFileBuffers(file.Get()) && ok;
    // Closed here, not by the holder: a failed close means lost bytes too.
    ok = CloseHandle(file.Release()) && ok;
    if (!ok) DeleteFileW(path.c_str());
    return ok;
}

std::u16string Format(const WCHAR* format, ...) {
    WCHAR text[64];
    va_list args;
    va_start(args, format);
    _vsnwprintf(text, 64, format, args);
    va_end(args);
    return text;
}

}  // namespace

void COptionSet::SetSource(HINSTANCE moduleHandle, const WCHAR* name, const WCHAR* versionText) {
    module = moduleHandle;
    SetApplicationName(name);
    SetVersion(versionText);
}

void COptionSet::SetApplicationName(const WCHAR* text) { applicationName = text; }

void COptionSet::SetVersion(const WCHAR* text) { version = text; }

void COptionSet::SetFile(const WCHAR* path) {
    file[0] = 0;
    if (path) {
        wcsncpy(file, path, MAX_PATH - 1);
        file[MAX_PATH - 1] = 0;
    }
    storage = OPTSTORAGE_FILE;
}

BOOL COptionSet::Add(COption* option) {
    if (!option) return FALSE;
    options.push_back(option);
    return TRUE;
}

COption* COptionSet::FindById(int id) const {
    for (COption* option : options)
        if (option && option->GetId() == id) return option;
    return nullptr;
}

COption* COptionSet::GetAt(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return options[static_cast<size_t>(index)];
}

COption* COptionSet::FindByName(const WCHAR* key) const {
    if (!key || !*key) return nullptr;
    for (COption* option : options)
        if (option && option->GetName()[0] && _wcsicmp(option->GetName(), key) == 0) return option;
    return nullptr;
}

void COptionSet::ResetToDefaults(int id) {
    if (id != 0) {
        if (COption* option = FindById(id)) option->ResetToDefault();
        return;
    }
    for (COption* option : options)
        if (option) option->ResetToDefault();
}

int COptionSet::ApplyPair(const WCHAR* key, const WCHAR* value, void* set) {
    auto* self = static_cast<COptionSet*>(set);
    if (!self) return FALSE;
    COption* option = self->FindByName(key);
    if (!option) return TRUE;
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(value ? value : u"");
    const BOOL taken = option->SetValue(&text);
    VariantClear(&text);
    // A file is outside input: a value the option does not offer (Cal.WeekOne=7,
    // a range option beyond its range) would send its readers off the end of
    // their tables, so it goes back to the default.
    if (taken && !option->HasAllowedValue()) option->ResetToDefault();
    return TRUE;
}

BOOL COptionSet::Load() {
    ResetToDefaults(0);
    keepUnreadFile = false;
    if (storage != OPTSTORAGE_FILE || !file[0]) {
        loaded = FALSE;
        return FALSE;
    }
    int count = 0;
    KeyValueFileStatus status = ReadKeyValueFileStatus(file, &COptionSet::ApplyPair, this, count);
    if (status == KeyValueFileStatus::Missing) {
        // A save cut short between its two moves leaves the last good file
        // under the old name.
        const std::u16string old = WithSuffix(file, u".old");
        if (Exists(old)) {
            ResetToDefaults(0);
            status = ReadKeyValueFileStatus(old.c_str(), &COptionSet::ApplyPair, this, count);
            if (status != KeyValueFileStatus::Read) {
                ResetToDefaults(0);
                status = KeyValueFileStatus::Missing;
            }
        }
    }
    switch (status) {
        case KeyValueFileStatus::Read:
        case KeyValueFileStatus::TooShort: loaded = TRUE; break;
        case KeyValueFileStatus::Unreadable:
            // Whatever was applied before the failure goes: defaults only.
            ResetToDefaults(0);
            keepUnreadFile = true;
            loaded = TRUE;
            break;
        case KeyValueFileStatus::NoByteOrderMark:
            keepUnreadFile = true;
            loaded = FALSE;
            break;
        case KeyValueFileStatus::Missing: loaded = FALSE; break;
    }
    return loaded;
}

BOOL COptionSet::Save() {
    if (storage != OPTSTORAGE_FILE || !file[0]) return FALSE;
    return WriteFile(file);
}

bool COptionSet::AllAtDefault() const {
    for (COption* option : options)
        if (option && !option->IsDefault()) return false;
    return true;
}

std::u16string COptionSet::BuildFileText() {
    std::u16string text;
    if (!applicationName.IsEmpty()) text += u"Application=" + std::u16string(applicationName.c_str()) + u"\r\n";
    if (!version.IsEmpty()) text += u"Version=" + std::u16string(version.c_str()) + u"\r\n";
    if (!applicationName.IsEmpty() || !version.IsEmpty()) {
        std::unique_ptr<CDeviceInfo> own;
        CDeviceInfo* info = deviceInfo;
        if (!info) {
            own = std::make_unique<CDeviceInfo>();
            info = own.get();
        }
        text += u"Device=" + std::u16string(info->GetDescription()) + u"\r\n";
    }
    const bool saveDefaults = (flags & OPTSET_SAVE_DEFAULTS) != 0;
    for (COption* option : options) {
        if (!option) continue;
        if (!saveDefaults && option->IsDefault()) continue;
        VARIANT value;
        VariantInit(&value);
        if (!option->GetValue(&value)) continue;
        if (value.vt == VT_BSTR) {
            text += option->GetName();
            text += u'=';
            text += EncodeKeyValueText(value.bstrVal);
        } else if (value.vt == VT_UI4) {
            text += option->GetName();
            text += u'=';
            const DWORD number = value.ulVal;
            if (option->GetKind() == OPTKIND_COLOR) {
                text += Format(u"00%02x%02x%02x", GetRValue(number), GetGValue(number), GetBValue(number));
            } else {
                // Unsigned, so that values of 0x80000000 and above (bit masks)
                // read back as they were written.
                text += Format(u"%u", number);
            }
        } else {
            VariantClear(&value);
            continue;
        }
        text += u"\r\n";
        VariantClear(&value);
    }
    return text;
}

BOOL COptionSet::WriteFile(const WCHAR* path) {
    if (!path || !*path) return FALSE;
    const bool ownFile = _wcsicmp(path, file) == 0;
    if (ownFile && keepUnreadFile) {
        // The file on disk holds more than the defaults this set took in its
        // place: nothing is written over it until the user changes something,
        // and then it is kept beside.
        if (AllAtDefault()) return TRUE;
        const std::u16string backup = WithSuffix(path, u".bak");
        DeleteFileW(backup.c_str());
        if (Exists(path) && !MoveFileW(path, backup.c_str())) return FALSE;
        keepUnreadFile = false;
    }
    const std::u16string target = path;
    const std::u16string fresh = WithSuffix(path, u".new");
    const std::u16string old = WithSuffix(path, u".old");
    if (!WriteWhole(fresh, BuildFileText())) return FALSE;
    const bool replacing = Exists(target);
    if (replacing) {
        DeleteFileW(old.c_str());
        if (!MoveFileW(target.c_str(), old.c_str())) {
            DeleteFileW(fresh.c_str());
            return FALSE;
        }
    }
    if (!MoveFileW(fresh.c_str(), target.c_str())) {
        if (replacing) MoveFileW(old.c_str(), target.c_str());
        DeleteFileW(fresh.c_str());
        return FALSE;
    }
    // Also the old file an earlier save cut short left behind: the file it
    // stood in for is now in place.
    DeleteFileW(old.c_str());
    return TRUE;
}

int COptionSet::LoadFromBuffer(const WCHAR* text, int byteLength) {
    if (!text || byteLength <= 0) return 0;
    // Parsed in place: a copy, with room for a terminator.
    std::vector<WCHAR> copy(static_cast<size_t>(byteLength) / 2 + 1, 0);
    for (size_t i = 0; i < static_cast<size_t>(byteLength) / 2; ++i) copy[i] = text[i];
    const int count = ParseKeyValueText(copy.data(), byteLength, &COptionSet::ApplyPair, this);
    return count < 0 ? 0 : count;
}

const WCHAR* COptionSet::GetString(UINT stringId, int* length) const {
    return LoadModuleString(module, stringId, length);
}
