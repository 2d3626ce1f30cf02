#include "dialogs/OptionEditors.h"

#include <iterator>

#include "dialogs/OptionChoiceDlg.h"
#include "dialogs/TimeSelectDlg.h"
#include "options/Option.h"
#include "options/OptionTime.h"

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

// Kinds whose picker is not part of the program yet (the palette chooser,
// the reminder lead-time picker, and until their dialogs come the text
// editor and the date picker): their rows open nothing.
OptionEdit NotYetEditable(HWND /*owner*/, COption& /*option*/) { return OptionEdit::Unchanged; }

struct EditorEntry {
    DWORD kind;
    EditorFunction edit;
};

const EditorEntry kEditors[] = {
    {OPTKIND_COLOR, NotYetEditable}, {OPTKIND_TEXT, NotYetEditable}, {OPTKIND_TEXT_MULTILINE, NotYetEditable},
    {OPTKIND_DATE, NotYetEditable},  {OPTKIND_TIME, PickTime},       {OPTKIND_DURATION, NotYetEditable},
};

}  // namespace

OptionEdit RunOptionEditor(HWND owner, COption& option) {
    for (const EditorEntry& entry : kEditors) {
        if (entry.kind == option.GetKind()) return entry.edit(owner, option);
    }
    return ChooseFromList(owner, option);
}
