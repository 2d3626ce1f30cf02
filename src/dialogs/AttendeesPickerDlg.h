// CAttendeesPickerDlg: edits the attendees of an appointment. The attendees
// show in a list (name left, address right); Add picks a contact's e-mail
// address with the device's contact chooser, Remove takes the selected one
// out. The appointment's attendee list changes only on Done after an add or
// remove. A picker opened on an appointment without attendees goes straight
// to the contact chooser.
#pragma once

#include "dialogs/AttendeesListView.h"
#include "pim/AttendeeList.h"
#include "ui/DialogWnd.h"

constexpr UINT CMD_ATTENDEE_ADD = 12200;
constexpr UINT CMD_ATTENDEE_REMOVE = 14010;

class CAttendeesPickerDlg : public CDialogWnd {
public:
    static constexpr int kListId = 2000;
    // Characters kept of a chosen contact's name and address.
    static constexpr int kMaxChars = 1023;

    // 1 when the attendees were changed and confirmed (`attendees` then
    // holds the edited list), else 0; 0 without a list.
    int Show(HWND parent, CAttendeeList* attendees);

protected:
    BOOL OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam, DWORD flags) override;
    void Layout(HWND dialog, const RECT& area) override;
    void OnSetFocus(HWND losing) override;
    LRESULT OnNotify(HWND dialog, NMHDR* header, HWND sender, UINT_PTR senderId, UINT code) override;
    // Back ends the picker as Done does.
    void OnHotKey(HWND dialog, int id, UINT modifiers, UINT virtualKey) override;
    void OnCommand(HWND dialog, int id, HWND control, UINT code) override;

private:
    void CreateSoftKeys(HWND dialog);
    void AddAttendee();
    void RemoveAttendee();
    void Confirm();

    CAttendeeList* attendees = nullptr;  // the caller's, for the run
    CAttendeesListView listView;
    BOOL changed = FALSE;
};
