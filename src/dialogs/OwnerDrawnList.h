// The plumbing the dialogs' owner-drawn lists share: a one-column report
// list over its parent, whose items carry an invisible placeholder text and
// whose rows the view draws itself at each item's post-paint stage.
#pragma once

#include <optional>

#include "platform/commctrl.h"
#include "platform/user.h"

class CFontCache;

namespace OwnerDrawnList {

inline constexpr DWORD kDefaultStyle =
    WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER;
// One tap activates; the two high bits are the device's own list
// extensions, kept as they were set.
inline constexpr DWORD kDefaultExStyle = 0x30000000 | LVS_EX_ONECLICKACTIVATE;

inline constexpr COLORREF kSelectedTextColor = RGB(255, 255, 255);
inline constexpr COLORREF kTextColor = RGB(0, 0, 0);

// The "SysListView32" child `controlId` of `parent`, named `name`, over the
// parent's client area (style and extended style 0: the defaults above),
// with the regular 9-point font of `fonts` when there is a cache. Null when
// it could not be made.
HWND Create(HWND parent, HINSTANCE instance, UINT controlId, const WCHAR* name, DWORD style, DWORD exStyle,
            CFontCache* fonts);
// Empties `list` and leaves it one column.
void ResetToOneColumn(HWND list);
// Inserts a row at `index` whose item data is `data`.
void InsertRow(HWND list, int index, LPARAM data);
// Sets the column wider than either side of the screen, so no row is ever
// cut by it, and returns the width rows are drawn across: the screen's,
// less the scroll bar when `rowCount` rows do not fit in one page.
int UpdateColumnWidth(HWND list, int rowCount);
// Selects, focuses and shows `row` when it is one of `rowCount`; true when
// it did. The list itself is not given the focus.
bool SelectRow(HWND list, int row, int rowCount);
// -1 when no row is selected.
int GetSelected(HWND list);
// The answer to NM_CUSTOMDRAW at every stage but an item's post-paint one,
// where the view draws its row (no answer given).
std::optional<LRESULT> AnswerBeforeRowDrawing(const NMLVCUSTOMDRAW& draw);
// The font rows are drawn in: the program's regular 9-point one, null
// without a font cache.
HFONT RowFont();

}  // namespace OwnerDrawnList
