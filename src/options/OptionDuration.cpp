/*
 * Keeps a number of minutes beside a separate none flag and words it in the largest unit that
 * divides it exactly. The option's GetDisplayText hands both to FormatDuration, which can also be
 * called without an option. SetValue limits the number to the maximum before storing it.
 */
#include "options/OptionDuration.h"

#include "options/OptionDword.h"
#include "platform/crt.h"
#include "utilities/ResourceIds.h"

namespace {

const WCHAR* Text(const COption* option, UINT stringId) {
    return option ? option->String(stringId) : LoadModuleString(GetOptionLanguageModule(), stringId);
}

}  // namespace

void FormatDuration(DWORD minutes, BOOL none, WCHAR* out, int size, const COption* option) {
    if (!out || size <= 0) return;
    if (none) {
        _snwprintf(out, static_cast<size_t>(size), u"%s", Text(option, IDS_NONE));
        return;
    }
    DWORD count = minutes;
    UINT unit;
    // Zero is taken out first because it divides by every unit and would come out as weeks. After
    // that the largest unit goes first: 20160 is 2 weeks, 1440 is 1 day, 1500 is 25 hours, and 90
    // stays 90 minutes.
    if (minutes == 0) {
        unit = IDS_UNIT_MINUTES;
    } else if (minutes % 10080 == 0) {
        count = minutes / 10080;
        unit = count == 1 ? IDS_UNIT_WEEK : IDS_UNIT_WEEKS;
    } else if (minutes % 1440 == 0) {
        count = minutes / 1440;
        unit = count == 1 ? IDS_UNIT_DAY : IDS_UNIT_DAYS;
    } else if (minutes % 60 != 0) {
        unit = minutes == 1 ? IDS_UNIT_MINUTE : IDS_UNIT_MINUTES;
    } else {
        count = minutes / 60;
        unit = count == 1 ? IDS_UNIT_HOUR : IDS_UNIT_HOURS;
    }
    const WCHAR* order = Text(option, IDS_DURATION_NUMBER_FIRST);
    if (order[0] == u'0') {
        _snwprintf(out, static_cast<size_t>(size), u"%s %u", Text(option, unit), count);
    } else {
        _snwprintf(out, static_cast<size_t>(size), u"%u %s", count, Text(option, unit));
    }
}

COptionDuration::COptionDuration() : COptionValue(60), noneText(u"<none>") {}

BOOL COptionDuration::Init(COptionSet* set, BOOL add, int optionId, const WCHAR* key, UINT labelId, DWORD minutes,
                           const WCHAR* noneLabel, BOOL noneAllowed, const WCHAR* descriptionText, DWORD maximum) {
    InitCommon(set, OPTKIND_DURATION, VT_UI4, optionId, key, OptionString(labelId), descriptionText);
    choiceCount = 1;
    current = minutes;
    defaultValue = minutes;
    if (noneLabel) noneText = ResolveText(noneLabel);
    allowNone = noneAllowed;
    maximumMinutes = maximum;
    Register(set, add);
    return TRUE;
}

// Setting the flag also puts the number back to the default, so clearing it later shows the
// default and not the earlier duration. Clearing it leaves the number alone.
void COptionDuration::SetNone(BOOL isNone) {
    none = isNone ? TRUE : FALSE;
    if (isNone) current = defaultValue;
}

void COptionDuration::GetDisplayText(WCHAR* out, int size) const {
    FormatDuration(GetCurrent(), IsNoneSet(), out, size, this);
}

BOOL COptionDuration::GetValue(VARIANT* out) const { return DwordToVariant(GetCurrent(), out); }

BOOL COptionDuration::SetValue(const VARIANT* in) {
    DWORD minutes;
    // On failure both the number and the none flag stay as they were.
    if (!VariantToMinutes(in, minutes)) return FALSE;
    // With the maximum at 44640, 50000 is stored as 44640.
    current = minutes > maximumMinutes ? maximumMinutes : minutes;
    none = FALSE;
    return TRUE;
}
