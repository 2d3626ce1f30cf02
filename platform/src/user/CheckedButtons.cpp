/*
 * Keeps a process-wide set of window handles behind one mutex; a handle that is not in the set
 * counts as unchecked.
 */
#include "user/CheckedButtons.h"

#include <mutex>
#include <set>

namespace pal {

namespace {

std::mutex g_lock;
std::set<HWND>& Checked() {
    static std::set<HWND>* checked = new std::set<HWND>;  // used until the process ends
    return *checked;
}

}  // namespace

// Setting the same state twice is harmless.
void CheckedButtons::Set(HWND button, bool checked) {
    std::lock_guard<std::mutex> held(g_lock);
    if (checked)
        Checked().insert(button);
    else
        Checked().erase(button);
}

bool CheckedButtons::IsChecked(HWND button) {
    std::lock_guard<std::mutex> held(g_lock);
    return Checked().count(button) != 0;
}

}  // namespace pal
