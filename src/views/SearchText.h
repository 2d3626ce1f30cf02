// The rules a typed search text goes through before a search: at most
// kMaxSearchText characters are read, trailing blanks are removed, and what
// is left must be longer than two characters; it is searched for in upper
// case.
#pragma once

#include "utilities/CeString.h"

constexpr int kMaxSearchText = 63;
constexpr int kMinSearchText = 3;

enum class SearchTextCheck {
    Empty,     // nothing typed: nothing happens
    TooShort,  // fewer than three characters once trimmed: the user is told
    Ready,     // `upper` is the text to search for
};

// `typed`: the edit's text. With at least three characters typed, `trimmed`
// is what goes back into the edit (cut and without trailing blanks);
// otherwise it stays empty and the edit keeps its text.
SearchTextCheck CheckSearchText(const WCHAR* typed, CeString& trimmed, CeString& upper);
