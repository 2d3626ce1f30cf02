// CAttendeesListView: the one-column list of the attendee picker, drawn by
// the view itself: each row the attendee's name on the left and the e-mail
// address on the right, cut at its end to fit. The list keeps its own copy
// of the attendees; each item's parameter points at its record there.
#pragma once

#include <vector>

#include "dialogs/OwnerDrawnList.h"
#include "pim/AttendeeList.h"
#include "platform/commctrl.h"
#include "platform/user.h"

class CAttendeesListView {
public:
    static constexpr DWORD kDefaultStyle = OwnerDrawnList::kDefaultStyle;
    static constexpr DWORD kDefaultExStyle = OwnerDrawnList::kDefaultExStyle;

    CAttendeesListView() = default;
    virtual ~CAttendeesListView() = default;
    CAttendeesListView(const CAttendeesListView&) = delete;
    CAttendeesListView& operator=(const CAttendeesListView&) = delete;

    // The "SysListView32" child `controlId` of `parent` over its client area
    // (style and extended style 0: the defaults above), emptied, with one
    // column. Null when it could not be made.
    HWND Create(HWND parent, HINSTANCE instance, UINT controlId, DWORD style = 0, DWORD exStyle = 0);
    HWND GetHandle() const { return list; }

    // The list shows `attendees` (`count` of them; null: none) in order.
    // FALSE, with the list as it was, when there is no memory for them.
    BOOL SetAttendees(const CAttendee* attendees, int count);
    // Appends one attendee; the rows are made again. FALSE, with the list
    // as it was, when there is no memory for it.
    BOOL Append(const CAttendee& attendee);
    // Removes the selected attendee; FALSE when none is selected.
    BOOL RemoveSelected();
    int GetCount() const { return static_cast<int>(records.size()); }
    // Null outside 0 .. count - 1.
    const CAttendee* GetAt(int index) const;
    int GetSelectedIndex() const;
    void SelectAndFocus(int index);

    void Move(const RECT& area);
    // Recomputes the drawing width and the column's width.
    void UpdateColumnWidth();
    // The answer to a notification of the list (WM_NOTIFY).
    LRESULT OnNotify(NMHDR* header);

protected:
    // Draws one row at its post-paint stage; the answer to NM_CUSTOMDRAW.
    virtual LRESULT OnCustomDraw(NMLVCUSTOMDRAW& draw);

private:
    void Clear();
    void FillRows();
    void OnItemChanged(const NMLISTVIEW& change);

    HWND list = nullptr;
    int drawWidth = 0;      // pixels: the screen's width less the scroll bar when one shows
    int lastSelected = -1;  // -1: none yet
    std::vector<CAttendee> records;
};
