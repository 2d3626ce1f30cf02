// CCategoryMgrDlg: the category manager and the category chooser, one
// full-screen dialog over the category table.
//
//   mode 0 (manage)  the two pseudo-categories and every category; each can
//                    be given an icon, a colour and (but the pseudo ones) a
//                    time-based filter; categories no item bears can be
//                    deleted, new ones made.
//   mode 1 (choose)  the categories with check boxes, checked from the
//                    caller's list; Done hands the checked names back. The
//                    editing commands, new and delete stay.
//   mode 2 (choose)  as mode 1 without new and delete, with a Cancel.
//
// Icons, colours and filters go into the table at once, also when a chooser
// is cancelled (the table saves them at exit); new and deleted categories go
// into the store at once. Only Done hands check marks back: Cancel and Back
// end the dialog with 0 and leave the caller's list as it was.
//
// Lifecycle: a local object of its caller, run once or more with Show. UI
// thread only.
#pragma once

#include "dialogs/CategoryManagerListView.h"
#include "ui/DialogWnd.h"
#include "utilities/CeString.h"

class CCategoryTable;
class CCategoryItemsBase;

constexpr UINT CMD_CATEGORY_ICON = 12100;
constexpr UINT CMD_CATEGORY_REMOVE_ICON = 12101;
constexpr UINT CMD_CATEGORY_COLOR = 12102;
constexpr UINT CMD_CATEGORY_NO_COLOR = 12103;
constexpr UINT CMD_CATEGORY_TIME_FILTER = 12104;
constexpr UINT CMD_CATEGORY_NEW = 12105;
constexpr UINT CMD_CATEGORY_DELETE = 12106;

class CCategoryMgrDlg : public CDialogWnd {
public:
    static constexpr int kListId = 2000;
    static constexpr int MODE_MANAGE = 0;
    static constexpr int MODE_CHOOSE = 1;
    static constexpr int MODE_CHOOSE_ONLY = 2;

    // Runs the dialog over `parent` in `mode` on `table`; in the chooser
    // modes the rows of the names in `checked` start checked, and on Done
    // `checked` holds the names checked then (and nothing else). The title
    // is the mode's, followed by " (suffix)" when `titleSuffix` is given.
    // 1 after Done, 0 after Cancel or Back; 0 without a table or for
    // another mode.
    INT_PTR Show(HWND parent, int mode, CCategoryTable* table, CCategoryItemsBase* checked, const WCHAR* titleSuffix);

    // The editors' chooser (mode 1) over the application's category table,
    // on a copy of an item's `categories`: TRUE after Done, `categories`
    // then holding the names checked; FALSE, `categories` as it was,
    // otherwise.
    static BOOL ChooseItemCategories(HWND owner, CCategoryItemsBase& categories);

    // The menu of the soft keys in `mode`: Done, and Menu with the
    // commands the mode offers. The caller owns it.
    static HMENU CreateSoftKeyMenu(int mode);

    CCategoryManagerListView& GetListView() { return listView; }

protected:
    BOOL OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam, DWORD flags) override;
    void Layout(HWND dialog, const RECT& area) override;
    void OnSetFocus(HWND losing) override;
    LRESULT OnNotify(HWND dialog, NMHDR* header, HWND sender, UINT_PTR senderId, UINT code) override;
    // Back ends the dialog as Cancel does.
    void OnHotKey(HWND dialog, int id, UINT modifiers, UINT virtualKey) override;
    void OnCommand(HWND dialog, int id, HWND control, UINT code) override;
    void OnInitMenuPopup(HWND dialog, HMENU menu, UINT index, BOOL systemMenu) override;
    LRESULT OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void CreateSoftKeys(HWND dialog);
    void OnRowActivate(WPARAM zone, int row);
    void ShowRowMenu(int row);
    void NewCategory();
    void DeleteCategory();
    void ChooseIcon();
    void RemoveIcon();
    void ChooseColor();
    void RemoveColor();
    void EditTimeFilter();
    // The selected row's entry and table index, and whether it is one of the
    // manager's specials; FALSE without a selected row.
    BOOL SelectedEntry(CCategoryEntry& entry, int& index, BOOL& special) const;
    void AfterRowCommand();

    CCategoryManagerListView listView;
    CCategoryTable* table = nullptr;           // the caller's, for the run
    CCategoryItemsBase* checkedOut = nullptr;  // the caller's, for the run; null in the manager mode
    int mode = MODE_MANAGE;
    CeString titleText;
};
