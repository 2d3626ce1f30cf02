// CDlgTitleBar: the title strip that dialogs may show across their top: a
// horizontal gradient of the theme's title-bar colours, an icon at the left,
// the title, up to ten small icons at the right and one or two dark
// separator lines at the bottom. The strip is a child window of the class
// "DlgBar.2" with no object of its own: each bar keeps a CDlgTitleBarData
// record in its user data, and the bar height, the font and the number of
// separator lines are shared by every bar and set once at start-up.
//
// UI thread only.
#pragma once

#include <memory>

#include "platform/gdi.h"
#include "platform/types.h"
#include "platform/user.h"

// One bar's record: what it draws besides the shared metrics.
struct CDlgTitleBarData {
    static constexpr int kMaxRightIcons = 10;
    // Room left in the title copy beyond its own text.
    static constexpr int kTitleSpare = 25;

    int iconId = 0;  // a resource of `module`; 0: no icon
    HINSTANCE module = nullptr;
    BOOL hasRightIcons = FALSE;
    int rightIconSize = 0;
    int rightIconCount = 0;
    HICON rightIcons[kMaxRightIcons] = {};  // not owned
    std::unique_ptr<WCHAR[]> title;         // null: no title

    // An empty record.
    void Init();
    // Replaces the title copy (null: none) and keeps the icon id and module.
    void Set(const WCHAR* titleText, int icon, HINSTANCE iconModule);
    // Lets the title copy go.
    void Free();
};

class CDlgTitleBar {
public:
    static constexpr const WCHAR* kClassName = u"DlgBar.2";

    // Sets the shared metrics: one separator line, two when the screen's
    // vertical DPI is above 131; the bar is `height` plus those lines.
    static void SetMetrics(int height, HFONT font);
    // The bar's height with its separator lines (0 before SetMetrics).
    static int GetHeight();
    static int GetSeparatorLines();
    static HFONT GetFont();
    // The height start-up passes to SetMetrics for the screen: 22 pixels at
    // 96 dpi, scaled, less the separator lines, so the whole bar is 22
    // pixels scaled.
    static int DefaultHeight();

    // Registers the class on first use (module: the procedure's), then makes
    // a bar as a child of `parent` at (x, y), as wide as the parent's window
    // plus 1, with the title as its text; style 0 is WS_CHILD | WS_VISIBLE.
    // Null when the class or the window cannot be made.
    static HWND Create(HWND parent, const WCHAR* title, HINSTANCE module, DWORD style, int x, int y);
    // Moves the bar to the dialog's top left, as wide as its client area
    // plus 1, repainting; nothing unless both are windows.
    static void Fit(HWND bar, HWND dialog);
    // Gives the bar a new record (freeing the old one) with the title and
    // the left icon.
    static void SetData(HWND bar, const WCHAR* title, int iconId, HINSTANCE module);
    // The icons drawn at the right, at most ten (the handles stay the
    // caller's); nothing when the bar has no record.
    static void SetRightIcons(HWND bar, int iconSize, int count, const HICON* icons);
    // The record in the bar's user data, null when there is none.
    static CDlgTitleBarData* GetData(HWND bar);

    static LRESULT CALLBACK WndProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam);
    static void Paint(HDC dc, const CDlgTitleBarData& data);
};
