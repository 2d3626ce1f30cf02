// The text rules of iCalendar content lines: TEXT values escaped, and long
// lines folded into physical lines of at most 75 octets, each ending in CRLF.
#pragma once

#include <string>
#include <string_view>

namespace pal::ical {

// Backslash, semicolon and comma escaped; a line break (CRLF, CR or LF)
// becomes "\n".
std::string EscapeText(std::string_view utf8);

// The content line as physical lines: at most 75 octets each, never
// splitting a UTF-8 sequence, the continuations starting with a space, each
// ending in CRLF.
std::string FoldLine(std::string_view line);

}  // namespace pal::ical
