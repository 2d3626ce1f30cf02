// COutlookMobileContactList: every contact of the PIM store in memory, in
// file-as order, read from the volume's contacts database on a short-lived
// thread and kept current (and in order) by the contacts folder's change
// notifications. It also keeps the Contacts view's marks (the visible bit
// and the group word).
#pragma once

#include "pim/OutlookMobileContact.h"
#include "pim/OutlookMobilePIMItemList.h"

class CCategoryItemsBase;
class CPtrList;

// What a list load reads.
constexpr DWORD CONTACTLOAD_CATEGORIES = 0x1;
constexpr DWORD CONTACTLOAD_FILEAS = 0x2;
constexpr DWORD CONTACTLOAD_COMPANY = 0x4;
constexpr DWORD CONTACTLOAD_PREFERRED = 0x8;
constexpr DWORD CONTACTLOAD_EVENTS = 0x10;   // first name, birthday and anniversary
constexpr DWORD CONTACTLOAD_NUMBERS = 0x20;  // last name and the 21 numbers and addresses
constexpr DWORD CONTACTLOAD_EXTRA = 0x40;    // the extra search fields
constexpr DWORD CONTACTLOAD_ALWAYS = 0x2A;
constexpr DWORD CONTACTLOAD_SMARTSEARCH = 0x44;

class COutlookMobileContactList : public COutlookMobilePIMItemList {
public:
    // `flags`: CONTACTLOAD_ALWAYS, with CONTACTLOAD_SMARTSEARCH and
    // CONTACTLOAD_EVENTS as the options say.
    COutlookMobileContactList(CPoomSession* session, DWORD flags);
    ~COutlookMobileContactList() override;

    COutlookMobilePIMItem* CreateItem(BOOL append) override;
    const CEPROPID* GetPropIds(int* countOut, BOOL rebuild) override;
    DWORD GetLoadFlags() const { return loadFlags; }
    // The main window loads with `async` and APPMSG_CONTACTS_READY: wParam 0
    // (LIST_LOAD_FAILED when the store could not be read), lParam the count.
    int Load(BOOL async, HWND window, UINT message);
    // A change of the contacts folder (on the UI thread); a contact whose
    // file-as name changed, and a new one, move to their place.
    void OnItemChanged(CEOID oid, UINT message);
    // Appends the contacts with a birthday or anniversary on the day; the
    // list's count. 0 before the first load.
    int GetDayEvents(DWORD day, CPtrList* out);
    // Sets or clears the visible bit of every contact (or the one with
    // `onlyOid`) by the category filter; the number made visible.
    // *notLoadedOut: 1 before the first finished load.
    int ApplyCategoryFilter(const CCategoryItemsBase* filter, int mode, int* notLoadedOut, BOOL unused,
                            BOOL resetGroups, CEOID onlyOid);
    // The contact at `index` among those that pass the group test (and,
    // with `visibleOnly`, are visible); with index -1 none, and *countOut
    // their number.
    COutlookMobileContact* GetVisibleAt(int index, BOOL visibleOnly, int group, int* countOut);

    // Extra search fields chosen by the options (CAppOptions::IsExtraSearchField).
    void SetExtraSearchFields(const CEPROPID* ids, int count);

protected:
    BOOL RunLoader(int* countOut) override;

private:
    void MoveToPlace(COutlookMobileContact* contact);
    // "Contacts.SmartSearch" and the extra search fields, from the session's
    // options when it has them.
    void ReadSearchOptions();

    DWORD loadFlags;
    BOOL rebuildIds = TRUE;
    std::vector<CEPROPID> extraFields;
};
