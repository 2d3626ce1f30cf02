/*
 * Implements a 32-bit number whose choices come either from a stored table or from arithmetic on a
 * range, along with the VARIANT conversions that other options share. InitDword sets the common
 * part, then the choices are set, and Register comes last. The isRange flag decides which source
 * the index methods use, and choiceCount bounds the indexes for both.
 */
#include "options/OptionDword.h"

#include "platform/crt.h"

namespace {

CeString Decimal(DWORD value) {
    CeString text;
    text.Format(u"%u", value);
    return text;
}

}  // namespace

BOOL VariantToDword(const VARIANT* in, DWORD& value) {
    if (!in) return FALSE;
    VARIANT converted;
    VariantInit(&converted);
    // Unsigned goes first so that 4294967295 is read directly; "-1" fails here and passes as
    // VT_I4, giving 0xFFFFFFFF. Neither target type owns memory, so nothing needs clearing.
    if (SUCCEEDED(VariantChangeType(&converted, in, 0, VT_UI4))) {
        value = converted.ulVal;
        return TRUE;
    }
    if (SUCCEEDED(VariantChangeType(&converted, in, 0, VT_I4))) {
        value = static_cast<DWORD>(converted.lVal);
        return TRUE;
    }
    return FALSE;
}

BOOL VariantToMinutes(const VARIANT* in, DWORD& minutes) {
    if (!in) return FALSE;
    if (in->vt == VT_BSTR) {
        minutes = in->bstrVal ? wcstoul(in->bstrVal, nullptr, 10) : 0;
        return TRUE;
    }
    return VariantToDword(in, minutes);
}

BOOL DwordToVariant(DWORD value, VARIANT* out) {
    if (!out) return FALSE;
    VariantInit(out);
    out->vt = VT_UI4;
    out->ulVal = value;
    return TRUE;
}

void COptionDword::InitDword(COptionSet* set, int optionId, const WCHAR* key, const WCHAR* labelText,
                             DWORD defaultNumber, BOOL inlineFits) {
    InitCommon(set, OPTKIND_CHOICE, VT_UI4, optionId, key, labelText, nullptr);
    current = defaultNumber;
    defaultValue = defaultNumber;
    inlineIfFits = inlineFits;
}

BOOL COptionDword::Init(COptionSet* set, BOOL add, int optionId, const WCHAR* key, const WCHAR* labelText, int count,
                        const COptionChoice* table, DWORD defaultNumber, BOOL inlineFits) {
    InitDword(set, optionId, key, labelText, defaultNumber, inlineFits);
    SetChoices(count, table, -1);
    Register(set, add);
    return TRUE;
}

BOOL COptionDword::InitRange(COptionSet* set, BOOL add, int optionId, const WCHAR* key, const WCHAR* labelText,
                             DWORD firstNumber, DWORD lastNumber, DWORD defaultNumber, BOOL inlineFits) {
    InitDword(set, optionId, key, labelText, defaultNumber, inlineFits);
    choices.clear();
    isRange = true;
    first = firstNumber;
    last = lastNumber;
    // Counted in 32 bits: the whole range 0..0xFFFFFFFF counts 0, a plain
    // number without choices.
    const DWORD count = last - first + 1;
    // A range of 1 to 53 gives 53 choices. A count too large for an int becomes 0, which
    // HasAllowedValue takes as no restriction.
    choiceCount = count > 0x7FFFFFFF ? 0 : static_cast<int>(count);
    Register(set, add);
    return TRUE;
}

// The rows are copied, so the caller's array may be a local one, as in COptionDayOfWeek::Init. A
// null table gives no choices, whatever the count.
void COptionDword::SetChoices(int count, const COptionChoice* table, LONGLONG value) {
    isRange = false;
    choices.clear();
    for (int i = 0; table && i < count; ++i)
        choices.push_back(Choice{table[i].value, table[i].stringId, table[i].text});
    choiceCount = static_cast<int>(choices.size());
    // The parameter is 64 bits wide so that -1 stays distinct from the valid number 0xFFFFFFFF.
    if (value != -1) {
        current = static_cast<DWORD>(value);
        defaultValue = static_cast<DWORD>(value);
    }
}

BOOL COptionDword::GetChoiceValue(int index, DWORD& value) const {
    if (index < 0 || index >= choiceCount) return FALSE;
    value = isRange ? first + static_cast<DWORD>(index) : choices[static_cast<size_t>(index)].value;
    return TRUE;
}

// The index is not checked here; GetChoiceTextLength and GetChoiceText do that before calling. A
// string number wins over the row's own text, and the decimal value is the last resort.
CeString COptionDword::ChoiceText(int index) const {
    if (isRange) return Decimal(first + static_cast<DWORD>(index));
    const Choice& choice = choices[static_cast<size_t>(index)];
    if (choice.stringId) return CeString(String(choice.stringId));
    if (!choice.text.IsEmpty()) return choice.text;
    return Decimal(choice.value);
}

int COptionDword::GetChoiceTextLength(int index) const {
    // -1 stands for the current choice. It is resolved before the bounds check because
    // GetCurrentIndex returns 0 even when there are no choices.
    if (index == -1) index = GetCurrentIndex();
    if (index < 0 || index >= choiceCount) return 0;
    return ChoiceText(index).GetLength();
}

int COptionDword::GetChoiceText(int index, WCHAR* buffer, int size) const {
    if (index == -1) index = GetCurrentIndex();
    if (index < 0 || index >= choiceCount) return 0;
    return CopyOut(ChoiceText(index).c_str(), buffer, size);
}

// Returns 0 also when no choice has the current number, so the result alone does not prove that
// the first choice is selected; HasAllowedValue tells the two apart. Among rows with equal values
// the first is found.
int COptionDword::GetCurrentIndex() const {
    const DWORD value = GetCurrent();
    if (isRange) {
        if (choiceCount > 0 && value >= first && value <= last) return static_cast<int>(value - first);
        return 0;
    }
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i].value == value) return static_cast<int>(i);
    return 0;
}

BOOL COptionDword::SelectIndex(int index) {
    DWORD value;
    if (!GetChoiceValue(index, value)) return FALSE;
    current = value;
    return TRUE;
}

BOOL COptionDword::GetValue(VARIANT* out) const { return DwordToVariant(GetCurrent(), out); }

BOOL COptionDword::SetValue(const VARIANT* in) {
    DWORD value;
    if (!VariantToDword(in, value)) return FALSE;
    // Kept as it is, whether or not a choice has it.
    current = value;
    return TRUE;
}

// SetValue stores numbers unchecked, and COptionSet::ApplyPair relies on this test to reset those
// read from a file. Without choices every number is allowed.
BOOL COptionDword::HasAllowedValue() const {
    const DWORD value = GetCurrent();
    if (isRange) return choiceCount == 0 || (value >= first && value <= last);
    if (choices.empty()) return TRUE;
    for (const Choice& choice : choices)
        if (choice.value == value) return TRUE;
    return FALSE;
}
