/*
 * Cuts, trims and upper-cases a typed text, and reports whether it can be searched for.
 */
#include "views/SearchText.h"

#include <vector>

#include "platform/crt.h"
#include "platform/locale.h"

SearchTextCheck CheckSearchText(const WCHAR* typed, CeString& trimmed, CeString& upper) {
    trimmed = CeString();
    upper = CeString();
    const size_t length = typed != nullptr ? wcslen(typed) : 0;
    if (length == 0) return SearchTextCheck::Empty;
    if (length < static_cast<size_t>(kMinSearchText)) return SearchTextCheck::TooShort;
    size_t kept = length < static_cast<size_t>(kMaxSearchText) ? length : static_cast<size_t>(kMaxSearchText);
    while (kept > 0 && (typed[kept - 1] == u' ' || typed[kept - 1] == u'\t')) --kept;
    std::vector<WCHAR> text(typed, typed + kept);
    text.push_back(0);
    trimmed = text.data();
    // Checked again because blanks may have made up the length: "ab" and two blanks pass the first
    // test with 4, but leave 2 here, so `upper` stays empty.
    if (kept < static_cast<size_t>(kMinSearchText)) return SearchTextCheck::TooShort;
    CharUpperBuffW(text.data(), static_cast<DWORD>(kept));
    upper = text.data();
    return SearchTextCheck::Ready;
}
