// COptionTextPick: a text chosen from a list, each choice a string number or
// a text of its own, with a 32-bit item datum. The current text need not be
// one of the choices.
#pragma once

#include <mutex>
#include <vector>

#include "options/Option.h"

// A row of a text-pick table: string number (0: none), own text (or none)
// and item data.
struct COptionTextChoice {
    UINT stringId;
    const WCHAR* text;
    DWORD itemData;
};

class COptionTextPick : public COption {
public:
    COptionTextPick() = default;

    BOOL Init(COptionSet* set, BOOL add, int optionId, const WCHAR* key, const WCHAR* labelText, int count,
              const COptionTextChoice* table, const WCHAR* defaultValue, BOOL inlineFits);
    BOOL SetChoice(int index, const COptionTextChoice& row);

    // Equal to the default: both present and equal ignoring case.
    BOOL IsDefault() const override;
    void ResetToDefault() override;
    int SelectNext() override { return Step(1); }
    int SelectPrevious() override { return Step(-1); }
    // Index -1: the current text itself.
    int GetChoiceTextLength(int index) const override;
    int GetChoiceText(int index, WCHAR* buffer, int size) const override;
    // The first choice whose own text is the current one (ignoring case);
    // else the last whose own text is the default; else 0.
    int GetCurrentIndex() const override;
    // The current text becomes the choice's own text.
    BOOL SelectIndex(int index) override;
    BOOL GetValue(VARIANT* out) const override;
    BOOL SetValue(const VARIANT* in) override;

    virtual CeString GetCurrent() const;
    virtual CeString GetDefault() const { return defaultText; }
    virtual DWORD GetCurrentItemData() const;
    void SetText(const WCHAR* text);

protected:
    struct Choice {
        UINT stringId;
        CeString text;
        DWORD itemData;
    };
    CeString ChoiceText(int index) const;
    void InitPick(COptionSet* set, int optionId, const WCHAR* key, const WCHAR* labelText, const WCHAR* defaultValue,
                  BOOL inlineFits);

    CeString defaultText;     // set by Init
    mutable std::mutex lock;  // guards current
    CeString current;
    std::vector<Choice> choices;  // set at registration, on the UI thread
};
