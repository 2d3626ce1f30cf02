// The object model's change notifications: the application objects of this
// process that logged on with a window, the notification flags each has set
// on its folders (never stored: each application object has its own), and
// the messages that a committed change posts to their windows.
#pragma once

#include <cstdint>
#include <vector>

#include "pim/store/StoreChange.h"
#include "platform/types.h"

namespace pal::pim {

// The flags of PIMPR_FOLDERNOTIFICATIONS.
constexpr DWORD kNotifyRemote = 0x1;  // changes made by other processes of the device
constexpr DWORD kNotifyLocal = 0x2;   // changes made by this process

// The messages: created, deleted, changed; local ones from 0x8100, those of
// other processes from 0x8105. wParam is the item's object id, lParam its folder.
constexpr UINT kMessageCreatedLocal = 0x8100;
constexpr UINT kMessageCreatedRemote = 0x8105;

class FolderNotifications {
public:
    // A logged-on application object; its folders start with no flags.
    static std::uint64_t Register(HWND window);
    static void Unregister(std::uint64_t registration);
    // False for a folder that is not one of the three.
    static bool SetFlags(std::uint64_t registration, int folder, DWORD flags);
    static DWORD Flags(std::uint64_t registration, int folder);

    // Posts the messages the item changes bring to every registration whose
    // folder flags ask for them.
    static void Dispatch(const std::vector<StoreChange>& changes, bool local);
};

}  // namespace pal::pim
