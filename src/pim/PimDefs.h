// Numbers the PIM data layer shares with the views, dialogs and the
// application: item kinds, the store's folders and change messages, the item
// flags of every wrapper, the category filter modes of the day queries, and
// the values of the store's busy status, sensitivity and importance.
#pragma once

#include "platform/types.h"

// Item kinds (a wrapper's GetItemType; the command line's item words).
constexpr int ITEMKIND_APPOINTMENT = 1;
constexpr int ITEMKIND_CONTACT = 2;
constexpr int ITEMKIND_TASK = 3;
// Item words the command line accepts for kinds this program does not make.
constexpr int ITEMKIND_NOTE = 4;
constexpr int ITEMKIND_VOICE = 5;

// The store's default folders, as the change messages carry them in lParam.
constexpr UINT PIMFOLDER_CALENDAR = 9;
constexpr UINT PIMFOLDER_CONTACTS = 10;
constexpr UINT PIMFOLDER_TASKS = 13;

// The store's change messages: wParam the item's object id, lParam its
// folder. LOCAL: made by this process; REMOTE: by another process of the
// device.
constexpr UINT PIMCHANGE_CREATED_LOCAL = 0x8100;
constexpr UINT PIMCHANGE_DELETED_LOCAL = 0x8101;
constexpr UINT PIMCHANGE_CHANGED_LOCAL = 0x8102;
constexpr UINT PIMCHANGE_CREATED_REMOTE = 0x8105;
constexpr UINT PIMCHANGE_DELETED_REMOTE = 0x8106;
constexpr UINT PIMCHANGE_CHANGED_REMOTE = 0x8107;

inline BOOL IsCreateNotification(UINT message) {
    return message == PIMCHANGE_CREATED_LOCAL || message == PIMCHANGE_CREATED_REMOTE;
}
inline BOOL IsDeleteNotification(UINT message) {
    return message == PIMCHANGE_DELETED_LOCAL || message == PIMCHANGE_DELETED_REMOTE;
}
inline BOOL IsChangeNotification(UINT message) {
    return message == PIMCHANGE_CHANGED_LOCAL || message == PIMCHANGE_CHANGED_REMOTE;
}
inline BOOL IsPimChangeMessage(UINT message) {
    return IsCreateNotification(message) || IsDeleteNotification(message) || IsChangeNotification(message);
}

// Flags of every item wrapper (COutlookMobilePIMItem::flags).
constexpr UINT ITEMFLAG_REMINDER = 0x1;
constexpr UINT ITEMFLAG_ALLDAY = 0x2;  // appointment: all-day event; task: team task
constexpr UINT ITEMFLAG_RECURRING = 0x4;
constexpr UINT ITEMFLAG_ALTRECURRENCE = 0x8;  // the alternative recurrence icon
constexpr UINT ITEMFLAG_COMPLETE = 0x10;      // task complete

// Category filters of the day queries and the lists' filtered queries.
constexpr int CATFILTER_NONE = 0;           // every item
constexpr int CATFILTER_UNCATEGORIZED = 1;  // items without categories
constexpr int CATFILTER_ANY = 2;            // items with a listed category (all with an empty list)
constexpr int CATFILTER_EXCLUDE = 4;        // items without a listed category (all with an empty list)

// The store's busy status, sensitivity and importance.
constexpr int BUSY_FREE = 0;
constexpr int BUSY_TENTATIVE = 1;
constexpr int BUSY_BUSY = 2;
constexpr int BUSY_OUTOFOFFICE = 3;

constexpr int SENSITIVITY_NORMAL = 0;
constexpr int SENSITIVITY_PERSONAL = 1;
constexpr int SENSITIVITY_PRIVATE = 2;
constexpr int SENSITIVITY_CONFIDENTIAL = 3;

constexpr int IMPORTANCE_LOW = 0;
constexpr int IMPORTANCE_NORMAL = 1;
constexpr int IMPORTANCE_HIGH = 2;
