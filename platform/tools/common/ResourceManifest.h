// The resource manifest (resources/manifest.txt), read at build time by
// palvero-rcgen (the resources it embeds) and palvero-resids (their names):
//
//   # a comment line
//   ICON    100  IDI_PALVERO     images/palvero.ico
//   BITMAP  300  IDB_SPLASH_TILE images/tile.bmp
//   STRING       texts.txt
//
// One resource per line: TYPE (ICON, BITMAP, DIALOG, MENU, RCDATA or
// ACCELERATOR), its number from 1 to 65535, the name the program's code
// knows it by (see ResourceSymbol.h: IDI_ for icons, IDB_ bitmaps, IDD_
// dialog templates, IDM_ menus, IDR_ the rest) and its file, relative to the
// manifest's folder. A STRING line names a file of numbered texts in the
// form of StringTableText.h, without an "@language" line. Each type's number
// and each name is given once. Blank lines and lines starting with '#' are
// ignored.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pal::tools {

struct ManifestEntry {
    std::string type;    // as written: ICON, BITMAP, DIALOG, MENU, RCDATA, ACCELERATOR or STRING
    unsigned id = 0;     // 1 to 65535; 0 on a STRING line
    std::string symbol;  // empty on a STRING line
    std::string file;    // relative to the manifest's folder
    int line = 0;
};

// Parses `content`; on failure `errors` holds "FILE:LINE: message" lines
// (every error found, not only the first).
std::optional<std::vector<ManifestEntry>> ParseResourceManifest(const std::string& content, const std::string& fileName,
                                                                std::vector<std::string>& errors);

// The platform's resource type number of a manifest type (RT_GROUP_ICON for
// ICON ...); 0 for STRING and unknown types.
int ManifestTypeNumber(const std::string& type);

}  // namespace pal::tools
