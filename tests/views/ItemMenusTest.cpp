// The priority part of a task's context menu in the list views: a
// separator, then high, normal and low in that order, with the task's own
// priority the one checked. And the entries every list view's task menu
// ends with, in their order.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "Utf8.h"
#include "ViewsTesting.h"
#include "pim/PimDefs.h"
#include "utilities/ScopedHandle.h"
#include "views/ItemMenus.h"
#include "views/ViewCommands.h"

namespace {

// The zero defaults double as the answer for an entry that could not be read.
struct MenuEntry {
    UINT type = 0;
    UINT state = 0;
    UINT id = 0;
    std::string text;
};

// Reads an entry by position, not by command id, because separators have no id to look them up by
// and the order is what is tested.
MenuEntry EntryAt(HMENU menu, int position) {
    WCHAR text[64] = {};
    MENUITEMINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_TYPE | MIIM_STATE | MIIM_ID;
    info.dwTypeData = text;
    // The buffer's size must be given along with the buffer; it limits how much text is copied.
    info.cch = 64;
    MenuEntry entry;
    if (!GetMenuItemInfo(menu, static_cast<UINT>(position), TRUE, &info)) return entry;
    entry.type = info.fType;
    entry.state = info.fState;
    entry.id = info.wID;
    // A separator carries no text, so the buffer is left alone for it.
    if ((info.fType & MFT_SEPARATOR) == 0) entry.text = pal::testing::ToUtf8(text);
    return entry;
}

class PriorityMenuTest : public viewstest::ViewsTest {};

TEST_F(PriorityMenuTest, ASeparatorThenTheThreePrioritiesWithTheTasksOwnChecked) {
    const struct {
        const char* name;
        LONG importance;
        UINT checkedId;
    } cases[] = {
        {"high", IMPORTANCE_HIGH, CMD_PRIORITY_HIGH},
        {"normal", IMPORTANCE_NORMAL, CMD_PRIORITY_NORMAL},
        {"low", IMPORTANCE_LOW, CMD_PRIORITY_LOW},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh menu for each case: the entries are appended, so a reused menu would hold eight
        // in the second round.
        const ScopedMenu menu(CreatePopupMenu());
        AddPriorityMenuItems(menu.Get(), c.importance);
        ASSERT_EQ(GetMenuItemCount(menu.Get()), 4);
        EXPECT_NE(EntryAt(menu.Get(), 0).type & MFT_SEPARATOR, 0u);
        const struct {
            UINT id;
            const char* text;
        } priorities[] = {{CMD_PRIORITY_HIGH, "High"}, {CMD_PRIORITY_NORMAL, "Normal"}, {CMD_PRIORITY_LOW, "Low"}};
        for (int i = 0; i < 3; ++i) {
            // Position 0 is the separator, so priority i stands at i + 1.
            const MenuEntry entry = EntryAt(menu.Get(), i + 1);
            EXPECT_EQ(entry.id, priorities[i].id) << "position " << i + 1;
            EXPECT_EQ(entry.text, priorities[i].text) << "position " << i + 1;
            // Compares both ways, so a second checked entry fails just as a missing check does.
            EXPECT_EQ((entry.state & MFS_CHECKED) != 0, priorities[i].id == c.checkedId) << "position " << i + 1;
        }
    }
}

TEST_F(PriorityMenuTest, ATasksMenuEndsWithDeleteBeamAnAppointmentAndThePriorities) {
    const ScopedMenu menu(CreatePopupMenu());
    AddTaskContextMenuItems(menu.Get(), 0, IMPORTANCE_LOW);
    const UINT expected[] = {CMD_DELETE_ITEM,   CMD_BEAM_ITEM,       CMD_APPOINTMENT_FROM_TASK, 0,
                             CMD_PRIORITY_HIGH, CMD_PRIORITY_NORMAL, CMD_PRIORITY_LOW};
    ASSERT_EQ(GetMenuItemCount(menu.Get()), static_cast<int>(std::size(expected))) << "no extensions without a host";
    // The separator is expected with id 0, which EntryAt also returns when it cannot read an
    // entry. The type check that follows settles which of the two it was.
    for (int i = 0; i < GetMenuItemCount(menu.Get()); ++i) EXPECT_EQ(EntryAt(menu.Get(), i).id, expected[i]) << i;
    EXPECT_NE(EntryAt(menu.Get(), 3).type & MFT_SEPARATOR, 0u);
    EXPECT_NE(EntryAt(menu.Get(), 6).state & MFS_CHECKED, 0u) << "the task's own priority";
}

}  // namespace
