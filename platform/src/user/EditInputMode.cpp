#include "user/EditInputMode.h"

#include <atomic>

#include "platform/locale.h"

namespace pal {

namespace {

// The text mode EIM_TEXT stands for: the one the program last chose for any
// control, as the device remembers the user's choice between fields.
std::atomic<DWORD>& LastTextMode() {
    static std::atomic<DWORD> mode{EIM_SPELL};
    return mode;
}

bool IsSpace(WCHAR c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

WCHAR Upper(WCHAR c) {
    WCHAR text[2] = {c, 0};
    CharUpperBuffW(text, 1);  // one to one: never longer
    return text[0];
}

}  // namespace

bool EditInputMode::Set(DWORD modeAndFlags) {
    const DWORD mode = modeAndFlags & EIM_MODE_MASK;
    if (mode > EIM_TEXT) return false;
    mode_ = mode;
    if (mode == EIM_SPELL || mode == EIM_AMBIG) LastTextMode().store(mode);
    if (modeAndFlags & IMMF_SETCLR_SHIFT) shift_ = (modeAndFlags & IMMF_SHIFT) != 0;
    if (modeAndFlags & IMMF_SETCLR_CAPSLOCK) capsLock_ = (modeAndFlags & IMMF_CAPSLOCK) != 0;
    return true;
}

DWORD EditInputMode::Get(bool inUse) const {
    DWORD result = mode_ == EIM_TEXT && inUse ? LastTextMode().load() : mode_;
    if (shift_) result |= IMMF_SHIFT;
    if (capsLock_) result |= IMMF_CAPSLOCK;
    return result;
}

WCHAR EditInputMode::Shape(WCHAR typed, WCHAR before) {
    const bool wasShifted = shift_;
    shift_ = false;
    if (!IsCharLowerW(typed)) return typed;
    const bool wordStart = before == 0 || (allWords_ && IsSpace(before));
    if (capsLock_ || wasShifted || (upcase_ && wordStart)) return Upper(typed);
    return typed;
}

bool EditInputMode::Accepts(WCHAR typed) const {
    if (mode_ != EIM_NUMBERS) return true;
    return (typed >= u'0' && typed <= u'9') || typed == u'*' || typed == u'#' || typed == u'+' || typed == u'\b';
}

}  // namespace pal
