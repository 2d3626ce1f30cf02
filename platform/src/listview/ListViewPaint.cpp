// Painting a list view: the header, then each row shown, with the parent's
// custom draw at every stage it asks for.
#include <algorithm>
#include <string>

#include "listview/ListViewControl.h"
#include "platform/gdi.h"

namespace pal {

namespace {

// Keeps a paint's DC state: whatever the parent selects or sets while it
// custom-draws is undone when the paint ends.
class SavedDc {
public:
    explicit SavedDc(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
    ~SavedDc() {
        // SaveDC returns 0 when it fails, and then there is no state to go back to.
        if (saved_) RestoreDC(dc_, saved_);
    }
    SavedDc(const SavedDc&) = delete;
    SavedDc& operator=(const SavedDc&) = delete;

private:
    HDC dc_;
    int saved_;
};

// Ends the paint on every way out of Paint, including the early returns after the control was
// destroyed.
class PaintGuard {
public:
    explicit PaintGuard(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
    ~PaintGuard() {
        if (dc_) EndPaint(window_, &paint_);
    }
    PaintGuard(const PaintGuard&) = delete;
    PaintGuard& operator=(const PaintGuard&) = delete;
    HDC Dc() const { return dc_; }

private:
    HWND window_;
    // Must stay declared before dc_: members are initialised in this order, so the struct is
    // zeroed first and BeginPaint then fills it. The other way round, the zeroing would wipe what
    // EndPaint needs.
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// CLR_NONE and CLR_DEFAULT name no colour to paint, so what lies underneath stays visible. A
// parent that puts CLR_NONE in clrTextBk gets its cell drawn over the list's background this way.
void Fill(HDC dc, const RECT& rect, COLORREF colour) {
    if (colour == CLR_NONE || colour == CLR_DEFAULT) return;
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// The low two bits of a column format hold its justification; the other format bits are masked off
// so that they can't spoil the match.
UINT AlignmentOf(int format) {
    switch (format & 0x3) {
        case LVCFMT_RIGHT: return DT_RIGHT;
        case LVCFMT_CENTER: return DT_CENTER;
        default: return DT_LEFT;
    }
}

}  // namespace

// The parent edits `draw` in place, so the caller sees its colours afterwards, while the result
// carries the CDRF_* bits. Since this is a notification, callers that go on with the control test
// Gone() next.
LRESULT ListViewControl::CustomDraw(NMLVCUSTOMDRAW& draw, DWORD stage) {
    draw.nmcd.dwDrawStage = stage;
    return Notify(draw.nmcd.hdr, NM_CUSTOMDRAW);
}

void ListViewControl::DrawHeader(HDC dc) {
    const int height = HeaderHeight();
    if (height == 0) return;
    RECT client{};
    GetClientRect(window_, &client);
    const RECT header{client.left, client.top, client.right, client.top + height};
    FillRect(dc, &header, GetSysColorBrush(COLOR_BTNFACE));
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBkMode(dc, TRANSPARENT);
    HBRUSH line = GetSysColorBrush(COLOR_BTNSHADOW);
    for (int column = 0; column < items_.ColumnCount(); ++column) {
        const ListViewColumn& c = items_.Column(column);
        const int left = items_.ColumnLeft(column);
        // The text keeps a margin on both sides. If Scaled(2) is 3, a column at 50 with width 80
        // has its text between 53 and 127.
        RECT text{left + Scaled(2), header.top, left + c.width - Scaled(2), header.bottom};
        DrawTextW(dc, c.text.c_str(), static_cast<int>(c.text.size()), &text,
                  AlignmentOf(c.format) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        // The separator is the column's own last pixel: for the column at 50 with width 80 it
        // covers x = 129 only.
        const RECT edge{left + c.width - 1, header.top, left + c.width, header.bottom};
        FillRect(dc, &edge, line);
    }
    const RECT bottom{header.left, header.bottom - 1, header.right, header.bottom};
    FillRect(dc, &bottom, line);
}

// Draws one cell within draw.nmcd.rc, in the colours the parent may have changed. `font` is passed
// in because DisplayText can call the parent, after which the DC's font isn't relied on.
void ListViewControl::DrawCell(HDC dc, NMLVCUSTOMDRAW& draw, int item, int subItem, HFONT font) {
    RECT cell = draw.nmcd.rc;
    Fill(dc, cell, draw.clrTextBk);
    if (subItem == 0 && smallImages_) {
        int width = 0;
        int height = 0;
        ImageList_GetIconSize(smallImages_, &width, &height);
        const int image = items_.Item(item).image;
        // A negative index draws no image, but the text still moves right by the image width, so
        // the texts of all rows line up. The image is centred in height: 16 pixels in a row of 20
        // start 2 below its top.
        if (image >= 0)
            ImageList_Draw(smallImages_, image, dc, cell.left, cell.top + (rowHeight_ - height) / 2, ILD_TRANSPARENT);
        cell.left += width;
    }
    const std::u16string text = DisplayText(item, subItem);
    // Getting the text may have asked the parent, which may have destroyed the control; its
    // members must not be used for drawing after that.
    if (Gone()) return;
    cell.left += Scaled(2);
    cell.right -= Scaled(2);
    HGDIOBJ previous = SelectObject(dc, font);
    SetTextColor(dc, draw.clrText == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : draw.clrText);
    SetBkMode(dc, TRANSPARENT);
    // Without columns Paint still draws sub-item 0, which then has no format of its own.
    const int format = items_.HasColumn(subItem) ? items_.Column(subItem).format : LVCFMT_LEFT;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &cell,
              AlignmentOf(format) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(dc, previous);
}

// Draws the background and header, then the rows from top_ down, asking the parent at each stage
// it opted into. The answer at one level decides whether the next is notified: the paint's answer
// opens the item stage, the item's answer the sub-item stage.
void ListViewControl::Paint() {
    PaintGuard paint(window_);
    HDC dc = paint.Dc();
    if (!dc) return;
    // Declared after the paint guard and so destroyed before it: the DC gets its state back while
    // it is still valid, ahead of EndPaint.
    SavedDc saved(dc);
    RECT client{};
    GetClientRect(window_, &client);
    const COLORREF background = background_ == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : background_;
    Fill(dc, client, background);
    SelectObject(dc, Font());
    DrawHeader(dc);
    const RECT area = ItemArea();
    // Set once the header is drawn, so neither a row nor the parent's custom drawing, unless it
    // changes the clip, can paint over the header.
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);

    NMLVCUSTOMDRAW draw{};
    draw.nmcd.hdc = dc;
    draw.nmcd.rc = client;
    const LRESULT paintAnswer = CustomDraw(draw, CDDS_PREPAINT);
    if (Gone()) return;

    const bool focused = GetFocus() == window_;
    // Without the keyboard focus, selected rows look like plain ones unless LVS_SHOWSELALWAYS is
    // set.
    const bool showSelection = focused || (Style() & LVS_SHOWSELALWAYS);
    const COLORREF plainText = textColour_ == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : textColour_;
    const COLORREF plainBackground = textBackground_ == CLR_DEFAULT ? background : textBackground_;
    // At least one cell per row, so a list without columns still shows its items' own texts across
    // the row rectangle.
    const int columns = std::max(1, items_.ColumnCount());
    // HasItem is asked again on each pass because the parent may delete items while a row is
    // drawn.
    for (int item = top_; !(paintAnswer & CDRF_SKIPDEFAULT) && items_.HasItem(item); ++item) {
        const RECT row = RowRect(item);
        // Tests the row's top, not its bottom, so a last row that fits only in part is drawn too.
        if (row.top >= area.bottom) break;
        // A copy, because the focus rectangle is decided after notifications that may have removed
        // the item.
        const UINT state = items_.Item(item).state;
        const bool selected = (state & LVIS_SELECTED) && showSelection;
        // Starts afresh for each row; otherwise colours the parent set for one row would carry
        // over to the next.
        draw = NMLVCUSTOMDRAW{};
        draw.nmcd.hdc = dc;
        draw.nmcd.rc = row;
        draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(item);
        draw.nmcd.uItemState = (selected ? CDIS_SELECTED : 0) | ((state & LVIS_FOCUSED) && focused ? CDIS_FOCUS : 0);
        draw.nmcd.lItemlParam = items_.Item(item).param;
        draw.clrText = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : plainText;
        draw.clrTextBk = selected ? GetSysColor(COLOR_HIGHLIGHT) : plainBackground;
        // Puts the list's font back in case the parent left another one selected during the
        // previous row.
        SelectObject(dc, Font());

        LRESULT itemAnswer = CDRF_DODEFAULT;
        if (paintAnswer & CDRF_NOTIFYITEMDRAW) itemAnswer = CustomDraw(draw, CDDS_ITEMPREPAINT);
        if (Gone()) return;
        if (!items_.HasItem(item)) break;
        if (!(itemAnswer & CDRF_SKIPDEFAULT)) {
            // CDRF_NEWFONT: the parent selected the font this item is drawn in.
            const HFONT itemFont =
                (itemAnswer & CDRF_NEWFONT) ? static_cast<HFONT>(GetCurrentObject(dc, OBJ_FONT)) : Font();
            for (int subItem = 0; subItem < columns; ++subItem) {
                // Each cell gets its own copy: it inherits what the parent set for the whole item,
                // but changes made for one cell don't reach its neighbour.
                NMLVCUSTOMDRAW cell = draw;
                cell.iSubItem = subItem;
                if (items_.ColumnCount() > 0) cell.nmcd.rc = CellRect(item, subItem);
                SelectObject(dc, itemFont);
                LRESULT cellAnswer = CDRF_DODEFAULT;
                if (itemAnswer & CDRF_NOTIFYSUBITEMDRAW)
                    cellAnswer = CustomDraw(cell, CDDS_ITEMPREPAINT | CDDS_SUBITEM);
                if (Gone()) return;
                if (!items_.HasItem(item)) break;
                // The parent's font is read back from the DC, where it selected it. A cell without
                // CDRF_NEWFONT uses the item's font, even if its neighbour had another.
                const HFONT cellFont =
                    (cellAnswer & CDRF_NEWFONT) ? static_cast<HFONT>(GetCurrentObject(dc, OBJ_FONT)) : itemFont;
                if (!(cellAnswer & CDRF_SKIPDEFAULT)) DrawCell(dc, cell, item, subItem, cellFont);
                if (Gone()) return;
                if (cellAnswer & CDRF_NOTIFYPOSTPAINT) CustomDraw(cell, CDDS_ITEMPOSTPAINT | CDDS_SUBITEM);
                if (Gone()) return;
                if (!items_.HasItem(item)) break;
            }
            if ((state & LVIS_FOCUSED) && focused) DrawFocusRect(dc, &row);
        }
        if (itemAnswer & CDRF_NOTIFYPOSTPAINT) {
            draw.nmcd.rc = row;
            draw.iSubItem = 0;
            CustomDraw(draw, CDDS_ITEMPOSTPAINT);
            if (Gone()) return;
        }
    }
    // Sent even when CDRF_SKIPDEFAULT left out the rows, provided the parent asked for it too.
    if (paintAnswer & CDRF_NOTIFYPOSTPAINT) {
        draw = NMLVCUSTOMDRAW{};
        draw.nmcd.hdc = dc;
        draw.nmcd.rc = client;
        CustomDraw(draw, CDDS_POSTPAINT);
    }
}

}  // namespace pal
