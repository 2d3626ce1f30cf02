/*
 * Turns a requested face name into a host font family and builds the list of family names for
 * enumeration. A request is lower-cased and trimmed, tried against two fixed tables of device
 * faces, then against the installed families, and ends at the sans family when nothing matches.
 * Lookup and enumeration share one table, which is read from fontconfig on the first call that
 * needs it and not changed afterwards, so a font installed later is not seen by a running process.
 */
#include "gdi/FontResolver.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "runtime/Utf.h"

namespace pal::gdi {

namespace {

// Folds ASCII letters only, so the result does not depend on the locale and multi-byte UTF-8
// sequences pass through unchanged.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The device's own face names (what a handheld has installed) and the names
// programs written for it ask for.
const char* const kSansFaces[] = {"tahoma",        "ms shell dlg", "ms shell dlg 2", "segoe ui", "arial",
                                  "ms sans serif", "helvetica",    "system",         "nina",     ""};
const char* const kMonoFaces[] = {"courier new", "courier", "lucida console", "consolas"};
const char16_t* const kDeviceFaces[] = {u"Courier New", u"Tahoma"};

struct Installed {
    std::map<std::string, std::string> byLowerName;  // every family name of every font
    std::vector<std::u16string> enumerated;
};

// The static's initializer runs once and concurrent first callers wait for it. The object is never
// deleted, so references into it stay valid until the process ends.
const Installed& TheInstalled() {
    static const Installed* installed = [] {
        auto* result = new Installed;
        std::vector<std::string> firstNames;
        FcPattern* pattern = FcPatternCreate();
        FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
        FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
        if (fonts) {
            for (int i = 0; i < fonts->nfont; ++i) {
                FcChar8* name = nullptr;
                for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &name) == FcResultMatch; ++n) {
                    std::string family(reinterpret_cast<const char*>(name));
                    // emplace keeps the entry already there: of two spellings that differ only in
                    // case, the first one listed wins.
                    result->byLowerName.emplace(Lower(family), family);
                    // A font may carry several family names; all of them resolve, but only the
                    // first is enumerated.
                    if (n == 0) firstNames.push_back(family);
                }
            }
            FcFontSetDestroy(fonts);
        }
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
        std::sort(firstNames.begin(), firstNames.end(),
                  [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); });
        // unique drops neighbours only, so it needs the sort above to compare by the same
        // lower-cased key.
        firstNames.erase(std::unique(firstNames.begin(), firstNames.end(),
                                     [](const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }),
                         firstNames.end());
        for (const char16_t* face : kDeviceFaces) result->enumerated.emplace_back(face);
        for (const std::string& name : firstNames) {
            std::u16string wide = FromUtf8(name);
            if (std::find(result->enumerated.begin(), result->enumerated.end(), wide) == result->enumerated.end())
                result->enumerated.push_back(std::move(wide));
        }
        return result;
    }();
    return *installed;
}

}  // namespace

const std::string& FontResolver::SansFamily() {
    static const std::string family = "DejaVu Sans";
    return family;
}

const std::string& FontResolver::MonoFamily() {
    static const std::string family = "DejaVu Sans Mono";
    return family;
}

std::string FontResolver::Resolve(std::u16string_view face) {
    std::string lower = Lower(ToUtf8(face));
    // Leading and trailing blanks are not part of a face name.
    while (!lower.empty() && lower.back() == ' ') lower.pop_back();
    // A name of blanks only is empty by now, and the empty entry in kSansFaces then matches it.
    lower.erase(0, lower.find_first_not_of(' ') == std::string::npos ? lower.size() : lower.find_first_not_of(' '));
    for (const char* f : kSansFaces)
        if (lower == f) return SansFamily();
    for (const char* f : kMonoFaces)
        if (lower == f) return MonoFamily();
    // Installed families come after the tables, so "Arial" gives the sans family even where a real
    // Arial is installed.
    const Installed& installed = TheInstalled();
    auto it = installed.byLowerName.find(lower);
    if (it != installed.byLowerName.end()) return it->second;
    return SansFamily();
}

const std::vector<std::u16string>& FontResolver::Families() { return TheInstalled().enumerated; }

}  // namespace pal::gdi
