// CIconPickerDlg: chooses an icon file for a category from a grid of the
// ".ico" files of one icon set, drawn cell by cell in a report list (one
// list row per grid row). The Menu offers the default set (the files
// directly in the Icons folder) and one set per subfolder of it; the set
// chosen is remembered in "App.IconSet" at once, whether or not an icon is
// chosen afterwards.
#pragma once

#include "platform/commctrl.h"
#include "platform/types.h"
#include "ui/DialogWnd.h"
#include "utilities/CeString.h"
#include "utilities/FileListFolders.h"
#include "utilities/FileListIcons.h"

// How the grid's columns share a width: `count` columns of `width` pixels,
// the last one `lastWidth` wide (it takes what is left).
struct CIconGridColumns {
    int count;
    int width;
    int lastWidth;
};

class CIconPickerDlg : public CDialogWnd {
public:
    static constexpr int kListId = 2000;
    static constexpr UINT kCmdHeading = 15000;
    static constexpr UINT kCmdDefaultSet = 15001;
    static constexpr UINT kCmdFirstSet = 15002;
    static constexpr UINT kCmdAboutSets = 15050;
    // Posted with wParam the set to load: 0 the default set, n folder n - 1.
    static constexpr UINT kMsgLoadSet = 2024;

    CIconPickerDlg();
    ~CIconPickerDlg() override;

    // 1 when an icon was chosen: `path` then holds the icon file's full
    // path. 0 when the picker was cancelled, and when the chosen cell holds
    // no icon (the caller would otherwise take the empty path for "no
    // icon"); `path` is then left alone.
    int Pick(HWND parent, const WCHAR* title, CeString& path);

    // The icons' side for a screen's horizontal dpi: 22 pixels at 128 or
    // 131 dpi, 32 above 131, else 16.
    static int IconSizeForDpi(int dpi);
    // The columns of cells at least `minimumCell` wide in `usableWidth`; a
    // remainder of at least one pixel per column widens every column.
    static CIconGridColumns LayOutColumns(int usableWidth, int minimumCell);

    // The grid as it stands (while the picker runs).
    int GetIconCount() const { return icons.GetCount(); }
    int GetColumnCount() const { return columns.count; }
    int GetRowCount() const { return rowCount; }
    int GetSelectedColumn() const { return selectedColumn; }
    int GetSelectedRow() const { return selectedRow; }
    const CIconGridColumns& GetColumns() const { return columns; }
    const WCHAR* GetSetFolder() const { return icons.GetFolder(); }
    HWND GetList() const { return list; }
    // The soft keys: Done, and a Menu of the sets; the caller owns it.
    HMENU CreateSoftKeyMenu();

protected:
    BOOL OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam, DWORD flags) override;
    void Layout(HWND dialog, const RECT& area) override;
    void OnSetFocus(HWND losing) override;
    LRESULT OnNotify(HWND dialog, NMHDR* header, HWND sender, UINT_PTR senderId, UINT code) override;
    void OnHotKey(HWND dialog, int id, UINT modifiers, UINT virtualKey) override;
    void OnCommand(HWND dialog, int id, HWND control, UINT code) override;
    void OnInitMenuPopup(HWND dialog, HMENU menu, UINT index, BOOL systemMenu) override;
    void OnDestroy(HWND dialog) override;
    LRESULT OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // -1 the remembered set, 0 the default set, n folder n - 1.
    void LoadSet(int set);
    void LayOutListColumns();
    void BuildRows();
    LRESULT OnCustomDraw(NMLVCUSTOMDRAW* draw);
    void DrawCell(HDC dc, int row, int column, const RECT& cell);
    RECT CellRect(int row, int column) const;
    void SelectCell(int row, int column);
    void RedrawRows(int first, int last);
    static LRESULT CALLBACK ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    WNDPROC listProc = nullptr;  // the list's own, while it is replaced
    CeString titleText;
    CFileListIcons icons;
    CFileListFolders sets;
    HWND list = nullptr;
    CIconGridColumns columns{1, 0, 0};
    int minimumCell = 32;
    int rowCount = 0;
    UINT lastSetCommand = kCmdDefaultSet;
    int selectedColumn = 0;
    int selectedRow = 0;
    int screenWidth = 0;  // at the last layout of the columns
    int iconSize = 16;
    HIMAGELIST rowHeight = nullptr;  // its square images set the rows' height
};
