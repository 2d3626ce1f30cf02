// CViewPickerWnd: a grid of large icons, three to a row, with one caption
// line under it that names the highlighted item ("PVIconSelect"). The view
// selection dialog shows one icon per enabled view in it. The user moves the
// highlight with the arrow keys, the keypad or the stylus; a choice reaches
// the parent as WM_COMMAND: VPN_SELECTED from Enter and the keypad, IDOK from
// a second tap on the highlighted icon.
//
// Lifecycle: constructed (no window, no items) -> Init (metrics and the
// caller's items; may come before or after Create, and again to replace the
// items) -> Create -> the window is destroyed with its parent. The items and
// their icons are the caller's and must outlive the window.
//
// Threads: the UI thread only.
#pragma once

#include <bitset>

#include "platform/commctrl.h"
#include "ui/Window.h"

// Posted by the picker to itself after a keypad shortcut, so that the
// highlight is painted before the parent hears of the choice.
constexpr UINT VPM_SELECT = 4024;
// The notification code of the WM_COMMAND the picker sends its parent:
// wParam MAKEWPARAM(control id, VPN_SELECTED), lParam the picker.
constexpr WORD VPN_SELECTED = 3000;

// One icon of the grid, the caller's.
struct CViewPickerItem {
    int value;             // what GetSelectedValue reports (a view id)
    const WCHAR* caption;  // shown while the item is highlighted
    HICON icon;            // drawn at its own size; null draws no icon
};

class CViewPickerWnd : public CWindow {
public:
    static constexpr WCHAR kClassName[] = u"PVIconSelect";
    // The automation properties through which tools that read windows learn
    // what the picker shows: its items, one "value caption" a line, the
    // highlighted item's index, and the items' cells, one "left,top,right,
    // bottom" a line in client coordinates.
    static constexpr WCHAR kItemsProperty[] = u"items";
    static constexpr WCHAR kSelectedProperty[] = u"selected";
    static constexpr WCHAR kCellsProperty[] = u"cells";
    static constexpr int kMaxItems = 16;
    static constexpr int kColumns = 3;
    static constexpr LRESULT kDialogCode =
        DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_DEFPUSHBUTTON | DLGC_WANTCHARS;

    CViewPickerWnd() = default;

    // The window of class "PVIconSelect" (white class background), no name
    // and no extended style. Null when it cannot be made or this object has
    // one already.
    HWND Create(DWORD style, int x, int y, int width, int height, HWND parent, int id, HINSTANCE instance);

    // Takes `count` items (at most kMaxItems are used), measures the
    // caption font on `measure`'s DC, works out the ideal size (written to
    // `idealSize` when given) and highlights the first item whose value is
    // `selectedValue`, the first item when none is. `iconSize` is the
    // icons' side in pixels; `reserved` is not read. `background`, when not
    // null, is tiled over the window and the caption line gets the caption
    // colour; without one the window is plain white.
    void Init(HWND measure, int count, const CViewPickerItem* items, int selectedValue, int iconSize, int reserved,
              SIZE* idealSize, HIMAGELIST background);

    // The highlighted item's value; 0 without items.
    int GetSelectedValue() const;
    int GetSelectedIndex() const { return selectedIndex; }
    int GetCount() const { return count; }
    SIZE GetIdealSize() const { return {idealWidth, idealHeight}; }
    // Item `index`'s cell in client coordinates; empty for an index out of
    // range. Valid once the window was laid out (first paint, WM_SIZE,
    // WM_MOVE).
    RECT GetCellRect(int index) const;
    RECT GetCaptionRect() const { return captionRect; }

    // The highlight moved by one arrow key as the keyboard handler moves
    // it; `byRows` tells Up and Down to move by rows (they act as Left and
    // Right otherwise). The current index when there are no items.
    int MoveIndex(int from, UINT key, bool byRows) const;

protected:
    void OnPaint(CDCState& dc, const PAINTSTRUCT& paint) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int width, int height) override;
    void OnMove(int x, int y, POINT screen) override;
    void OnGetDlgCode(LPARAM lParam) override;
    void OnKeyDown(UINT virtualKey, LPARAM lParam) override;
    void OnKeyUp(UINT virtualKey, LPARAM lParam) override;
    void OnLButtonDown(UINT keys, int x, int y, POINT screen) override;
    void OnLButtonUp(UINT keys, int x, int y, POINT screen) override;

    // Whether the key reads as held down now (the platform's asynchronous
    // key state); Up and Down move by rows only while it does.
    virtual bool IsKeyHeld(UINT virtualKey) const;

private:
    void Layout();
    // The item whose cell holds the client point; -1 for none.
    int HitTest(int x, int y) const;
    // The item a keypad key picks (0-based), -1 for a key that picks none.
    static int KeypadIndex(UINT virtualKey);
    void NotifySelected();
    void Select(int index);
    // Writes the automation properties from the items, the highlight and
    // the layout.
    void Describe();

    int count = 0;     // 0 to kMaxItems
    int rows = 0;      // (count + 2) / 3
    int margin = 0;    // 6 pixels at 96 dpi, scaled horizontally
    int padding = 0;   // 3 pixels at 96 dpi, scaled horizontally
    int iconSize = 0;  // pixels, the caller's
    bool laidOut = false;
    int selectedValue = 0;
    HIMAGELIST background = nullptr;  // the caller's; null for plain white
    RECT cells[kMaxItems] = {};
    const CViewPickerItem* items = nullptr;
    RECT idealRect = {};
    RECT captionRect = {};
    HFONT font = nullptr;  // the system font cache's 9-point font; null: the DC's
    int idealWidth = 0;
    int idealHeight = 0;
    int textHeight = 0;     // of "Tj" in the font
    int captionHeight = 0;  // textHeight x 160 / 100
    int selectedIndex = 0;

    // The keys whose press this window saw: a release whose press went to
    // another window (the key that opened the dialog) picks nothing.
    std::bitset<256> keysDown;
    // The item under the stylus's press, and whether it was highlighted
    // before it: only a release on that same, already highlighted item
    // confirms.
    int pressedIndex = -1;
    bool pressedWasSelected = false;
};
