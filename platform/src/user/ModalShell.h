// Whether one of the shell's modal loops (a popup menu, a message box) runs
// in this process. While one does, the keys the host presses reach the focus
// window as ordinary key messages, where the loop takes them (the menu bar
// does not turn them into soft keys or hot keys), and the bars take no taps.
#pragma once

namespace pal {

class ModalShell {
public:
    // Marks a loop as running for its lifetime.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };
    static bool Active();
};

}  // namespace pal
