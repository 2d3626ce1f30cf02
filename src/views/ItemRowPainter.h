// CItemRowPainter: one paint of an item list: the rows drawn into an
// off-screen buffer the size of the list's area, which is then copied to the
// target DC in one blit. Made on the painting thread for that paint alone,
// under the view's lock; it keeps the font cache's painter scope open while
// it draws.
#pragma once

#include <optional>

#include "utilities/FontCache.h"
#include "views/ItemListCtrl.h"
#include "views/ListFonts.h"
#include "views/TextLines.h"

class CDCState;
class COutlookMobileAppointment;
class COutlookMobileTask;
class COutlookMobileContact;

class CItemRowPainter {
public:
    // `area` is the list's area in buffer coordinates (its top-left at 0, 0).
    CItemRowPainter(CItemListCtrl& list, CDCState& target, const RECT& area);
    ~CItemRowPainter();
    CItemRowPainter(const CItemRowPainter&) = delete;
    CItemRowPainter& operator=(const CItemRowPainter&) = delete;

    // Every row in the area, the first drawn at minus the scroll position.
    void PaintAll(int scrollPos);
    // The buffer to the target at (left, top).
    void CopyOut(int left, int top);

    // The widest heading date of the style's format, plus room; 0 when the
    // headings show no date.
    int MeasureDateColumn();
    // The time text of an appointment row (at most 63 characters).
    static void FormatTimeText(const COutlookMobileAppointment& appointment, DATE day, BOOL resultMode, WCHAR* out,
                               int size);

private:
    void PaintEmpty();
    void PaintRow(CViewNode& row, int index, const RECT& rowRect);
    void PaintAppointment(CViewNode& row, RECT text);
    void PaintTask(CViewNode& row, RECT text, const RECT& rowRect);
    void PaintContact(CViewNode& row, RECT text);
    void PaintDayHeading(CViewNode& row, const RECT& text, BOOL selected);
    // One line of text in `font` and `color`, left-aligned, clipped to the
    // line's rectangle.
    void DrawLine(const WCHAR* text, int length, int left, int top, int right, int height, HFONT font, COLORREF color,
                  UINT align = 0);
    // The subject's first `lines` lines as the layout broke them for a row
    // of that indent (CItemListMetrics::WrapWidth).
    void DrawWrapped(const WCHAR* text, int lines, int indent, int left, int top, int right, COLORREF color);
    // Icons right-aligned in columns ending at `right`, as many as fit after
    // `left` (dropped from the end).
    void DrawIconColumns(const HICON* icons, int count, int left, int right, int lineTop);
    int TextWidth(const WCHAR* text, int length, HFONT font);
    int ResultIconSize() const;

    CItemListCtrl& list;
    const CItemListStyle& style;
    const CItemListMetrics& metrics;
    CDCState& target;
    CDCState* buffer = nullptr;  // the target's; null when none could be made
    HDC dc = nullptr;            // the buffer's DC
    RECT area;
    std::optional<CFontCache::CPainterScope> scope;
    std::optional<CListFonts> fonts;
    std::optional<CTextLines> lines;
    DATE now = 0;
    DATE today = 0;
    int dateColumn = 0;
    int padding = 0;
};
