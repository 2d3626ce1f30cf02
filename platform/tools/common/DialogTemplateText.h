// The text form of the program's dialog templates (DIALOG lines of
// resources/manifest.txt), turned into the platform's in-memory template by
// palvero-rcgen:
//
//   # a comment line
//   STYLE    0x90C00048
//   EXSTYLE  0x80000000
//   RECT     0 0 80 89
//   FONT     8 MS Shell Dlg
//   CAPTION  Palvero
//
// One field per line, each at most once: STYLE (required) and EXSTYLE are
// numbers (decimal or 0x hexadecimal); RECT (required) is x, y, width and
// height in dialog units; FONT is the point size and the face, and is given
// exactly when the style holds DS_SETFONT (0x40); CAPTION is the title, up to
// the end of the line. Faces and captions are printable ASCII. The templates
// hold no controls: the program's dialogs make theirs in code. Blank lines
// and lines starting with '#' are ignored.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pal::tools {

// Parses `content` and returns the template's bytes (little-endian, as the
// platform's DialogBoxIndirectParam reads them); on failure `errors` holds
// "FILE:LINE: message" lines (every error found, not only the first).
std::optional<std::string> CompileDialogTemplateText(const std::string& content, const std::string& fileName,
                                                     std::vector<std::string>& errors);

}  // namespace pal::tools
