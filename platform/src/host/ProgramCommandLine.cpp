/*
 * Builds one UTF-16 line from UTF-8 words: a b, an empty word and c give "a b" "" c.
 */
#include "host/ProgramCommandLine.h"

#include "runtime/Utf.h"

namespace pal {

std::u16string ProgramCommandLine(const std::vector<std::string>& words) {
    std::u16string line;
    for (const std::string& word : words) {
        // An empty first word has already left its quotes in the line, so the blank still follows
        // it.
        if (!line.empty()) line.push_back(u' ');
        const std::u16string wide = FromUtf8(word);
        const bool quote = wide.empty() || wide.find_first_of(u" \t") != std::u16string::npos;
        if (quote) line.push_back(u'"');
        line += wide;
        if (quote) line.push_back(u'"');
    }
    return line;
}

}  // namespace pal
