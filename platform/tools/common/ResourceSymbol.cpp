/*
 * Checks a resource name against the prefix that belongs to its type. CheckSymbol looks the type
 * up through KindOf and returns an empty string for a good name, otherwise a message that callers
 * can put after their line number.
 */
#include "ResourceSymbol.h"

#include <map>

namespace pal::tools {

namespace {

struct Kind {
    const char* prefix;
    const char* what;  // for messages
};

const Kind* KindOf(const std::string& type) {
    static const std::map<std::string, Kind> kKinds = {
        {"STRING", {"IDS_", "a text"}},
        {"ICON", {"IDI_", "an icon"}},
        {"BITMAP", {"IDB_", "a bitmap"}},
        {"DIALOG", {"IDD_", "a dialog template"}},
        {"MENU", {"IDM_", "a menu"}},
        {"RCDATA", {"IDR_", "a data resource"}},
        {"ACCELERATOR", {"IDR_", "an accelerator table"}},
    };
    auto found = kKinds.find(type);
    // The pointer stays valid because the map is static and is not changed after it is built.
    return found == kKinds.end() ? nullptr : &found->second;
}

}  // namespace

std::string CheckSymbol(const std::string& name, const std::string& type) {
    const Kind* kind = KindOf(type);
    if (!kind) return "\"" + type + "\" is not a resource type";
    const std::string prefix = kind->prefix;
    // The name must be longer than the prefix, so "IDS_" alone fails while "IDS_1" passes.
    bool wellFormed = name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0;
    for (char c : name) wellFormed = wellFormed && ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_');
    if (wellFormed) return std::string();
    return "\"" + name + "\" is not a name for " + kind->what + ": " + prefix +
           " followed by capital letters, digits and '_'";
}

}  // namespace pal::tools
