/*
 * Paints an item list into an off-screen buffer that is then copied to the target in one step, so
 * half-drawn rows are never shown. The constructor makes the buffer, fonts and clock reading,
 * `PaintAll` walks the rows, `PaintRow` draws a row's frame and passes its text rectangle to the
 * painter for its kind, and `CopyOut` transfers the result. Row heights, line counts and indents
 * are read from the rows, so the list must have been laid out before. Painting also writes back to
 * the rows: their hit, check box and priority rectangles are set or cleared on the way.
 */
#include "views/ItemRowPainter.h"

#include <algorithm>
#include <vector>

#include "options/AppOptions.h"
#include "options/ColorScheme.h"
#include "pim/BusyBar.h"
#include "pim/DayItems.h"
#include "pim/OutlookMobileAppointment.h"
#include "pim/OutlookMobileContact.h"
#include "pim/OutlookMobileTask.h"
#include "pim/PimDefs.h"
#include "platform/commctrl.h"
#include "platform/crt.h"
#include "ui/ImageCache.h"
#include "utilities/DCState.h"
#include "utilities/DateText.h"
#include "utilities/ResourceIds.h"
#include "utilities/ScopedHandle.h"
#include "utilities/ScreenScale.h"
#include "utilities/SelectGuard.h"
#include "views/GroupHeadingPainter.h"
#include "views/ItemColors.h"
#include "views/ItemIcons.h"
#include "views/ItemLinePainters.h"
#include "views/ListDate.h"
#include "views/ViewServices.h"

namespace {

constexpr int kTimeTextSize = 64;  // at most 63 characters
// Sizes the stack arrays the icon collectors fill; the same constant is passed to them as the
// limit.
constexpr int kMaxRowIcons = 16;
constexpr int kMaxRowCategoryIcons = 3;
constexpr int kContactNameSize = 192;  // at most 191 characters

// Insetting a small box can turn it inside out, so an empty or reversed rectangle draws nothing.
void FillSolid(HDC dc, const RECT& rect, COLORREF color) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    if (const ScopedBrush brush(CreateSolidBrush(color)); brush) FillRect(dc, &rect, brush.Get());
}

RECT Inset(const RECT& rect, int dx, int dy) {
    return {rect.left + dx, rect.top + dy, rect.right - dx, rect.bottom - dy};
}

// Null without an image cache or when the cache has no such icon; callers test for it and never
// destroy the handle.
HICON NamedIcon(int icon, int size) {
    CImageCache* images = ViewServices().images;
    int actual = 0;
    return images != nullptr ? images->GetIcon(icon, size, &actual) : nullptr;
}

// Repeats the picture over the rectangle, column by column, cutting the
// last column and row to it.
void TileImage(HDC dc, const RECT& rect, HIMAGELIST list, int index) {
    int width = 0;
    int height = 0;
    // A zero width or height would keep the loops below from ever advancing.
    if (!ImageList_GetIconSize(list, &width, &height) || width <= 0 || height <= 0) return;
    for (int x = rect.left; x < rect.right; x += width) {
        for (int y = rect.top; y < rect.bottom; y += height) {
            // With a picture 100 wide and a rectangle from 0 to 240, the columns start at 0, 100
            // and 200, and the last is cut to 40.
            const int cx = std::min(width, static_cast<int>(rect.right) - x);
            const int cy = std::min(height, static_cast<int>(rect.bottom) - y);
            ImageList_DrawEx(list, index, dc, x, y, cx, cy, CLR_DEFAULT, CLR_DEFAULT, ILD_IMAGE);
        }
    }
}

}  // namespace

CItemRowPainter::CItemRowPainter(CItemListCtrl& owner, CDCState& into, const RECT& box)
    : list(owner), style(owner.style), metrics(owner.metrics), target(into), area(box) {
    if (CFontCache* cache = ViewServices().appFonts) scope.emplace(*cache);
    fonts.emplace(style);
    now = Now();
    today = static_cast<DATE>(DayNumber(now));
    padding = style.compressed ? ScaledY(1) : ScaledY(3);
    // The buffer reaches from the origin to the area's right and bottom edges, not just over its
    // width and height, so drawing uses the area's coordinates unshifted: an area from (0, 20) to
    // (240, 200) gets a buffer of 240 by 200. The minimum of 1 keeps an empty area from asking for
    // a bitmap without size.
    buffer = target.CreateBuffer(std::max(1, static_cast<int>(area.right)), std::max(1, static_cast<int>(area.bottom)));
    if (buffer == nullptr) return;
    dc = buffer->GetDC();
    FillSolid(dc, area, style.background);
    SetBkMode(dc, TRANSPARENT);
    // The line breaker exists only in the modes where subjects may wrap; in the others
    // `DrawWrapped` finds none and draws a single line.
    if (!style.compressed && !style.singleLineMeasure && !style.resultMode) lines.emplace(list.window, list.instance);
}

CItemRowPainter::~CItemRowPainter() {
    // A member would be destroyed only after this body has run, so the line breaker is dropped by
    // hand to go before the buffer does.
    lines.reset();
    if (buffer != nullptr) target.ReleaseBuffer();
}

void CItemRowPainter::CopyOut(int left, int top) {
    if (buffer != nullptr) target.BlitBuffer(left, top);
}

// A negative length means the text ends at its null. The font has to be selected first because the
// extent is that of the DC's current font; a failed measurement gives 0.
int CItemRowPainter::TextWidth(const WCHAR* text, int length, HFONT font) {
    SIZE size{};
    const CSelectGuard select(dc, font);
    GetTextExtentPoint32(dc, text, length < 0 ? static_cast<int>(wcslen(text)) : length, &size);
    return size.cx;
}

// Text wider than the box is clipped at `right`, without an ellipsis unless `align` asks for one.
// `DT_NOPREFIX` keeps an ampersand in a subject visible instead of underlining the next letter. A
// box without width is skipped, so callers may pass whatever room is left.
void CItemRowPainter::DrawLine(const WCHAR* text, int length, int left, int top, int right, int height, HFONT font,
                               COLORREF color, UINT align) {
    if (right <= left) return;
    RECT box = {left, top, right, top + height};
    const CSelectGuard select(dc, font);
    SetTextColor(dc, color);
    DrawText(dc, text, length, &box, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | align);
}

void CItemRowPainter::DrawWrapped(const WCHAR* text, int count, int indent, int left, int top, int right,
                                  COLORREF color) {
    const int height = metrics.textLineHeight;
    // One line needs no breaking, and without a working line breaker the start of the text is
    // still shown on the first line.
    if (count <= 1 || !lines || !lines->IsValid()) {
        DrawLine(text, -1, left, top, right, height, fonts->Text(), color);
        return;
    }
    // The width comes from the metrics and not from `left` and `right`. With margin 3 and right
    // edge 236 the text width is 234 and the wrap width at indent 0 is 235, so a line starting at
    // 3 may reach 238. That is why the right edge is widened below: clipping at 236 could cut a
    // line's last letter.
    const int width = metrics.WrapWidth(indent);
    lines->SetFont(fonts->Text());
    lines->SetSize(width, std::max(metrics.textLineHeight, metrics.dateLineHeight) + 5);
    const int available = lines->SetText(text);
    // Each line gets the whole width it was broken to fit.
    const int lineRight = std::max(right, left + width);
    // `count` is what the row's height has room for, so further lines would run into whatever is
    // drawn below; `available` stops the loop when the breaker finds fewer.
    for (int i = 0; i < count && i < available; ++i) {
        int start = 0;
        int length = 0;
        if (!lines->GetLine(i, &start, &length)) break;
        DrawLine(text + start, length, left, top + i * height, lineRight, height, fonts->Text(), color);
    }
}

// Right-aligns the icons in columns and drops those at the end of the array that do not fit. With
// a column of 18 (icon 16, gap 2), `left` 100 and `right` 150, two of four icons fit: they start
// at 116 and 134, and the second ends exactly at 150.
void CItemRowPainter::DrawIconColumns(const HICON* icons, int count, int left, int right, int lineTop) {
    const int column = metrics.textColumn;
    if (column <= 0) return;
    // When the text already reaches past `right` the quotient can be negative, hence the floor of
    // 0.
    const int fit = std::max(0, (right - left) / column);
    count = std::min(count, fit);
    int x = right - count * column + metrics.iconGap;
    // Width and height 0 without `DI_DEFAULTSIZE` draw the icon at its own size, so it has to be
    // fetched in the size wanted.
    for (int i = 0; i < count; ++i, x += column)
        DrawIconEx(dc, x, lineTop + metrics.textIconOffset, icons[i], 0, 0, 0, nullptr, DI_NORMAL);
}

// Search results use larger icons on dense screens: at least 16 below 128 dpi, 22 from 128 to 131
// and 32 above that. A larger text icon wins, so 24 stays 24 at 96 dpi.
int CItemRowPainter::ResultIconSize() const {
    const int dpi = GetScreenDpiY();
    const int least = dpi > 131 ? 32 : (dpi >= 128 ? 22 : 16);
    return std::max(metrics.textIconSize, least);
}

// Gives all day headings one column width, so that their busy bars start at the same place. The
// sample is the 28th of each month, a two-digit day that February has too. A result of 0 tells
// `PaintDayHeading` to leave the date out.
int CItemRowPainter::MeasureDateColumn() {
    if (style.headingsWithoutDate) return 0;
    int widest = 0;
    for (int month = 1; month <= 12; ++month) {
        WCHAR text[128];
        FormatListDate(MakeDate(month, 28, 2006, 0, 0), style.dateFormat, text, 128);
        widest = std::max(widest, TextWidth(text, -1, fonts->Date()));
    }
    return widest + ScaledX(5);
}

void CItemRowPainter::PaintEmpty() {
    const CViewServices& services = ViewServices();
    if (services.images != nullptr) {
        int index = 0;
        if (HIMAGELIST picture = services.images->GetImage(IMGCACHE_NOITEMS, nullptr, &index))
            TileImage(dc, area, picture, index);
    }
    HFONT font = nullptr;
    if (services.systemFonts != nullptr) font = services.systemFonts->GetFont(9, FONTSTYLE_REGULAR);
    if (font == nullptr) font = fonts->Text();
    const WCHAR* text = list.emptyText.IsEmpty() ? kNoItemsText : list.emptyText.c_str();
    const CSelectGuard select(dc, font);
    const int inset = ScaledX(7);
    // `DT_CALCRECT` draws nothing; it wraps the text at this width and moves the bottom down to
    // the height needed. It may change the sides too, so the box below takes them from the area
    // again.
    RECT measure = {area.left + inset, 0, area.right - inset, 0};
    DrawText(dc, text, -1, &measure, DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
    const int height = measure.bottom - measure.top;
    // The text is centred between y 0 and the area's bottom: a height of 40 with the bottom at 200
    // gives 80 to 120.
    RECT box = {area.left + inset, (area.bottom - height) / 2, area.right - inset, (area.bottom - height) / 2 + height};
    // A white halo, then the text in black on it, readable on any picture.
    SetTextColor(dc, RGB(255, 255, 255));
    // Nine passes, each shifted by at most one pixel, leave a one-pixel rim around the black text
    // drawn last.
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            RECT shifted = {box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
            DrawText(dc, text, -1, &shifted, DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
        }
    }
    SetTextColor(dc, RGB(0, 0, 0));
    DrawText(dc, text, -1, &box, DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
}

void CItemRowPainter::PaintAll(int scrollPos) {
    if (buffer == nullptr) return;
    CViewNodeList* rows = list.rows;
    if (rows == nullptr || rows->IsEmpty()) {
        PaintEmpty();
        return;
    }
    // Measured once per paint, before the first row, because each day heading relies on it.
    dateColumn = MeasureDateColumn();
    // Rows are stacked from minus the scroll position. Scrolled by 30 with rows 20 high, row 0
    // covers -30 to -10 and is skipped, and row 1 covers -10 to 10 and is drawn with its top cut
    // off.
    int y = -scrollPos;
    int index = 0;
    for (CViewNode* row = rows->GetFirst(); row != nullptr; row = row->next, ++index) {
        const RECT rowRect = {0, y, metrics.fullWidth + 1, y + row->height};
        y += row->height;
        // Rows outside the area, and rows too low to hold anything between their paddings (6
        // pixels or less at padding 3), are not drawn. Their rectangles are emptied so that none
        // survives from an earlier paint. For the same reason the loop goes on below the area's
        // bottom instead of stopping there.
        if (rowRect.bottom <= area.top || rowRect.top >= area.bottom || row->height - 2 * padding <= 0) {
            row->hitRect = RECT{};
            row->checkRect = RECT{};
            row->priorityRect = RECT{};
            continue;
        }
        PaintRow(*row, index, rowRect);
    }
}

// Draws from back to front: selection, separator, then the content, since each later step paints
// over the earlier ones.
void CItemRowPainter::PaintRow(CViewNode& row, int index, const RECT& rowRect) {
    const BOOL selected = index == list.selected && !list.hideSelection && !list.hideHighlight;
    // Integer division: a margin of 3 gives 1.
    const int half = metrics.margin / 2;
    const int halfY = style.compressed ? ScaledY(1) : half;
    row.hitRect = rowRect;
    // A selected header is left out here because its own box, filled further down, would cover
    // this one; it shows the selection through its colours.
    if (selected && !row.IsHeader()) {
        const RECT box = Inset(rowRect, half, halfY);
        // The border is made by filling the box and then a box one pixel smaller on each side.
        // Compressed rows get only the inner fill.
        if (!style.compressed) FillSolid(dc, box, style.highlightBox);
        FillSolid(dc, Inset(box, 1, 1), style.highlightBackground);
    }
    // The line separates two neighbouring item rows, so the last row and a row followed by a
    // heading have none.
    if (!style.compressed && row.IsItemRow() && row.next != nullptr && row.next->IsItemRow()) {
        // A dashed separator along the row's bottom.
        const ScopedPen pen(CreatePen(PS_DASH, 1, style.separators));
        const CSelectGuard select(dc, pen.Get());  // made after the pen: deselected before it goes
        const POINT line[2] = {{metrics.margin + ScaledX(3), rowRect.bottom - 1},
                               {metrics.rightEdge - ScaledX(3), rowRect.bottom - 1}};
        Polyline(dc, line, 2);
    }
    const RECT text = {metrics.margin, rowRect.top + padding, metrics.rightEdge, rowRect.bottom - padding};
    switch (row.GetKind()) {
        case VNODE_APPOINTMENT: PaintAppointment(row, text); break;
        // Tasks also get the full row rectangle, because their check box takes clicks over the
        // row's whole height.
        case VNODE_TASK: PaintTask(row, text, rowRect); break;
        case VNODE_CONTACT: PaintContact(row, text); break;
        case VNODE_HEADER: {
            const BOOL headerSelected = index == list.selected && !list.hideSelection && !list.hideHighlight;
            const RECT box = Inset(rowRect, half, halfY);
            if (!style.compressed) FillSolid(dc, box, style.headerBox);
            FillSolid(dc, Inset(box, ScaledX(1), ScaledY(1)), headerSelected ? style.headerHighlight : style.header);
            if (row.GetHeaderKind() == VNODE_HEADER_DAY) PaintDayHeading(row, text, headerSelected);
            // Tested apart from the header kind: a header without a group node gets no group
            // heading.
            if (const CTaskList_GroupNode* group = row.GetGroup()) {
                const CGroupHeadingLook look = {fonts->Date(), headerSelected ? style.dateHighlight : style.date,
                                                metrics.textIconSize, metrics.iconGap};
                PaintGroupHeading(dc, *group, text, look);
            }
            break;
        }
        default: break;
    }
}

// Writes the time line of an appointment. Search results get the start date with the start time or
// the all-day text. Otherwise the text depends on where `day` falls in the span: from Monday 14:00
// to Wednesday 10:00, Monday shows the start and the continued text, Tuesday the all-day text,
// Wednesday the continued text and the end.
void CItemRowPainter::FormatTimeText(const COutlookMobileAppointment& appointment, DATE day, BOOL resultMode,
                                     WCHAR* out, int size) {
    out[0] = 0;
    WCHAR first[kTimeTextSize] = {};
    WCHAR second[kTimeTextSize] = {};
    if (resultMode) {
        FormatShortDate(appointment.start, first, kTimeTextSize);
        if (appointment.IsAllDay()) {
            swprintf(out, size, u"%s   %s", first, ViewText(IDS_ALL_DAY));
        } else {
            FormatTime(appointment.start, second, kTimeTextSize, FALSE);
            swprintf(out, size, u"%s   %s", first, second);
        }
        return;
    }
    if (appointment.IsAllDay()) {
        swprintf(out, size, u"%s", ViewText(IDS_ALL_DAY));
        return;
    }
    switch (GetSpanDay(appointment, day)) {
        case SpanDay::single:
            FormatTimeShortAmPm(appointment.start, first, kTimeTextSize);
            // An appointment without duration shows its one time instead of a range from a time to
            // itself.
            if (appointment.start == appointment.end) {
                swprintf(out, size, u"%s", first);
            } else {
                FormatTimeShortAmPm(appointment.end, second, kTimeTextSize);
                swprintf(out, size, u"%s-%s", first, second);
            }
            break;
        case SpanDay::first:
            FormatTimeShortAmPm(appointment.start, first, kTimeTextSize);
            swprintf(out, size, u"%s-%s", first, ViewText(IDS_CONTINUED));
            break;
        case SpanDay::middle: swprintf(out, size, u"%s", ViewText(IDS_ALL_DAY)); break;
        case SpanDay::last:
            FormatTimeShortAmPm(appointment.end, second, kTimeTextSize);
            swprintf(out, size, u"%s-%s", ViewText(IDS_CONTINUED), second);
            break;
    }
}

// `text` is a copy, so an icon can push its left edge in without affecting the caller. Below the
// subject come the optional location line and then the time line with the icons.
void CItemRowPainter::PaintAppointment(CViewNode& row, RECT text) {
    const COutlookMobileAppointment* appointment = row.GetAppointment();
    if (appointment == nullptr) return;
    const int lineHeight = metrics.textLineHeight;
    if (style.compressed) {
        // The line painter is given no font, so the DC must already hold the right one.
        const CSelectGuard select(dc, fonts->Text());
        CLinePaint paint;
        paint.day = row.date;
        paint.now = now;
        paint.linkKinds = row.linkKinds;
        PaintAppointmentLine(*appointment, paint, dc, text);
        return;
    }
    WCHAR time[kTimeTextSize];
    FormatTimeText(*appointment, row.date, style.resultMode, time, kTimeTextSize);
    if (style.resultMode) {
        const int size = ResultIconSize();
        if (HICON icon = NamedIcon(NAMEDICON_APPOINTMENT, size)) {
            // Centres the icon on the first line: a 16-pixel icon in a 19-pixel line starts 2
            // pixels down. One taller than the line starts at the line's top rather than above the
            // row's text.
            DrawIconEx(dc, text.left, text.top + std::max(0, (lineHeight - size + 1) / 2), icon, 0, 0, 0, nullptr,
                       DI_NORMAL);
            text.left += size + metrics.iconGap;
        }
    } else if (style.indicatorColors != 0) {
        DrawIndicatorBar(*appointment, dc, text);
    }
    const COLORREF color = GetAppointmentTextColor(*appointment, now);
    const COLORREF secondary = GetAppointmentSecondaryColor(*appointment, now);
    int y = text.top;
    if (style.resultMode) {
        CeString line = appointment->subject.IsEmpty() ? CeString(ViewText(IDS_NO_SUBJECT)) : appointment->subject;
        if (!appointment->location.IsEmpty()) {
            line.Append(u" (");
            line.Append(appointment->location);
            line.Append(u")");
        }
        DrawLine(line, -1, text.left, y, text.right, lineHeight, fonts->Text(), color);
        y += lineHeight;
    } else {
        const CeString subject =
            appointment->subject.IsEmpty() ? CeString(ViewText(IDS_NO_SUBJECT)) : appointment->subject;
        DrawWrapped(subject, row.lineCount, row.indent, text.left, y, text.right, color);
        // Advances by the measured line count even if fewer lines were drawn, so that the lines
        // below stay where the layout made room for them.
        y += row.lineCount * lineHeight;
    }
    if (row.locationLine) {
        // "(location)", the location cut from its end until the whole fits.
        std::u16string location(appointment->location.c_str());
        WCHAR line[512];
        for (;;) {
            swprintf(line, 512, u"(%s)", location.c_str());
            // The brackets are measured along with the text, so the closing one is not clipped
            // away. The test for an empty location ends the loop even where "()" alone is too
            // wide.
            if (location.empty() || TextWidth(line, -1, fonts->Plain()) <= text.right - text.left) break;
            location.pop_back();
        }
        DrawLine(line, -1, text.left, y, text.right, lineHeight, fonts->Plain(), secondary);
        y += lineHeight;
    }
    // The width of the time is where the icon columns must stop, so icons are dropped before they
    // would cover it.
    const int timeWidth = TextWidth(time, -1, fonts->Plain());
    DrawLine(time, -1, text.left, y, text.right, lineHeight, fonts->Plain(), secondary);
    CItemIconRequest request;
    request.maxCategoryIcons = kMaxRowCategoryIcons;
    request.now = now;
    request.forced = style.iconFlags;
    request.linkKinds = row.linkKinds;
    HICON icons[kMaxRowIcons];
    const int count = GetAppointmentIcons(*appointment, request, metrics.textIconSize, icons, kMaxRowIcons, nullptr);
    DrawIconColumns(icons, count, text.left + timeWidth, text.right, y);
}

void CItemRowPainter::PaintTask(CViewNode& row, RECT text, const RECT& rowRect) {
    const COutlookMobileTask* task = row.GetTask();
    if (task == nullptr) return;
    // The check box follows the list's answer, which may be a toggle the store does not have yet;
    // the date line and the colours further down are taken from the task itself.
    const BOOL complete = list.IsShownComplete(&row);
    const int lineHeight = metrics.textLineHeight;
    // Emptied first, so that a branch drawing no check box or importance icon leaves nothing to
    // click.
    row.checkRect = RECT{};
    row.priorityRect = RECT{};
    if (style.compressed) {
        const CSelectGuard select(dc, fonts->Text());
        CLinePaint paint;
        paint.day = row.date;
        paint.now = now;
        paint.linkKinds = row.linkKinds;
        RECT box{};
        PaintTaskLine(*task, complete, paint, dc, text, &box);
        // Only the horizontal extent of the reported box is used; the clickable area is stretched
        // to the row's full height. An empty box leaves the row without one.
        if (box.right > box.left) row.checkRect = {box.left, rowRect.top, box.right, rowRect.bottom};
        return;
    }
    const int size = metrics.textIconSize;
    int left = text.left;
    if (!style.resultMode) {
        if (HICON box = NamedIcon(complete ? NAMEDICON_TASK1 : NAMEDICON_TASK0, size))
            DrawIconEx(dc, left, text.top + metrics.textIconOffset, box, 0, 0, 0, nullptr, DI_NORMAL);
        row.checkRect = {left, rowRect.top, left + size, rowRect.bottom};
        if (style.priorityIcons) {
            const int x = left + metrics.textColumn;
            // Any importance other than high or low gets the normal icon.
            const int which = task->importance == IMPORTANCE_HIGH  ? NAMEDICON_TASKHI
                              : task->importance == IMPORTANCE_LOW ? NAMEDICON_TASKLOW
                                                                   : NAMEDICON_NORMALPRIORITY;
            if (HICON icon = NamedIcon(which, size))
                DrawIconEx(dc, x, text.top + metrics.textIconOffset, icon, 0, 0, 0, nullptr, DI_NORMAL);
            row.priorityRect = {x, rowRect.top, x + size, rowRect.bottom};
        }
        // The text moves in by the row's indent, not by the widths of the icons just drawn.
        // `DrawWrapped` takes the same indent off the wrap width, so the two must stay in step.
        left += row.indent;
    } else {
        const int iconSize = ResultIconSize();
        if (HICON icon = NamedIcon(NAMEDICON_TASK, iconSize)) {
            DrawIconEx(dc, left, text.top + std::max(0, (lineHeight - iconSize + 1) / 2), icon, 0, 0, 0, nullptr,
                       DI_NORMAL);
            left += iconSize + metrics.iconGap;
        }
    }
    const CeString subject = task->subject.IsEmpty() ? CeString(ViewText(IDS_NO_SUBJECT)) : task->subject;
    DrawWrapped(subject, row.lineCount, row.indent, left, text.top, text.right, GetTaskTextColor(*task, row.date));
    // The task's icons sit on the date line, so a list without that line shows none of them.
    if (!style.taskDateLine) return;
    const int y = text.top + row.lineCount * lineHeight;
    WCHAR date[128];
    WCHAR line[256];
    if (task->IsComplete()) {
        task->FormatCompletedDate(row.date, date, 128, FALSE, ViewText(IDS_DATE_TODAY));
        swprintf(line, 256, u"%s: %s", ViewText(IDS_LABEL_COMPLETED), date);
    } else {
        task->FormatDueDate(row.date, date, 128, FALSE, ViewText(IDS_NONE), ViewText(IDS_DATE_TODAY));
        swprintf(line, 256, u"%s: %s", ViewText(IDS_LABEL_DUE), date);
    }
    DrawLine(line, -1, left, y, text.right, lineHeight, fonts->Plain(), GetTaskSecondaryColor(*task));
    CItemIconRequest request;
    // The check box has its own place at the row's left, so the collector is asked to leave it
    // out.
    request.withCheckBox = FALSE;
    request.withSpan = TRUE;
    request.maxCategoryIcons = kMaxRowCategoryIcons;
    // Tasks pass the row's day here, where appointments pass the clock reading.
    request.now = row.date;
    request.forced = style.iconFlags;
    request.linkKinds = row.linkKinds;
    HICON icons[kMaxRowIcons];
    const int count = GetTaskIcons(*task, request, metrics.textIconSize, icons, kMaxRowIcons, nullptr);
    DrawIconColumns(icons, count, left + TextWidth(line, -1, fonts->Plain()), text.right, y);
}

// Draws either one event line or, in single-line and search result modes, two lines: the name with
// its category icons, then a phone number or other preferred value with its label.
void CItemRowPainter::PaintContact(CViewNode& row, RECT text) {
    const COutlookMobileContact* contact = row.GetContact();
    if (contact == nullptr) return;
    const CViewServices& services = ViewServices();
    if (!style.singleLineMeasure && !style.resultMode) {
        const CSelectGuard select(dc, fonts->Text());
        CLinePaint paint;
        paint.day = row.date;
        paint.now = now;
        RECT line = {text.left, text.top, text.right, text.top + metrics.textLineHeight};
        PaintContactEventLine(*contact, paint, dc, line);
        return;
    }
    // The two lines share the row's inner height, whatever the font's line height: 40 pixels give
    // 20 each.
    const int lineHeight = (text.bottom - text.top) / 2;
    if (style.resultMode) {
        const int size = ResultIconSize();
        if (HICON icon = NamedIcon(NAMEDICON_ATTENDEES, size)) {
            DrawIconEx(dc, text.left, text.top + std::max(0, (lineHeight - size + 1) / 2), icon, 0, 0, 0, nullptr,
                       DI_NORMAL);
            text.left += size + metrics.iconGap;
        }
    }
    text.left += row.indent;
    WCHAR name[kContactNameSize];
    wcsncpy(name, contact->fileAs.c_str(), kContactNameSize - 1);
    // `wcsncpy` writes no terminator when the name fills the buffer, so the last place is set by
    // hand.
    name[kContactNameSize - 1] = 0;
    HICON categories[kMaxRowCategoryIcons];
    const int categoryCount =
        GetCategoryIcons(*contact, metrics.textIconSize, categories, kMaxRowCategoryIcons, nullptr);
    // The icons' room is taken off before the name is drawn, so a long name is cut in front of
    // them. It is a whole number of columns: three icons at 18 take 54 pixels, and
    // `DrawIconColumns` fits exactly three.
    const int iconsWidth = categoryCount * metrics.textColumn;
    DrawLine(name, -1, text.left, text.top, text.right - iconsWidth, lineHeight, fonts->Text(),
             services.colors->contactsName.GetCurrent());
    DrawIconColumns(categories, categoryCount, text.right - iconsWidth, text.right, text.top);

    CEPROPID id = contact->GetPreferredId();
    const WCHAR* value = contact->GetPreferredText();
    // The fallback also replaces `id`, so the label below belongs to the value shown. Without any
    // value the second line stays blank.
    if (value == nullptr) value = contact->GetFirstNumber(&id);
    if (value == nullptr) return;
    const COLORREF info = services.colors->contactsInfo.GetCurrent();
    const CeString label = COutlookMobileContact::GetPropertyLabel(id);
    const int labelWidth = label.IsEmpty() ? 0 : TextWidth(label, -1, fonts->Plain());
    const int bottom = text.top + lineHeight;
    DrawLine(label, -1, text.right - labelWidth, bottom, text.right, lineHeight, fonts->Plain(), info);
    // The label keeps its full width at the right and the value is cut 3 scaled pixels before it;
    // without a label the value may use the whole line.
    const int valueRight = text.right - labelWidth - (labelWidth > 0 ? ScaledX(3) : 0);
    DrawLine(value, -1, text.left, bottom, valueRight, lineHeight, fonts->Plain(), info);
}

void CItemRowPainter::PaintDayHeading(CViewNode& row, const RECT& text, BOOL selected) {
    int left = text.left + row.indent;
    // `left` moves only when a date is drawn; otherwise the busy bar starts right at the indent
    // and gains the column's width.
    if (dateColumn != 0) {
        WCHAR date[128];
        FormatListDate(row.date, style.dateFormat, date, 128);
        DrawLine(date, -1, left, text.top, left + dateColumn, text.bottom - text.top, fonts->Date(),
                 selected ? style.dateHighlight : style.date);
        left += dateColumn;
    }
    if (!style.timeline) return;
    const int inset = style.compressed ? ScaledY(2) : ScaledY(1);
    const RECT bar = {left, text.top + inset, text.right, text.bottom - inset};
    // In a narrow list the date column can use up the whole width, and then there is no bar to
    // draw.
    if (bar.right <= bar.left || bar.bottom <= bar.top) return;
    CBusyBarStyle busyStyle;
    LoadBusyBarStyle(busyStyle);
    CBusyBar busy;
    busy.SetStyle(busyStyle);
    busy.Draw(dc, bar, row.GetDay());
}
