// CSettingsDlg_Base: a full-screen settings page whose whole client area is
// a COptionListWindow of the page's rows. Every page gets the same soft keys
// (Done; Menu with "All Options...", reset the selected option, reset all),
// and an activated option row is edited with the picker of its option's
// kind; rows that are not plain options go to the page's OnRowActivate.
// Options change in place while the page is open and every way out keeps
// them: there is no cancel. The caller saves the option sets afterwards.
#pragma once

#include <memory>

#include "dialogs/OptionListDlg.h"
#include "dialogs/OptionListWindow.h"
#include "dialogs/OptionRowArray.h"
#include "ui/DialogWnd.h"
#include "views/ViewHost.h"

// The Menu's commands of a settings page: CMD_ALL_OPTIONS (the view host's,
// also what a page's Run returns to have the Options page opened) and these.
constexpr UINT CMD_RESET_ALL_OPTIONS = 12001;
// The link row at the top of every view's page that opens the Options page.
constexpr UINT ROWID_ALL_OPTIONS = 9109;

class CSettingsDlg_Base : public COptionListDlg {
public:
    // CreateMenuBar's flags: which reset commands the Menu holds, and whether
    // it stays even when empty.
    static constexpr DWORD kMenuResetOption = 0x1;
    static constexpr DWORD kMenuResetAll = 0x2;
    static constexpr DWORD kMenuKeepEmpty = 0x4;

    CSettingsDlg_Base();
    ~CSettingsDlg_Base() override;

    // The page's own operations, after those of CDialogWnd.

    // Shows the page (DoModal on the full-screen template with the page's
    // title); the value it ended with: 1, or CMD_ALL_OPTIONS. 0 here.
    virtual INT_PTR Run(HWND parent);
    // Builds the menu bar and the rows; nothing here.
    virtual void InitPage(HWND dialog);
    // A link row, or an option row whose option has its own editor, was
    // activated (character 0) or typed on.
    virtual BOOL OnRowActivate(int index, UINT rowId, WCHAR typed);
    // An option changed through its row; pages update dependent rows here.
    virtual void OnOptionChanged(int index, UINT rowId);

    // Done on the left, Menu on the right holding "All Options..." and a
    // separator when `withAllOptions`, then the reset commands `flags` asks
    // for. The menus are handed out (the bar owns them); the popup is null
    // when the Menu was left out.
    BOOL CreateMenuBar(HWND dialog, HMENU* menu, HMENU* popup, BOOL withAllOptions, DWORD flags);
    using CDialogWnd::CreateMenuBar;
    // The commands every page answers alike; whether `id` was one.
    BOOL HandleCommand(HWND dialog, UINT id);

    COptionRowArray& GetRows() { return *rows; }

protected:
    BOOL OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam, DWORD flags) override;
    void OnHotKey(HWND dialog, int id, UINT modifiers, UINT virtualKey) override;
    void OnCommand(HWND dialog, int id, HWND control, UINT code) override;
    void OnDestroy(HWND dialog) override;
    LRESULT OnGetDlgCode(HWND dialog, LPARAM lParam) override;
    LRESULT OnKeyDown(UINT virtualKey, LPARAM lParam) override;
    LRESULT OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

    // What a page's InitPage does last, after its rows: shows them, selects
    // the first and has Back arrive as a hot key.
    void ShowRows(HWND dialog);

    // The page's rows; emptied when the window goes.
    std::unique_ptr<COptionRowArray> rows;

private:
    void OnRowMessage(HWND dialog, UINT message, UINT rowId, int index, WCHAR typed);
    void RepaintTitleBar();
};
