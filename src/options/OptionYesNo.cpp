/*
 * Maps a number to one of two choices and back through a small table of rows. The choice index
 * runs against the value: index 0 is the row with value 1 (Yes or On) and index 1 the row with
 * value 0. Any other number can be stored as well; it shows as the first row, and HasAllowedValue
 * reports it.
 */
#include "options/OptionYesNo.h"

#include "options/OptionDword.h"
#include "utilities/ResourceIds.h"

// Both tables hold the same values in the same order, so switching the texts changes neither the
// stored value nor its index.
const COptionYesNo::Row* COptionYesNo::Rows() const {
    // {string number, value}: Yes and No, or the alternate On and Off.
    static const Row yesNo[2] = {{IDS_YES, 1}, {IDS_NO, 0}};
    static const Row onOff[2] = {{IDS_ON, 1}, {IDS_OFF, 0}};
    return alternate ? onOff : yesNo;
}

BOOL COptionYesNo::Init(COptionSet* set, BOOL add, int optionId, const WCHAR* key, const WCHAR* labelText,
                        DWORD defaultNumber, BOOL inlineFits) {
    InitCommon(set, OPTKIND_YESNO, VT_UI4, optionId, key, labelText, nullptr);
    choiceCount = 2;
    current = defaultNumber;
    defaultValue = defaultNumber;
    inlineIfFits = inlineFits;
    // Set whatever `inlineFits` says.
    inlineAlways = TRUE;
    Register(set, add);
    return TRUE;
}

DWORD COptionYesNo::Toggle() {
    // A value such as 7 counts as on and goes to 0. The load and the store are separate steps, so
    // this relies on a single thread setting the option.
    const DWORD value = GetCurrent() ? 0 : 1;
    current = value;
    return value;
}

int COptionYesNo::GetChoiceTextLength(int index) const {
    // Index -1 stands for the current choice.
    if (index == -1) index = GetCurrentIndex();
    if (index < 0 || index > 1) return 0;
    int length = 0;
    const WCHAR* text = String(Rows()[index].stringId);
    while (text[length]) ++length;
    return length;
}

int COptionYesNo::GetChoiceText(int index, WCHAR* buffer, int size) const {
    if (index == -1) index = GetCurrentIndex();
    if (index < 0 || index > 1) return 0;
    return CopyOut(String(Rows()[index].stringId), buffer, size);
}

int COptionYesNo::GetCurrentIndex() const {
    const DWORD value = GetCurrent();
    for (int i = 0; i < 2; ++i)
        if (Rows()[i].value == value) return i;
    // A value outside the table, say 5, gives the Yes or On row, in line with IsOn.
    return 0;
}

BOOL COptionYesNo::SelectIndex(int index) {
    if (index < 0 || index > 1) return FALSE;
    current = Rows()[index].value;
    return TRUE;
}

BOOL COptionYesNo::GetValue(VARIANT* out) const { return DwordToVariant(GetCurrent(), out); }

BOOL COptionYesNo::SetValue(const VARIANT* in) {
    DWORD value;
    if (!VariantToDword(in, value)) return FALSE;
    // No range check here: a 2 is stored and the call returns TRUE.
    current = value;
    return TRUE;
}

BOOL COptionYesNo::HasAllowedValue() const { return GetCurrent() <= 1; }
