/*
 * Turns GUIDs into braced text and parses them back for the OLE calls. Parsing is left to
 * pal::ParseGuid, and the two parse calls differ in the error they give for null or malformed
 * text.
 */
#include <cstdio>

#include "ole/GuidText.h"

namespace pal {

std::u16string FormatGuid(const GUID& g) {
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3],
                  g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    // 32 digits, 4 hyphens and 2 braces make 38 characters; the terminator is not copied.
    return std::u16string(text, text + 38);
}

}  // namespace pal

int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int bufferMax) {
    const std::u16string text = pal::FormatGuid(guid);
    // Counts the terminator, so 39 in all; a shorter buffer gets 0 and stays untouched.
    const int needed = static_cast<int>(text.size()) + 1;
    if (!buffer || bufferMax < needed) return 0;
    text.copy(buffer, text.size());
    buffer[text.size()] = 0;
    return needed;
}

HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid) {
    if (!clsid) return E_INVALIDARG;
    if (!text) return CO_E_CLASSSTRING;
    std::optional<GUID> g = pal::ParseGuid(std::u16string_view(text));
    if (!g) return CO_E_CLASSSTRING;
    *clsid = *g;
    return NOERROR;
}

HRESULT IIDFromString(LPCOLESTR text, LPIID iid) {
    if (!iid) return E_INVALIDARG;
    if (!text) return E_INVALIDARG;
    std::optional<GUID> g = pal::ParseGuid(std::u16string_view(text));
    if (!g) return E_INVALIDARG;
    *iid = *g;
    return S_OK;
}
