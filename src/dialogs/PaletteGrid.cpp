/*
 * Keeps 64 colours and one selected cell, and turns them into rectangles, hit tests and drawing.
 * The colours start as the built-in ones and can be overlaid from a file, whose pairs pass through
 * the checks of ReadPair. Layout has to run before HitTest and Paint are of use, since both work
 * from the rectangles it stores. Nothing here asks for a repaint, so whoever changes a colour or
 * the selection must do that.
 */
#include "dialogs/PaletteGrid.h"

#include "options/KeyValueFile.h"
#include "platform/crt.h"
#include "platform/user.h"
#include "utilities/ScreenScale.h"

namespace {

// Red in the high byte, as the palette files write them.
constexpr DWORD kBuiltIn[CPaletteGrid::kCellCount] = {
    0x000000, 0x262626, 0x4C4C4C, 0x737373, 0x999999, 0xD9D9D9, 0xE6E6E6, 0xFFFFFF,  //
    0x660000, 0x990000, 0xCC0000, 0xFF0000, 0xFF3333, 0xFF6666, 0xFF9999, 0xFFCCCC,  //
    0x006600, 0x009900, 0x00CC00, 0x00FF00, 0x33FF33, 0x66FF66, 0x99FF99, 0xCCFFCC,  //
    0x000066, 0x000099, 0x0000CC, 0x0000FF, 0x3333FF, 0x6666FF, 0x9999FF, 0xCCCCFF,  //
    0x660066, 0x990099, 0xCC00CC, 0xFF00FF, 0xFF33FF, 0xFF66FF, 0xFF99FF, 0xFFCCFF,  //
    0x006666, 0x009999, 0x00CCCC, 0x00FFFF, 0x33FFFF, 0x66FFFF, 0x99FFFF, 0xCCFFFF,  //
    0x663300, 0x994C00, 0xCC6600, 0xFF8000, 0xFF9933, 0xFFB266, 0xFFCC99, 0xFFE6CC,  //
    0x666600, 0x999900, 0xCCCC00, 0xFFFF00, 0xFFFF33, 0xFFFF66, 0xFFFF99, 0xFFFFCC,
};

// COLORREF keeps red in the low byte, the reverse of the file's order: 0xFF8000 becomes
// 0x000080FF.
COLORREF FromRrggbb(DWORD value) { return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF); }

// Stricter than wcstoul, which would accept leading blanks, a sign or a "0x" prefix and stop
// quietly at the first bad character.
bool AllDigits(const WCHAR* text, int radix) {
    if (text == nullptr || *text == 0) return false;
    for (; *text != 0; ++text) {
        const WCHAR c = *text;
        const bool digit = c >= u'0' && c <= u'9';
        const bool hex = (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (!digit && !(radix == 16 && hex)) return false;
    }
    return true;
}

int ReadPair(const WCHAR* key, const WCHAR* value, void* user) {
    auto* grid = static_cast<COLORREF*>(user);
    // A colour has at most six digits; anything else is not one.
    if (!AllDigits(key, 10) || !AllDigits(value, 16) || wcslen(value) > 6) return 1;
    // A number too long for ULONG comes back as its largest value, so the range check below drops
    // it too.
    const ULONG cell = wcstoul(key, nullptr, 10);
    if (cell < 1 || cell > static_cast<ULONG>(CPaletteGrid::kCellCount)) return 1;
    // Key 12 with value FF8000 sets element 11 to orange. A shorter value counts from the right:
    // FF is pure blue.
    grid[cell - 1] = FromRrggbb(wcstoul(value, nullptr, 16));
    return 1;
}

void Fill(HDC dc, const RECT& rect, COLORREF color) {
    const HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

RECT Inset(RECT rect, int by) { return RECT{rect.left + by, rect.top + by, rect.right - by, rect.bottom - by}; }

bool Contains(const RECT& rect, POINT point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

}  // namespace

COLORREF CPaletteGrid::BuiltInColor(int cell) {
    return cell >= 0 && cell < kCellCount ? FromRrggbb(kBuiltIn[cell]) : 0;
}

CPaletteGrid::CPaletteGrid() {
    // An empty rectangle contains no point, so HitTest finds nothing until Layout has run.
    for (Cell& cell : cells) cell.rect = RECT{};
    ResetToBuiltIn();
}

void CPaletteGrid::ResetToBuiltIn() {
    for (int i = 0; i < kCellCount; ++i) cells[i].color = BuiltInColor(i);
}

int CPaletteGrid::ReadFile(const WCHAR* path) {
    COLORREF colors[kCellCount];
    // ReadPair writes to a plain array of colours, filled first with the current ones so that
    // cells without a valid pair come back unchanged.
    for (int i = 0; i < kCellCount; ++i) colors[i] = cells[i].color;
    const int read = ReadKeyValueFile(path, ReadPair, colors);
    for (int i = 0; i < kCellCount; ++i) cells[i].color = colors[i];
    return read;
}

COLORREF CPaletteGrid::GetColor(int cell) const { return cell >= 0 && cell < kCellCount ? cells[cell].color : 0; }

int CPaletteGrid::FindColor(COLORREF color) const {
    for (int i = 0; i < kCellCount; ++i)
        if (cells[i].color == color) return i;
    // 0 may mean a match in the first cell or no match; a caller that must know compares
    // GetColor(0).
    return 0;
}

void CPaletteGrid::Select(int cell) {
    // Keeps `selected` within 0 to 63, which Paint relies on when it indexes `cells` unchecked.
    if (cell >= 0 && cell < kCellCount) selected = cell;
}

int CPaletteGrid::CellAfterKey(UINT virtualKey) const {
    switch (virtualKey) {
        case VK_LEFT: return selected > 0 ? selected - 1 : selected;
        // From 63 this gives 64 % 64 = 0. Left and Right also cross row ends: Left from 8 goes to
        // 7.
        case VK_RIGHT: return (selected + 1) % kCellCount;
        case VK_UP: return selected - kColumns >= 0 ? selected - kColumns : selected;
        case VK_DOWN: return selected + kColumns < kCellCount ? selected + kColumns : selected;
        default: return selected;
    }
}

void CPaletteGrid::Layout(int width, int height, int dpiX, int dpiY) {
    // The gaps are 3 pixels to a 17-pixel cell across and to an 11-pixel
    // cell down, each scaled on its own, so the ratios are exact at 96 dpi
    // only.
    const int edgeX = ScaleMulDiv(3, dpiX, 96);
    const int edgeY = ScaleMulDiv(3, dpiY, 96);
    const int gap17 = ScaleMulDiv(17, dpiX, 96);
    const int gap11 = ScaleMulDiv(11, dpiY, 96);
    const double ratioX = gap17 > 0 ? static_cast<double>(edgeX) / gap17 : 0.0;
    const double ratioY = gap11 > 0 ? static_cast<double>(edgeY) / gap11 : 0.0;
    // Eight cells and seven gaps share the width, each gap being `ratioX` of a cell. For 232
    // pixels at 96 dpi that is 227 / (8 + 7 * 3/17), about 24.58.
    const double cellWidth = (width - 2 * edgeX + 1) / (kColumns + (kColumns - 1) * ratioX);
    const double cellHeight = (height - 2 * edgeY + 1) / (kRows + (kRows - 1) * ratioY);
    // A window smaller than its edges gives a negative size, which is taken as 0.
    const int cw = cellWidth > 0 ? static_cast<int>(cellWidth) : 0;
    const int ch = cellHeight > 0 ? static_cast<int>(cellHeight) : 0;
    // Cell and gap are cut to whole pixels separately: 24 + 4 = 28 in the example, which puts the
    // first column at 6 and the last at 202.
    const int pitchX = cw + static_cast<int>(ratioX * cellWidth);
    const int pitchY = ch + static_cast<int>(ratioY * cellHeight);
    const int firstX = (width - (kColumns - 1) * pitchX - cw - 5) / 2 + 3;
    const int firstY = 3 + ScaleMulDiv(2, dpiY, 96);
    for (int i = 0; i < kCellCount; ++i) {
        const int left = firstX + (i % kColumns) * pitchX;
        const int top = firstY + (i / kColumns) * pitchY;
        cells[i].rect = RECT{left, top, left + cw - 1, top + ch - 1};
    }
}

int CPaletteGrid::HitTest(POINT point) const {
    // The gaps belong to no cell, nor does the ring drawn around the selected one.
    for (int i = 0; i < kCellCount; ++i)
        if (Contains(cells[i].rect, point)) return i;
    return -1;
}

void CPaletteGrid::Paint(HDC dc, const RECT& area, int dpiX, int /*dpiY*/) const {
    const int one = ScaleMulDiv(1, dpiX, 96);
    Fill(dc, area, RGB(0xFF, 0xFF, 0xFF));
    for (int i = 0; i < kCellCount; ++i) {
        // Left for last, because its ring reaches past its own rectangle and must lie on top.
        if (i == selected) continue;
        Fill(dc, cells[i].rect, RGB(0, 0, 0));
        Fill(dc, Inset(cells[i].rect, one), cells[i].color);
    }
    // The selected cell stands out 4 pixels on every side: a highlight ring
    // inside a white edge, white again inside it, then the colour.
    const RECT outer = Inset(cells[selected].rect, -ScaleMulDiv(4, dpiX, 96));
    Fill(dc, outer, RGB(0xFF, 0xFF, 0xFF));
    const RECT ring = Inset(outer, 1);
    Fill(dc, ring, GetSysColor(COLOR_HIGHLIGHT));
    const RECT inner = Inset(ring, 1);
    Fill(dc, inner, RGB(0xFF, 0xFF, 0xFF));
    // At 96 dpi the insets of 1, 1 and 2 undo the 4 pixels added, so the colour fills the cell's
    // whole rectangle, where other cells lose a pixel per side to the frame.
    Fill(dc, Inset(inner, one + 1), cells[selected].color);
}
