/*
 * Keeps one record for each running modal dialog in a process-wide list under a single lock. A
 * record lives from Add to Remove, and the other methods read or change it in between. Ending a
 * dialog is only noted here: RequestEnd stores the result, EndResult gives it back, and the record
 * stays until Remove. For a dialog not in the list, setters do nothing and lookups give an empty,
 * null or zero value.
 */
#include "user/OpenDialogs.h"

#include <algorithm>
#include <mutex>

namespace pal {

namespace {

struct Entry {
    HWND dialog = nullptr;
    DialogUnits units;
    // Optional, so that a requested result of 0 differs from no request.
    std::optional<INT_PTR> endResult;
    HWND savedFocus = nullptr;
    int defaultId = 0;
};

std::mutex g_lock;
std::vector<Entry>& Entries() {
    static std::vector<Entry>* entries = new std::vector<Entry>;  // used until the process ends
    return *entries;
}

// The caller must hold `g_lock` for as long as it uses the pointer, since adding or removing an
// entry can move the others.
Entry* Find(HWND dialog) {
    auto& entries = Entries();
    auto found = std::find_if(entries.begin(), entries.end(), [dialog](const Entry& e) { return e.dialog == dialog; });
    return found == entries.end() ? nullptr : &*found;
}

}  // namespace

void OpenDialogs::Add(HWND dialog, DialogUnits units) {
    std::lock_guard<std::mutex> held(g_lock);
    Entries().push_back({dialog, units, std::nullopt, nullptr, 0});
}

void OpenDialogs::Remove(HWND dialog) {
    std::lock_guard<std::mutex> held(g_lock);
    auto& entries = Entries();
    entries.erase(
        std::remove_if(entries.begin(), entries.end(), [dialog](const Entry& e) { return e.dialog == dialog; }),
        entries.end());
}

bool OpenDialogs::Contains(HWND dialog) {
    std::lock_guard<std::mutex> held(g_lock);
    return Find(dialog) != nullptr;
}

std::vector<HWND> OpenDialogs::List() {
    std::lock_guard<std::mutex> held(g_lock);
    std::vector<HWND> dialogs;
    for (const Entry& e : Entries()) dialogs.push_back(e.dialog);
    return dialogs;
}

bool OpenDialogs::RequestEnd(HWND dialog, INT_PTR result) {
    std::lock_guard<std::mutex> held(g_lock);
    Entry* e = Find(dialog);
    if (!e) return false;
    // After requests with 1 and then 2 the result stays 1, yet both calls return true.
    if (!e->endResult) e->endResult = result;
    return true;
}

std::optional<INT_PTR> OpenDialogs::EndResult(HWND dialog) {
    std::lock_guard<std::mutex> held(g_lock);
    const Entry* e = Find(dialog);
    // Empty for an unknown dialog and also for one nobody has asked to end; Contains tells the two
    // apart.
    return e ? e->endResult : std::nullopt;
}

std::optional<DialogUnits> OpenDialogs::Units(HWND dialog) {
    std::lock_guard<std::mutex> held(g_lock);
    const Entry* e = Find(dialog);
    return e ? std::optional<DialogUnits>(e->units) : std::nullopt;
}

void OpenDialogs::SaveFocus(HWND dialog, HWND control) {
    std::lock_guard<std::mutex> held(g_lock);
    if (Entry* e = Find(dialog)) e->savedFocus = control;
}

HWND OpenDialogs::SavedFocus(HWND dialog) {
    std::lock_guard<std::mutex> held(g_lock);
    const Entry* e = Find(dialog);
    return e ? e->savedFocus : nullptr;
}

void OpenDialogs::SetDefaultId(HWND dialog, int id) {
    std::lock_guard<std::mutex> held(g_lock);
    if (Entry* e = Find(dialog)) e->defaultId = id;
}

int OpenDialogs::DefaultId(HWND dialog) {
    std::lock_guard<std::mutex> held(g_lock);
    const Entry* e = Find(dialog);
    return e ? e->defaultId : 0;
}

}  // namespace pal
