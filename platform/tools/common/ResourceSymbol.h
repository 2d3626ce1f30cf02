// The names the program's code uses for its resource numbers, given beside
// each number in the language texts and the resource manifest, and written
// by palvero-resids into the program's header of resource ids.
//
// A name is the prefix of its kind followed by capital letters, digits and
// '_': IDS_ for texts, IDI_ icons, IDB_ bitmaps, IDD_ dialog templates, IDM_
// menus, IDR_ other data (RCDATA, ACCELERATOR).
#pragma once

#include <string>

namespace pal::tools {

// Empty when `name` is a well-formed name for a resource of `type` (a
// manifest type, "STRING" for texts), else why not.
std::string CheckSymbol(const std::string& name, const std::string& type);

}  // namespace pal::tools
