#include "utilities/PictureFiles.h"

#include <string>

#include "platform/crt.h"
#include "platform/kernel.h"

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
