/*
 * Lays out, scrolls, selects and hit-tests a list whose rows differ in height. Attach takes the
 * rows and style, and Layout must follow: it measures the fonts, stores a height and indent in
 * every row and sets the scroll range. Selection, hit tests and Paint then work from those stored
 * heights and scrollPos, and laidOut holds back painting and hit tests until they exist. Beside
 * this, pendingComplete keeps check box toggles the rows do not show yet, and IsShownComplete lays
 * them over the tasks' own state.
 */
#include "views/ItemListCtrl.h"

#include <algorithm>
#include <optional>

#include "options/ColorScheme.h"
#include "pim/OutlookMobileAppointment.h"
#include "pim/OutlookMobileTask.h"
#include "ui/IconSlot.h"
#include "utilities/FontCache.h"
#include "utilities/ResourceIds.h"
#include "utilities/ScopedWindowDc.h"
#include "utilities/ScreenScale.h"
#include "utilities/SelectGuard.h"
#include "views/ItemColors.h"
#include "views/ItemRowPainter.h"
#include "views/ListFonts.h"
#include "views/TextLines.h"
#include "views/ViewServices.h"

// Copies the colours as they are now, so a style has to be loaded and attached again to follow a
// change of scheme.
void LoadListColors(CItemListStyle& style) {
    const CColorScheme& colors = *ViewServices().colors;
    style.date = colors.listDate.GetCurrent();
    style.dateHighlight = colors.listDateHighlight.GetCurrent();
    style.header = colors.listHeader.GetCurrent();
    style.headerHighlight = colors.listHeaderHighlight.GetCurrent();
    style.headerBox = colors.listHeaderBox.GetCurrent();
    style.background = colors.listBkgd.GetCurrent();
    style.highlightBackground = colors.listHighlightBkgd.GetCurrent();
    style.highlightBox = colors.listHighlightBox.GetCurrent();
    style.separators = colors.listSeparators.GetCurrent();
}

// Needed before a Layout without an area, which reads the window's client size, and before
// measuring, which takes the window's DC.
void CItemListCtrl::SetWindow(HWND newWindow, HINSTANCE newInstance) {
    window = newWindow;
    instance = newInstance;
}

// A null style keeps the current style and metrics, for new rows in the same look. The list keeps
// the pointer to the rows, so they must outlive its use here, and rows measured earlier count as
// not laid out until the next Layout.
void CItemListCtrl::Attach(CViewNodeList* newRows, const CItemListStyle* newStyle) {
    if (newStyle != nullptr) {
        metrics = CItemListMetrics();
        metrics.margin = ScaledX(3);
        style = *newStyle;
    }
    selected = 0;
    count = 0;
    contentHeight = 0;
    laidOut = FALSE;
    rows = newRows;
    // A toggle the new rows already show is done; one whose task is gone too.
    std::erase_if(pendingComplete, [&](const std::pair<CEOID, BOOL>& entry) {
        // Without rows no task is found and all entries go. What remains are toggles the new rows
        // still show the old way, which keeps a ticked box from flipping back meanwhile.
        const CViewNode* row = rows != nullptr ? rows->FindByOid(entry.first) : nullptr;
        const COutlookMobileTask* task = row != nullptr ? row->GetTask() : nullptr;
        return task == nullptr || task->IsComplete() == entry.second;
    });
}

// Derives line heights, icon sizes and column widths from the two list fonts. Without a DC the
// text metrics stay zero, and so do the line heights.
void CItemListCtrl::MeasureFonts() {
    CListFonts fonts(style);
    TEXTMETRIC text{};
    TEXTMETRIC date{};
    if (const ScopedWindowDc dc(window); dc) {
        // Declared after the DC and so destroyed before it, while the DC is still held.
        CSelectGuard select(dc.Get(), fonts.Text());
        GetTextMetrics(dc.Get(), &text);
        select.Select(fonts.Date());
        GetTextMetrics(dc.Get(), &date);
    }
    metrics.textLineHeight = text.tmHeight + text.tmExternalLeading;
    metrics.dateLineHeight = date.tmHeight + date.tmExternalLeading;
    metrics.iconGap = Scaled2Pixels();
    // Falls back to the line height when no icon size fits, so that the icon columns keep a width.
    auto iconFor = [](int lineHeight) {
        const int snapped = SnapIconSize(lineHeight, nullptr);
        return snapped > 0 ? snapped : lineHeight;
    };
    metrics.textIconSize = iconFor(metrics.textLineHeight);
    metrics.dateIconSize = iconFor(metrics.dateLineHeight);
    metrics.textColumn = metrics.textIconSize + metrics.iconGap;
    metrics.dateColumn = metrics.dateIconSize + metrics.iconGap;
    // Half the room left, rounded up.
    metrics.textIconOffset = std::max(0, (metrics.textLineHeight - metrics.textIconSize + 1) / 2);
    // A line of 19 with an icon of 16 gives (19 - 16 + 1) / 2 = 2; an icon taller than its line
    // gets 0 instead of a negative offset.
    metrics.dateIconOffset = std::max(0, (metrics.dateLineHeight - metrics.dateIconSize + 1) / 2);
}

// Stores geometry in every row for the given width and returns the total height. It starts each
// row afresh, so Layout can run it a second time at another width. *taskIndex is written just when
// the wanted task is found.
int CItemListCtrl::MeasureRows(int width, CTextLines* lines, int selectTask, int* taskIndex) {
    CListFonts fonts(style);
    // fullWidth and rightEdge are last pixels, not widths, hence the ones: width 240 and margin 3
    // give 239, 236 and a textWidth of 236 - 3 + 1 = 234.
    metrics.fullWidth = width - 1;
    metrics.rightEdge = width - metrics.margin - 1;
    metrics.textWidth = metrics.rightEdge - metrics.margin + 1;
    const int padding = style.compressed ? ScaledY(1) : ScaledY(3);
    const int editHeight = std::max(metrics.textLineHeight, metrics.dateLineHeight) + 5;
    const int indicator = style.indicatorColors != 0 ? GetIndicatorWidth() : 0;
    const BOOL twoLineContacts = style.singleLineMeasure || style.resultMode;

    // The number of lines `text` wraps into at the row's width, capped.
    auto wrapped = [&](const WCHAR* text, int indent) {
        // Layout passes no wrapper for compressed, single-line and result lists, whose rows
        // therefore count one line of text.
        if (lines == nullptr) return 1;
        lines->SetFont(fonts.Text());
        lines->SetSize(metrics.WrapWidth(indent), editHeight);
        // The inner max keeps the upper bound at 1 or more, as std::clamp needs bounds in order
        // even if maxLines is 0. Five lines with a maximum of 3 count as 3.
        return std::clamp(lines->SetText(text), 1, std::max(1, style.maxLines));
    };

    int total = 0;
    int index = 0;
    for (CViewNode* row = rows->GetFirst(); row != nullptr; row = row->next, ++index) {
        row->textLeft = metrics.margin;
        row->textRight = metrics.rightEdge;
        row->locationLine = FALSE;
        int textLines = 1;
        int lineCount = 1;
        switch (row->GetKind()) {
            case VNODE_APPOINTMENT: {
                const COutlookMobileAppointment* appointment = row->GetAppointment();
                row->indent = indicator;
                if (appointment != nullptr && style.wrapAppointments)
                    textLines = wrapped(appointment->subject, row->indent);
                row->locationLine = style.locationLine && appointment != nullptr && !appointment->location.IsEmpty();
                // The wrapped subject, one fixed line, and the location if shown: a subject of two
                // lines with a location makes 4.
                lineCount = textLines + 1 + (row->locationLine ? 1 : 0);
                break;
            }
            case VNODE_TASK: {
                const COutlookMobileTask* task = row->GetTask();
                row->indent = metrics.textColumn * (style.priorityIcons ? 2 : 1);
                if (task != nullptr && selectTask != 0 && task->oid == static_cast<CEOID>(selectTask))
                    *taskIndex = index;
                // A task shown complete stays at one line. This follows a pending toggle too, so
                // ticking a long task changes its height at the next Layout.
                if (task != nullptr && style.wrapTasks && !IsShownComplete(row)) {
                    const CeString subject =
                        task->subject.IsEmpty() ? CeString(ViewText(IDS_NO_SUBJECT)) : task->subject;
                    textLines = wrapped(subject, row->indent);
                }
                lineCount = textLines + (style.taskDateLine ? 1 : 0);
                break;
            }
            case VNODE_CONTACT:
                row->indent = style.singleLineMeasure ? ScaledX(1) : 0;
                lineCount = twoLineContacts ? 2 : 1;
                break;
            default: row->indent = ScaledX(1); break;
        }
        // Overrides the line counts found above, while the indent and the location flag stay as
        // set.
        if (style.compressed) {
            textLines = 1;
            lineCount = 1;
        }
        // Holds just the lines of the wrapped text, while the height below counts all lines of the
        // row. With lines of 16, a count of 3 and padding 3, the height is 48 + 6 = 54.
        row->lineCount = textLines;
        row->height = row->IsHeader() ? metrics.dateLineHeight + ScaledY(1) + 1 : lineCount * metrics.textLineHeight;
        row->height += 2 * padding;
        total += row->height;
    }
    return total;
}

// Measures all rows, resets scrolling to the top and then applies the selection `mode` asks for;
// `value` is an index or a task's oid, depending on it. With an area the list takes its size from
// there, otherwise from the window below topOffset.
void CItemListCtrl::Layout(int mode, CEOID value, int topOffset, const RECT* area) {
    if (rows == nullptr) return;
    count = rows->GetCount();
    if (area != nullptr) {
        // The area's right and bottom edges are inside it: 0 to 239 is 240 wide. Paint counts them
        // the same way.
        areaWidth = area->right - area->left + 1;
        areaHeight = area->bottom - area->top + 1;
    } else {
        top = topOffset;
        RECT client{};
        GetClientRect(window, &client);
        areaHeight = std::max(0, static_cast<int>(client.bottom) - top);
        // The client width shrinks while a scroll bar shows; the screen's width does not, so the
        // first pass starts from the same width whether or not a bar is up.
        areaWidth = GetSystemMetrics(SM_CXSCREEN);
    }
    CFontCache* cache = ViewServices().appFonts;
    std::optional<CFontCache::CPainterScope> scope;
    if (cache != nullptr) scope.emplace(*cache);
    if (metrics.margin == 0) metrics.margin = ScaledX(3);
    MeasureFonts();

    std::optional<CTextLines> lines;
    if (!style.compressed && !style.singleLineMeasure && !style.resultMode) lines.emplace(window, instance);
    int taskIndex = 0;
    const int selectTask = mode == LAYOUT_SELECT_TASK ? static_cast<int>(value) : 0;
    contentHeight = MeasureRows(areaWidth, lines ? &*lines : nullptr, selectTask, &taskIndex);
    const BOOL needsBar = contentHeight > areaHeight && !noScrollBar;
    if (needsBar) {
        // Again, narrower by the scroll bar it will show.
        contentHeight =
            MeasureRows(areaWidth - GetSystemMetrics(SM_CXVSCROLL), lines ? &*lines : nullptr, selectTask, &taskIndex);
    }
    lines.reset();

    scrollPos = 0;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // Left at zero, range and page tell Windows that there is nothing to scroll, and the bar
    // disappears.
    if (contentHeight > areaHeight && !noScrollBar) {
        // Positions 0 .. content - page: the range's last pixel row is
        // content - 1, so the page can reach the list's end.
        info.nMax = contentHeight - 1;
        info.nPage = static_cast<UINT>(areaHeight);
    }
    if (window != nullptr) SetScrollInfo(window, SB_VERT, &info, TRUE);

    laidOut = TRUE;
    // With a hidden selection the list stays at the top whatever the mode, and no repaint is
    // requested from here.
    if (hideSelection) return;
    switch (mode) {
        case LAYOUT_SELECT_INDEX: Select(static_cast<int>(value)); break;
        // taskIndex is still 0 if the task is not in the list, so the first row is selected then.
        case LAYOUT_SELECT_TASK: Select(taskIndex); break;
        case LAYOUT_SELECT_FIRST: Select(0); break;
        case LAYOUT_RESTORE: RestoreSelection(); break;
        default:
            selected = 0;
            EnsureVisible();
            break;
    }
}

// Content of 500 in an area of 200 scrolls to 300 at most, where the last row ends at the area's
// bottom. A list that fits gives 0.
int CItemListCtrl::GetMaxScrollPos() const { return std::max(0, contentHeight - areaHeight); }

// Limits the position and moves the bar but does not repaint; callers invalidate the window
// themselves. Without a scroll bar the list is held at 0.
void CItemListCtrl::ScrollTo(int position) {
    scrollPos = std::clamp(position, 0, noScrollBar ? 0 : GetMaxScrollPos());
    if (window == nullptr) return;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_POS;
    info.nPos = scrollPos;
    SetScrollInfo(window, SB_VERT, &info, TRUE);
}

// Any index out of range, negative ones included, means the last row: of 5 rows, both 9 and -1
// select 4. An empty list gets 0.
void CItemListCtrl::Select(int index) {
    if (index < 0 || index >= count) index = count > 0 ? count - 1 : 0;
    selected = index;
    EnsureVisible();
}

// Stops at the last row without wrapping round. EnsureVisible runs even then, which brings back a
// selection that was scrolled out of sight.
void CItemListCtrl::SelectNext() {
    if (selected + 1 < count) ++selected;
    EnsureVisible();
}

void CItemListCtrl::SelectPrevious() {
    if (selected > 0) --selected;
    // RestoreSelection leaves -1 for an empty list; this brings it back to 0.
    if (selected < 0) selected = 0;
    EnsureVisible();
}

void CItemListCtrl::SelectFirst() {
    selected = 0;
    EnsureVisible();
}

// Scrolls no further than needed: with an area of 200 at position 100, a row from 280 to 320 ends
// 20 below the edge, so the position becomes 120. The window is repainted even if nothing
// scrolled, because the highlight may have moved.
void CItemListCtrl::EnsureVisible() {
    if (rows != nullptr && contentHeight > areaHeight && !noScrollBar) {
        // GetHeightUpTo includes the row it is given, so the top of a row is the sum up to the one
        // before it.
        const int rowTop = selected > 0 ? rows->GetHeightUpTo(selected - 1) : 0;
        const int rowBottom = rowTop + rows->GetHeightAt(selected);
        if (rowTop < scrollPos) {
            ScrollTo(rowTop);
        } else if (rowBottom > scrollPos + areaHeight) {
            ScrollTo(rowBottom - areaHeight);
        }
    }
    if (window != nullptr) InvalidateRect(window, nullptr, FALSE);
}

// Steps from scrollPos rather than from the bar's position. A line step is the height of the
// selected row, and at least 1 so that it moves in any case.
void CItemListCtrl::OnVScroll(int code, const SCROLLINFO& current) {
    int position = scrollPos;
    switch (code) {
        case SB_LINEUP: position -= std::max(1, rows != nullptr ? rows->GetHeightAt(selected) : 1); break;
        case SB_LINEDOWN: position += std::max(1, rows != nullptr ? rows->GetHeightAt(selected) : 1); break;
        case SB_PAGEUP: position -= areaHeight; break;
        case SB_PAGEDOWN: position += areaHeight; break;
        // The 32-bit position of the drag: the 16 bits of the message's own
        // position would wrap for lists taller than 65,535 pixels.
        case SB_THUMBTRACK: position = current.nTrackPos; break;
        case SB_TOP: position = 0; break;
        case SB_BOTTOM: position = GetMaxScrollPos(); break;
        default: return;  // SB_THUMBPOSITION ends a drag that already moved the list
    }
    position = std::clamp(position, 0, GetMaxScrollPos());
    // At either end of the list the limited position equals the old one, and the repaint is
    // spared.
    if (position == scrollPos) return;
    ScrollTo(position);
    if (window != nullptr) InvalidateRect(window, nullptr, FALSE);
}

CViewNode* CItemListCtrl::GetSelectedRow() const { return rows != nullptr ? rows->GetAt(selected) : nullptr; }

// The kind is 0 for a row without an item, yet its oid and date are still reported. All out
// pointers may be null.
void* CItemListCtrl::GetSelection(CEOID* oid, int* kind, DATE* date, CViewNode** rowOut) const {
    CViewNode* row = GetSelectedRow();
    if (rowOut != nullptr) *rowOut = row;
    int rowKind = 0;
    void* item = CViewNode::GetItem(row, &rowKind);
    if (kind != nullptr) *kind = item != nullptr ? rowKind : 0;
    if (oid != nullptr) *oid = row != nullptr ? row->GetOid() : 0;
    if (date != nullptr) *date = row != nullptr ? row->date : DATE_NONE;
    return item;
}

CEOID CItemListCtrl::GetSelectedOid() const {
    const CViewNode* row = GetSelectedRow();
    return row != nullptr ? row->GetOid() : 0;
}

int CItemListCtrl::GetSelectedKind() const {
    const CViewNode* row = GetSelectedRow();
    return row != nullptr ? row->GetKind() : 0;
}

DATE CItemListCtrl::GetSelectedDate() const {
    if (rows == nullptr) return DATE_NONE;
    const CViewNode* row = GetSelectedRow();
    return row != nullptr ? row->date : DATE_NONE;
}

// An index without a row passes null on to CRowInfo::From. The completed state includes a pending
// toggle, so it matches what the row shows.
CRowInfo CItemListCtrl::GetRowInfo(int index) const {
    const CViewNode* row = rows != nullptr ? rows->GetAt(index) : nullptr;
    return CRowInfo::From(row, index, row != nullptr && IsShownComplete(row));
}

std::vector<CRowInfo> CItemListCtrl::GetShownRowInfos() const {
    std::vector<CRowInfo> infos;
    if (!laidOut) return infos;
    for (int i = 0; i < GetCount(); ++i) infos.push_back(GetRowInfo(i));
    return infos;
}

// Saves what RestoreSelection needs once the rows are replaced. By position, the oid, date and
// kind stay zero, which makes it use the index. Without a selected row the index from an earlier
// call is kept.
void CItemListCtrl::RememberSelection(BOOL byPositionOnly) {
    rememberedOid = 0;
    rememberedDate = 0;
    rememberedKind = 0;
    const CViewNode* row = GetSelectedRow();
    if (row == nullptr) return;
    rememberedIndex = selected;
    if (byPositionOnly) return;
    rememberedOid = row->GetOid();
    rememberedDate = row->date;
    rememberedKind = row->GetKind();
}

// Makes the next RestoreSelection look for this oid instead of the remembered row. An oid of 0
// clears the key, which leaves the remembered index to decide.
void CItemListCtrl::SetRestoreKey(CEOID oid) {
    rememberedOid = oid;
    rememberedDate = 0;
    rememberedKind = 0;
}

void CItemListCtrl::RestoreSelection() {
    if (rows == nullptr) {
        selected = 0;
        return;
    }
    int index = rememberedIndex;
    // One nonzero part of the key is enough to search, and the result then replaces the remembered
    // index.
    if (rememberedOid != 0 || rememberedDate != 0 || rememberedKind != 0)
        index = rows->FindIndex(rememberedOid, rememberedDate, rememberedKind);
    // Rows may have gone meanwhile: index 7 in a list of 5 becomes 4. A negative result selects
    // the first row, or -1 if there is none.
    if (index >= count) index = count - 1;
    if (index < 0) index = count > 0 ? 0 : -1;
    selected = index;
    EnsureVisible();
}

// The rectangle counts from the list's own top, without the offset `top`; rows scrolled out above
// have negative values. Without such a row or before Layout the box is returned as constructed.
CItemListCtrl::RowBox CItemListCtrl::GetRowBox(int index) const {
    RowBox box;
    const CViewNode* row = rows != nullptr ? rows->GetAt(index) : nullptr;
    if (row == nullptr || !laidOut) return box;
    box.row = const_cast<CViewNode*>(row);
    const int rowTop = (index > 0 ? rows->GetHeightUpTo(index - 1) : 0) - scrollPos;
    box.rect = {0, rowTop, metrics.fullWidth + 1, rowTop + row->height};
    return box;
}

// x and y are relative to the list's top left corner. A row owns its top pixel but not its bottom
// one: with heights 20 and 30 at scroll position 10, y = 10 already hits the second row. Below the
// last row the result is -1.
int CItemListCtrl::HitTest(int x, int y, CViewNode** rowOut) const {
    if (rowOut != nullptr) *rowOut = nullptr;
    if (rows == nullptr || !laidOut || y < 0 || y >= areaHeight || x < 0 || x > metrics.fullWidth) return -1;
    int rowTop = -scrollPos;
    int index = 0;
    for (CViewNode* row = rows->GetFirst(); row != nullptr; row = row->next, ++index) {
        if (y >= rowTop && y < rowTop + row->height) {
            if (rowOut != nullptr) *rowOut = row;
            return index;
        }
        rowTop += row->height;
    }
    return -1;
}

// The whole height of the row counts, not just the icon's, which gives a larger target. In
// compressed rows the box is the line height minus 2, as with the one-line painters. Result lists
// have no active check box.
BOOL CItemListCtrl::InCheckBox(int index, int x, int y) const {
    const RowBox box = GetRowBox(index);
    if (box.row == nullptr || box.row->GetKind() != VNODE_TASK || style.resultMode) return FALSE;
    const int size = style.compressed ? metrics.textLineHeight - 2 : metrics.textIconSize;
    return x >= metrics.margin && x < metrics.margin + size && y >= box.rect.top && y < box.rect.bottom;
}

CViewNode* CItemListCtrl::HitTestIcon(int x, int y, BOOL* inIcon) const {
    CViewNode* row = nullptr;
    const int index = HitTest(x, y, &row);
    // The box counts just in the row that is already selected, so a tap on another row's box is
    // not reported as a toggle.
    if (inIcon != nullptr) *inIcon = index >= 0 && index == selected && InCheckBox(index, x, y);
    return row;
}

// Unlike HitTestIcon it selects the row first and reports its check box at once, so one tap can
// both select and toggle.
CViewNode* CItemListCtrl::HitTestSelect(int x, int y, BOOL* inIcon) {
    CViewNode* row = nullptr;
    const int index = HitTest(x, y, &row);
    if (index >= 0 && index != selected) Select(index);
    if (inIcon != nullptr) *inIcon = index >= 0 && InCheckBox(index, x, y);
    return row;
}

// A pending toggle wins over the task's stored state. Measuring and GetRowInfo both ask here,
// which keeps row heights and reported states in step.
BOOL CItemListCtrl::IsShownComplete(const CViewNode* row) const {
    const COutlookMobileTask* task = row != nullptr ? row->GetTask() : nullptr;
    if (task == nullptr) return FALSE;
    BOOL complete = FALSE;
    if (GetPendingComplete(task->oid, &complete)) return complete;
    return task->IsComplete();
}

// Keeps one entry per oid, so a second toggle replaces the first and lookups can stop at the first
// match. Oid 0 stands for no item and is ignored.
void CItemListCtrl::SetShownComplete(CEOID oid, BOOL complete) {
    if (oid == 0) return;
    for (auto& entry : pendingComplete) {
        if (entry.first == oid) {
            entry.second = complete;
            return;
        }
    }
    pendingComplete.emplace_back(oid, complete);
}

// *complete is written just when an entry exists; on FALSE the caller's value stays.
BOOL CItemListCtrl::GetPendingComplete(CEOID oid, BOOL* complete) const {
    for (const auto& entry : pendingComplete) {
        if (entry.first == oid) {
            *complete = entry.second;
            return TRUE;
        }
    }
    return FALSE;
}

// Withdraws a toggle, after which the row shows its task's stored state again.
void CItemListCtrl::DropPendingComplete(CEOID oid) {
    std::erase_if(pendingComplete, [&](const std::pair<CEOID, BOOL>& entry) { return entry.first == oid; });
}

void CItemListCtrl::Paint(CDCState& dc, const RECT* area) {
    if (!laidOut) return;
    RECT box{};
    int left = 0;
    if (area != nullptr) {
        // The painter works in coordinates that start at 0, 0, and CopyOut puts the result in
        // place. The ones count the area's last row and column, as in Layout.
        box = {0, 0, area->right - area->left + 1, area->bottom - area->top + 1};
        left = area->left;
    } else {
        RECT client{};
        GetClientRect(window, &client);
        // A window shorter than the top offset gives an empty box instead of a negative height.
        box = {0, 0, client.right, std::max(0, static_cast<int>(client.bottom) - top)};
    }
    CItemRowPainter painter(*this, dc, box);
    painter.PaintAll(scrollPos);
    // An area is painted where it lies; the whole list below its top offset.
    painter.CopyOut(left, area != nullptr ? area->top : top);
}
