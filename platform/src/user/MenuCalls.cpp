// Building and changing menus (TrackPopupMenu is in MenuTracker.cpp).
#include "platform/kernel.h"
#include "platform/user.h"
#include "user/MenuTable.h"

using namespace pal;

namespace {

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// The item an AppendMenu/InsertMenu call describes; nothing (with the error
// set) when the device cannot hold it.
std::optional<MenuItem> DescribeItem(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
    if (flags & (MF_BITMAP | MF_OWNERDRAW)) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return std::nullopt;
    }
    MenuItem item;
    if (flags & MF_SEPARATOR) {
        item.type = MFT_SEPARATOR;
    } else if (text) {
        item.text = text;
    }
    // Both flags end in the one MFS_GRAYED state; which of them the caller gave is not kept.
    if (flags & (MF_GRAYED | MF_DISABLED)) item.state |= MFS_GRAYED;
    if (flags & MF_CHECKED) item.state |= MFS_CHECKED;
    if (flags & MF_POPUP) {
        HMENU sub = reinterpret_cast<HMENU>(idOrPopup);
        MenuTable& table = MenuTable::Instance();
        // A menu must not end up inside itself. Contains also counts the starting menu: with B
        // under A, adding A to B is refused because A contains B, and adding A to A is refused
        // too.
        if (!table.Exists(sub) || table.Contains(sub, menu)) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return std::nullopt;
        }
        item.subMenu = sub;
    }
    // For a popup this is the low 32 bits of its handle, so a search by command can match the
    // popup item by that value.
    item.id = static_cast<UINT>(idOrPopup);
    return item;
}

// MF_BYCOMMAND is zero and cannot be tested for: without MF_BYPOSITION the number is a command.
bool ByPosition(UINT flags) { return (flags & MF_BYPOSITION) != 0; }

}  // namespace

HMENU CreateMenu() { return MenuTable::Instance().Create(false); }

HMENU CreatePopupMenu() { return MenuTable::Instance().Create(true); }

BOOL DestroyMenu(HMENU menu) { return MenuTable::Instance().Destroy(menu) ? TRUE : Fail(ERROR_INVALID_MENU_HANDLE); }

// DescribeItem runs before ChangeMenu, not inside its callback, because it calls table methods
// that take the same non-recursive mutex. The lock is free between the steps, so the menu can
// vanish after the first check; the result of ChangeMenu covers that.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
    if (!MenuTable::Instance().Exists(menu)) return Fail(ERROR_INVALID_MENU_HANDLE);
    auto item = DescribeItem(menu, flags, idOrPopup, text);
    if (!item) return FALSE;
    const bool done = MenuTable::Instance().ChangeMenu(menu, [&](std::vector<MenuItem>& items) {
        items.push_back(std::move(*item));
        return true;
    });
    return done ? TRUE : Fail(ERROR_INVALID_MENU_HANDLE);
}

BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
    if (!MenuTable::Instance().Exists(menu)) return Fail(ERROR_INVALID_MENU_HANDLE);
    auto item = DescribeItem(menu, flags, idOrPopup, text);
    if (!item) return FALSE;
    MenuTable& table = MenuTable::Instance();
    if (ByPosition(flags)) {
        // A position past the end (0xFFFFFFFF included) appends.
        const bool done = table.ChangeMenu(menu, [&](std::vector<MenuItem>& items) {
            // Position 9 in a menu of three items becomes 3, the end.
            const std::size_t at = std::min<std::size_t>(position, items.size());
            items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), std::move(*item));
            return true;
        });
        return done ? TRUE : Fail(ERROR_INVALID_MENU_HANDLE);
    }
    // By command the new item goes in front of the match, which may sit in a submenu of `menu`;
    // that submenu is then the one that grows.
    const bool done = table.ChangeItem(menu, position, false, [&](std::vector<MenuItem>& items, std::size_t index) {
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), std::move(*item));
        return true;
    });
    return done ? TRUE : Fail(ERROR_MENU_ITEM_NOT_FOUND);
}

namespace {

// Shared by DeleteMenu and RemoveMenu, which differ only in whether the item's submenu is
// destroyed or stays usable under its handle.
BOOL TakeOut(HMENU menu, UINT position, UINT flags, bool destroySubmenu) {
    MenuTable& table = MenuTable::Instance();
    if (!table.Exists(menu)) return Fail(ERROR_INVALID_MENU_HANDLE);
    HMENU sub = nullptr;
    const bool done =
        table.ChangeItem(menu, position, ByPosition(flags), [&](std::vector<MenuItem>& items, std::size_t index) {
            // Noted before the erase, which destroys the item.
            sub = items[index].subMenu;
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
            return true;
        });
    if (!done) return Fail(ERROR_MENU_ITEM_NOT_FOUND);
    // Outside the callback, because Destroy takes the table's lock itself.
    if (destroySubmenu && sub) table.Destroy(sub);
    return TRUE;
}

}  // namespace

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return TakeOut(menu, position, flags, true); }

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return TakeOut(menu, position, flags, false); }

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    // Stays at this value when the item is not found, since the callback never runs; otherwise the
    // result is MFS_CHECKED or 0.
    DWORD previous = 0xFFFFFFFFu;
    MenuTable::Instance().ChangeItem(menu, item, ByPosition(flags), [&](std::vector<MenuItem>& items, std::size_t i) {
        previous = items[i].state & MFS_CHECKED;
        // MF_CHECKED and MFS_CHECKED are the same bit, so the flag goes straight into the state.
        const UINT state = (items[i].state & ~MFS_CHECKED) | (flags & MF_CHECKED);
        // False tells the table that nothing changed, which saves the watching windows a repaint.
        if (state == items[i].state) return false;
        items[i].state = state;
        return true;
    });
    return previous;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    DWORD previous = 0xFFFFFFFFu;
    MenuTable::Instance().ChangeItem(menu, item, ByPosition(flags), [&](std::vector<MenuItem>& items, std::size_t i) {
        previous = items[i].state & MFS_GRAYED;
        // Without MF_GRAYED or MF_DISABLED the item becomes enabled; MF_ENABLED is zero and needs
        // no test.
        const UINT state = (items[i].state & ~MFS_GRAYED) | ((flags & (MF_GRAYED | MF_DISABLED)) ? MFS_GRAYED : 0);
        if (state == items[i].state) return false;
        items[i].state = state;
        return true;
    });
    // The previous state travels in the BOOL, as the platform's callers read it.
    return static_cast<BOOL>(previous);
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
    MenuTable& table = MenuTable::Instance();
    if (!table.Exists(menu)) return Fail(ERROR_INVALID_MENU_HANDLE);
    bool found = false;
    if (ByPosition(flags)) {
        table.ChangeMenu(menu, [&](std::vector<MenuItem>& items) {
            // With first 2, last 4 and check 3, items 2 and 4 lose their mark and item 3 gets it.
            // The size test stops a `last` past the end.
            for (std::size_t i = first; i <= last && i < items.size(); ++i) {
                if (i == check) {
                    found = true;
                    items[i].state |= MFS_CHECKED;
                    items[i].type |= MFT_RADIOCHECK;
                } else {
                    items[i].state &= ~MFS_CHECKED;
                }
            }
            return true;
        });
    } else {
        // By command: the items of the menu that holds `check`, whose
        // commands lie from `first` to `last`.
        table.ChangeItem(menu, check, false, [&](std::vector<MenuItem>& items, std::size_t index) {
            found = true;
            for (std::size_t i = 0; i < items.size(); ++i) {
                // Separators and popups in the range keep their state. `items` belongs to the menu
                // holding `check`, so equal commands in other menus are not touched.
                if (items[i].IsSeparator() || items[i].subMenu || items[i].id < first || items[i].id > last) continue;
                if (i == index) {
                    items[i].state |= MFS_CHECKED;
                    items[i].type |= MFT_RADIOCHECK;
                } else {
                    items[i].state &= ~MFS_CHECKED;
                }
            }
            return true;
        });
    }
    return found ? TRUE : Fail(ERROR_MENU_ITEM_NOT_FOUND);
}

BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOW info) {
    if (!info || info->cbSize != sizeof(MENUITEMINFOW)) return Fail(ERROR_INVALID_PARAMETER);
    MenuTable& table = MenuTable::Instance();
    if (!table.Exists(menu)) return Fail(ERROR_INVALID_MENU_HANDLE);
    // The type and submenu are tested before the callback, so a refused argument leaves the item
    // as it was; Contains also takes the lock that the callback runs under.
    if ((info->fMask & MIIM_TYPE) && (info->fType & (MFT_BITMAP | MFT_OWNERDRAW))) return Fail(ERROR_NOT_SUPPORTED);
    if ((info->fMask & MIIM_SUBMENU) && info->hSubMenu &&
        (!table.Exists(info->hSubMenu) || table.Contains(info->hSubMenu, menu)))
        return Fail(ERROR_INVALID_MENU_HANDLE);
    const bool done =
        table.ChangeItem(menu, item, byPosition != FALSE, [&](std::vector<MenuItem>& items, std::size_t i) {
            MenuItem& it = items[i];
            if (info->fMask & MIIM_TYPE) {
                // Type and text are replaced together: MIIM_TYPE with a null dwTypeData clears the
                // text.
                it.type = info->fType & (MFT_SEPARATOR | MFT_RADIOCHECK);
                it.text = (!it.IsSeparator() && info->dwTypeData) ? std::u16string(info->dwTypeData) : std::u16string();
            }
            // The whole state is replaced, not merged: passing MFS_CHECKED alone also clears the
            // grayed and default bits.
            if (info->fMask & MIIM_STATE) it.state = info->fState & (MFS_GRAYED | MFS_CHECKED | MFS_DEFAULT);
            if (info->fMask & MIIM_ID) it.id = info->wID;
            // Null detaches the submenu. The one replaced is not destroyed here and keeps its
            // handle.
            if (info->fMask & MIIM_SUBMENU) it.subMenu = info->hSubMenu;
            if (info->fMask & MIIM_DATA) it.data = info->dwItemData;
            return true;
        });
    return done ? TRUE : Fail(ERROR_MENU_ITEM_NOT_FOUND);
}

BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOW info) {
    if (!info || info->cbSize != sizeof(MENUITEMINFOW)) return Fail(ERROR_INVALID_PARAMETER);
    MenuTable& table = MenuTable::Instance();
    if (!table.Exists(menu)) return Fail(ERROR_INVALID_MENU_HANDLE);
    MenuItem found;
    const bool done =
        table.ChangeItem(menu, item, byPosition != FALSE, [&](std::vector<MenuItem>& items, std::size_t i) {
            // The item is copied under the lock and the caller's struct filled after it; false
            // because reading needs no repaint.
            found = items[i];
            return false;
        });
    if (!done) return Fail(ERROR_MENU_ITEM_NOT_FOUND);
    if (info->fMask & MIIM_TYPE) {
        info->fType = found.type;
        if (!found.IsSeparator()) {
            if (info->dwTypeData && info->cch > 0) {
                // One place is kept for the terminator: "Options" with cch 5 gives "Opti", a zero
                // at index 4 and cch 4.
                const std::size_t copied = std::min<std::size_t>(found.text.size(), info->cch - 1);
                found.text.copy(info->dwTypeData, copied);
                info->dwTypeData[copied] = 0;
                info->cch = static_cast<UINT>(copied);
            } else {
                // Without a buffer cch is the full length, 7 for "Options", so the caller needs
                // room for 8.
                info->cch = static_cast<UINT>(found.text.size());
            }
        }
    }
    if (info->fMask & MIIM_STATE) info->fState = found.state;
    if (info->fMask & MIIM_ID) info->wID = found.id;
    if (info->fMask & MIIM_SUBMENU) info->hSubMenu = found.subMenu;
    if (info->fMask & MIIM_CHECKMARKS) info->hbmpChecked = info->hbmpUnchecked = nullptr;
    if (info->fMask & MIIM_DATA) info->dwItemData = found.data;
    return TRUE;
}

// The -1 sets an unknown menu apart from an empty one, which gives 0.
int GetMenuItemCount(HMENU menu) {
    auto items = MenuTable::Instance().Items(menu);
    if (!items) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return -1;
    }
    return static_cast<int>(items->size());
}

HMENU GetSubMenu(HMENU menu, int position) {
    auto items = MenuTable::Instance().Items(menu);
    // The sign is tested before the cast, which would turn -1 into a huge index. A bad menu or
    // position gives null, like an item without a submenu, and sets no error here.
    if (!items || position < 0 || static_cast<std::size_t>(position) >= items->size()) return nullptr;
    return (*items)[static_cast<std::size_t>(position)].subMenu;
}
