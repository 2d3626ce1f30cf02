/*
 * Keeps the value of a text option under a mutex and turns it to and from VARIANTs. Writers build
 * or convert the new text first and hold the lock for the assignment alone, while readers work on
 * the copy GetText hands them. The default is read without the lock, so Init has to finish before
 * other threads use the option.
 */
#include "options/OptionText.h"

#include "platform/crt.h"

// On failure `text` stays as the caller passed it, which SetValue relies on.
bool VariantToText(const VARIANT* in, CeString& text) {
    if (!in) return false;
    VARIANT converted;
    VariantInit(&converted);
    if (FAILED(VariantChangeType(&converted, in, 0, VT_BSTR))) return false;
    text.Init(converted.bstrVal ? converted.bstrVal : u"", -1);
    VariantClear(&converted);
    return true;
}

BOOL TextToVariant(const CeString& text, VARIANT* out) {
    if (!out) return FALSE;
    // VariantInit frees nothing, so `out` must not hold a value that still needs clearing.
    VariantInit(out);
    out->vt = VT_BSTR;
    out->bstrVal = text.IsEmpty() ? nullptr : SysAllocString(text.c_str());
    // FALSE here means that SysAllocString failed; an empty text succeeds with its null BSTR.
    return text.IsEmpty() || out->bstrVal ? TRUE : FALSE;
}

BOOL COptionText::Init(COptionSet* set, BOOL add, int optionId, const WCHAR* key, const WCHAR* labelText,
                       const WCHAR* defaultValue, BOOL multiLine, BOOL inlineFits) {
    InitCommon(set, multiLine ? OPTKIND_TEXT_MULTILINE : OPTKIND_TEXT, VT_BSTR, optionId, key, labelText, nullptr);
    choiceCount = 1;
    inlineIfFits = inlineFits;
    defaultText = defaultValue;
    {
        std::lock_guard<std::mutex> guard(lock);
        current = defaultText;
    }
    // Registering comes last, when the value and the default are both in place.
    Register(set, add);
    return TRUE;
}

void COptionText::SetText(const WCHAR* text) {
    CeString fresh(text);
    std::lock_guard<std::mutex> guard(lock);
    current = fresh;
}

CeString COptionText::GetText() const {
    std::lock_guard<std::mutex> guard(lock);
    return current;
}

CeString COptionText::GetDefaultText() const { return defaultText; }

BOOL COptionText::IsDefault() const {
    const CeString text = GetText();
    // One empty side decides it: no text against the default "Home" gives FALSE. Past this line
    // both texts have characters to compare.
    if (text.IsEmpty() || defaultText.IsEmpty()) return text.IsEmpty() && defaultText.IsEmpty();
    return _wcsicmp(text, defaultText) == 0;
}

void COptionText::ResetToDefault() {
    std::lock_guard<std::mutex> guard(lock);
    current = defaultText;
}

int COptionText::GetChoiceTextLength(int) const { return GetText().GetLength(); }

int COptionText::GetChoiceText(int, WCHAR* buffer, int size) const { return CopyOut(GetText(), buffer, size); }

BOOL COptionText::GetValue(VARIANT* out) const { return TextToVariant(GetText(), out); }

BOOL COptionText::SetValue(const VARIANT* in) {
    CeString text;
    const bool converted = VariantToText(in, text);
    std::lock_guard<std::mutex> guard(lock);
    // After a failed conversion `text` is still empty, so this line clears the old value.
    current = text;
    return converted ? TRUE : FALSE;
}
