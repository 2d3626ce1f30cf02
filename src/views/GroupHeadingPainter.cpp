/*
 * Paints a task group's heading from the outside in. The mark and the group's icon are placed
 * first and narrow the room from both sides, and the caption gets what is left. GetGroupIcon finds
 * the icon in the category table for category groups and by expand bit for the others; a missing
 * image cache or table only means no icon.
 */
#include "views/GroupHeadingPainter.h"

#include <algorithm>

#include "pim/CategoryTable.h"
#include "pim/TaskGroupNode.h"
#include "platform/user.h"
#include "ui/ImageCache.h"
#include "utilities/SelectGuard.h"
#include "views/ViewServices.h"

namespace {

HICON NamedIcon(int icon, int size) {
    CImageCache* images = ViewServices().images;
    int actual = 0;
    return images != nullptr ? images->GetIcon(icon, size, &actual) : nullptr;
}

// The icons of the fixed groups that have one, by expand bit.
struct BitIcon {
    DWORD bit;
    int icon;
};
constexpr BitIcon kBitIcons[] = {
    {0x1, NAMEDICON_CHECK},         {0x2, NAMEDICON_TASK0},   {0x8, NAMEDICON_PRIVATE},   {0x10, NAMEDICON_PERSONAL},
    {0x20, NAMEDICON_CONFIDENTIAL}, {0x40, NAMEDICON_TASKHI}, {0x100, NAMEDICON_TASKLOW},
};

}  // namespace

HICON GetGroupIcon(const CTaskList_GroupNode& group, int size) {
    if (group.IsCategoryGroup()) {
        CCategoryTable* table = ViewServices().categories;
        if (table == nullptr) return nullptr;
        int actual = 0;
        const auto& category = static_cast<const CTaskList_CategoryNode&>(group);
        // The category group with an empty name holds the tasks without a category; its special
        // icon counts only when a positive size is reported.
        if (category.GetCategoryName().IsEmpty()) {
            HICON icon = table->GetSpecialIcon(CCategoryTable::kSpecialNoCategories, size, &actual);
            return actual > 0 ? icon : nullptr;
        }
        return table->GetIconByName(category.GetCategoryName(), size, &actual);
    }
    // The whole value is compared, not single bits, so a group whose value is not in the table has
    // no icon.
    for (const BitIcon& entry : kBitIcons)
        if (entry.bit == group.GetExpandBit()) return NamedIcon(entry.icon, size);
    return nullptr;
}

void PaintGroupHeading(HDC dc, const CTaskList_GroupNode& group, const RECT& box, const CGroupHeadingLook& look) {
    const int size = look.iconSize;
    // Centred, but not above the box: a row 12 high with a 16 pixel icon gives -2, raised to 0.
    const int iconTop = box.top + std::max(0, static_cast<int>(box.bottom - box.top - size) / 2);
    int left = box.left;
    int right = box.right;
    if (HICON mark = NamedIcon(group.IsExpanded() ? NAMEDICON_NODE1 : NAMEDICON_NODE0, size))
        DrawIconEx(dc, left, iconTop, mark, 0, 0, 0, nullptr, DI_NORMAL);
    // The room is taken even when the mark is missing, so captions of all rows start at the same
    // place.
    left += size + look.gap;
    if (HICON icon = GetGroupIcon(group, size)) {
        right -= size;
        DrawIconEx(dc, right, iconTop, icon, 0, 0, 0, nullptr, DI_NORMAL);
        right -= look.gap;
    }
    // With size 16 and gap 2, a box 100 wide leaves 18 to 82 for the text beside an icon.
    if (right <= left) return;
    CeString caption = group.GetCaption();
    caption.Append(u" ");
    caption.Append(group.GetCountCaption());
    RECT text = {left, box.top, right, box.bottom};
    const CSelectGuard select(dc, look.font);
    SetTextColor(dc, look.color);
    // DT_NOPREFIX keeps an '&' in a category's name from being shown as an underline.
    DrawText(dc, caption, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}
