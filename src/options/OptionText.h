// COptionText: a text, one line or several. "No text" and an empty text are
// the same. Readers on other threads take the text with GetText, a counted
// copy that stays valid whatever the UI thread sets meanwhile.
#pragma once

#include <mutex>

#include "options/Option.h"

class COptionText : public COption {
public:
    COptionText() = default;

    BOOL Init(COptionSet* set, BOOL add, int optionId, const WCHAR* key, const WCHAR* labelText,
              const WCHAR* defaultValue, BOOL multiLine, BOOL inlineFits);
    // Replaces the current text (null or empty: no text).
    void SetText(const WCHAR* text);
    CeString GetText() const;
    CeString GetDefaultText() const;

    // At its default when both are empty or both equal ignoring case.
    BOOL IsDefault() const override;
    void ResetToDefault() override;
    int SelectNext() override { return 0; }
    int SelectPrevious() override { return 0; }
    // The current text.
    int GetChoiceTextLength(int index) const override;
    int GetChoiceText(int index, WCHAR* buffer, int size) const override;
    int GetCurrentIndex() const override { return 0; }
    BOOL SelectIndex(int) override { return FALSE; }
    // VT_BSTR, a null BSTR for no text.
    BOOL GetValue(VARIANT* out) const override;
    // Converted to VT_BSTR; FALSE, and no text, when it cannot be.
    BOOL SetValue(const VARIANT* in) override;

private:
    mutable std::mutex lock;  // guards current
    CeString current;
    CeString defaultText;  // set once by Init
};

// The text of a VARIANT converted to VT_BSTR (embedded zeros end it); false
// when it cannot be converted.
bool VariantToText(const VARIANT* in, CeString& text);
// A VT_BSTR VARIANT of a text, a null BSTR for an empty one.
BOOL TextToVariant(const CeString& text, VARIANT* out);
