// The inside of a task group's heading row: the expanded or collapsed mark
// at the left, the group's icon at the right and between them the caption
// with the task count, cut with an ellipsis when the row is too narrow.
#pragma once

#include "platform/gdi.h"

class CTaskList_GroupNode;

struct CGroupHeadingLook {
    HFONT font = nullptr;
    COLORREF color = 0;
    int iconSize = 16;
    int gap = 2;
};

void PaintGroupHeading(HDC dc, const CTaskList_GroupNode& group, const RECT& box, const CGroupHeadingLook& look);
// The group's icon (a category's own, or the one of its fixed kind); null
// for groups that have none.
HICON GetGroupIcon(const CTaskList_GroupNode& group, int size);
