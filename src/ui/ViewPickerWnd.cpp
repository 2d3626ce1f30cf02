/*
 * Lays out, paints and drives a grid of icons with a caption strip at the bottom of the window.
 * Init turns the item count and icon size into metrics, Layout turns those into cells, and
 * painting, hit testing and the automation properties all read the same cells. Keys and taps
 * change the highlight through Select, which republishes the properties and invalidates the
 * window. Enter tells the parent at once, while a keypad key and a confirming tap post a message.
 */
#include "ui/ViewPickerWnd.h"

#include <algorithm>
#include <string>

#include "platform/automation.h"
#include "platform/gdi.h"
#include "ui/UiServices.h"
#include "utilities/CeKeyboardMap.h"
#include "utilities/DrawingHelpers.h"
#include "utilities/FontCache.h"
#include "utilities/ScopedHandle.h"
#include "utilities/ScreenScale.h"
#include "utilities/SelectGuard.h"

namespace {

constexpr int kMargin = 6;   // pixels at 96 dpi
constexpr int kPadding = 3;  // pixels at 96 dpi
constexpr int kCaptionPercent = 160;
constexpr WCHAR kMeasureText[] = u"Tj";

// The item the keypad keys pick, counted from 1 as the keys sit on the
// 3-by-4 keypad: 1 to 9, then star, 0 and pound.
constexpr int kStarItem = 10;
constexpr int kZeroItem = 11;
constexpr int kPoundItem = 12;

// The icon's own size; `fallback` when it cannot be read.
SIZE IconSize(HICON icon, int fallback) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return {fallback, fallback};
    // GetIconInfo creates both bitmaps for the caller to delete, so each gets its owner before any
    // return.
    ScopedBitmap color(info.hbmColor);
    ScopedBitmap mask(info.hbmMask);
    BITMAP bitmap{};
    if (color && GetObjectW(color.Get(), sizeof bitmap, &bitmap) != 0) return {bitmap.bmWidth, bitmap.bmHeight};
    // A monochrome icon keeps its image and its mask one above the other.
    if (mask && GetObjectW(mask.Get(), sizeof bitmap, &bitmap) != 0) return {bitmap.bmWidth, bitmap.bmHeight / 2};
    return {fallback, fallback};
}

}  // namespace

HWND CViewPickerWnd::Create(DWORD style, int x, int y, int width, int height, HWND parent, int id, HINSTANCE instance) {
    if (!CWindow::Create(kClassName, u"", style, 0, x, y, width, height, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr,
                         static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))))
        return nullptr;
    // An Init that ran earlier skipped the layout for want of a window, so it is done here. If
    // Init is still to come, this gives no cells and a caption of no height.
    Layout();
    return GetHandle();
}

void CViewPickerWnd::Init(HWND measure, int itemCount, const CViewPickerItem* itemArray, int preselect, int icon, int,
                          SIZE* idealSize, HIMAGELIST image) {
    // The cells are a fixed array: a longer list shows its first kMaxItems.
    count = itemArray != nullptr ? std::clamp(itemCount, 0, kMaxItems) : 0;
    items = itemArray;
    // Rounded up, so a partly filled row counts: 7 items take 3 rows.
    rows = (count + kColumns - 1) / kColumns;
    const int dpiX = GetScreenDpiX();
    margin = ScaleMulDiv(kMargin, dpiX, 96);
    padding = ScaleMulDiv(kPadding, dpiX, 96);
    iconSize = icon;
    selectedValue = preselect;
    background = image;
    laidOut = false;
    // Forgets a press begun on the old items, so that its release cannot confirm one of the new.
    pressedIndex = -1;

    CFontCache* fonts = UiServices().systemFonts;
    font = fonts != nullptr ? fonts->GetFont(9, FONTSTYLE_REGULAR) : nullptr;
    // Stays 0 when there is no DC or the measuring fails; the caption strip then has no height.
    textHeight = 0;
    if (const HDC dc = GetDC(measure)) {
        CDCState state(dc);
        SIZE extent{};
        if (state.GetTextExtent(kMeasureText, &extent, font)) textHeight = extent.cy;
        // The wrapper must let go of the DC here: its destructor runs at the end of the block,
        // after ReleaseDC.
        state.Detach();
        ReleaseDC(measure, dc);
    }
    captionHeight = textHeight * kCaptionPercent / 100;

    // From one cell's left edge to the next. At 96 dpi, 32-pixel icons give 32 + 6 + 6 = 44, so
    // the ideal width is 6 + 3 * 44 = 138, with a margin on both outer sides.
    const int pitch = iconSize + 2 * padding + margin;
    idealWidth = margin + kColumns * pitch;
    idealHeight = margin + rows * pitch + captionHeight;
    idealRect = {0, 0, idealWidth - 1, idealHeight - 1};
    if (idealSize != nullptr) *idealSize = {idealWidth, idealHeight};

    // An empty list leaves 0 as well, though there is no item 0, so code that reads the
    // highlighted item checks the index against count first.
    selectedIndex = 0;
    for (int i = 0; i < count; ++i) {
        if (items[i].value == preselect) {
            selectedIndex = i;
            break;
        }
    }
    if (GetHandle() != nullptr) {
        Layout();
        InvalidateRect(GetHandle(), nullptr, FALSE);
    }
}

int CViewPickerWnd::GetSelectedValue() const {
    return selectedIndex >= 0 && selectedIndex < count ? items[selectedIndex].value : 0;
}

RECT CViewPickerWnd::GetCellRect(int index) const { return index >= 0 && index < count ? cells[index] : RECT{}; }

void CViewPickerWnd::Layout() {
    const int pitch = iconSize + 2 * padding + margin;
    for (int k = 0; k < count; ++k) {
        const int row = k / kColumns;
        const int column = k % kColumns;
        // The right and bottom edges leave out the margin, which forms the gap between cells. With
        // a pitch of 44 and a margin of 6, the first column spans 6 to 44 and the second 50 to 88.
        cells[k] = {margin + column * pitch, margin + row * pitch, pitch * (column + 1), pitch * (row + 1)};
    }
    GetClientRect(GetHandle(), &captionRect);
    // Measured from the window's bottom, not from the last row, so the strip moves when the window
    // is resized. At the ideal height it starts one margin below the last row.
    captionRect.top = captionRect.bottom - captionHeight;
    laidOut = true;
    Describe();
}

// Layout and Select both end up here, so the properties follow each change of cells or highlight.
// Without a window there is nothing to attach them to.
void CViewPickerWnd::Describe() {
    const HWND window = GetHandle();
    if (window == nullptr) return;
    std::u16string list;
    std::u16string rects;
    const auto number = [](int value) {
        std::u16string text;
        for (const char c : std::to_string(value)) text += static_cast<char16_t>(c);
        return text;
    };
    for (int k = 0; k < count; ++k) {
        // A missing caption still writes the value and the line end, which keeps the items in step
        // with the lines of cells.
        list += number(items[k].value) + u" " + (items[k].caption != nullptr ? items[k].caption : u"") + u"\n";
        const RECT& cell = cells[k];
        rects += number(cell.left) + u"," + number(cell.top) + u"," + number(cell.right) + u"," + number(cell.bottom) +
                 u"\n";
    }
    SetWindowAutomationProperty(window, kItemsProperty, list.c_str());
    SetWindowAutomationProperty(window, kCellsProperty, rects.c_str());
    SetWindowAutomationProperty(window, kSelectedProperty, number(selectedIndex).c_str());
}

int CViewPickerWnd::HitTest(int x, int y) const {
    for (int k = 0; k < count; ++k) {
        const RECT& cell = cells[k];
        // Right and bottom are exclusive, and a point in the gap between two cells hits nothing.
        if (x >= cell.left && x < cell.right && y >= cell.top && y < cell.bottom) return k;
    }
    return -1;
}

void CViewPickerWnd::OnPaint(CDCState& dc, const PAINTSTRUCT&) {
    if (!laidOut) Layout();
    RECT client{};
    GetClientRect(GetHandle(), &client);
    // Everything is drawn into a buffer and copied over at the end, so the steps in between never
    // show. Without a buffer this paint draws nothing.
    CDCState* buffer = dc.CreateBuffer(client.right, client.bottom);
    if (buffer == nullptr) return;

    if (background != nullptr) {
        TileImage(*buffer, &client, background, 0);
        FillRect(*buffer, &captionRect, GetSysColorBrush(COLOR_ACTIVECAPTION));
    } else {
        FillRect(*buffer, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }

    // Filled before the icons are drawn, so the highlight shows through their transparent parts.
    if (selectedIndex >= 0 && selectedIndex < count)
        buffer->FillRectInclusive(cells[selectedIndex], GetSysColorBrush(COLOR_HIGHLIGHT));
    for (int k = 0; k < count; ++k) {
        if (items[k].icon == nullptr) continue;
        // DrawIconEx gets zero for width and height below and so draws the icon at its actual
        // size; centring needs that size, not the nominal one. A 32-pixel icon in a cell from 6 to
        // 44 starts at 9.
        const SIZE size = IconSize(items[k].icon, iconSize);
        const RECT& cell = cells[k];
        const int x = cell.left + (cell.right - cell.left - size.cx) / 2;
        const int y = cell.top + (cell.bottom - cell.top - size.cy) / 2;
        DrawIconEx(*buffer, x, y, items[k].icon, 0, 0, 0, nullptr, DI_NORMAL);
    }

    const auto black = static_cast<HPEN>(GetStockObject(BLACK_PEN));
    buffer->DrawLine(captionRect.left, captionRect.top, captionRect.right, captionRect.top, black);
    // The stock pen is one pixel wide, so a second line beside the first thickens the rule on a
    // dense screen.
    if (ScaledY(1) > 1)
        buffer->DrawLine(captionRect.left, captionRect.top + 1, captionRect.right, captionRect.top + 1, black);

    if (selectedIndex >= 0 && selectedIndex < count && items[selectedIndex].caption != nullptr) {
        CSelectGuard fontGuard(*buffer, font);
        SetBkMode(*buffer, TRANSPARENT);
        SetTextColor(*buffer, GetSysColor(COLOR_CAPTIONTEXT));
        RECT text = captionRect;
        DrawTextW(*buffer, items[selectedIndex].caption, -1, &text, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    dc.BlitBuffer(0, 0);
    dc.ReleaseBuffer();
}

LRESULT CViewPickerWnd::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != VPM_SELECT) return CWindow::OnMessage(message, wParam, lParam);
    NotifySelected();
    SetHandled(0);
    return 0;
}

void CViewPickerWnd::OnSize(UINT, int, int) { Layout(); }

void CViewPickerWnd::OnMove(int, int, POINT) { Layout(); }

// In a dialog, the arrows and Enter reach the key handlers only because of this answer; the dialog
// manager would otherwise act on them itself.
void CViewPickerWnd::OnGetDlgCode(LPARAM) { SetHandled(kDialogCode); }

int CViewPickerWnd::MoveIndex(int from, UINT key, bool byRows) const {
    if (count <= 0) return from;
    // Left and Right run through the items in order and wrap at both ends, regardless of rows.
    const int previous = from > 0 ? from - 1 : count - 1;
    const int next = from + 1 < count ? from + 1 : 0;
    if (key == VK_LEFT) return previous;
    if (key == VK_RIGHT) return next;
    if (key != VK_UP && key != VK_DOWN) return from;
    if (!byRows) return key == VK_UP ? previous : next;

    const int row = from / kColumns;
    const int column = from % kColumns;
    if (key == VK_UP) {
        if (row > 0) return from - kColumns;
        if (count <= kColumns) return previous;
        // From the first row up into the last row, one column to the left.
        const int targetColumn = column > 0 ? column - 1 : kColumns - 1;
        // The last row may be short, in which case the row above is used. With 7 items, Up from 0
        // aims at 8, which does not exist, and lands on 5; Up from 1 lands on 6.
        int target = (rows - 1) * kColumns + targetColumn;
        if (target >= count) target -= kColumns;
        return target >= 0 && target < count ? target : 0;
    }
    if (from + kColumns < count) return from + kColumns;
    // Past the bottom: the top of the next column, else the first item.
    const int top = column + 1;
    // With 7 items, Down from 6 goes to 1, from 4 to 2, and from 5, in the last column, to 0.
    return column < kColumns - 1 && top < count ? top : 0;
}

bool CViewPickerWnd::IsKeyHeld(UINT virtualKey) const { return GetAsyncKeyState(static_cast<int>(virtualKey)) != 0; }

// Does not check the index; callers pass one that is in range. The window is only invalidated, so
// the change shows at the next paint.
void CViewPickerWnd::Select(int index) {
    selectedIndex = index;
    Describe();
    InvalidateRect(GetHandle(), nullptr, FALSE);
}

void CViewPickerWnd::OnKeyDown(UINT virtualKey, LPARAM) {
    SetHandled(0);
    // Recorded before the arrow keys are singled out, because OnKeyUp needs the press of Enter and
    // the keypad keys. The bound matters: bitset throws for a position past its end.
    if (virtualKey < keysDown.size()) keysDown.set(virtualKey);
    if (virtualKey != VK_LEFT && virtualKey != VK_RIGHT && virtualKey != VK_UP && virtualKey != VK_DOWN) return;
    // If the key was already released when its message arrives, Up and Down move by a single item.
    const bool byRows = (virtualKey == VK_UP || virtualKey == VK_DOWN) && IsKeyHeld(virtualKey);
    const int index = MoveIndex(selectedIndex, virtualKey, byRows);
    if (index != selectedIndex) Select(index);
}

int CViewPickerWnd::KeypadIndex(UINT virtualKey) {
    if (virtualKey == VK_F8) return kStarItem - 1;
    if (virtualKey == VK_F9) return kPoundItem - 1;
    // Without a key map (a Pocket PC) the look-up leaves the character as
    // it is: starting from the key itself keeps a keyboard's digits working.
    auto keyChar = static_cast<WCHAR>(virtualKey);
    WCHAR letters[CeKeyboardMap::kKeyChars] = {};
    CeKeyboardMap::GetKeyLetters(static_cast<WCHAR>(virtualKey), letters, CeKeyboardMap::kKeyChars, &keyChar, nullptr);
    if (keyChar >= u'1' && keyChar <= u'9') return keyChar - u'1';
    // Star comes between 9 and 0, so 0 is index 10. With ten items it picks nothing, since OnKeyUp
    // drops an index past the end.
    if (keyChar == u'0') return kZeroItem - 1;
    if (keyChar == u'w') return kStarItem - 1;
    if (keyChar == u'x') return kPoundItem - 1;
    return -1;
}

void CViewPickerWnd::OnKeyUp(UINT virtualKey, LPARAM) {
    SetHandled(0);
    if (virtualKey >= keysDown.size() || !keysDown.test(virtualKey)) return;
    keysDown.reset(virtualKey);
    if (virtualKey == VK_RETURN) {
        NotifySelected();
        return;
    }
    const int index = KeypadIndex(virtualKey);
    if (index < 0 || index >= count) return;
    Select(index);
    // Paints the new highlight now; the posted message then lets this handler finish before the
    // parent is told.
    UpdateWindow(GetHandle());
    PostMessageW(GetHandle(), VPM_SELECT, 0, 0);
}

void CViewPickerWnd::NotifySelected() {
    const HWND window = GetHandle();
    const HWND parent = GetParent(window);
    if (parent == nullptr) return;
    const int id = GetDlgCtrlID(window);
    // Sent, not posted: the parent has dealt with the choice by the time this returns.
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, VPN_SELECTED), reinterpret_cast<LPARAM>(window));
}

void CViewPickerWnd::OnLButtonDown(UINT, int x, int y, POINT) {
    SetHandled(0);
    if (!laidOut) Layout();
    pressedIndex = HitTest(x, y);
    if (pressedIndex < 0) return;
    // Must be read before Select, which makes the two indexes equal and would turn a first tap
    // into a confirmation.
    pressedWasSelected = pressedIndex == selectedIndex;
    Select(pressedIndex);
}

void CViewPickerWnd::OnLButtonUp(UINT, int x, int y, POINT) {
    SetHandled(0);
    const int pressed = pressedIndex;
    // Cleared before any check, so one press serves one release at most.
    pressedIndex = -1;
    if (pressed < 0 || !pressedWasSelected) return;
    // The highlight is compared again because a key may have moved it while the stylus was down.
    if (HitTest(x, y) != pressed || pressed != selectedIndex) return;
    // The high word of wParam is 0, as in a button click, so the parent sees the same command as
    // from its OK button.
    PostMessageW(GetParent(GetHandle()), WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(GetHandle()));
}
