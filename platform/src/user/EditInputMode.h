// How typed letters become text in an edit control: the input mode the
// program sets (EM_SETINPUTMODE), its one-shot shift and caps lock, and, for
// "CAPEDIT", the capital at the start of the text (or of every word).
//
// Only the control's own thread uses it, as it does the control.
#pragma once

#include "platform/user.h"

namespace pal {

class EditInputMode {
public:
    enum class Capitals { None, FirstLetter };
    explicit EditInputMode(Capitals capitals) : upcase_(capitals == Capitals::FirstLetter) {}

    // EM_SETINPUTMODE's lParam; false for a mode the device does not have.
    bool Set(DWORD modeAndFlags);
    // EM_GETINPUTMODE.
    DWORD Get(bool inUse) const;

    void EnableUpcase(bool on) { upcase_ = on; }      // CEM_ENABLEUPCASE
    void UpcaseAllWords(bool on) { allWords_ = on; }  // CEM_UPCASEALLWORDS

    // The character to put in for `typed`, which goes in after `before` (0
    // at the start of the text). Uses up the one-shot shift.
    WCHAR Shape(WCHAR typed, WCHAR before);
    // Whether the mode takes `typed` at all (digits mode takes no letters).
    bool Accepts(WCHAR typed) const;

private:
    DWORD mode_ = EIM_TEXT;
    bool shift_ = false;
    bool capsLock_ = false;
    bool upcase_;
    bool allWords_ = false;
};

}  // namespace pal
