/*
 * Owns the menus, keyed by the number in their handle, behind one mutex. A change runs the
 * caller's callback under the lock, copies the list of watching windows and repaints them once the
 * lock is dropped. The callback must not call the table's public methods, as the mutex is not
 * recursive. Submenus are linked by handle, so a link may name a menu already destroyed, and the
 * walks allow for that.
 */
#include "user/MenuTable.h"

#include "platform/kernel.h"

namespace pal {

namespace {

// Submenus nest no deeper than this: a deeper chain (or a loop a program
// made with SetMenuItemInfo) is not followed.
constexpr int kMaxDepth = 16;

std::uint64_t ValueOf(HMENU menu) { return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(menu)); }

}  // namespace

MenuTable& MenuTable::Instance() {
    static MenuTable* table = new MenuTable;  // used until the process ends
    return *table;
}

// Call with the lock held; the pointer is good only until the lock is dropped or the menu
// destroyed.
MenuTable::Menu* MenuTable::Get(HMENU menu) {
    auto it = menus_.find(ValueOf(menu));
    return it == menus_.end() ? nullptr : it->second.get();
}

HMENU MenuTable::Create(bool popup) {
    std::lock_guard<std::mutex> guard(lock_);
    // Values only count up, so the handle of a destroyed menu is not given to a later one.
    const std::uint64_t value = next_;
    next_ += 4;
    auto menu = std::make_unique<Menu>();
    menu->popup = popup;
    menus_.emplace(value, std::move(menu));
    return reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(value));
}

void MenuTable::DestroyLocked(HMENU menu, int depth) {
    auto it = menus_.find(ValueOf(menu));
    if (it == menus_.end()) return;
    // Taken out of the table before its submenus are followed: a loop back to this menu then finds
    // nothing and ends, while `gone` keeps the item list alive for the walk.
    std::unique_ptr<Menu> gone = std::move(it->second);
    menus_.erase(it);
    if (depth >= kMaxDepth) return;
    for (const MenuItem& item : gone->items) {
        if (item.subMenu) DestroyLocked(item.subMenu, depth + 1);
    }
}

bool MenuTable::Destroy(HMENU menu) {
    std::vector<HWND> watchers;
    {
        std::lock_guard<std::mutex> guard(lock_);
        Menu* m = Get(menu);
        if (!m) return false;
        watchers = m->watchers;
        DestroyLocked(menu, 0);
    }
    Repaint(watchers);
    return true;
}

bool MenuTable::Exists(HMENU menu) {
    std::lock_guard<std::mutex> guard(lock_);
    return Get(menu) != nullptr;
}

std::optional<std::vector<MenuItem>> MenuTable::Items(HMENU menu) {
    std::lock_guard<std::mutex> guard(lock_);
    Menu* m = Get(menu);
    if (!m) return std::nullopt;
    return m->items;
}

// Depth first, with the lock held. A popup's contents are searched before its own item id, so a
// command inside it wins over the popup item carrying the same id.
std::optional<MenuTable::Place> MenuTable::FindCommand(HMENU menu, UINT id, int depth) {
    Menu* m = Get(menu);
    if (!m || depth > kMaxDepth) return std::nullopt;
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& item = m->items[i];
        if (item.subMenu) {
            if (auto inner = FindCommand(item.subMenu, id, depth + 1)) return inner;
        }
        // Whatever its type: a separator appended with identifier 0 is found
        // by command 0, which is how a program inserts items in front of it.
        if (item.id == id) return Place{menu, i};
    }
    return std::nullopt;
}

std::optional<MenuTable::Place> MenuTable::Locate(HMENU menu, UINT item, bool byPosition) {
    Menu* m = Get(menu);
    if (!m) return std::nullopt;
    if (byPosition) {
        if (item >= m->items.size()) return std::nullopt;
        return Place{menu, item};
    }
    return FindCommand(menu, item, 0);
}

bool MenuTable::ChangeMenu(HMENU menu, const MenuChange& change) {
    std::vector<HWND> watchers;
    {
        std::lock_guard<std::mutex> guard(lock_);
        Menu* m = Get(menu);
        if (!m) return false;
        // False from the callback means no repaint; the method still returns true, which only says
        // that the menu was found.
        if (!change(m->items)) return true;
        watchers = m->watchers;
    }
    Repaint(watchers);
    return true;
}

bool MenuTable::ChangeItem(HMENU menu, UINT item, bool byPosition, const ItemChange& change) {
    std::vector<HWND> watchers;
    {
        std::lock_guard<std::mutex> guard(lock_);
        auto place = Locate(menu, item, byPosition);
        if (!place) return false;
        // The menu holding the item, perhaps a submenu of `menu`. It exists, as the lock has been
        // held since Locate found it.
        Menu* m = Get(place->menu);
        if (!change(m->items, place->index)) return true;
        watchers = m->watchers;
    }
    Repaint(watchers);
    return true;
}

bool MenuTable::Contains(HMENU menu, HMENU candidate) {
    std::lock_guard<std::mutex> guard(lock_);
    // The depth travels with each handle, so a loop among submenus ends at kMaxDepth.
    std::vector<std::pair<HMENU, int>> pending{{menu, 0}};
    while (!pending.empty()) {
        auto [next, depth] = pending.back();
        pending.pop_back();
        if (next == candidate) return true;
        Menu* m = Get(next);
        if (!m || depth >= kMaxDepth) continue;
        for (const MenuItem& item : m->items) {
            if (item.subMenu) pending.emplace_back(item.subMenu, depth + 1);
        }
    }
    return false;
}

// A window watching twice is listed twice, and Unwatch takes out one entry, so each Watch needs
// its own Unwatch.
void MenuTable::Watch(HMENU menu, HWND window) {
    std::lock_guard<std::mutex> guard(lock_);
    if (Menu* m = Get(menu)) m->watchers.push_back(window);
}

void MenuTable::Unwatch(HMENU menu, HWND window) {
    std::lock_guard<std::mutex> guard(lock_);
    Menu* m = Get(menu);
    if (!m) return;
    for (auto it = m->watchers.begin(); it != m->watchers.end(); ++it) {
        if (*it == window) {
            m->watchers.erase(it);
            return;
        }
    }
}

void MenuTable::Repaint(const std::vector<HWND>& windows) {
    for (HWND window : windows) InvalidateRect(window, nullptr, TRUE);
}

}  // namespace pal
