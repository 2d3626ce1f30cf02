/*
 * Fills a linked list with one wrapper per readable contact record and keeps it in file-as order.
 * GetPropIds turns the load flags and search options into the property ids that RunLoader reads
 * from each record; RunLoader empties the list, appends in database order and marks it loaded.
 * After that OnItemChanged re-reads or marks single contacts, and MoveToPlace puts them where
 * their name belongs. Queries walk the same chain and pass over deleted contacts;
 * ApplyCategoryFilter sets the visible bits that GetVisibleAt tests.
 */
#include "pim/OutlookMobileContactList.h"

#include <algorithm>

#include "options/AppOptions.h"
#include "pim/CategoryItemsBase.h"
#include "pim/ListRecordReader.h"
#include "pim/PimDatabase.h"
#include "pim/PimDefs.h"
#include "pim/PimDevice.h"
#include "pim/PoomSession.h"
#include "pim/PtrList.h"
#include "platform/crt.h"
#include "platform/locale.h"
#include "utilities/DateTime.h"

namespace {

constexpr DWORD kRecordBufferBytes = 20480;

// An extra search field missing from this table adds no id of its own, and the ids go in by this
// order, not by the order of the options.
const CEPROPID kExtraCandidates[] = {0x00AB001F, 0x00A9001F, 0x00C2001F, 0x00C3001F,
                                     0x00C4001F, 0x00D2001F, 0x00D3001F, 0x00D4001F};

const CEPROPID kListNumbers[] = {0x0090001F, 0x0091001F, 0x0092001F, 0x0093001F, 0x0094001F, 0x0095001F, 0x0096001F,
                                 0x0097001F, 0x0098001F, 0x0099001F, 0x009A001F, 0x009D001F, 0x009E001F, 0x009F001F,
                                 0x00A0001F, 0x00A1001F, 0x10A2001F, 0x10A3001F, 0x009B001F, 0x009C001F, 0x00A7001F};

// Equal names give false, which puts a moved contact behind those it ties with. CompareStringW
// returns 0 when it fails, so that counts as not before too.
bool SortsBefore(const WCHAR* a, const WCHAR* b) {
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a, -1, b, -1) == CSTR_LESS_THAN;
}

}  // namespace

COutlookMobileContactList::COutlookMobileContactList(CPoomSession* owner, DWORD flags)
    : COutlookMobilePIMItemList(ITEMKIND_CONTACT, owner), loadFlags(flags) {}

// Stopped in this body because afterwards extraFields is destroyed and RunLoader no longer
// resolves to this class, while the loader uses both.
COutlookMobileContactList::~COutlookMobileContactList() { StopLoader(TRUE); }

COutlookMobilePIMItem* COutlookMobileContactList::CreateItem(BOOL append) {
    auto* contact = new COutlookMobileContact;
    if (append) {
        Guard guard(*this);
        Append(contact);
    }
    return contact;
}

void COutlookMobileContactList::SetExtraSearchFields(const CEPROPID* ids, int count) {
    Guard guard(*this);
    extraFields.assign(ids, ids + (count > 0 ? count : 0));
    rebuildIds = TRUE;
}

// Changes loadFlags and extraFields, so the caller holds the Guard. Without options both stay as
// they were. CONTACTLOAD_SMARTSEARCH is two bits, company (0x4) and extra fields (0x40): with
// smart search on, flags 0x2A become 0x6E.
void COutlookMobileContactList::ReadSearchOptions() {
    const CAppOptions* options = GetSession() ? GetSession()->GetOptions() : nullptr;
    if (!options) return;
    loadFlags &= ~CONTACTLOAD_SMARTSEARCH;
    if (options->contacts.smartSearch.GetCurrent()) loadFlags |= CONTACTLOAD_SMARTSEARCH;
    extraFields.clear();
    for (int which = 0; which < 3; ++which)
        if (const DWORD id = options->GetExtraSearchField(which)) extraFields.push_back(id);
}

// The returned pointer goes into propIds and holds until the next rebuild. RunLoader calls this
// with its own Guard held, so the Guard must allow nesting on one thread. Flags 0x2A give 25 ids:
// the object id, file-as name, last name, PIMPR_SMARTPROP and the 21 numbers and addresses.
const CEPROPID* COutlookMobileContactList::GetPropIds(int* countOut, BOOL rebuild) {
    Guard guard(*this);
    if (rebuild || rebuildIds || propIds.empty()) {
        // The search settings may have changed since the list was made: a
        // load reads what they ask for now.
        ReadSearchOptions();
        const BOOL japanese = IsPimJapanese();
        propIds.clear();
        propIds.push_back(PIMPR_OID);
        if (loadFlags & CONTACTLOAD_CATEGORIES) propIds.push_back(PIMPR_CATEGORIES);
        if (loadFlags & CONTACTLOAD_FILEAS) propIds.push_back(japanese ? PIMPR_YOMI_FILEAS : PIMPR_FILEAS);
        if (loadFlags & CONTACTLOAD_EVENTS) propIds.push_back(japanese ? PIMPR_YOMIFIRSTNAME : PIMPR_FIRST_NAME);
        if (loadFlags & CONTACTLOAD_NUMBERS) propIds.push_back(japanese ? PIMPR_YOMILASTNAME : PIMPR_LAST_NAME);
        if (loadFlags & CONTACTLOAD_COMPANY) propIds.push_back(japanese ? PIMPR_YOMICOMPANY : PIMPR_COMPANY_NAME);
        if (loadFlags & CONTACTLOAD_PREFERRED) propIds.push_back(PIMPR_SMARTPROP);
        if (loadFlags & CONTACTLOAD_EVENTS) {
            propIds.push_back(PIMPR_BIRTHDAY);
            propIds.push_back(PIMPR_ANNIVERSARY);
        }
        if (loadFlags & CONTACTLOAD_EXTRA) {
            for (CEPROPID id : kExtraCandidates)
                if (std::find(extraFields.begin(), extraFields.end(), id) != extraFields.end()) propIds.push_back(id);
        }
        if (loadFlags & CONTACTLOAD_NUMBERS)
            propIds.insert(propIds.end(), std::begin(kListNumbers), std::end(kListNumbers));
        rebuildIds = FALSE;
    }
    if (countOut) *countOut = static_cast<int>(propIds.size());
    return propIds.data();
}

int COutlookMobileContactList::Load(BOOL async, HWND window, UINT message) { return StartLoad(async, window, message); }

BOOL COutlookMobileContactList::RunLoader(int* countOut) {
    *countOut = 0;
    Sleep(50);
    // Held until the return, pauses included, so a query that takes the Guard sees the list as it
    // was before the load or as the load left it, not half filled.
    Guard guard(*this);
    SetBusy(FALSE);
    // Changes handled between the reload's start and this point are in what
    // the load reads: what they added goes, so nothing is listed twice.
    DeleteAll();
    int idCount = 0;
    const CEPROPID* ids = GetPropIds(&idCount, FALSE);
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);

    CPimDatabase contacts(PIMDB_CONTACTS);
    // The old contacts are gone by now, so a FALSE from here on leaves an empty list.
    if (!contacts.IsOpen()) return FALSE;
    const DWORD total = contacts.GetRecordCount();
    // Records come in file-as order (the phonetic one with the Japanese user
    // interface) when the database offers that order, so the list needs no
    // sorting and agrees with the change handling's order.
    const CEPROPID sortProp = IsPimJapanese() ? PIMPR_YOMI_FILEAS : PIMPR_FILEAS;
    if (const SORTORDERSPECEX* found = contacts.FindSortOrder(sortProp)) {
        // Copied before Close, because the pointer came from the database object that is about to
        // be closed.
        const SORTORDERSPECEX order = *found;
        const DWORD flags = contacts.GetSortFlags(sortProp);
        contacts.Close();
        // Tries the sort property, then the full sort order found above, then no order at all. The
        // first that opens ends the chain; only three failures end the load.
        if (OpenPimDatabase(contacts, PIMDB_CONTACTS, FALSE, sortProp, flags, nullptr, 0) == INVALID_HANDLE_VALUE &&
            OpenPimDatabaseSorted(contacts, PIMDB_CONTACTS, FALSE, &order, nullptr, 0) == INVALID_HANDLE_VALUE &&
            OpenPimDatabase(contacts, PIMDB_CONTACTS, FALSE, 0, 0, nullptr, 0) == INVALID_HANDLE_VALUE)
            return FALSE;
    }

    SetBusy(TRUE);
    int read = 0;
    if (total > 0) {
        CListRecordReader reader(kRecordBufferBytes);
        if (!reader.HasBuffer()) return FALSE;
        // The load yields to the program: four times a pass up to 200
        // records, ten times above.
        const DWORD pause = total <= 200 ? total / 4 : total / 10;
        CEOID record = contacts.SeekFirst();
        for (DWORD i = 0; i < total && record && KeepRunning(); ++i) {
            // With 1 to 3 records `pause` is 0, and the first test avoids a division by zero. With
            // 200 records it is 50, so the thread sleeps before records 0, 50, 100 and 150.
            if (pause > 0 && i % pause == 0) Sleep(70);
            WORD count = 0;
            // A record that cannot be read or has no values is left out and not counted, so the
            // count can be below `total`.
            if (const CEPROPVAL* values = reader.Read(contacts.handle.Get(), ids, idCount, &count);
                values && count > 0) {
                auto* contact = new COutlookMobileContact;
                contact->LoadFromRecord(nullptr, values, count);
                Append(contact);
                ++read;
            }
            record = contacts.SeekNext();
        }
    }
    contacts.Close();
    AddVolumeCategories(Head());
    SetLoaded();
    SetBusy(FALSE);
    // Single contacts loaded later (the change handling) read their
    // categories as a property.
    loadFlags |= CONTACTLOAD_CATEGORIES;
    // The flag just set makes the cached ids stale; the next GetPropIds builds them with
    // PIMPR_CATEGORIES included.
    rebuildIds = TRUE;
    *countOut = read;
    return TRUE;
}

// Needs the Guard held. The contact is unlinked first, so it is not compared with itself, then
// goes before the first live contact that sorts after it, or to the end. In Adams, Baker, Clark,
// an Adams renamed Brown passes Baker and lands before Clark.
void COutlookMobileContactList::MoveToPlace(COutlookMobileContact* contact) {
    Unlink(contact);
    for (auto* p = Head(); p; p = p->next.load(std::memory_order_relaxed)) {
        if (p->IsDeleted()) continue;
        if (SortsBefore(contact->fileAs, static_cast<COutlookMobileContact*>(p)->fileAs)) {
            InsertBefore(p, contact);
            return;
        }
    }
    Append(contact);
}

void COutlookMobileContactList::OnItemChanged(CEOID oid, UINT message) {
    Guard guard(*this);
    if (IsDeleteNotification(message)) {
        // The contact stays, passed over by every query, until the next load.
        MarkDeleted(oid);
        return;
    }
    if (!IsCreateNotification(message) && !IsChangeNotification(message)) return;
    const BOOL wasEmpty = IsEmpty();
    // The old name is copied before Refresh, after which the wrapper found here may no longer be
    // the one in the list.
    CeString oldName;
    if (auto* old = static_cast<COutlookMobileContact*>(FindByOid(oid))) oldName = old->fileAs;
    auto* contact = static_cast<COutlookMobileContact*>(Refresh(oid, nullptr));
    if (!contact) return;
    // A change of case alone does not move a contact: "adams" made "Adams" stays. A changed
    // contact the list did not know is compared with an empty name, so any real name moves it.
    const bool move = IsCreateNotification(message) || _wcsicmp(contact->fileAs, oldName) != 0;
    if (move && !wasEmpty) MoveToPlace(contact);
}

int COutlookMobileContactList::GetDayEvents(DWORD day, CPtrList* out) {
    if (!out || !IsLoaded()) return 0;
    SYSTEMTIME dayTime{};
    DateToSystemTime(static_cast<DATE>(day), dayTime);
    Guard guard(*this);
    for (auto* p = Head(); p; p = p->next.load(std::memory_order_relaxed)) {
        if (p->IsDeleted()) continue;
        auto* contact = static_cast<COutlookMobileContact*>(p);
        if (contact->MatchesDay(dayTime, nullptr, nullptr, nullptr, nullptr)) out->Add(contact);
    }
    // Entries that `out` held before count too: with 2 in it and 1 match the result is 3.
    return out->GetCount();
}

int COutlookMobileContactList::ApplyCategoryFilter(const CCategoryItemsBase* filter, int mode, int* notLoadedOut, BOOL,
                                                   BOOL resetGroups, CEOID onlyOid) {
    Guard guard(*this);
    if (notLoadedOut) *notLoadedOut = IsLoaded() ? 0 : 1;
    if (!Head()) return 0;
    COutlookMobilePIMItem* first = Head();
    // With `onlyOid` the loop ends after this one contact, so the result is 1 or 0.
    if (onlyOid) {
        first = FindByOid(onlyOid);
        if (!first) return 0;
    }
    int visible = 0;
    for (auto* p = first; p; p = p->next.load(std::memory_order_relaxed)) {
        if (!p->IsDeleted()) {
            auto* contact = static_cast<COutlookMobileContact*>(p);
            if (PassesCategoryFilter(contact->categories, filter, mode)) {
                // The other bits of the word are kept: 0x1 becomes 0x80000001 here, and the branch
                // below turns that back into 0x1.
                contact->visibleWord |= COutlookMobileContact::kVisible;
                ++visible;
            } else {
                contact->visibleWord &= ~COutlookMobileContact::kVisible;
            }
            if (resetGroups) contact->groupWord = 0;
        }
        if (onlyOid) break;
    }
    return visible;
}

COutlookMobileContact* COutlookMobileContactList::GetVisibleAt(int index, BOOL visibleOnly, int group, int* countOut) {
    if (countOut) *countOut = 0;
    Guard guard(*this);
    int position = 0;
    for (auto* p = Head(); p; p = p->next.load(std::memory_order_relaxed)) {
        if (p->IsDeleted()) continue;
        auto* contact = static_cast<COutlookMobileContact*>(p);
        // This compares sizes and does not test a single bit: for group 3 the limit is 4, so group
        // words 4 and 8 pass and 3 does not. A group outside 1 to 32 filters nothing, which also
        // keeps the shift within 0 to 31.
        if (group >= 1 && group <= 32 && contact->groupWord < (1u << (group - 1))) continue;
        if (visibleOnly && !(contact->visibleWord & COutlookMobileContact::kVisible)) continue;
        if (index >= 0 && position == index) return contact;
        ++position;
    }
    // Only -1 reports the number; for an index past the end the result is null and *countOut stays
    // 0.
    if (index == -1 && countOut) *countOut = position;
    return nullptr;
}
