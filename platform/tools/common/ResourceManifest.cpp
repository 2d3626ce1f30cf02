/*
 * Reads the resource manifest into a list of entries in file order and maps type names to the
 * platform's numbers. ParseResourceManifest checks each line from left to right, with
 * ManifestTypeNumber deciding whether the type is known and CheckSymbol whether the name fits it.
 * A faulty line adds one error and is dropped, and parsing goes on, but a single error makes the
 * whole result empty.
 */
#include "ResourceManifest.h"

#include <cstdlib>
#include <map>
#include <sstream>

#include "ResourceSymbol.h"

namespace pal::tools {

namespace {

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

}  // namespace

int ManifestTypeNumber(const std::string& type) {
    static const std::map<std::string, int> kTypes = {
        {"ICON", 14 /* RT_GROUP_ICON */}, {"BITMAP", 2 /* RT_BITMAP */},  {"DIALOG", 5 /* RT_DIALOG */},
        {"MENU", 4 /* RT_MENU */},        {"RCDATA", 10 /* RT_RCDATA */}, {"ACCELERATOR", 9 /* RT_ACCELERATOR */},
    };
    // No listed type has the number 0, so 0 can stand for "not found".
    auto found = kTypes.find(type);
    return found == kTypes.end() ? 0 : found->second;
}

std::optional<std::vector<ManifestEntry>> ParseResourceManifest(const std::string& content, const std::string& fileName,
                                                                std::vector<std::string>& errors) {
    std::vector<ManifestEntry> entries;
    // Keyed by type and number together, so ICON 100 and BITMAP 100 can coexist. Names are tracked
    // across types, since RCDATA and ACCELERATOR share the IDR_ prefix.
    std::map<std::pair<std::string, unsigned>, int> lineOfNumber;
    std::map<std::string, int> lineOfSymbol;
    const size_t errorsBefore = errors.size();
    auto error = [&](int line, const std::string& message) {
        errors.push_back(fileName + ":" + std::to_string(line) + ": " + message);
    };

    std::istringstream lines(content);
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        ManifestEntry entry;
        entry.line = lineNo;
        fields >> entry.type;
        if (entry.type != "STRING" && !ManifestTypeNumber(entry.type)) {
            error(lineNo,
                  "unknown type \"" + entry.type + "\" (ICON, BITMAP, DIALOG, MENU, RCDATA, ACCELERATOR or STRING)");
            continue;
        }
        if (entry.type != "STRING") {
            std::string idText;
            fields >> idText >> entry.symbol;
            char* end = nullptr;
            const unsigned long value = std::strtoul(idText.c_str(), &end, 10);
            // The first character must be a digit because strtoul itself would accept a sign. *end
            // catches trailing characters as in "12a", and an overflowing number comes back as the
            // largest unsigned long, which is above 65535.
            if (idText.empty() || idText[0] < '0' || idText[0] > '9' || *end || value < 1 || value > 65535) {
                error(lineNo, "expected TYPE ID NAME FILE with an ID from 1 to 65535");
                continue;
            }
            entry.id = static_cast<unsigned>(value);
            if (std::string why = CheckSymbol(entry.symbol, entry.type); !why.empty()) {
                error(lineNo, "expected TYPE ID NAME FILE: " + why);
                continue;
            }
        }
        // Takes the rest of the line, so a file name may contain blanks. If nothing is left, file
        // stays empty and is refused below.
        std::getline(fields, entry.file);
        entry.file = Trim(entry.file);
        if (entry.file.empty() || entry.file[0] == '/') {
            error(lineNo, "expected a file relative to the manifest's folder");
            continue;
        }
        if (entry.type != "STRING") {
            if (auto seen = lineOfNumber.find({entry.type, entry.id}); seen != lineOfNumber.end()) {
                error(lineNo, entry.type + " " + std::to_string(entry.id) + " was already given on line " +
                                  std::to_string(seen->second));
                continue;
            }
            if (auto seen = lineOfSymbol.find(entry.symbol); seen != lineOfSymbol.end()) {
                error(lineNo, "name " + entry.symbol + " was already given on line " + std::to_string(seen->second));
                continue;
            }
            // Only lines that passed every check are remembered, so a rejected line does not make
            // a later one a duplicate.
            lineOfNumber[{entry.type, entry.id}] = lineNo;
            lineOfSymbol[entry.symbol] = lineNo;
        }
        entries.push_back(std::move(entry));
    }
    if (errors.size() != errorsBefore) return std::nullopt;
    return entries;
}

}  // namespace pal::tools
