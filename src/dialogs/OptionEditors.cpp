#include "dialogs/OptionEditors.h"

#include <iterator>

#include "dialogs/ApptRemindSelectDlg.h"
#include "dialogs/OptionChoiceDlg.h"
#include "dialogs/PaletteDialog.h"
#include "dialogs/TextEditDlg.h"
#include "dialogs/TimeSelectDlg.h"
#include "dialogs/UserDatePicker.h"
#include "options/AppOptions.h"
#include "options/Option.h"
#include "options/OptionColor.h"
#include "options/OptionDate.h"
#include "options/OptionDuration.h"
#include "options/OptionTime.h"
#include "ui/DatePickerDlg.h"
#include "ui/UiServices.h"
#include "utilities/DateTime.h"
#include "utilities/FontCache.h"
#include "utilities/ResourceIds.h"

namespace {

using EditorFunction = OptionEdit (*)(HWND owner, COption& option);

// Every kind without an editor of its own picks from its choices.
OptionEdit ChooseFromList(HWND owner, COption& option) {
    COptionChoiceDlg choice;
    choice.Show(owner, &option);
    return OptionEdit::Changed;
}

// A time starts at the default while "none" is chosen. None keeps the
// default as the value, so that the next edit starts there again.
OptionEdit PickTime(HWND owner, COption& option) {
    auto& time = static_cast<COptionTime&>(option);
    const DWORD start = time.IsNoneSet() ? time.GetDefault() : time.GetCurrent();
    int minutes = 0;
    BOOL none = FALSE;
    CTimeSelectDlg picker;
    if (picker.Run(owner, static_cast<int>(start), time.GetDescription(), &minutes, FALSE, time.AllowsNone(), &none) !=
        1)
        return OptionEdit::Unchanged;
    constexpr int kMinutesPerDay = 24 * 60;
    constexpr DWORD kNoon = 12 * 60;
    time.SetCurrent(minutes >= 0 && minutes < kMinutesPerDay ? static_cast<DWORD>(minutes) : kNoon);
    time.SetNone(none);
    return OptionEdit::Changed;
}

OptionEdit PickDate(HWND owner, COption& option) {
    auto& date = static_cast<COptionDate&>(option);
    SYSTEMTIME picked{};
    if (date.IsNone() || !DateToSystemTime(date.GetCurrent(), picked)) GetLocalTime(&picked);
    const int result = RunUserDatePicker(owner, date.GetLabel(), &picked, date.AllowsNone());
    switch (result) {
        case DATEPICK_CHOSEN: date.SetCurrent(SystemTimeToDate(picked)); return OptionEdit::Changed;
        case DATEPICK_NONE: date.SetCurrent(DATE_NONE); return OptionEdit::Changed;
        default: return OptionEdit::Unchanged;
    }
}

// A VARIANT cleared when it goes.
class ScopedVariant {
public:
    ScopedVariant() { VariantInit(&value); }
    ~ScopedVariant() { VariantClear(&value); }
    ScopedVariant(const ScopedVariant&) = delete;
    ScopedVariant& operator=(const ScopedVariant&) = delete;
    VARIANT value;
};

// The editor works on a copy; only a confirmed change is written back.
OptionEdit EditText(HWND owner, COption& option) {
    CeString text;
    {
        ScopedVariant current;
        if (option.GetValue(&current.value) && current.value.vt == VT_BSTR) text = current.value.bstrVal;
    }
    CTextEditDlg editor;
    if (editor.Run(owner, text, option.GetLabel(), option.GetKind() == OPTKIND_TEXT_MULTILINE) != 1)
        return OptionEdit::Unchanged;
    ScopedVariant edited;
    edited.value.vt = VT_BSTR;
    edited.value.bstrVal = SysAllocString(text.c_str());
    option.SetValue(&edited.value);
    return OptionEdit::Changed;
}

// None keeps the default as the value, so that the next edit starts there
// again; a lead time never goes past the option's maximum.
OptionEdit PickDuration(HWND owner, COption& option) {
    auto& duration = static_cast<COptionDuration&>(option);
    LONG minutes = 0;
    BOOL none = FALSE;
    CApptRemindSelectDlg picker;
    if (picker.Show(owner, static_cast<LONG>(duration.GetCurrent()), duration.GetDescription(), &minutes,
                    duration.AllowsNone(), &none) != 1)
        return OptionEdit::Unchanged;
    if (none) {
        duration.ResetToDefault();
        duration.SetNone(TRUE);
        return OptionEdit::Changed;
    }
    const DWORD chosen = minutes > 0 ? static_cast<DWORD>(minutes) : 0;
    duration.SetCurrent(chosen < duration.GetMaximum() ? chosen : duration.GetMaximum());
    duration.SetNone(FALSE);
    return OptionEdit::Changed;
}

// The palette chooser starts at the current colour and is titled with the
// option's label.
OptionEdit PickColor(HWND owner, COption& option) {
    auto& color = static_cast<COptionColor&>(option);
    CPaletteRequest request;
    request.owner = owner;
    request.module = ProgramModule();
    request.initialColor = color.GetCurrent();
    request.title = color.GetLabel();
    request.titleIconId = IDI_COLORS;
    if (RunPaletteDialog(&request) != 1) return OptionEdit::Unchanged;
    color.SetCurrent(request.resultColor);
    return OptionEdit::Changed;
}

struct EditorEntry {
    DWORD kind;
    EditorFunction edit;
};

const EditorEntry kEditors[] = {
    {OPTKIND_COLOR, PickColor}, {OPTKIND_TEXT, EditText}, {OPTKIND_TEXT_MULTILINE, EditText},
    {OPTKIND_DATE, PickDate},   {OPTKIND_TIME, PickTime}, {OPTKIND_DURATION, PickDuration},
};

}  // namespace

OptionEdit RunOptionEditor(HWND owner, COption& option) {
    for (const EditorEntry& entry : kEditors) {
        if (entry.kind == option.GetKind()) return entry.edit(owner, option);
    }
    return ChooseFromList(owner, option);
}
