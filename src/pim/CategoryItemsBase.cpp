/*
 * Keeps one private copy of the categories text and a list of pointers to the names inside it.
 * Parse cuts the copy up by writing terminators over the separators, and the other methods read
 * the names through those pointers. Add goes the other way round, joining the names and parsing
 * the result again. Clear, Parse, Add and Assign can therefore free the text, and a pointer from
 * GetItem must not be kept across them.
 */
#include "pim/CategoryItemsBase.h"

#include <algorithm>
#include <cstring>

#include "pim/PimDefs.h"
#include "platform/crt.h"
#include "platform/locale.h"

CCategoryItemsBase::~CCategoryItemsBase() = default;

void CCategoryItemsBase::Clear() {
    names.clear();
    text.reset();
    length = 0;
    parsed = FALSE;
}

void CCategoryItemsBase::Parse(const WCHAR* source) {
    // This frees the old text before the source is read, so the source must not point into this
    // list.
    Clear();
    if (!source || !*source) return;
    length = static_cast<int>(wcslen(source));
    text = std::make_unique<WCHAR[]>(static_cast<size_t>(length) + 1);
    std::memcpy(text.get(), source, (static_cast<size_t>(length) + 1) * sizeof(WCHAR));
    const int capacity = GetCapacity();
    WCHAR* copy = text.get();
    int start = 0;
    int i = 0;
    // The scan never passes the terminator: a separator at the end leaves the
    // next start on the terminator itself (an empty last name).
    while (i < length && GetCount() < capacity) {
        if (copy[i] != u',') {
            ++i;
            continue;
        }
        names.push_back(copy + start);
        // The terminator ends the name just stored. In "Business, Personal" the comma at 8 becomes
        // the terminator, the blank at 9 is passed, and the next name starts at 10.
        copy[i] = 0;
        int next = i + 1;
        if (next < length && copy[next] == u' ') ++next;
        start = next;
        // The first character of a name is never a separator.
        i = start + 1;
    }
    // What follows the last separator is a name too. With room for 6, a sixth name without a comma
    // after it is added here, while a seventh finds the list full and is left out.
    if (GetCount() < capacity) names.push_back(copy + start);
    parsed = TRUE;
}

const WCHAR* CCategoryItemsBase::GetItem(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return names[static_cast<size_t>(index)];
}

int CCategoryItemsBase::Join(WCHAR* out, int maxChars) const {
    if (names.empty() || !out || maxChars < 1) return 0;
    int used = 0;
    out[0] = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        const int n = static_cast<int>(wcslen(names[i]));
        // The room test counts the separator before the name as part of what
        // is already written.
        const int before = used + (i > 0 ? 2 : 0);
        // Stricter than the text needs: with maxChars 20, "Business" passes (8 + 0 + 3 < 19), but
        // "Personal" after it does not (8 + 10 + 3 = 21).
        if (n + before + 3 >= maxChars - 1) break;
        // The separator goes in only before a name that fits, so the text
        // never ends with one.
        if (i > 0) {
            out[used++] = u',';
            out[used++] = u' ';
        }
        std::memcpy(out + used, names[i], static_cast<size_t>(n) * sizeof(WCHAR));
        used += n;
        out[used] = 0;
    }
    return used;
}

int CCategoryItemsBase::GetJoinedLength() const {
    if (names.empty()) return 0;
    // The 16 and the 3 per name outweigh Join's separators and spare room, so a buffer of this
    // size passes its test for every name.
    int total = 16;
    for (const WCHAR* name : names) total += static_cast<int>(wcslen(name)) + 3;
    return total;
}

CeString CCategoryItemsBase::GetString() const {
    CeString joined;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) joined.Append(u", ", 2);
        joined.Append(names[i]);
    }
    return joined;
}

BOOL CCategoryItemsBase::Contains(const WCHAR* name) const {
    if (!name) return FALSE;
    return std::any_of(names.begin(), names.end(), [name](const WCHAR* n) { return _wcsicmp(n, name) == 0; });
}

void CCategoryItemsBase::Sort() {
    if (names.size() < 2) return;
    // Only the pointers move; the text stays as parsed. Names that compare equal keep their order.
    std::stable_sort(names.begin(), names.end(), [](const WCHAR* a, const WCHAR* b) {
        return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a, -1, b, -1) == CSTR_LESS_THAN;
    });
}

void CCategoryItemsBase::Add(const WCHAR* name) {
    // Since the text is split again, a name with a comma in it comes back as more than one name.
    if (!name || Contains(name) || GetCount() >= GetCapacity()) return;
    CeString joined = GetString();
    if (!joined.IsEmpty()) joined.Append(u", ", 2);
    joined.Append(name);
    Parse(joined);
}

void CCategoryItemsBase::Assign(const CCategoryItemsBase* other) {
    if (!other || other == this) return;
    // The other's names are copied before this list lets go of its own text.
    std::vector<CeString> copies;
    copies.reserve(static_cast<size_t>(other->GetCount()));
    for (int i = 0; i < other->GetCount(); ++i) copies.emplace_back(other->GetItem(i));
    Clear();
    // Add skips repeated names and ignores further ones once the list is full, so a smaller list
    // keeps the first that fit.
    for (const CeString& name : copies) Add(name);
}

BOOL PassesCategoryFilter(const CCategoryItemsBase& item, const CCategoryItemsBase* filter, int mode) {
    const int filterCount = filter ? filter->GetCount() : 0;
    switch (mode) {
        case CATFILTER_NONE: return TRUE;
        case CATFILTER_UNCATEGORIZED: return item.GetCount() == 0;
        case CATFILTER_ANY:
        case CATFILTER_EXCLUDE: {
            if (filterCount == 0) return TRUE;
            BOOL listed = FALSE;
            // One shared name decides. An item without categories shares none, so it fails
            // CATFILTER_ANY and passes CATFILTER_EXCLUDE.
            for (int i = 0; i < item.GetCount() && !listed; ++i) listed = filter->Contains(item.GetItem(i));
            return mode == CATFILTER_ANY ? listed : !listed;
        }
        default: return FALSE;
    }
}
