// palvero-resids: writes the program's header of resource ids, one
// "constexpr UINT NAME = NUMBER;" for every named text, icon, bitmap, dialog
// template, menu and data resource, and a table of them all.
//   palvero-resids OUTPUT.h MANIFEST NAMING.txt [LANGUAGE.txt...] [--depfile FILE]
//
// NAMING.txt (US English) names the texts. Every other LANGUAGE.txt may only
// hold texts NAMING.txt has, each under the number and name it has there, so
// that one header serves every language. The manifest's own texts (STRING
// lines, beside the manifest) join the header too; a number they share with
// NAMING.txt carries the same name. Each name is one number's: a name given
// twice, or a mismatch, stops the build with the file and line of both.
//
// The header is rewritten only when its content changes, so editing a text
// alone rebuilds nothing.
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ResourceManifest.h"
#include "StringTableText.h"

namespace {

using pal::tools::ManifestEntry;
using pal::tools::StringTableText;

// One named number of the header.
struct Named {
    std::string kind;  // the ResourceKind enumerator
    unsigned id;
    std::string symbol;
    std::string where;  // "file:line"
};

std::string BaseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string KindOf(const std::string& type) {
    static const std::map<std::string, std::string> kKinds = {
        {"STRING", "text"}, {"ICON", "icon"},   {"BITMAP", "bitmap"},           {"DIALOG", "dialog"},
        {"MENU", "menu"},   {"RCDATA", "data"}, {"ACCELERATOR", "accelerator"},
    };
    return kKinds.at(type);
}

std::string EscapeDepPath(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '\\') out += '\\';
        if (c == '$') out += '$';
        out += c;
    }
    return out;
}

// Collects the names, refusing a name given to two numbers or a text number
// given two names.
class NameTable {
public:
    explicit NameTable(std::vector<std::string>& errors) : errors_(errors) {}

    void Add(Named named) {
        if (auto seen = bySymbol_.find(named.symbol); seen != bySymbol_.end()) {
            const Named& first = entries_[seen->second];
            if (first.kind != named.kind || first.id != named.id) {
                errors_.push_back(named.where + ": name " + named.symbol + " was already given to " + first.kind + " " +
                                  std::to_string(first.id) + " at " + first.where);
            }
            return;
        }
        if (named.kind == "text") {
            if (auto seen = textById_.find(named.id); seen != textById_.end()) {
                const Named& first = entries_[seen->second];
                errors_.push_back(named.where + ": text " + std::to_string(named.id) + " is named " + first.symbol +
                                  " at " + first.where + ", not " + named.symbol);
                return;
            }
            textById_[named.id] = entries_.size();
        }
        bySymbol_[named.symbol] = entries_.size();
        entries_.push_back(std::move(named));
    }

    const std::vector<Named>& Entries() const { return entries_; }

private:
    std::vector<std::string>& errors_;
    std::vector<Named> entries_;
    std::map<std::string, size_t> bySymbol_;
    std::map<unsigned, size_t> textById_;
};

// The texts of another language: each one NAMING.txt has, under its name.
void CheckLanguage(const StringTableText& naming, const std::string& namingFile, const StringTableText& other,
                   const std::string& otherFile, std::vector<std::string>& errors) {
    for (const auto& [number, name] : other.symbols) {
        const std::string where = otherFile + ":" + std::to_string(name.line);
        auto reference = naming.symbols.find(number);
        if (reference == naming.symbols.end()) {
            errors.push_back(where + ": text " + std::to_string(number) + " (" + name.symbol + ") is not in " +
                             namingFile + "; every language has only the texts it names");
        } else if (reference->second.symbol != name.symbol) {
            errors.push_back(where + ": text " + std::to_string(number) + " is named " + reference->second.symbol +
                             " in " + namingFile + ":" + std::to_string(reference->second.line) + ", not " +
                             name.symbol);
        }
    }
}

std::string Generate(const std::vector<std::string>& sources, std::vector<Named> entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const Named& a, const Named& b) { return a.id < b.id; });
    static const struct {
        const char* kind;
        const char* heading;
    } kSections[] = {
        {"text", "Texts: the language module's, else the program's own (LoadString)."},
        {"icon", "Icons (RT_GROUP_ICON: LoadIcon, LoadImage with IMAGE_ICON)."},
        {"bitmap", "Bitmaps (RT_BITMAP: LoadBitmap, LoadImage with IMAGE_BITMAP)."},
        {"dialog", "Dialog templates (RT_DIALOG)."},
        {"menu", "Menus (RT_MENU)."},
        {"data", "Data (RT_RCDATA)."},
        {"accelerator", "Accelerator tables (RT_ACCELERATOR)."},
    };
    std::ostringstream o;
    o << "// Generated by palvero-resids from";
    for (size_t i = 0; i < sources.size(); ++i)
        o << (i == 0 ? " " : i + 1 == sources.size() ? " and " : ", ") << sources[i];
    o << ".\n// Do not edit: each name is given beside its number there.\n";
    o << "#pragma once\n\n#include \"platform/types.h\"\n";
    for (const auto& section : kSections) {
        bool any = false;
        for (const Named& n : entries) {
            if (n.kind != section.kind) continue;
            if (!any) o << "\n// " << section.heading << "\n";
            any = true;
            o << "constexpr UINT " << n.symbol << " = " << n.id << ";\n";
        }
    }
    o << "\n// Every name above with its kind, for the tests that check the built\n"
         "// resources against the names.\n";
    o << "enum class ResourceKind { text, icon, bitmap, dialog, menu, data, accelerator };\n";
    o << "struct ResourceIdEntry {\n    ResourceKind kind;\n    UINT id;\n    const char* name;\n};\n";
    o << "inline constexpr ResourceIdEntry kResourceIds[] = {\n";
    for (const auto& section : kSections)
        for (const Named& n : entries)
            if (n.kind == section.kind)
                o << "    {ResourceKind::" << n.kind << ", " << n.symbol << ", \"" << n.symbol << "\"},\n";
    o << "};\n";
    return o.str();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> positional;
    std::string depfile;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--depfile" && i + 1 < argc)
            depfile = argv[++i];
        else
            positional.push_back(argv[i]);
    }
    if (positional.size() < 3) {
        std::fprintf(stderr, "usage: palvero-resids OUTPUT.h MANIFEST NAMING.txt [LANGUAGE.txt...] [--depfile FILE]\n");
        return 2;
    }
    const std::string output = positional[0], manifest = positional[1], naming = positional[2];
    const std::string folder = manifest.find('/') == std::string::npos ? "." : manifest.substr(0, manifest.rfind('/'));
    std::vector<std::string> errors, inputs = {manifest, naming};
    NameTable names(errors);

    auto readTexts = [&](const std::string& path) -> std::optional<StringTableText> {
        std::string content;
        if (!pal::tools::ReadWholeFile(path, content)) {
            errors.push_back(path + ": cannot be read");
            return std::nullopt;
        }
        return pal::tools::ParseStringTableText(content, path, errors);
    };

    const auto namingTexts = readTexts(naming);
    if (namingTexts) {
        for (const auto& [number, name] : namingTexts->symbols)
            names.Add(Named{"text", number, name.symbol, naming + ":" + std::to_string(name.line)});
    }

    std::string content;
    if (!pal::tools::ReadWholeFile(manifest, content)) {
        errors.push_back(manifest + ": cannot be read");
    } else if (const auto entries = pal::tools::ParseResourceManifest(content, manifest, errors)) {
        for (const ManifestEntry& entry : *entries) {
            if (entry.type != "STRING") {
                names.Add(
                    Named{KindOf(entry.type), entry.id, entry.symbol, manifest + ":" + std::to_string(entry.line)});
                continue;
            }
            const std::string file = folder + "/" + entry.file;
            inputs.push_back(file);
            if (const auto own = readTexts(file)) {
                for (const auto& [number, name] : own->symbols)
                    names.Add(Named{"text", number, name.symbol, file + ":" + std::to_string(name.line)});
            }
        }
    }

    for (size_t i = 3; i < positional.size(); ++i) {
        inputs.push_back(positional[i]);
        const auto other = readTexts(positional[i]);
        if (other && namingTexts) CheckLanguage(*namingTexts, naming, *other, positional[i], errors);
    }

    if (!errors.empty()) {
        for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        return 1;
    }
    const std::string header = Generate({BaseName(manifest), BaseName(naming)}, names.Entries());
    std::string existing;
    if (!pal::tools::ReadWholeFile(output, existing) || existing != header) {
        if (!pal::tools::WriteWholeFile(output, header)) {
            std::fprintf(stderr, "palvero-resids: cannot write %s\n", output.c_str());
            return 1;
        }
    }
    if (!depfile.empty()) {
        std::string dep = EscapeDepPath(output) + ":";
        for (const auto& f : inputs) dep += " " + EscapeDepPath(f);
        if (!pal::tools::WriteWholeFile(depfile, dep + "\n")) {
            std::fprintf(stderr, "palvero-resids: cannot write %s\n", depfile.c_str());
            return 1;
        }
    }
    return 0;
}
