// The process's menus: each HMENU names one Menu in a checked table, so a
// destroyed or made-up handle fails harmlessly, and no handle is used twice.
//
// Menus may be built and changed from any thread: the table and every menu
// in it are guarded by one lock, a leaf lock (nothing else is called while
// it is held). Windows that show a menu (a menu bar, an open popup) are
// noted as its watchers and repainted after each change to it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/user.h"

namespace pal {

struct MenuItem {
    UINT type = MFT_STRING;  // MFT_STRING or MFT_SEPARATOR, with MFT_RADIOCHECK
    UINT state = 0;          // MFS_GRAYED, MFS_CHECKED
    UINT id = 0;             // the command; for an item opening a submenu, the submenu's handle value
    HMENU subMenu = nullptr;
    std::u16string text;
    ULONG_PTR data = 0;

    bool IsSeparator() const { return (type & MFT_SEPARATOR) != 0; }
    bool IsGrayed() const { return (state & MFS_GRAYED) != 0; }
    bool IsChecked() const { return (state & MFS_CHECKED) != 0; }
};

class MenuTable {
public:
    static MenuTable& Instance();

    HMENU Create(bool popup);
    // Destroys the menu and, through its items, its submenus.
    bool Destroy(HMENU menu);
    bool Exists(HMENU menu);

    // The items of a menu as they are now; nothing for a handle that names
    // no menu.
    std::optional<std::vector<MenuItem>> Items(HMENU menu);

    // Where an item is: the menu that holds it and its index there. By
    // command, the item is looked for in the submenus too, depth first.
    struct Place {
        HMENU menu;
        std::size_t index;
    };

    // Runs `change` under the lock on the items of the menu (ChangeMenu) or
    // of the menu that holds the item (ChangeItem, with the item's index).
    // False, without calling it, when there is no such menu or item. The
    // menu's watchers are repainted afterwards when `change` returned true.
    using MenuChange = std::function<bool(std::vector<MenuItem>& items)>;
    using ItemChange = std::function<bool(std::vector<MenuItem>& items, std::size_t index)>;
    bool ChangeMenu(HMENU menu, const MenuChange& change);
    bool ChangeItem(HMENU menu, UINT item, bool byPosition, const ItemChange& change);
    // Whether `candidate` is `menu` or one of the submenus below it (an item
    // must not open a menu that holds it).
    bool Contains(HMENU menu, HMENU candidate);

    // Adds or removes a window that shows the menu.
    void Watch(HMENU menu, HWND window);
    void Unwatch(HMENU menu, HWND window);

private:
    struct Menu {
        bool popup = true;
        std::vector<MenuItem> items;
        std::vector<HWND> watchers;
    };
    MenuTable() = default;
    Menu* Get(HMENU menu);
    std::optional<Place> Locate(HMENU menu, UINT item, bool byPosition);
    std::optional<Place> FindCommand(HMENU menu, UINT id, int depth);
    void DestroyLocked(HMENU menu, int depth);
    static void Repaint(const std::vector<HWND>& windows);

    std::mutex lock_;
    std::unordered_map<std::uint64_t, std::unique_ptr<Menu>> menus_;
    // Above every command id (a WORD), which an item opening a submenu takes
    // from the submenu's handle: no search by command mistakes one for the
    // other. Below 2^32, so a handle fits a 32-bit field.
    std::uint64_t next_ = 0x10000000;
};

}  // namespace pal
