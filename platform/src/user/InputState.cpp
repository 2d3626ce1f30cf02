/*
 * Keeps two views of the keyboard, what the router has received and what threads have taken from
 * their queues, next to the stylus position. Each view has its own setter, and the queries read
 * one view or combine both without a lock. Key codes outside the tables are ignored by the setters
 * and read as up.
 */
#include "user/InputState.h"

namespace pal {

InputState& InputState::Instance() {
    static InputState* state = new InputState;  // used until the process ends
    return *state;
}

void InputState::SetStylus(LONG x, LONG y) {
    stylusX_.store(x, std::memory_order_relaxed);
    stylusY_.store(y, std::memory_order_relaxed);
}

POINT InputState::Stylus() const {
    return {stylusX_.load(std::memory_order_relaxed), stylusY_.load(std::memory_order_relaxed)};
}

void InputState::SetPhysicalKey(UINT virtualKey, bool down) {
    if (!Valid(virtualKey)) return;
    physical_[virtualKey].store(down ? 1 : 0);
    if (down) pressed_[virtualKey].store(1);
}

bool InputState::IsPhysicallyDown(UINT virtualKey) const {
    return Valid(virtualKey) && physical_[virtualKey].load() != 0;
}

void InputState::SetTakenKey(UINT virtualKey, bool down) {
    if (!Valid(virtualKey)) return;
    // A repeated key-down finds the key already taken and does not flip the toggle, so holding
    // Caps Lock switches it once.
    const bool wasDown = taken_[virtualKey].exchange(down ? 1 : 0) != 0;
    if (down && !wasDown) toggled_[virtualKey].fetch_xor(1);
}

SHORT InputState::AsyncState(UINT virtualKey) {
    if (!Valid(virtualKey)) return 0;
    const bool down = physical_[virtualKey].load() != 0 || taken_[virtualKey].load() != 0;
    // Reading clears the pressed mark: with the key held, a first call gives 0x8001 and the next
    // 0x8000, until another key-down arrives.
    const bool pressed = pressed_[virtualKey].exchange(0) != 0;
    return static_cast<SHORT>((down ? 0x8000 : 0) | (pressed ? 0x0001 : 0));
}

SHORT InputState::TakenState(UINT virtualKey) const {
    if (!Valid(virtualKey)) return 0;
    return static_cast<SHORT>((taken_[virtualKey].load() ? 0x8000 : 0) | (toggled_[virtualKey].load() ? 1 : 0));
}

UINT InputState::Modifiers() const {
    UINT modifiers = 0;
    if (IsPhysicallyDown(VK_SHIFT)) modifiers |= MOD_SHIFT;
    if (IsPhysicallyDown(VK_CONTROL)) modifiers |= MOD_CONTROL;
    if (IsPhysicallyDown(VK_MENU)) modifiers |= MOD_ALT;
    return modifiers;
}

}  // namespace pal
