/*
 * Answers one LOCALE_* query by splitting the flags from the item, finding the shared LocaleData
 * of the LCID and returning the item as text or as a raw DWORD, with 0 and a last error on each
 * refusal.
 */
#include <cstring>

#include "locale/LocaleData.h"
#include "locale/OutputBuffer.h"
#include "platform/locale.h"

int GetLocaleInfoW(LCID lcid, LCTYPE type, LPWSTR data, int dataMax) {
    const bool asNumber = (type & LOCALE_RETURN_NUMBER) != 0;
    const LCTYPE item = type & ~(LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP | LOCALE_RETURN_NUMBER);
    if (dataMax < 0 || (dataMax > 0 && !data)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::shared_ptr<const pal::LocaleData> locale = pal::LocaleFor(lcid);
    if (!locale) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::optional<pal::LocaleData::Item> value = locale->Get(item);
    if (!value || (asNumber && !value->numeric)) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    if (asNumber) {
        // The DWORD takes the room of two characters.
        constexpr int kChars = sizeof(DWORD) / sizeof(WCHAR);
        // Sizes stay in characters even for a number: 4 bytes / 2 per WCHAR = 2.
        if (dataMax == 0) return kChars;
        if (dataMax < kChars) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        // Copied bytewise because a WCHAR buffer need not be aligned for a DWORD.
        std::memcpy(data, &value->number, sizeof(DWORD));
        return kChars;
    }
    return pal::CopyTerminated(value->text, data, dataMax);
}
