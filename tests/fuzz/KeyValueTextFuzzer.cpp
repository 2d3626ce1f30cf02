// Feeds the Key=Value reader the text of an option, colour, palette or
// category file after its byte-order mark, in a buffer that ends exactly
// with it (as a file read whole leaves it). Every value handed over is then
// written as the writer writes texts and read back: a value without line
// breaks and without blanks at its ends must come back as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "options/KeyValueFile.h"
#include "platform/crt.h"

namespace {

bool IsEdgeBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// What the writer is promised to keep: the value without CR and LF, and
// without blanks and tabs at its ends.
std::u16string Keepable(const WCHAR* value) {
    std::u16string text;
    for (const WCHAR* c = value; *c; ++c)
        if (*c != u'\r' && *c != u'\n') text.push_back(*c);
    while (!text.empty() && IsEdgeBlank(text.back())) text.pop_back();
    size_t first = 0;
    while (first < text.size() && IsEdgeBlank(text[first])) ++first;
    return text.substr(first);
}

int TakeFirstValue(const WCHAR*, const WCHAR* value, void* user) {
    *static_cast<std::u16string*>(user) = value;
    return 0;
}

void ExpectWrittenValueReadsBack(const std::u16string& text) {
    const std::u16string line = u"Key=" + EncodeKeyValueText(text.c_str()) + u"\r\n";
    std::vector<WCHAR> buffer(line.begin(), line.end());
    std::u16string read;
    if (ParseKeyValueText(buffer.data(), static_cast<int>(buffer.size() * 2), TakeFirstValue, &read) != 1) fuzz::Fail();
    if (read != text) fuzz::Fail();
}

int CheckPair(const WCHAR* key, const WCHAR* value, void* user) {
    // Both are terminated inside the buffer: ASan sees a read past it.
    *static_cast<size_t*>(user) += wcslen(key) + wcslen(value);
    ExpectWrittenValueReadsBack(Keepable(value));
    return 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string text = fuzz::Utf16Text(data, size);
    // Exactly the characters, no room after them; an odd byte is counted as
    // a file's length would count it.
    std::vector<WCHAR> buffer(text.begin(), text.end());
    if (buffer.empty()) return 0;
    size_t seen = 0;
    const int count = ParseKeyValueText(buffer.data(), static_cast<int>(size), CheckPair, &seen);
    if (count < 0) fuzz::Fail();
    return 0;
}
