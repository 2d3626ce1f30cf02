/*
 * Fills menus for the views: category names for a filter sub-menu, and the commands that fit an
 * appointment, task or contact. The category path runs from the session's folders into a name list
 * that the caller keeps, because a chosen command is turned back into a name by its distance from
 * `CMD_CATEGORY_FIRST`. The item functions append their own entries first and then let the view
 * host add the menu extensions from a command range of that item kind. Texts come from `ViewText`,
 * and nothing is kept here between calls.
 */
#include "views/ItemMenus.h"

#include <algorithm>

#include "pim/CategoryItemsVariable.h"
#include "pim/PimDefs.h"
#include "pim/PoomSession.h"
#include "platform/crt.h"
#include "utilities/ResourceIds.h"
#include "views/ViewCommands.h"
#include "views/ViewHost.h"
#include "views/ViewServices.h"

namespace {

void AppendText(HMENU menu, UINT flags, UINT id, UINT textId) {
    AppendMenu(menu, MF_STRING | flags, id, ViewText(textId));
}

}  // namespace

int CollectMenuCategories(DWORD folders, CCategoryItemsVariable& out) {
    out.Clear();
    CPoomSession* session = ViewServices().session;
    // `out` is already emptied at this point, so without a session the caller gets no names rather
    // than those of an earlier call.
    if (session == nullptr) return 0;
    const struct {
        DWORD flag;
        int folder;
    } kFolders[] = {{MENUFOLDER_CALENDAR, PIMFOLDER_CALENDAR},
                    {MENUFOLDER_TASKS, PIMFOLDER_TASKS},
                    {MENUFOLDER_CONTACTS, PIMFOLDER_CONTACTS}};
    for (const auto& entry : kFolders) {
        if ((folders & entry.flag) == 0) continue;
        CCategoryItemsVariable used;
        // A folder that cannot be read is passed over; the others still contribute their names.
        if (!session->GetFolderInfo(entry.folder, &used, nullptr, nullptr)) continue;
        for (int i = 0; i < used.GetCount(); ++i) {
            const WCHAR* name = used.GetItem(i);
            if (name != nullptr && *name != 0) out.Add(name);
        }
    }
    out.Sort();
    return out.GetCount();
}

int AddCategoryMenuItems(HMENU menu, DWORD folders, CCategoryItemsVariable& names, int max) {
    CollectMenuCategories(folders, names);
    // The whole command range is cleared because the number of entries from the last call is not
    // known here; `DeleteMenu` merely fails for an id the menu does not hold.
    for (UINT id = CMD_CATEGORY_FIRST; id <= CMD_CATEGORY_LAST; ++id) DeleteMenu(menu, id, MF_BYCOMMAND);
    // With `max` 5 and 12 names, 5 are appended, yet `names` still holds all 12. A negative `max`
    // appends nothing and is returned as 0.
    const int count = std::min({max, names.GetCount(), kMaxMenuCategories});
    for (int i = 0; i < count; ++i) AppendMenu(menu, MF_STRING, CMD_CATEGORY_FIRST + i, names.GetItem(i));
    return count > 0 ? count : 0;
}

int AddAppointmentMenuItems(HMENU menu, CEOID oid) {
    AppendText(menu, 0, CMD_DELETE_ITEM, IDS_MENU_DELETE_APPOINTMENT);
    AppendText(menu, 0, CMD_DUPLICATE_ITEM, IDS_MENU_DUPLICATE);
    AppendText(menu, 0, CMD_BEAM_ITEM, IDS_MENU_BEAM_APPOINTMENT);
    AppendText(menu, 0, CMD_TASK_FROM_APPOINTMENT, IDS_MENU_CREATE_TASK);
    // The 4 stands for the entries appended above and must change with them.
    return 4 + ViewHost().AddMenuExtensions(menu, oid, ITEMKIND_APPOINTMENT, CMD_EXTENSIONS_APPOINTMENT);
}

int AddTaskMenuItems(HMENU menu, CEOID oid, LONG importance) {
    AppendText(menu, 0, CMD_DELETE_ITEM, IDS_MENU_DELETE_TASK);
    AppendText(menu, 0, CMD_DUPLICATE_TASK, IDS_MENU_DUPLICATE);
    const struct {
        UINT id;
        UINT textId;
        LONG importance;
    } kLevels[] = {{CMD_PRIORITY_HIGH, IDS_PRIORITY_HIGH, IMPORTANCE_HIGH},
                   {CMD_PRIORITY_NORMAL, IDS_PRIORITY_NORMAL, IMPORTANCE_NORMAL},
                   {CMD_PRIORITY_LOW, IDS_PRIORITY_LOW, IMPORTANCE_LOW}};
    for (const auto& level : kLevels) {
        WCHAR text[256];
        // These entries carry the priority label before the level; `AddPriorityMenuItems` shows
        // the level alone.
        swprintf(text, 256, u"%s: %s", ViewText(IDS_MENU_PRIORITY), ViewText(level.textId));
        AppendMenu(menu, MF_STRING | (level.importance == importance ? MF_CHECKED : 0), level.id, text);
    }
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendText(menu, 0, CMD_BEAM_ITEM, IDS_MENU_BEAM_TASK);
    AppendText(menu, 0, CMD_APPOINTMENT_FROM_TASK, IDS_MENU_CREATE_APPOINTMENT);
    // The 8 is delete and duplicate, three priorities, the separator, beam and create appointment:
    // 2 + 3 + 1 + 2.
    return 8 + ViewHost().AddMenuExtensions(menu, oid, ITEMKIND_TASK, CMD_EXTENSIONS_TASK);
}

// An importance that matches none of the three levels leaves them all unchecked.
void AddPriorityMenuItems(HMENU menu, LONG importance) {
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendText(menu, importance == IMPORTANCE_HIGH ? MF_CHECKED : 0, CMD_PRIORITY_HIGH, IDS_PRIORITY_HIGH);
    AppendText(menu, importance == IMPORTANCE_NORMAL ? MF_CHECKED : 0, CMD_PRIORITY_NORMAL, IDS_PRIORITY_NORMAL);
    AppendText(menu, importance == IMPORTANCE_LOW ? MF_CHECKED : 0, CMD_PRIORITY_LOW, IDS_PRIORITY_LOW);
}

void AddTaskContextMenuItems(HMENU menu, CEOID oid, LONG importance) {
    AppendText(menu, 0, CMD_DELETE_ITEM, IDS_MENU_DELETE_TASK);
    AppendText(menu, 0, CMD_BEAM_ITEM, IDS_MENU_BEAM_TASK);
    AppendText(menu, 0, CMD_APPOINTMENT_FROM_TASK, IDS_MENU_CREATE_APPOINTMENT);
    AddPriorityMenuItems(menu, importance);
    ViewHost().AddMenuExtensions(menu, oid, ITEMKIND_TASK, CMD_EXTENSIONS_TASK);
}

// Contacts have no entries of their own here, so the result is the extensions' count alone.
int AddContactMenuItems(HMENU menu, CEOID oid) {
    return ViewHost().AddMenuExtensions(menu, oid, ITEMKIND_CONTACT, CMD_EXTENSIONS_CONTACT);
}
