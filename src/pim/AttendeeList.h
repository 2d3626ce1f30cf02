// CAttendeeList: the attendees (recipients) of one appointment, as loaded
// from the store and, once the attendee picker ran, as edited. Saving
// writes the difference back; attendees are told apart by their address,
// compared ignoring case. Each appointment wrapper holds one; not shared
// between threads.
#pragma once

#include <vector>

#include "platform/poom.h"
#include "utilities/CeString.h"

struct CAttendee {
    CeString name;
    CeString address;
};

class CAttendeeList {
public:
    CAttendeeList() = default;
    CAttendeeList(const CAttendeeList&) = delete;
    CAttendeeList& operator=(const CAttendeeList&) = delete;

    // Both lists emptied, not being edited.
    void Clear();
    // The recipients of `item` (set before) as the loaded list; FALSE
    // without an item or recipients.
    BOOL Load();
    // Writes the edit into the recipients of `item`: the recipients whose
    // address the loaded list had and the edit has not are removed (found
    // by address in the recipients as they are now), and the edited
    // addresses the recipients lack are added. TRUE when anything changed;
    // FALSE without an edit.
    BOOL Save();
    // The loaded attendee, null outside 0 .. loaded count - 1.
    const CAttendee* GetAt(int index) const;
    int GetLoadedCount() const { return static_cast<int>(loaded.size()); }
    // Starts an edit of up to `capacity` attendees (none yet).
    void BeginEdit(int capacity);
    // Appends to the edit while it has room; null is ignored.
    void AddEdited(const CAttendee* attendee);
    BOOL IsEdited() const { return editing; }
    // The edit when it has attendees; else the loaded list, with no
    // attendees while being edited (all were removed).
    const CAttendee* GetCurrent(int* countOut) const;

    // The store appointment the lists belong to; set by the wrapper before
    // Load and Save, not owned.
    IAppointment* item = nullptr;

private:
    BOOL editing = FALSE;
    int editedCapacity = 0;
    std::vector<CAttendee> loaded;
    std::vector<CAttendee> edited;
};
