/*
 * Stores a time of day as minutes beside a separate none flag, and turns the minutes into a
 * fraction of a day, a display text or a VARIANT. Setting none also puts the minutes back to the
 * default, so GetValue, which ignores the flag, then yields the default.
 */
#include "options/OptionTime.h"

#include "options/OptionDword.h"
#include "platform/crt.h"
#include "platform/locale.h"

COptionTime::COptionTime() : COptionValue(720), noneText(u"<none>") {}

BOOL COptionTime::Init(COptionSet* set, BOOL add, int optionId, const WCHAR* key, const WCHAR* labelText, DWORD minutes,
                       const WCHAR* noneLabel, BOOL noneAllowed, const WCHAR* descriptionText) {
    InitCommon(set, OPTKIND_TIME, VT_UI4, optionId, key, labelText, descriptionText);
    choiceCount = 1;
    current = minutes;
    defaultValue = minutes;
    if (noneLabel) noneText = ResolveText(noneLabel);
    allowNone = noneAllowed;
    Register(set, add);
    return TRUE;
}

void COptionTime::SetNone(BOOL isNone) {
    // The flag is stored before the minutes: a reader that sees it set in between already gets the
    // default from GetValueAsDays. Clearing it leaves the minutes alone.
    none = isNone ? TRUE : FALSE;
    if (isNone) current = defaultValue;
}

double COptionTime::GetValueAsDays() const {
    const DWORD minutes = IsNoneSet() ? defaultValue : GetCurrent();
    // The floating-point divisor keeps the fraction: 1080 minutes give 0.75.
    return minutes / 1440.0;
}

void COptionTime::GetDisplayText(WCHAR* out, int size) const {
    if (!out || size <= 0) return;
    if (IsNoneSet()) {
        CopyOut(noneText, out, size);
        return;
    }
    const DWORD minutes = GetCurrent();
    SYSTEMTIME t{};
    // The remainder keeps the hour valid for minutes past one day, which Init and SetCurrent
    // accept: 1500 gives 1:00.
    t.wHour = static_cast<WORD>(minutes / 60 % 24);
    t.wMinute = static_cast<WORD>(minutes % 60);
    WCHAR text[16];
    if (GetTimeFormatW(LOCALE_SYSTEM_DEFAULT, TIME_NOSECONDS, &t, nullptr, text, 16) == 0) text[0] = 0;
    CopyOut(text, out, size);
}

BOOL COptionTime::GetValue(VARIANT* out) const { return DwordToVariant(GetCurrent(), out); }

BOOL COptionTime::SetValue(const VARIANT* in) {
    DWORD minutes;
    // Letters give 0, midnight.
    if (!VariantToMinutes(in, minutes)) return FALSE;
    // 1439 (23:59) is kept and 1440 already becomes 720. The none flag stays as it is.
    current = minutes > 1439 ? 720 : minutes;
    return TRUE;
}
