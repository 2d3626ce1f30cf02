/*
 * Turns one comma-joined option text into a list of phrases and back. Parse fills the list,
 * AddFirst, Remove and Move edit it in place, and Join writes it out again. Text given to AddFirst
 * goes through Normalize, which replaces what the stored form cannot hold; parsed text is only cut
 * to length, since the split has already used up its commas.
 */
#include "dialogs/PhraseList.h"

#include <string>
#include <utility>

#include "pim/CategoryItemsVariable.h"
#include "platform/crt.h"

namespace {

bool IsHighSurrogate(WCHAR c) { return c >= 0xD800 && c <= 0xDBFF; }

bool IsEdgeBlank(WCHAR c) { return c == u' ' || c == u'\t'; }

// Replaces one character by one, so the length changes only in the later trim and cut: "a,b=c"
// becomes "a;b-c".
WCHAR StoredForm(WCHAR c) {
    if (c == u',') return u';';
    if (c == u'=') return u'-';
    if (c < u' ' || c == 0x7F) return u' ';
    return c;
}

}  // namespace

CeString CPhraseList::Cut(const WCHAR* text, int maxChars) {
    if (text == nullptr || maxChars <= 0) return CeString();
    int length = static_cast<int>(wcslen(text));
    if (length > maxChars) {
        length = maxChars;
        // The last kept unit would be half a pair without its low surrogate: a pair at indexes 254
        // and 255 leaves 254 characters, not 255.
        if (IsHighSurrogate(text[length - 1])) --length;
    }
    return CeString(std::u16string(text, static_cast<size_t>(length)).c_str());
}

CeString CPhraseList::Normalize(const WCHAR* text) {
    if (text == nullptr) return CeString();
    std::u16string stored;
    for (const WCHAR* c = text; *c != 0; ++c) stored.push_back(StoredForm(*c));
    // Leading blanks go before the cut so that they use up none of the 255 characters; the right
    // end is trimmed after it, because the cut itself can leave a blank there.
    size_t first = 0;
    while (first < stored.size() && IsEdgeBlank(stored[first])) ++first;
    stored.erase(0, first);
    CeString cut = Cut(stored.c_str(), kMaxChars);
    cut.TrimRight();
    return cut;
}

void CPhraseList::Parse(const WCHAR* text) {
    // Cleared before the null check, so a null or empty text leaves an empty list and not the old
    // phrases.
    phrases.clear();
    if (text == nullptr || *text == 0) return;
    CCategoryItemsVariable split;
    split.Parse(text);
    for (int index = 0; index < split.GetCount(); ++index) {
        const WCHAR* phrase = split.GetItem(index);
        if (phrase == nullptr || *phrase == 0) continue;
        phrases.push_back(Cut(phrase, kMaxChars));
    }
}

CeString CPhraseList::Join() const {
    std::u16string joined;
    for (const CeString& phrase : phrases) {
        // Non-empty text stands for "not the first phrase", which works because the list holds no
        // empty phrase.
        if (!joined.empty()) joined.push_back(u',');
        joined.append(phrase.c_str());
    }
    return CeString(joined.c_str());
}

const WCHAR* CPhraseList::GetAt(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return phrases[static_cast<size_t>(index)].c_str();
}

BOOL CPhraseList::AddFirst(const WCHAR* text) {
    if (!CanAdd()) return FALSE;
    CeString phrase = Normalize(text);
    // Tested after normalizing, so text made up of blanks or control characters alone is refused
    // too.
    if (phrase.IsEmpty()) return FALSE;
    phrases.insert(phrases.begin(), std::move(phrase));
    return TRUE;
}

BOOL CPhraseList::Remove(int index) {
    if (index < 0 || index >= GetCount()) return FALSE;
    phrases.erase(phrases.begin() + index);
    return TRUE;
}

BOOL CPhraseList::Move(int index, int by) {
    const int other = index + by;
    if (index < 0 || index >= GetCount() || other < 0 || other >= GetCount() || other == index) return FALSE;
    std::swap(phrases[static_cast<size_t>(index)], phrases[static_cast<size_t>(other)]);
    return TRUE;
}
