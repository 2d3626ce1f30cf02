/*
 * Keeps two lists of an appointment's attendees: the recipients last read from the item, and an
 * edited list meant to replace them. An edit starts empty and is filled entry by entry up to a set
 * capacity. Saving writes only the differences between the two lists to the item's recipients, so
 * the loaded list has to be read beforehand for removals to be found. Saving changes neither list
 * and does not end the edit.
 */
#include "pim/AttendeeList.h"

#include <algorithm>

#include "pim/ComRef.h"
#include "platform/crt.h"

namespace {

bool HasAddress(const std::vector<CAttendee>& list, const WCHAR* address) {
    return std::any_of(list.begin(), list.end(),
                       [address](const CAttendee& a) { return _wcsicmp(a.address, address) == 0; });
}

}  // namespace

void CAttendeeList::Clear() {
    loaded.clear();
    edited.clear();
    editedCapacity = 0;
    editing = FALSE;
}

// FALSE means a failed read or no recipients, with the loaded list left empty either way.
// Recipients that cannot be fetched are skipped, so indexes may not follow the item's positions:
// if position 2 fails, position 3 lands at index 1.
BOOL CAttendeeList::Load() {
    loaded.clear();
    if (!item) return FALSE;
    CComRef<IRecipients> recipients;
    if (FAILED(item->get_Recipients(recipients.Out())) || !recipients) return FALSE;
    int count = 0;
    if (FAILED(recipients->get_Count(&count)) || count <= 0) return FALSE;
    loaded.reserve(static_cast<size_t>(count));
    for (int i = 1; i <= count; ++i) {
        CComRef<IRecipient> recipient;
        if (FAILED(recipients->Item(i, recipient.Out())) || !recipient) continue;
        CBstr name, address;
        recipient->get_Address(address.Out());
        recipient->get_Name(name.Out());
        loaded.push_back({CeString(name.Text()), CeString(address.Text())});
    }
    return TRUE;
}

BOOL CAttendeeList::Save() {
    if (!editing || !item) return FALSE;
    CComRef<IRecipients> recipients;
    if (FAILED(item->get_Recipients(recipients.Out())) || !recipients) return FALSE;
    BOOL changed = FALSE;
    int count = 0;
    recipients->get_Count(&count);
    // From the last to the first, so the positions still to visit stay put.
    // Recipients are matched by address as they are now, not by the
    // positions they had when loaded.
    std::vector<CeString> present;
    for (int i = count; i >= 1; --i) {
        CComRef<IRecipient> recipient;
        if (FAILED(recipients->Item(i, recipient.Out())) || !recipient) continue;
        CBstr address;
        recipient->get_Address(address.Out());
        // Only a recipient both loaded and dropped from the edit goes. With A and B loaded, B and
        // C edited, and A, B and D now on the item, A is removed, C is added, and D, unknown to
        // the loaded list, stays.
        if (HasAddress(loaded, address.Text()) && !HasAddress(edited, address.Text())) {
            if (SUCCEEDED(recipients->Remove(i))) changed = TRUE;
        } else {
            present.emplace_back(address.Text());
        }
    }
    for (const CAttendee& attendee : edited) {
        const bool there = std::any_of(present.begin(), present.end(),
                                       [&attendee](const CeString& a) { return _wcsicmp(a, attendee.address) == 0; });
        if (there) continue;
        CComRef<IRecipient> recipient;
        CBstr name(attendee.name);
        CBstr address(attendee.address);
        if (FAILED(recipients->Add(name.Get(), recipient.Out())) || !recipient) continue;
        recipient->put_Address(address.Get());
        // Noted at once, so a second edited entry with the same address is not added again.
        present.emplace_back(attendee.address);
        changed = TRUE;
    }
    return changed;
}

const CAttendee* CAttendeeList::GetAt(int index) const {
    if (index < 0 || index >= static_cast<int>(loaded.size())) return nullptr;
    return &loaded[static_cast<size_t>(index)];
}

void CAttendeeList::BeginEdit(int capacity) {
    editing = TRUE;
    edited.clear();
    editedCapacity = capacity > 0 ? capacity : 0;
    // Room for the full capacity is reserved here, so AddEdited never reallocates and pointers
    // from GetCurrent into the edited list hold until the next BeginEdit or Clear.
    edited.reserve(static_cast<size_t>(editedCapacity));
}

void CAttendeeList::AddEdited(const CAttendee* attendee) {
    if (!attendee || static_cast<int>(edited.size()) >= editedCapacity) return;
    edited.push_back(*attendee);
}

const CAttendee* CAttendeeList::GetCurrent(int* countOut) const {
    if (!edited.empty()) {
        if (countOut) *countOut = static_cast<int>(edited.size());
        return edited.data();
    }
    if (countOut) *countOut = editing ? 0 : static_cast<int>(loaded.size());
    return loaded.empty() ? nullptr : loaded.data();
}
