// CViewSelectDialog: the small pop-up from which the user jumps to any
// enabled view: one icon per view, three to a row, on a view picker
// (CViewPickerWnd), with no title bar. It is sized to the grid and centred
// over its owner; Done, Enter, a keypad key or a second tap on an icon
// choose, Back cancels. The view manager runs it for the Views command.
//
// Lifecycle: a local object of the Views command. Run -> WM_INITDIALOG
// (the order exported, the items built, the picker made, the dialog placed
// and shown) -> a choice or Back ends it -> WM_DESTROY frees the items and
// the export. The items and their icons live while the picker shows them;
// a rotation builds them again at the new screen's metrics, message
// VSM_REBUILD from a fresh export.
//
// Threads: the UI thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/commctrl.h"
#include "ui/DialogWnd.h"
#include "ui/ViewPickerWnd.h"
#include "views/ViewOrderEntry.h"

class CViewManager;

// Takes the view order again and re-creates the picker from it.
constexpr UINT VSM_REBUILD = 2024;

class CViewSelectDialog : public CDialogWnd {
public:
    static constexpr int kPickerId = 2000;
    // WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP.
    static constexpr DWORD kPickerStyle = 0x50030000;

    CViewSelectDialog() = default;
    ~CViewSelectDialog() override;

    // Runs the dialog over `parent` for the enabled views of `manager`;
    // `flags` is kept for the caller and not read. The chosen view's id; 0
    // when cancelled, when no view is enabled, or when the dialog could not
    // run.
    int Run(HWND parent, CViewManager* manager, DWORD flags);

    // The icon side for the views on a screen of `dpiY` dots per inch
    // vertically and `screenHeight` pixels: 64 above 191 dpi, 44 from 128,
    // else 32; one size smaller for more than six views on a screen under
    // 240 pixels high, or for 44 and more on one at most 240 pixels high.
    static int IconSizeFor(int dpiY, int screenHeight, int viewCount);

    // What the dialog shows now (the tests read them).
    const CViewPickerWnd& GetPicker() const { return picker; }
    const std::vector<CViewPickerItem>& GetItems() const { return items; }
    int GetIconSize() const { return iconSize; }

protected:
    BOOL OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam, DWORD flags) override;
    void Layout(HWND dialog, const RECT& area) override;
    void OnSetFocus(HWND losing) override;
    // Back's release ends the dialog with 0.
    void OnHotKey(HWND dialog, int id, UINT modifiers, UINT virtualKey) override;
    void OnCommand(HWND dialog, int id, HWND control, UINT code) override;
    void OnSettingChange(HWND dialog, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy(HWND dialog) override;
    LRESULT OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct LocalFreeDeleter {
        void operator()(CViewOrderEntry* entries) const;
    };

    // Exports the order (enabled views only) and re-creates the picker
    // from it; FALSE, with the dialog ended with 0, when no view is
    // enabled or the items cannot be had.
    BOOL Rebuild();
    // The items for the exported views at the screen's metrics now.
    BOOL BuildItems();
    // Makes the picker of its ideal size (when it has none yet) with the
    // items built.
    BOOL CreatePicker();
    // Sizes the dialog to the picker's ideal size, centres it over its
    // owner's client area and shows it.
    void Place();
    void Choose();

    CViewPickerWnd picker;
    CViewManager* manager = nullptr;
    DWORD flags = 0;  // the caller's, not read
    std::unique_ptr<CViewOrderEntry, LocalFreeDeleter> exported;
    int exportCount = 0;  // the enabled entries at the front of `exported`
    std::vector<CViewPickerItem> items;
    int chosenId = 0;  // the current view at first, the choice at the end
    int iconSize = 0;
    int idealWidth = 0;
    int idealHeight = 0;
    HIMAGELIST image = nullptr;  // the image cache's first picture, tiled behind the icons
};
