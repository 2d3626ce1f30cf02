/*
 * Holds a date option's value and turns it into text or a VARIANT and back. Init sets the value,
 * default and formats and then registers the option; SetValue brings what it cannot use down to
 * DATE_NONE, which GetDisplayText shows as the none text.
 */
#include "options/OptionDate.h"

#include <cmath>

#include "platform/crt.h"
#include "platform/locale.h"
#include "utilities/DateText.h"
#include "utilities/DateTime.h"

COptionDate::COptionDate() : COptionValue(DATE_NONE), noneText(u"<none>") {}

BOOL COptionDate::Init(COptionSet* set, BOOL add, int optionId, const WCHAR* key, UINT labelId, DATE value,
                       const WCHAR* none, BOOL noneAllowed, const WCHAR* dateFormat, const WCHAR* extra) {
    InitCommon(set, OPTKIND_DATE, VT_DATE, optionId, key, OptionString(labelId), nullptr);
    choiceCount = 1;
    current = value;
    defaultValue = value;
    if (none) noneText = ResolveText(none);
    allowNone = noneAllowed;
    format = dateFormat;
    extraFormat = extra;
    Register(set, add);
    return TRUE;
}

void COptionDate::SetFormat(const WCHAR* dateFormat) {
    format = dateFormat;
    if (extraFormat.IsEmpty()) extraFormat = dateFormat;
}

BOOL COptionDate::IsNone() const { return GetCurrent() == DATE_NONE; }

void COptionDate::GetDisplayText(WCHAR* out, int size, BOOL appFormat, BOOL withExtra) const {
    if (!out || size <= 0) return;
    // Read once, so the test for DATE_NONE and the formatting below work on the same date.
    const DATE date = GetCurrent();
    if (date == DATE_NONE) {
        CopyOut(noneText, out, size);
        return;
    }
    if (appFormat || (format.IsEmpty() && extraFormat.IsEmpty())) {
        FormatLongDateAbbrev(date, out, size);
        return;
    }
    CeString picture = format;
    if (withExtra) picture.Append(extraFormat);
    SYSTEMTIME t;
    WCHAR text[64];
    // The buffer is filled only when both calls succeed; on a failure of either it must be
    // emptied, or CopyOut would read uninitialised characters.
    if (!DateToSystemTime(date, t) || GetDateFormatW(LOCALE_SYSTEM_DEFAULT, 0, &t, picture.c_str(), text, 64) == 0)
        text[0] = 0;
    CopyOut(text, out, size);
}

BOOL COptionDate::GetValue(VARIANT* out) const {
    // VariantInit frees nothing, so the caller passes a VARIANT that owns no string or object.
    if (!out) return FALSE;
    VariantInit(out);
    out->vt = VT_DATE;
    out->date = GetCurrent();
    return TRUE;
}

BOOL COptionDate::SetValue(const VARIANT* in) {
    if (!in) return FALSE;
    double value;
    if (in->vt == VT_BSTR) {
        value = in->bstrVal ? wcstod(in->bstrVal, nullptr) : 0.0;
    } else {
        VARIANT converted;
        VariantInit(&converted);
        // A failed conversion leaves the current date as it was, unlike an out-of-range number,
        // which is stored as DATE_NONE and reported as taken.
        if (FAILED(VariantChangeType(&converted, in, 0, VT_DATE))) return FALSE;
        value = converted.date;
    }
    // "nan" or "inf" in a file is no date; neither is one outside the
    // program's calendar.
    if (!std::isfinite(value) || value < 0.0 || value > static_cast<double>(DATE_LAST_DAY)) value = DATE_NONE;
    current = value;
    return TRUE;
}
