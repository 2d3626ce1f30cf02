// CompareStringW and the lstrcmp family, on ICU collation of the locale.
#include <unicode/coll.h>
#include <unicode/locid.h>

#include <map>
#include <memory>
#include <string>

#include "locale/LocaleData.h"
#include "platform/crt.h"
#include "platform/kernel.h"
#include "platform/locale.h"
#include "runtime/Result.h"

namespace {

constexpr DWORD kKnownFlags = NORM_IGNORECASE | NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS | NORM_IGNOREKANATYPE |
                              NORM_IGNOREWIDTH | SORT_STRINGSORT;
// Only these change the collator; the others are accepted as they stand.
constexpr DWORD kCollatorFlags = NORM_IGNORECASE | NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS;

std::unique_ptr<icu::Collator> MakeCollator(const std::string& icuName, DWORD flags) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale(icuName.c_str()), status));
    if (U_FAILURE(status) || !collator) return nullptr;
    const bool ignoreCase = flags & NORM_IGNORECASE;
    const bool ignoreAccents = flags & NORM_IGNORENONSPACE;
    if (ignoreAccents) {
        // Accents are a secondary difference: compare on letters alone, but
        // keep case apart unless asked to ignore it too.
        collator->setStrength(icu::Collator::PRIMARY);
        if (!ignoreCase) collator->setAttribute(UCOL_CASE_LEVEL, UCOL_ON, status);
    } else if (ignoreCase) {
        collator->setStrength(icu::Collator::SECONDARY);
    } else {
        collator->setStrength(icu::Collator::TERTIARY);
    }
    if (flags & NORM_IGNORESYMBOLS) collator->setAttribute(UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED, status);
    if (U_FAILURE(status)) return nullptr;
    return collator;
}

// ICU collators are set up per thread, so that each thread compares with
// its own and no lock is held while comparing.
icu::Collator* CollatorFor(const pal::LocaleData& locale, DWORD flags) {
    thread_local std::map<std::string, std::unique_ptr<icu::Collator>> collators;
    const std::string key = locale.icuName + '/' + std::to_string(flags & kCollatorFlags);
    auto it = collators.find(key);
    if (it == collators.end()) {
        it = collators.emplace(key, MakeCollator(locale.icuName, flags & kCollatorFlags)).first;
    }
    return it->second.get();
}

// CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN; ERROR_INVALID_FLAGS for
// flags it does not know, ERROR_INVALID_PARAMETER for anything else it
// cannot compare.
pal::Result<int> Compare(LCID lcid, DWORD flags, LPCWSTR a, int aLength, LPCWSTR b, int bLength) {
    const pal::Status invalid = pal::Status::Error(ERROR_INVALID_PARAMETER);
    if (!a || !b || aLength < -1 || bLength < -1) return invalid;
    if (flags & ~kKnownFlags) return pal::Status::Error(ERROR_INVALID_FLAGS);
    std::shared_ptr<const pal::LocaleData> locale = pal::LocaleFor(lcid);
    if (!locale) return invalid;
    icu::Collator* collator = CollatorFor(*locale, flags);
    if (!collator) return invalid;
    const int32_t aCount = aLength < 0 ? static_cast<int32_t>(wcslen(a)) : aLength;
    const int32_t bCount = bLength < 0 ? static_cast<int32_t>(wcslen(b)) : bLength;
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = collator->compare(a, aCount, b, bCount, status);
    if (U_FAILURE(status)) return invalid;
    return result == UCOL_LESS ? CSTR_LESS_THAN : result == UCOL_EQUAL ? CSTR_EQUAL : CSTR_GREATER_THAN;
}

// lstrcmp's order: negative, 0 or positive. A comparison that fails counts
// as equal, with the last error set.
int CompareForSort(LPCWSTR a, LPCWSTR b, DWORD flags) {
    if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
    const pal::Result<int> result = Compare(LOCALE_USER_DEFAULT, flags, a, -1, b, -1);
    if (!result) return pal::FailWith(result.status(), 0);
    return *result - CSTR_EQUAL;
}

}  // namespace

int CompareStringW(LCID lcid, DWORD flags, LPCWSTR a, int aLength, LPCWSTR b, int bLength) {
    const pal::Result<int> result = Compare(lcid, flags, a, aLength, b, bLength);
    if (!result) return pal::FailWith(result.status(), 0);
    return *result;
}

int lstrcmpW(LPCWSTR a, LPCWSTR b) { return CompareForSort(a, b, 0); }

int lstrcmpiW(LPCWSTR a, LPCWSTR b) { return CompareForSort(a, b, NORM_IGNORECASE); }
