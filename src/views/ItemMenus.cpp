#include "views/ItemMenus.h"

#include <algorithm>

#include "pim/CategoryItemsVariable.h"
#include "pim/PimDefs.h"
#include "pim/PoomSession.h"
#include "platform/crt.h"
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
    for (UINT id = CMD_CATEGORY_FIRST; id <= CMD_CATEGORY_LAST; ++id) DeleteMenu(menu, id, MF_BYCOMMAND);
    const int count = std::min({max, names.GetCount(), kMaxMenuCategories});
    for (int i = 0; i < count; ++i) AppendMenu(menu, MF_STRING, CMD_CATEGORY_FIRST + i, names.GetItem(i));
    return count > 0 ? count : 0;
}

int AddAppointmentMenuItems(HMENU menu, CEOID oid) {
    AppendText(menu, 0, CMD_DELETE_ITEM, 490);
    AppendText(menu, 0, CMD_DUPLICATE_ITEM, 12100);
    AppendText(menu, 0, CMD_BEAM_ITEM, 4700);
    AppendText(menu, 0, CMD_TASK_FROM_APPOINTMENT, 4702);
    return 4 + ViewHost().AddMenuExtensions(menu, oid, ITEMKIND_APPOINTMENT, CMD_EXTENSIONS_APPOINTMENT);
}

int AddTaskMenuItems(HMENU menu, CEOID oid, LONG importance) {
    AppendText(menu, 0, CMD_DELETE_ITEM, 491);
    AppendText(menu, 0, CMD_DUPLICATE_TASK, 12100);
    const struct {
        UINT id;
        UINT textId;
        LONG importance;
    } kLevels[] = {{CMD_PRIORITY_HIGH, 473, IMPORTANCE_HIGH},
                   {CMD_PRIORITY_NORMAL, 474, IMPORTANCE_NORMAL},
                   {CMD_PRIORITY_LOW, 475, IMPORTANCE_LOW}};
    for (const auto& level : kLevels) {
        WCHAR text[256];
        swprintf(text, 256, u"%s: %s", ViewText(712), ViewText(level.textId));
        AppendMenu(menu, MF_STRING | (level.importance == importance ? MF_CHECKED : 0), level.id, text);
    }
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendText(menu, 0, CMD_BEAM_ITEM, 4701);
    AppendText(menu, 0, CMD_APPOINTMENT_FROM_TASK, 4703);
    return 8 + ViewHost().AddMenuExtensions(menu, oid, ITEMKIND_TASK, CMD_EXTENSIONS_TASK);
}

int AddContactMenuItems(HMENU menu, CEOID oid) {
    return ViewHost().AddMenuExtensions(menu, oid, ITEMKIND_CONTACT, CMD_EXTENSIONS_CONTACT);
}
