#include "dialogs/OptionEditors.h"

#include <iterator>

#include "dialogs/OptionChoiceDlg.h"
#include "options/Option.h"

namespace {

using EditorFunction = OptionEdit (*)(HWND owner, COption& option);

// Every kind without an editor of its own picks from its choices.
OptionEdit ChooseFromList(HWND owner, COption& option) {
    COptionChoiceDlg choice;
    choice.Show(owner, &option);
    return OptionEdit::Changed;
}

// Kinds whose picker is not part of the program yet (the palette chooser,
// the reminder lead-time picker, and until their dialogs come the text
// editor and the date and time pickers): their rows open nothing.
OptionEdit NotYetEditable(HWND /*owner*/, COption& /*option*/) { return OptionEdit::Unchanged; }

struct EditorEntry {
    DWORD kind;
    EditorFunction edit;
};

const EditorEntry kEditors[] = {
    {OPTKIND_COLOR, NotYetEditable}, {OPTKIND_TEXT, NotYetEditable}, {OPTKIND_TEXT_MULTILINE, NotYetEditable},
    {OPTKIND_DATE, NotYetEditable},  {OPTKIND_TIME, NotYetEditable}, {OPTKIND_DURATION, NotYetEditable},
};

}  // namespace

OptionEdit RunOptionEditor(HWND owner, COption& option) {
    for (const EditorEntry& entry : kEditors) {
        if (entry.kind == option.GetKind()) return entry.edit(owner, option);
    }
    return ChooseFromList(owner, option);
}
