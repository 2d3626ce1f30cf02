#include "options/OptionColor.h"

#include "options/OptionDword.h"
#include "platform/crt.h"

BOOL COptionColor::Init(COptionSet* set, BOOL add, int optionId, const WCHAR* key, UINT labelId, COLORREF color,
                        UINT prefixId) {
    InitCommon(set, OPTKIND_COLOR, VT_UI4, optionId, key, nullptr, nullptr);
    SetLabel(OptionString(labelId), prefixId ? OptionString(prefixId) : nullptr);
    choiceCount = 1;
    current = color;
    defaultValue = color;
    Register(set, add);
    return TRUE;
}

BOOL COptionColor::GetValue(VARIANT* out) const { return DwordToVariant(GetCurrent(), out); }

BOOL COptionColor::SetValue(const VARIANT* in) {
    if (!in) return FALSE;
    if (in->vt == VT_BSTR) {
        // Read as hexadecimal 00RRGGBB as far as it goes: a text that does
        // not start with a hexadecimal digit is 0, black.
        const DWORD rgb = in->bstrVal ? wcstoul(in->bstrVal, nullptr, 16) : 0;
        current = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
        return TRUE;
    }
    DWORD value;
    if (!VariantToDword(in, value)) return FALSE;
    current = value;
    return TRUE;
}
