// COptionDate: a date (DATE_NONE for none), shown with a date picture or the
// locale's long date.
#pragma once

#include <atomic>
#include <mutex>

#include "options/OptionValue.h"

class COptionDate : public COptionValue<DATE> {
public:
    COptionDate();

    // The label is a string number; a null "none" text keeps "<none>".
    BOOL Init(COptionSet* set, BOOL add, int optionId, const WCHAR* key, UINT labelId, DATE value,
              const WCHAR* noneText, BOOL allowNone, const WCHAR* format, const WCHAR* extraFormat);
    // Sets the format, and the extra format too while that is empty.
    void SetFormat(const WCHAR* format);
    BOOL IsNone() const;
    BOOL AllowsNone() const { return allowNone; }
    // The "none" text for DATE_NONE; with `appFormat`, or without either
    // format, the long date with abbreviated names; else the format (and the
    // extra format when `withExtra`) as a picture.
    void GetDisplayText(WCHAR* out, int size, BOOL appFormat, BOOL withExtra) const;

    BOOL GetValue(VARIANT* out) const override;
    // A text is read as a decimal number, anything else converted to
    // VT_DATE; a value that is not finite, below 0 or after 31 December 2999
    // becomes DATE_NONE.
    BOOL SetValue(const VARIANT* in) override;

private:
    BOOL allowNone = FALSE;
    CeString format;
    CeString extraFormat;
    CeString noneText;
};
