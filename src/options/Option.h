// COption: one typed setting, "Group.Name" keyed, with a label, a current and
// a default value and, for most kinds, choices. The settings list and dialogs
// edit any option through the virtual interface alone; the option set loads
// and saves options through it too.
//
// Threads: options change on the UI thread; the views' worker threads read
// current values at any time. Numbers are atomic and texts are handed out as
// counted copies (CeString) taken under the option's lock, so a reader never
// sees a text that a change or a reload is freeing.
#pragma once

#include "platform/gdi.h"
#include "platform/ole.h"
#include "platform/types.h"
#include "utilities/CeString.h"

class COptionSet;

// Kinds, and the generic editor each gets.
constexpr DWORD OPTKIND_CHOICE = 2;          // COptionDword, COptionDayOfWeek: choice list
constexpr DWORD OPTKIND_YESNO = 3;           // COptionYesNo: toggles in place
constexpr DWORD OPTKIND_COLOR = 4;           // COptionColor: palette
constexpr DWORD OPTKIND_TEXT = 6;            // COptionText: one-line editor
constexpr DWORD OPTKIND_TEXT_MULTILINE = 7;  // COptionText: multi-line editor
constexpr DWORD OPTKIND_TEXTPICK = 8;        // COptionTextPick, COptionFontPick: choice list
constexpr DWORD OPTKIND_DATE = 15;           // COptionDate: date picker
constexpr DWORD OPTKIND_TIME = 16;           // COptionTime: time dialog
constexpr DWORD OPTKIND_DURATION = 17;       // COptionDuration: reminder lead-time dialog

// Labels and some texts are given as a text or as a language-module string
// number passed as a pointer (a value below 0x10000, MAKEINTRESOURCEW).
inline const WCHAR* OptionString(UINT stringId) { return MAKEINTRESOURCEW(stringId); }

class COption {
public:
    COption(const COption&) = delete;
    COption& operator=(const COption&) = delete;

    // An index of -1 means the current choice.
    virtual int GetChoiceCount() const { return choiceCount; }
    virtual BOOL IsDefault() const = 0;
    virtual void ResetToDefault() = 0;
    virtual int SelectNext() = 0;
    virtual int SelectPrevious() = 0;
    virtual int GetChoiceTextLength(int index) const = 0;
    // Copies the text, cut to the buffer and terminated; its length, 0 when
    // out of range.
    virtual int GetChoiceText(int index, WCHAR* buffer, int size) const = 0;
    virtual int GetCurrentIndex() const = 0;
    virtual BOOL SelectIndex(int index) = 0;
    // The current value as a new VARIANT the caller clears.
    virtual BOOL GetValue(VARIANT* out) const = 0;
    virtual BOOL SetValue(const VARIANT* in) = 0;
    // Whether the current value is one the option offers: a choice's value,
    // a number of its range. The option set puts a value read from a file
    // that fails this back to the default.
    virtual BOOL HasAllowedValue() const { return TRUE; }

    DWORD GetKind() const { return kind; }
    VARTYPE GetValueType() const { return valueType; }
    int GetId() const { return id; }
    const WCHAR* GetName() const { return name; }
    COptionSet* GetOwner() const { return owner; }
    // The label, or an empty text.
    const WCHAR* GetLabel() const { return label.c_str(); }
    // The description, else the label, else an empty text.
    const WCHAR* GetDescription() const { return description.IsEmpty() ? label.c_str() : description.c_str(); }
    // Null keeps a text as it is.
    void SetTexts(const WCHAR* newLabel, const WCHAR* newDescription);
    // With a prefix the label becomes "prefix: text" and the description the
    // text; else the label becomes the text.
    void SetLabel(const WCHAR* text, const WCHAR* prefix);

    // What the settings list sizes an option's row by: the widest choice text
    // in pixels in `choiceFont` (out[0]), the longest in characters (out[1])
    // and the label's width in `labelFont` (out[2]). FALSE, measuring
    // nothing, for an option with fewer than two choices. The DC's font is
    // as it was afterwards.
    BOOL MeasureChoices(HDC dc, HFONT labelFont, HFONT choiceFont, int out[3]) const;

    // The text of a language-module string: the owner's module, else the
    // program's (SetOptionLanguageModule).
    const WCHAR* String(UINT stringId) const;

    // The settings list shows the value in the row and steps in place when
    // it fits (inlineIfFits) or always (inlineAlways, every yes/no option);
    // ownEditor hands the row to the page's own editor; readOnly greys it.
    BOOL inlineIfFits = FALSE;
    BOOL inlineAlways = FALSE;
    BOOL ownEditor = FALSE;
    BOOL readOnly = FALSE;

protected:
    COption() = default;
    // Options are members of their owners and go with them, never through a
    // pointer to this base.
    ~COption() = default;

    // The common part of every Init: texts, id, kind, value type, the key
    // (cut to 31 characters) and the owner. Registers with the owner when
    // both it and `add` are set, which each Init does last.
    void InitCommon(COptionSet* set, DWORD optionKind, VARTYPE type, int optionId, const WCHAR* key,
                    const WCHAR* labelText, const WCHAR* descriptionText);
    void Register(COptionSet* set, BOOL add);
    // A text given as text or string number.
    CeString ResolveText(const WCHAR* textOrId) const;
    // Copies `text` into a caller's buffer; its length.
    static int CopyOut(const WCHAR* text, WCHAR* buffer, int size);
    // Steps from the current index through SelectIndex.
    int Step(int delta);

    DWORD kind = 0;
    VARTYPE valueType = VT_EMPTY;
    int id = 0;
    WCHAR name[32] = {};
    CeString label;
    CeString description;
    int choiceCount = 0;
    COptionSet* owner = nullptr;
};

// The language module of options without an owner set (the editors' and the
// settings pages' own options); the application sets it once at start-up.
void SetOptionLanguageModule(HINSTANCE module);
HINSTANCE GetOptionLanguageModule();
// The text of a string of `module`, in place; "" when it has none.
const WCHAR* LoadModuleString(HINSTANCE module, UINT stringId, int* length = nullptr);
