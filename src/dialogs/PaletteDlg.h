// CPaletteDlg: the palette chooser's window: the colour grid (a "STATIC"
// window whose procedure is replaced for the run), the preview of the
// chosen colour below it (an owner-drawn button) and the Menu of palettes:
// the built-in one and each theme folder holding a "palette.dat". Picking a
// palette from the Menu writes "App.Palette" at once. Only one chooser runs
// at a time: the grid's procedure finds it through a process-wide pointer.
//
// States: made (not running) -> running (between WM_INITDIALOG and the end
// of DoModal; `running` points at it) -> ended (the chosen colour kept).
#pragma once

#include "dialogs/PaletteGrid.h"
#include "ui/DialogWnd.h"
#include "utilities/FileListFolders.h"

class CPaletteDlg : public CDialogWnd {
public:
    static constexpr int kPreviewId = 1000;
    static constexpr int kGridId = 1001;
    static constexpr UINT kCmdAboutPalettes = 15100;
    static constexpr UINT kCmdBuiltInPalette = 15101;
    static constexpr UINT kCmdFirstPalette = 15102;
    static constexpr int kMaxPalettes = 48;

    // `themes`: the theme folders, whose "palette.dat" files the Menu
    // offers; it outlives the dialog.
    CPaletteDlg(CFileListFolders& themes, COLORREF initial);
    ~CPaletteDlg() override;

    // Runs the chooser from the template `templateId` of `module`; 1 when a
    // colour was chosen (GetChosen), else 0. -1 while another chooser runs.
    INT_PTR Run(HWND owner, HINSTANCE module, int templateId, const WCHAR* title, int titleIconId);

    COLORREF GetChosen() const { return chosen; }
    COLORREF GetPreview() const { return preview; }
    CPaletteGrid& GetGrid() { return grid; }
    HWND GetGridWindow() const { return gridWindow; }
    HWND GetPreviewWindow() const { return previewWindow; }

    // The soft keys: Done, and a Menu of the palettes (the built-in one,
    // then each theme folder holding "palette.dat"); the caller owns it.
    HMENU CreateSoftKeyMenu();

    // Reads the palette "palette.dat" of theme folder `folder` over `grid`;
    // what the reader returned.
    static int ReadThemePalette(CPaletteGrid& grid, const WCHAR* themesFolder, const WCHAR* folder);

protected:
    BOOL OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam, DWORD flags) override;
    void Layout(HWND dialog, const RECT& area) override;
    void OnSetFocus(HWND losing) override;
    void OnHotKey(HWND dialog, int id, UINT modifiers, UINT virtualKey) override;
    void OnCommand(HWND dialog, int id, HWND control, UINT code) override;
    void OnDrawItem(HWND dialog, UINT controlId, const DRAWITEMSTRUCT* item) override;
    void OnDestroy(HWND dialog) override;

private:
    void CreateControls(HWND dialog);
    // Selects `cell`, previews its colour and repaints when it changed.
    void MoveTo(int cell, BOOL repaintAlways);
    void ChoosePalette(UINT command);
    // Places the cells for the grid's size when that was not done since
    // the last layout.
    void EnsureLayout();
    void PaintGrid(HDC dc);
    static LRESULT CALLBACK GridProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    static CPaletteDlg* running;

    CFileListFolders& themes;
    CPaletteGrid grid;
    COLORREF chosen;
    COLORREF preview;
    // The Menu's palettes: the index in `themes` of each command from
    // kCmdFirstPalette on.
    int paletteFolders[kMaxPalettes] = {};
    int paletteCount = 0;
    HWND gridWindow = nullptr;
    HWND previewWindow = nullptr;
    WNDPROC gridProc = nullptr;  // the grid's own, while it is replaced
    BOOL layoutDone = FALSE;     // the cells were placed for the grid's size
};
