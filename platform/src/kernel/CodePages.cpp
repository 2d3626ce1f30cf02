// GetACP, MultiByteToWideChar and WideCharToMultiByte for the device's code
// pages: the ANSI and OEM code page are both Windows-1252, and UTF-8.
//
// The platform's conventions: a length of -1 means the text is terminated
// and the terminator is converted too (and counted); an output size of 0
// asks only for the size needed; an output too small fails with
// ERROR_INSUFFICIENT_BUFFER and no result.
#include <cstring>
#include <string>
#include <string_view>

#include "kernel/CodePage1252.h"
#include "kernel/HostError.h"
#include "platform/crt.h"
#include "platform/kernel.h"
#include "runtime/Utf.h"

namespace {

constexpr UINT kWindows1252 = 1252;

bool IsAnsi(UINT codePage) { return codePage == CP_ACP || codePage == CP_OEMCP || codePage == kWindows1252; }

bool IsHighSurrogate(WCHAR c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(WCHAR c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Copies a converted text to the caller, or reports its size.
template <typename Char>
int Deliver(const std::basic_string<Char>& converted, Char* out, int outSize) {
    if (outSize == 0) return static_cast<int>(converted.size());
    if (converted.size() > static_cast<size_t>(outSize)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(out, converted.data(), converted.size() * sizeof(Char));
    return static_cast<int>(converted.size());
}

int Fail(DWORD error) {
    SetLastError(error);
    return 0;
}

}  // namespace

UINT GetACP() { return kWindows1252; }

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR out, int outSize) {
    if (!text || length == 0 || length < -1 || outSize < 0 || (outSize > 0 && !out))
        return Fail(ERROR_INVALID_PARAMETER);
    std::string_view in(text, length == -1 ? std::strlen(text) + 1 : static_cast<size_t>(length));
    std::u16string converted;
    if (IsAnsi(codePage)) {
        // Every byte has a character in Windows-1252; nothing is invalid.
        converted.reserve(in.size());
        for (char c : in) converted.push_back(pal::CodePage1252::ToUnicode(static_cast<unsigned char>(c)));
    } else if (codePage == CP_UTF8) {
        if ((flags & MB_ERR_INVALID_CHARS) && !pal::IsValidUtf8(in)) return Fail(ERROR_NO_UNICODE_TRANSLATION);
        converted = pal::FromUtf8(in);  // invalid sequences become U+FFFD
    } else {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    return Deliver(converted, out, outSize);
}

// Characters Windows-1252 lacks become the default character: the first
// byte of `defaultChar`, or '?'; a surrogate pair is one character and gets
// one. `usedDefaultChar` says whether that happened. For UTF-8 both must be
// null, as on the platform. The conversion never picks a look-alike
// ("best fit") character, so WC_NO_BEST_FIT_CHARS changes nothing.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int length, LPSTR out, int outSize,
                        LPCSTR defaultChar, LPBOOL usedDefaultChar) {
    if (!text || length == 0 || length < -1 || outSize < 0 || (outSize > 0 && !out))
        return Fail(ERROR_INVALID_PARAMETER);
    std::u16string_view in(text, length == -1 ? wcslen(text) + 1 : static_cast<size_t>(length));
    std::string converted;
    if (IsAnsi(codePage)) {
        char replacement = defaultChar ? defaultChar[0] : '?';
        bool used = false;
        converted.reserve(in.size());
        for (size_t i = 0; i < in.size(); ++i) {
            unsigned char byte;
            if (pal::CodePage1252::FromUnicode(in[i], byte)) {
                converted.push_back(static_cast<char>(byte));
                continue;
            }
            if (IsHighSurrogate(in[i]) && i + 1 < in.size() && IsLowSurrogate(in[i + 1])) ++i;
            converted.push_back(replacement);
            used = true;
        }
        if (usedDefaultChar) *usedDefaultChar = used ? TRUE : FALSE;
    } else if (codePage == CP_UTF8) {
        if (defaultChar || usedDefaultChar) return Fail(ERROR_INVALID_PARAMETER);
        converted = pal::ToUtf8(in);  // an unpaired surrogate becomes U+FFFD
    } else {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    return Deliver(converted, out, outSize);
}
