/*
 * Folds names for comparison and cuts sub-key paths into names, checking their limits before a
 * path reaches the store.
 */
#include "registry/RegistryName.h"

#include "platform/crt.h"

namespace pal {

std::u16string FoldRegistryName(std::u16string_view name) {
    std::u16string folded(name);
    for (auto& c : folded) c = towupper(c);
    return folded;
}

Result<std::vector<std::u16string>> SplitKeyPath(const WCHAR* path) {
    std::vector<std::u16string> names;
    if (!path) return names;
    std::u16string_view rest(path);
    while (!rest.empty() && rest.front() == u'\\') rest.remove_prefix(1);
    while (!rest.empty() && rest.back() == u'\\') rest.remove_suffix(1);
    while (!rest.empty()) {
        size_t end = rest.find(u'\\');
        // For the last name `end` is npos, and substr takes all that is left. "\A\B\" thus gives
        // "A" and "B".
        std::u16string_view name = rest.substr(0, end);
        if (name.empty() || name.size() > kMaxKeyNameLength) return Status::Error(ERROR_INVALID_PARAMETER);
        // Checked before adding, so the 513th name is refused.
        if (names.size() == kMaxKeyDepth) return Status::Error(ERROR_INVALID_PARAMETER);
        names.emplace_back(name);
        if (end == std::u16string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return names;
}

}  // namespace pal
