/*
 * Holds a list of choices and, apart from it, the current text that GetValue hands out. The two
 * are linked by comparison: GetCurrentIndex looks the text up among the choices' own texts and the
 * item data follows from that index, while SelectIndex goes the other way and makes a choice's own
 * text the current one. The mutex covers the current text alone, so the default and the choices
 * must be set up before other threads read them.
 */
#include "options/OptionTextPick.h"

#include "options/OptionText.h"
#include "platform/crt.h"

// Sets up everything but the choices and does not register; Init does both afterwards, so that the
// option is complete when it joins the set.
void COptionTextPick::InitPick(COptionSet* set, int optionId, const WCHAR* key, const WCHAR* labelText,
                               const WCHAR* defaultValue, BOOL inlineFits) {
    InitCommon(set, OPTKIND_TEXTPICK, VT_BSTR, optionId, key, labelText, nullptr);
    inlineIfFits = inlineFits;
    defaultText = defaultValue;
    std::lock_guard<std::mutex> guard(lock);
    current = defaultText;
}

BOOL COptionTextPick::Init(COptionSet* set, BOOL add, int optionId, const WCHAR* key, const WCHAR* labelText, int count,
                           const COptionTextChoice* table, const WCHAR* defaultValue, BOOL inlineFits) {
    InitPick(set, optionId, key, labelText, defaultValue, inlineFits);
    choices.clear();
    for (int i = 0; table && i < count; ++i)
        choices.push_back(Choice{table[i].stringId, table[i].text, table[i].itemData});
    // A table given as none still has `count` (empty) rows for SetChoice.
    if (!table && count > 0) choices.resize(static_cast<size_t>(count), Choice{0, CeString(), 0});
    // Taken from the list and not from `count`, so the range checks elsewhere match the rows that
    // exist, also for a negative count.
    choiceCount = static_cast<int>(choices.size());
    Register(set, add);
    return TRUE;
}

BOOL COptionTextPick::SetChoice(int index, const COptionTextChoice& row) {
    if (index < 0 || index >= choiceCount) return FALSE;
    // The row is replaced whole and the current text is not touched, even if it came from the old
    // row.
    choices[static_cast<size_t>(index)] = Choice{row.stringId, row.text, row.itemData};
    return TRUE;
}

CeString COptionTextPick::GetCurrent() const {
    std::lock_guard<std::mutex> guard(lock);
    return current;
}

void COptionTextPick::SetText(const WCHAR* text) {
    CeString fresh(text);
    std::lock_guard<std::mutex> guard(lock);
    current = fresh;
}

BOOL COptionTextPick::IsDefault() const {
    const CeString text = GetCurrent();
    // Unlike COptionText, two empty texts do not match here: an option without a default text is
    // never at its default.
    return !text.IsEmpty() && !defaultText.IsEmpty() && _wcsicmp(text, defaultText) == 0;
}

void COptionTextPick::ResetToDefault() {
    std::lock_guard<std::mutex> guard(lock);
    current = defaultText;
}

// The text to show: a string number wins over the row's own text. The index is not checked here,
// so callers check it first.
CeString COptionTextPick::ChoiceText(int index) const {
    const Choice& choice = choices[static_cast<size_t>(index)];
    if (choice.stringId) return CeString(String(choice.stringId));
    return choice.text;
}

int COptionTextPick::GetChoiceTextLength(int index) const {
    if (index == -1) return GetCurrent().GetLength();
    if (index < 0 || index >= choiceCount) return 0;
    return ChoiceText(index).GetLength();
}

int COptionTextPick::GetChoiceText(int index, WCHAR* buffer, int size) const {
    if (index == -1) return CopyOut(GetCurrent(), buffer, size);
    if (index < 0 || index >= choiceCount) return 0;
    return CopyOut(ChoiceText(index), buffer, size);
}

int COptionTextPick::GetCurrentIndex() const {
    const CeString text = GetCurrent();
    if (text.IsEmpty()) return 0;
    // Own texts are compared, not the strings shown by number. With the choices "A", "B", "b" and
    // the current text "b" this gives 1.
    for (size_t i = 0; i < choices.size(); ++i)
        if (!choices[i].text.IsEmpty() && _wcsicmp(choices[i].text, text) == 0) return static_cast<int>(i);
    // Runs from the end; testing before the decrement lets the unsigned index stop after 0 and
    // skips an empty list. With the same choices, the default "b" and the current text "X" it
    // gives 2.
    for (size_t i = choices.size(); i-- > 0;)
        if (!choices[i].text.IsEmpty() && !defaultText.IsEmpty() && _wcsicmp(choices[i].text, defaultText) == 0)
            return static_cast<int>(i);
    return 0;
}

BOOL COptionTextPick::SelectIndex(int index) {
    if (index < 0 || index >= choiceCount) return FALSE;
    SetText(choices[static_cast<size_t>(index)].text);
    return TRUE;
}

DWORD COptionTextPick::GetCurrentItemData() const {
    const int index = GetCurrentIndex();
    // GetCurrentIndex answers 0 for an empty list too, so this check is what keeps the access
    // below inside the vector.
    if (index < 0 || index >= choiceCount) return 0;
    return choices[static_cast<size_t>(index)].itemData;
}

BOOL COptionTextPick::GetValue(VARIANT* out) const { return TextToVariant(GetCurrent(), out); }

BOOL COptionTextPick::SetValue(const VARIANT* in) {
    CeString text;
    const bool converted = VariantToText(in, text);
    std::lock_guard<std::mutex> guard(lock);
    // The text is stored without a look at the choices; a failed conversion stores an empty one.
    current = text;
    return converted ? TRUE : FALSE;
}
