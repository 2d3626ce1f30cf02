// COptionRow: one row of a settings list. An option row shows a COption's
// label and value and edits it; a link row shows a text (and maybe a bold
// second text and a chevron) and opens something of its page's. Rows are made
// and owned by a COptionRowArray; the option is the page's, never the row's.
#pragma once

#include <memory>

#include "platform/types.h"

class COption;

enum class OptionRowKind : DWORD { Link = 0, Option = 1 };

class COptionRow {
public:
    COptionRow(OptionRowKind kind, COption* option, UINT rowId, const WCHAR* label, const WCHAR* secondText,
               BOOL chevron, int callerValue, BOOL heading, BOOL showDescription, int secondCallerValue);
    COptionRow(const COptionRow&) = delete;
    COptionRow& operator=(const COptionRow&) = delete;

    OptionRowKind GetKind() const { return kind; }
    bool IsOptionRow() const { return kind == OptionRowKind::Option; }
    // Null on link rows, and on an option row whose option is missing.
    COption* GetOption() const { return option; }
    // What the parent dialog sees in the row messages; 0 when the page needs
    // none.
    UINT GetRowId() const { return rowId; }
    // Either may be null.
    const WCHAR* GetLabel() const { return label.get(); }
    const WCHAR* GetSecondText() const { return secondText.get(); }
    BOOL HasChevron() const { return chevron; }
    // A heading cannot be selected.
    BOOL IsHeading() const { return heading; }
    // Colour rows whose label carries their group as a prefix show the bare
    // name (the option's description) instead.
    BOOL ShowsDescription() const { return showDescription; }
    // Stored for the row's maker, never read by the list.
    int GetCallerValue() const { return callerValue; }
    int GetSecondCallerValue() const { return secondCallerValue; }

    // Kept by the list's measuring: whether the value is drawn in the row,
    // and the width in pixels of the option's widest choice text (0 for an
    // option with fewer than two choices).
    BOOL IsInline() const { return inlineValue; }
    int GetValueWidth() const { return valueWidth; }
    void SetMeasure(BOOL isInline, int width) {
        inlineValue = isInline;
        valueWidth = width;
    }

private:
    int callerValue;
    BOOL chevron;
    UINT rowId;
    OptionRowKind kind;
    COption* option;
    BOOL heading;
    BOOL showDescription;
    int secondCallerValue;
    BOOL inlineValue = FALSE;
    int valueWidth = 0;
    std::unique_ptr<WCHAR[]> label;
    std::unique_ptr<WCHAR[]> secondText;
};
