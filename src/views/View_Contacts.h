// CView_Contacts: every contact of the PIM store in file-as order, in an
// owner-data list view whose rows the view draws itself (the name; the
// preferred number or address with its label; category icons), with the
// strip of contact pictures above it (beside it in landscape).
//
// Typing narrows the list at once: each character must begin a word of the
// name, of the second line or (with "Contacts.SmartSearch") of an extra
// search field; on a phone keypad a digit stands for the letters of its
// key. Talk dials, mails or opens the selected contact's preferred entry;
// Right makes its next entry the preferred one; Enter or a tap opens its
// card.
//
// Threads: the loader applies the category filter and counts the contacts
// under the view lock, then posts the count to the UI thread, which alone
// touches the list and the strip. The pictures are decoded by the loader
// without the view lock and handed to the UI thread the same way. The search
// text is changed on the UI thread under the view lock, taken without
// waiting: a keystroke that finds it busy waits in a queue and is applied
// as soon as the lock is free, never lost. The contacts' match words and
// caches are read and written under the contact list's lock.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "views/ContactPictureListWnd.h"
#include "views/ContactSearch.h"
#include "views/View.h"

class COutlookMobileContactList;
class CView_Contacts;

// The list view with the view's subclass procedure in front of its own: its
// keys feed the search. Only its keys are taken; everything else (painting
// included) goes to the list's own procedure untouched.
class CContactListWnd {
public:
    explicit CContactListWnd(CView_Contacts& owner) : view(owner) {}
    CContactListWnd(const CContactListWnd&) = delete;
    CContactListWnd& operator=(const CContactListWnd&) = delete;

    BOOL Create(HWND parent, DWORD style, int id);
    HWND GetHandle() const { return handle; }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    CView_Contacts& view;
    HWND handle = nullptr;
    WNDPROC listProcedure = nullptr;
};

class CView_Contacts : public CView {
public:
    static constexpr int kListId = 1101;
    static constexpr int kMaxSearch = 32;
    static constexpr int kOpenSelected = 3002;
    static constexpr int kFocusStrip = 3003;

    CView_Contacts();
    ~CView_Contacts() override;

    // View operations.
    int ShowSettings(HWND owner) override;
    void OnPimFolderChanged(UINT folder, CEOID oid, UINT message) override;
    void Refresh(int force) override;
    void OnContactsLoaded() override;
    void Reload() override;
    void OnCategoryFilterChanged() override;
    int IsFiltered() override;
    void UpdateTitle() override;
    void UpdateMenuBar(int force) override;
    void InitDefaults() override;
    BOOL Show(HWND parent) override;
    BOOL Hide() override;
    int PaintInBackground(CDCState* dc) override;
    int LoadDataInBackground() override;

    // The search (UI thread). A character typed: queued when the view lock
    // is busy, applied in order once it is free.
    void TypeCharacter(WCHAR character);
    void RemoveSearchChar();
    void ClearSearch();
    std::u16string GetSearchText() const { return std::u16string(searchText, static_cast<size_t>(searchLength)); }
    int GetPendingCharacters() const { return static_cast<int>(pendingChars.size()); }

    // For tests and automation (UI thread): the rows the list shows, each
    // "name\tlabel\tvalue", and the selected contact.
    std::vector<std::u16string> GetRowTexts(int max);
    CEOID GetSelectedOid();
    HWND GetListWindow() const { return listWnd.GetHandle(); }
    CContactPictureListWnd& GetStrip() { return strip; }
    BOOL ArePicturesLoaded() const { return picturesLoaded.load(std::memory_order_acquire); }
    // The Talk key's action on the selected contact, as its release does.
    BOOL TalkSelected();

protected:
    void OnCommand(int id, HWND control, int code) override;
    void OnNotify(NMHDR* header, HWND from, UINT_PTR id, UINT code) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int width, int height) override;
    void OnHotKey(int id, UINT modifiers, UINT virtualKey) override;
    void OnKeyDown(UINT virtualKey, LPARAM lParam) override;
    void OnTimer(UINT_PTR id) override;
    void OnSetFocus(HWND losing) override;
    void OnKillFocus(HWND receiving) override;
    void OnPaint(CDCState& dc, const PAINTSTRUCT& paint) override;
    void OnEraseBkgnd(HDC dc) override;
    void OnContextMenu(HWND window, int screenX, int screenY, int clientX, int clientY, BOOL fromKeyboard) override;

private:
    friend class CContactListWnd;

    COutlookMobileContactList* ContactList() const;
    COptionYesNo* NoCategoriesOption() const override;
    // The list subclass's keys; TRUE when the key was used up.
    BOOL OnListKeyDown(UINT key);
    BOOL OnListKeyUp(UINT key);
    // One character into the search under the view lock; FALSE when the
    // lock was busy (nothing changed).
    BOOL TryAppend(WCHAR character);
    void ApplyPendingCharacters();
    // The list's count and selection: `count` rows, the selection kept at its
    // position.
    void ShowCount(int count);
    int CountMatching();
    void Layout();
    void UpdateStripVisibility();
    void SetRowHeight();
    void TakePictures();
    void RunPictures();
    void OpenContact(CEOID oid);
    // The contact form (the platform's), modal, no lock held.
    void EditContact(CEOID oid);
    void CycleSelected();
    void BuildFullMenu();
    void ShowMenus(ScopedMenu bar);
    LRESULT DrawRow(NMLVCUSTOMDRAW& draw);
    void PublishRows();
    int SelectedIndex() const;
    CEOID TakeContact();  // the strip's selection when it has the focus, else the list's

    CContactListWnd listWnd;
    CContactPictureListWnd strip;
    WCHAR searchText[kMaxSearch + 1] = {};
    int searchLength = 0;             // written under the view lock on the UI thread
    std::vector<WCHAR> pendingChars;  // UI thread
    std::atomic<BOOL> picturesLoaded{FALSE};
    std::atomic<BOOL> picturesRequested{FALSE};
    std::atomic<BOOL> loadPicturesNext{FALSE};
    BOOL listHadFocus = TRUE;
    int rowCount = 0;  // UI thread: what the list shows
    BOOL firstFilterDone = FALSE;
    ScopedFont nameFont;
    ScopedFont infoFont;
    ScopedImageList rowImages;
    int lineHeight = 12;
    std::mutex picturesLock;  // the loader's pictures on their way to the UI thread
    std::vector<CContactPictureListWnd::Entry> arrivedPictures;
};
