#include "utilities/PictureFiles.h"

#include <string>
#include <vector>

#include "platform/crt.h"
#include "platform/kernel.h"
#include "platform/shell.h"

namespace {

// Copies `text` with its terminator when it fits in `size` characters.
bool CopyFitting(const std::u16string& text, WCHAR* out, size_t size) {
    if (!out || text.size() + 1 > size) return false;
    wcscpy(out, text.c_str());
    return true;
}

}  // namespace

BOOL FileExists(const WCHAR* path) { return path && GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

BOOL FindPictureFile(const WCHAR* folder, const WCHAR* name, WCHAR* out, size_t outSize, BOOL stripExtension) {
    if (!folder || !name) return FALSE;
    std::u16string base(name);
    if (stripExtension) {
        const size_t dot = base.rfind(u'.');
        if (dot != std::u16string::npos) base.resize(dot);
    }
    std::u16string stem(folder);
    if (stem.empty() || stem.back() != u'\\') stem += u'\\';
    stem += base;
    for (const WCHAR* extension : {u".bmp", u".jpg", u".gif"}) {
        const std::u16string path = stem + extension;
        if (!FileExists(path.c_str())) continue;
        if (!out) return TRUE;
        return CopyFitting(path, out, outSize) ? TRUE : FALSE;
    }
    return FALSE;
}

BOOL GetFileNameFromPath(const WCHAR* path, WCHAR* out, size_t outSize, BOOL stripExtension) {
    if (out && outSize) out[0] = 0;
    if (!path) return FALSE;
    const WCHAR* slash = wcsrchr(path, u'\\');
    std::u16string name(slash ? slash + 1 : path);
    if (stripExtension) {
        const size_t dot = name.rfind(u'.');
        if (dot != std::u16string::npos) name.resize(dot);
    }
    return CopyFitting(name, out, outSize) ? TRUE : FALSE;
}

namespace {

// The path's components; false when one is empty, "." or "..", which a
// path the program builds never has.
bool SplitComponents(const std::u16string& path, std::vector<std::u16string>& components) {
    size_t at = 0;
    if (!path.empty() && path[0] == u'\\') at = 1;
    while (at < path.size()) {
        size_t end = path.find(u'\\', at);
        if (end == std::u16string::npos) end = path.size();
        const std::u16string part = path.substr(at, end - at);
        if (part.empty() && end == path.size()) break;  // one trailing backslash
        if (part.empty() || part == u"." || part == u"..") return false;
        components.push_back(part);
        at = end + 1;
    }
    return true;
}

// Whether deleting `target` would delete the program's own folder: it is
// that folder or one of the folders above it.
bool HoldsProgramFolder(const std::vector<std::u16string>& target) {
    WCHAR module[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, module, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return true;  // unknown: take no risk
    std::u16string folder(module, length);
    folder.resize(folder.rfind(u'\\') + 1);
    std::vector<std::u16string> program;
    if (!SplitComponents(folder, program)) return true;
    if (target.size() > program.size()) return false;
    for (size_t i = 0; i < target.size(); ++i)
        if (_wcsicmp(target[i].c_str(), program[i].c_str()) != 0) return false;
    return true;
}

}  // namespace

BOOL DeleteFileViaShell(const WCHAR* path) {
    if (!path || !*path) return FALSE;
    const std::u16string text(path);
    std::vector<std::u16string> components;
    if (!SplitComponents(text, components) || components.empty() || HoldsProgramFolder(components)) return FALSE;
    // The operation takes a list of paths ended by an empty one.
    std::u16string list = text;
    list.push_back(u'\0');
    list.push_back(u'\0');
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = list.c_str();
    operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION;
    return SHFileOperationW(&operation) == 0 ? TRUE : FALSE;
}
