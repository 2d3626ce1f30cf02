/*
 * Turns a device path into a host path in stages: split it into components, fold `.` and `..` by
 * text alone, check characters and length, then walk down from the device root, matching each
 * component to a real entry where there is one. The result is accepted only once its deepest
 * existing part, with links resolved, proves to lie below the canonical root. The reverse mapping
 * works on the text of the path and does not look at the disk.
 */
#include "device/PathMapper.h"

#include <dirent.h>
#include <sys/stat.h>

#include <vector>

#include "device/Device.h"
#include "platform/crt.h"
#include "runtime/Utf.h"

namespace pal {

namespace {

bool IsSeparator(WCHAR c) { return c == u'\\' || c == u'/'; }

bool IsValidNameChar(WCHAR c, bool allowWildcards) {
    if (c < 0x20) return false;
    switch (c) {
        case u'<':
        case u'>':
        case u':':
        case u'"':
        case u'|': return false;
        case u'*':
        case u'?': return allowWildcards;
        default: return true;
    }
}

// The entry of `dir` whose name equals `name` ignoring case; an exact match
// wins. Empty when there is none.
std::string FindEntry(const std::filesystem::path& dir, const std::u16string& name) {
    std::string exact = ToUtf8(name);
    struct stat st;
    // lstat does not follow links, so a dangling link still counts as an entry here and is left
    // for the link check in MapDevicePath.
    if (::lstat((dir / exact).c_str(), &st) == 0) return exact;
    // A directory that cannot be opened counts as having no match. Where several entries differ
    // only in case, the first one readdir returns wins.
    DIR* d = ::opendir(dir.c_str());
    if (!d) return {};
    std::string found;
    while (dirent* e = ::readdir(d)) {
        std::string entry = e->d_name;
        if (entry == "." || entry == "..") continue;
        if (SameDeviceName(FromUtf8(entry), name)) {
            found = entry;
            break;
        }
    }
    ::closedir(d);
    return found;
}

// Compares whole components, so `/data/root2` is not below `/data/root` although its text begins
// the same way. The root itself counts as below.
bool IsBelow(const std::filesystem::path& path, const std::filesystem::path& root) {
    auto r = root.begin(), p = path.begin();
    for (; r != root.end(); ++r, ++p) {
        if (p == path.end() || *p != *r) return false;
    }
    return true;
}

}  // namespace

bool SameDeviceName(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (towupper(a[i]) != towupper(b[i])) return false;
    return true;
}

bool MatchesPattern(const std::u16string& name, const std::u16string& pattern) {
    if (pattern == u"*.*" || pattern == u"*") return true;
    // Iterative wildcard match with backtracking to the last '*'.
    size_t n = 0, p = 0, starP = std::u16string::npos, starN = 0;
    // On a mismatch the last `*` takes in one more character and matching resumes after it. For
    // "a.txt" against "*.txt", the star first takes nothing, '.' fails against 'a', the star then
    // takes "a", and ".txt" matches to the end.
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || towupper(pattern[p]) == towupper(name[n]))) {
            ++n, ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP != std::u16string::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    // "name.*" also matches "name" without an extension, as on the device.
    if (p + 2 == pattern.size() && pattern[p] == u'.' && pattern[p + 1] == u'*') return true;
    return p == pattern.size();
}

DWORD MapDevicePath(const WCHAR* path, MappedPath& out, PathUse use) {
    out = MappedPath{};
    if (!path || !*path) return ERROR_PATH_NOT_FOUND;
    // A path starting with '/' is a host path; the device writes '\'.
    if (path[0] == u'/') return ERROR_ACCESS_DENIED;
    std::vector<std::u16string> parts;
    const WCHAR* p = path;
    while (*p) {
        while (IsSeparator(*p)) ++p;
        if (!*p) break;
        const WCHAR* start = p;
        while (*p && !IsSeparator(*p)) ++p;
        std::u16string part(start, static_cast<size_t>(p - start));
        // Folding comes before any lookup, so `\A\..\B` becomes `\B` whether or not `A` exists.
        if (part == u".") continue;
        if (part == u"..") {
            if (parts.empty()) return ERROR_ACCESS_DENIED;
            parts.pop_back();
            continue;
        }
        // Also true when only separators follow, so the wildcard in `\Temp\*.txt\` still belongs
        // to the last component.
        bool last = *p == 0 || [&] {
            const WCHAR* q = p;
            while (IsSeparator(*q)) ++q;
            return *q == 0;
        }();
        for (WCHAR c : part)
            if (!IsValidNameChar(c, use == PathUse::Pattern && last)) return ERROR_INVALID_NAME;
        parts.push_back(std::move(part));
    }
    std::u16string device;
    for (const auto& part : parts) device += u"\\" + part;
    if (device.empty()) device = u"\\";
    // MAX_PATH includes the terminator, so the longest path accepted has MAX_PATH - 1 characters.
    if (device.size() >= MAX_PATH) return ERROR_FILENAME_EXCED_RANGE;

    const Device& dev = Device::Current();
    std::filesystem::path host = dev.Root();
    std::u16string resolvedDevice;
    bool exists = true;
    for (size_t i = 0; i < parts.size(); ++i) {
        bool wildcard =
            use == PathUse::Pattern && i + 1 == parts.size() && parts[i].find_first_of(u"*?") != std::u16string::npos;
        // After the first miss nothing deeper is looked up, and the remaining names keep the
        // caller's spelling. A wildcard is not looked up either, because `*` can be part of a real
        // host file name.
        std::string entry = (exists && !wildcard) ? FindEntry(host, parts[i]) : std::string();
        if (entry.empty()) {
            exists = false;
            entry = ToUtf8(parts[i]);
        }
        host /= entry;
        resolvedDevice += u"\\" + FromUtf8(entry);
    }
    // Links must not lead out of the root: the deepest existing prefix, with
    // every link resolved, has to stay below the canonical root. A dangling
    // link is refused: creating through it would write wherever it points.
    std::error_code ec;
    // symlink_status looks at the link itself, so the climb stops at a dangling link instead of
    // stepping past it. For a new file `\Temp\new.txt`, the climb ends at `Temp`, and that
    // directory is what gets checked.
    std::filesystem::path probe = host;
    while (probe != dev.Root() && !std::filesystem::exists(std::filesystem::symlink_status(probe, ec)))
        probe = probe.parent_path();
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(probe, ec)) &&
        !std::filesystem::exists(std::filesystem::status(probe, ec)))
        return ERROR_ACCESS_DENIED;
    if (probe != dev.Root()) {
        std::filesystem::path canonical = std::filesystem::canonical(probe, ec);
        if (ec || !IsBelow(canonical, dev.CanonicalRoot())) return ERROR_ACCESS_DENIED;
    }

    // `out` is filled only here, so after an error it holds the empty defaults. The device path
    // carries the case found on disk, not the caller's.
    out.host = host;
    out.device = resolvedDevice.empty() ? u"\\" : resolvedDevice;
    out.isRoot = parts.empty();
    return ERROR_SUCCESS;
}

std::u16string DevicePathOf(const std::filesystem::path& host) {
    const Device& dev = Device::Current();
    std::filesystem::path rel = host.lexically_normal().lexically_relative(dev.Root());
    // After normalising, a leading ".." means the path is outside the root. The root itself gives
    // ".", which the loop skips, so it comes out as "\".
    if (rel.empty() || *rel.begin() == "..") return {};
    std::u16string out;
    for (const auto& part : rel) {
        if (part == ".") continue;
        out += u"\\" + FromUtf8(part.string());
    }
    return out.empty() ? u"\\" : out;
}

}  // namespace pal
