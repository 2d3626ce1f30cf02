// The Contacts view's type-to-find: which contacts a typed text finds, and
// where in a contact's texts it shows.
//
// A typed character must begin a word of the contact's name, of its
// preferred number or address (the first non-empty one without a
// preference), or, with "Contacts.SmartSearch", of one of the extra search
// fields. Each contact keeps a match word: bit k - 1 set when it matched the
// first k typed characters, so Backspace widens the list again without a new
// search. The prepared texts are cached in the contact.
//
// Threads: the caller holds the contact list's lock, which guards the
// contacts' marks and caches (every reader of them holds it too).
#pragma once

#include "pim/OutlookMobileContact.h"

class COutlookMobileContactList;

// The search settings, read once per keystroke.
struct CContactSearchFields {
    BOOL smartSearch = FALSE;
    CEPROPID extra[3] = {0, 0, 0};  // 0: none
};

// The settings as the options say now.
CContactSearchFields ReadContactSearchFields();

// Whether the contact matches `typed` (length characters, already upper-cased
// or turned into key digits): name, second field, then the extra fields.
// Prepares what it needs into the contact's caches.
BOOL ContactMatches(COutlookMobileContact& contact, const WCHAR* typed, int length, const CContactSearchFields& fields);
// The contact's match word for every level of `typed` from scratch: bit k - 1
// for each k up to length it matches (levels stop at the first that fails).
DWORD ContactMatchWord(COutlookMobileContact& contact, const WCHAR* typed, int length,
                       const CContactSearchFields& fields);
// One more typed level over the list: every visible contact that matched
// the level before gets bit (length - 1) when it matches `typed`. The number
// of contacts matching all `length` characters. Takes the list's lock.
int ApplySearchLevel(COutlookMobileContactList& list, const WCHAR* typed, int length,
                     const CContactSearchFields& fields);
// Backspace to `length` characters: bit `length` of every contact cleared.
// The number still matching (every visible one at length 0).
int RemoveSearchLevel(COutlookMobileContactList& list, int length);
// Every contact's match word made again for `typed` (after a reload, which
// empties the marks). Takes the list's lock.
void RematchAll(COutlookMobileContactList& list, const WCHAR* typed, int length, const CContactSearchFields& fields);

// The contact's second field: its preferred number or address, else the
// first non-empty one; the property in *idOut (0 when none).
const WCHAR* ContactSecondField(const COutlookMobileContact& contact, CEPROPID* idOut);
// The label language text of an extra search field's property, 0 for none.
UINT ExtraFieldLabel(CEPROPID id);
