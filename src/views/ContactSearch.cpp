/*
 * Filters the contact list by typed text, one level for each character. Bit n - 1 of a contact's
 * groupWord says that it matches the first n characters, so adding a character tests only contacts
 * that passed the level before, and deleting one just clears a bit. ApplySearchLevel and
 * RemoveSearchLevel make these single steps, and RematchAll rebuilds the words from scratch. Text
 * is prepared for matching on first use and kept in the contact, with flags or a property id
 * telling what is ready.
 */
#include "views/ContactSearch.h"

#include "options/AppOptions.h"
#include "pim/OutlookMobileContactList.h"
#include "platform/crt.h"
#include "utilities/CeKeyboardMap.h"
#include "utilities/ResourceIds.h"
#include "views/ViewServices.h"

namespace {

// One flag for each extra field slot, in slot order. They share visibleWord with kVisible and
// kPreparedName, so they must not overlap those bits.
constexpr DWORD kPreparedExtra[3] = {0x4, 0x8, 0x10};

// The typed text as FindMatch takes it: terminated, at most 32 characters.
struct TypedText {
    // The source need not be terminated, as only the given length is copied. A negative length
    // gives empty text, which ContactMatches treats as matching everything.
    TypedText(const WCHAR* typed, int length) {
        const int n = length < 0 ? 0 : (length > 32 ? 32 : length);
        for (int i = 0; i < n; ++i) text[i] = typed[i];
        text[n] = 0;
    }
    WCHAR text[33] = {};
};

BOOL MatchesName(COutlookMobileContact& contact, const WCHAR* typed) {
    // The name is prepared once. Code that changes fileAs must clear this flag, or the old name
    // goes on being matched.
    if (!(contact.visibleWord & COutlookMobileContact::kPreparedName)) {
        CeKeyboardMap::PrepareText(contact.fileAs.c_str(), contact.preparedName,
                                   static_cast<int>(std::size(contact.preparedName)), TRUE);
        contact.visibleWord |= COutlookMobileContact::kPreparedName;
    }
    return CeKeyboardMap::FindMatch(contact.preparedName, typed) != nullptr;
}

BOOL MatchesSecond(COutlookMobileContact& contact, const WCHAR* typed) {
    CEPROPID id = 0;
    const WCHAR* second = ContactSecondField(contact, &id);
    if (!second) return FALSE;
    // The cache is tied to the property id, so the text is prepared again when another field takes
    // over as second field. New text under the same id is not noticed here.
    if (contact.secondFieldPropId != id) {
        CeKeyboardMap::PrepareText(second, contact.preparedSecond, static_cast<int>(std::size(contact.preparedSecond)),
                                   FALSE);
        contact.secondFieldPropId = id;
    }
    return CeKeyboardMap::FindMatch(contact.preparedSecond, typed) != nullptr;
}

BOOL MatchesExtra(COutlookMobileContact& contact, const WCHAR* typed, const CContactSearchFields& fields) {
    if (!fields.smartSearch) return FALSE;
    for (int which = 0; which < 3; ++which) {
        const CEPROPID id = fields.extra[which];
        if (id == 0) continue;
        WCHAR* prepared = contact.preparedExtra[which];
        // The flag belongs to the slot, not to the property id in it. When the options put another
        // field into a slot, the flag has to be cleared before the next search. It is also set for
        // a contact without that field, so the property is not read again each time.
        if (!(contact.visibleWord & kPreparedExtra[which])) {
            const CeString text = contact.GetTextOrEmpty(id);
            CeKeyboardMap::PrepareText(text.c_str(), prepared,
                                       static_cast<int>(std::size(contact.preparedExtra[which])), FALSE);
            contact.visibleWord |= kPreparedExtra[which];
        }
        if (*prepared && CeKeyboardMap::FindMatch(prepared, typed)) return TRUE;
    }
    return FALSE;
}

// The caller must hold the list's Guard: the relaxed load gives no ordering of its own. Deleted
// items may still be linked in and are skipped.
template <typename Visit>
void ForEachLive(COutlookMobileContactList& list, Visit visit) {
    for (auto* p = list.Head(); p; p = p->next.load(std::memory_order_relaxed))
        if (!p->IsDeleted()) visit(*static_cast<COutlookMobileContact*>(p));
}

}  // namespace

CContactSearchFields ReadContactSearchFields() {
    CContactSearchFields fields;
    const CAppOptions* options = ViewServices().options;
    if (!options) return fields;
    fields.smartSearch = options->contacts.smartSearch.IsOn();
    for (int which = 0; which < 3; ++which) fields.extra[which] = options->GetExtraSearchField(which);
    return fields;
}

const WCHAR* ContactSecondField(const COutlookMobileContact& contact, CEPROPID* idOut) {
    // An empty preferred text counts as none, and the first number takes its place. With neither,
    // the result is null and the id 0.
    if (const WCHAR* preferred = contact.GetPreferredText(); preferred && *preferred) {
        if (idOut) *idOut = contact.GetPreferredId();
        return preferred;
    }
    CEPROPID id = 0;
    const WCHAR* first = contact.GetFirstNumber(&id);
    if (idOut) *idOut = first ? id : 0;
    return first;
}

BOOL ContactMatches(COutlookMobileContact& contact, const WCHAR* typed, int length,
                    const CContactSearchFields& fields) {
    const TypedText text(typed, length);
    if (!text.text[0]) return TRUE;
    // Stops at the first hit, so the extra fields are only read and prepared for contacts whose
    // name and second field both fail.
    return MatchesName(contact, text.text) || MatchesSecond(contact, text.text) ||
           MatchesExtra(contact, text.text, fields);
}

DWORD ContactMatchWord(COutlookMobileContact& contact, const WCHAR* typed, int length,
                       const CContactSearchFields& fields) {
    DWORD word = 0;
    for (int level = 1; level <= length && level <= 32; ++level) {
        // Stopping at the first failure keeps the bits contiguous from bit 0, which
        // ApplySearchLevel's comparison relies on. If levels 1 and 2 match and 3 fails, the word
        // is 1 | 2 = 3, and level 4 is not tried.
        if (!ContactMatches(contact, typed, level, fields)) break;
        word |= 1u << (level - 1);
    }
    return word;
}

int ApplySearchLevel(COutlookMobileContactList& list, const WCHAR* typed, int length,
                     const CContactSearchFields& fields) {
    if (length <= 0 || length > 32) return 0;
    const COutlookMobilePIMItemList::Guard guard(list);
    // For length 3 this is 2, the bit of level 2: a contact with word 3 is tested, one with word 1
    // is skipped. For length 1 it is 0, so no contact is skipped for its word. The words must hold
    // no bits of longer, deleted text.
    const DWORD previous = length >= 2 ? 1u << (length - 2) : 0;
    const DWORD bit = 1u << (length - 1);
    int count = 0;
    ForEachLive(list, [&](COutlookMobileContact& contact) {
        if (!(contact.visibleWord & COutlookMobileContact::kVisible) || contact.groupWord < previous) return;
        if (ContactMatches(contact, typed, length, fields)) {
            contact.groupWord |= bit;
            ++count;
        }
    });
    return count;
}

int RemoveSearchLevel(COutlookMobileContactList& list, int length) {
    if (length < 0) length = 0;
    const COutlookMobilePIMItemList::Guard guard(list);
    // `length` is what remains after the deletion, so its bit is that of the level being dropped:
    // going from 3 characters to 2 clears bit 2. Only one level goes per call. At 32 there is no
    // such bit, and the shift would be undefined.
    if (length < 32) {
        ForEachLive(list, [&](COutlookMobileContact& contact) { contact.groupWord &= ~(1u << length); });
    }
    int count = 0;
    // Counted while the guard is still held, so the number belongs to the words just changed.
    list.GetVisibleAt(-1, TRUE, length, &count);
    return count;
}

void RematchAll(COutlookMobileContactList& list, const WCHAR* typed, int length, const CContactSearchFields& fields) {
    const COutlookMobilePIMItemList::Guard guard(list);
    ForEachLive(list, [&](COutlookMobileContact& contact) {
        // Replaces the whole word, so nothing of an earlier search remains; empty text gives 0.
        // Contacts without kVisible are included here.
        contact.groupWord = length > 0 ? ContactMatchWord(contact, typed, length, fields) : 0;
    });
}

// Zip, city and state each cover two properties, so a label can't be turned back into one id. 0
// means there is no label, which includes id 0, an unused slot.
UINT ExtraFieldLabel(CEPROPID id) {
    switch (id) {
        case 0x00C4001F:
        case 0x00D4001F: return IDS_CONTACT_FIELD_ZIP;
        case 0x00C2001F:
        case 0x00D2001F: return IDS_CONTACT_FIELD_CITY;
        case 0x00C3001F:
        case 0x00D3001F: return IDS_CONTACT_FIELD_STATE;
        case 0x00AB001F: return IDS_CONTACT_FIELD_ACCOUNT;
        case 0x008A001F: return IDS_CONTACT_FIELD_COMPANY;
        case 0x00A9001F: return IDS_CONTACT_FIELD_CUSTOMER_ID;
        default: return 0;
    }
}
