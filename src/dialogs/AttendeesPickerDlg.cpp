/*
 * Runs a full-screen dialog that edits a copy of an appointment's attendees. Opening copies the
 * current attendees into the list view; adding and removing work on that copy and set the changed
 * flag. Done after a change writes the whole copy back to the caller's list, while Cancel, or Done
 * without a change, leaves that list untouched. The caller's list is borrowed and used only while
 * the modal loop runs.
 */
#include "dialogs/AttendeesPickerDlg.h"

#include <string>

#include "dialogs/SoftKeyMenu.h"
#include "platform/crt.h"
#include "platform/ole.h"
#include "platform/poom.h"
#include "ui/UiServices.h"
#include "utilities/ResourceIds.h"
#include "utilities/ScopedHandle.h"

namespace {

bool IsHighSurrogate(WCHAR c) { return c >= 0xD800 && c <= 0xDBFF; }

// At most `maxChars` characters of `text`, never half a surrogate pair.
CeString Cut(const WCHAR* text, int maxChars) {
    if (text == nullptr) return CeString();
    int length = static_cast<int>(wcslen(text));
    if (length > maxChars) {
        // With a limit of 1023, a text of 1024 units is cut to 1023, or to 1022 when unit 1022 is
        // a high surrogate.
        length = maxChars;
        if (IsHighSurrogate(text[length - 1])) --length;
    }
    // The temporary string supplies the terminator at the cut, which the source text does not have
    // there.
    return CeString(std::u16string(text, static_cast<size_t>(length)).c_str());
}

}  // namespace

int CAttendeesPickerDlg::Show(HWND parent, CAttendeeList* attendeeList) {
    if (attendeeList == nullptr) return 0;
    attendees = attendeeList;
    changed = FALSE;
    const INT_PTR result =
        DoModal(parent, ProgramModule(), IDD_FULL_SCREEN, DialogText(IDS_TITLE_ATTENDEES), TRUE, IDI_ATTENDEES);
    attendees = nullptr;
    return result == 1 ? 1 : 0;
}

BOOL CAttendeesPickerDlg::OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam, DWORD flags) {
    CDialogWnd::OnInitDialog(dialog, wParam, lParam, flags);
    CreateSoftKeys(dialog);
    listView.Create(dialog, ProgramModule(), kListId);
    int count = 0;
    const CAttendee* current = attendees->GetCurrent(&count);
    listView.SetAttendees(current, count);
    LayoutNow();
    listView.SelectAndFocus(0);
    // Posted rather than called, so that the dialog finishes its set-up before the contact chooser
    // starts its own loop.
    if (listView.GetCount() == 0) PostMessageW(dialog, WM_COMMAND, CMD_ATTENDEE_ADD, 0);
    return TRUE;
}

void CAttendeesPickerDlg::CreateSoftKeys(HWND dialog) {
    ScopedMenu popup(CreatePopupMenu());
    AppendCommand(popup.Get(), CMD_ATTENDEE_ADD, IDS_MENU_ADD_ATTENDEE);
    AppendCommand(popup.Get(), CMD_ATTENDEE_REMOVE, IDS_MENU_REMOVE);
    AppendCommand(popup.Get(), CMD_CANCEL, IDS_SOFTKEY_CANCEL);
    ScopedMenu menu(CreateMenu());
    AppendCommand(menu.Get(), CMD_DONE, IDS_SOFTKEY_DONE);
    AppendPopup(menu.Get(), popup, IDS_SOFTKEY_MENU);
    // As soon as the bar exists the menu belongs to it; on failure ScopedMenu destroys the menu.
    if (CreateMenuBar(dialog, nullptr, reinterpret_cast<UINT_PTR>(menu.Get()), FALSE, SHCMBF_HMENU) != nullptr)
        menu.Release();
}

void CAttendeesPickerDlg::Layout(HWND, const RECT& area) { listView.Move(area); }

void CAttendeesPickerDlg::OnSetFocus(HWND) {
    if (listView.GetHandle() != nullptr) SetFocus(listView.GetHandle());
}

LRESULT CAttendeesPickerDlg::OnNotify(HWND dialog, NMHDR* header, HWND, UINT_PTR senderId, UINT) {
    if (senderId != static_cast<UINT_PTR>(kListId)) return 0;
    // A dialog procedure hands back a notification's answer through DWL_MSGRESULT, and TRUE makes
    // the dialog manager use it. Without this the list would not get its custom-draw and gesture
    // answers.
    SetWindowLongW(dialog, DWL_MSGRESULT, static_cast<LONG>(listView.OnNotify(header)));
    return TRUE;
}

void CAttendeesPickerDlg::AddAttendee() {
    static const CEPROPID kEmailAddress[] = {PIMPR_ALL_EMAIL};
    // Zeroed, so strings the chooser does not fill in stay null; Cut turns null into an empty
    // string.
    CHOOSECONTACT choose{};
    choose.cbSize = sizeof choose;
    choose.dwFlags = CCF_ENABLEGAL | CCF_RETURNPROPERTYVALUE | CCF_RETURNCONTACTNAME | CCF_HIDENEW;
    choose.cRequiredProperties = 1;
    choose.rgpropidRequiredProperties = kEmailAddress;
    const HRESULT result = ChooseContact(&choose);
    CAttendee chosen;
    chosen.name = Cut(choose.bstrContactName, kMaxChars);
    chosen.address = Cut(choose.bstrPropertyValueSelected, kMaxChars);
    // Freed before the checks below, so the early return does not leak them; `chosen` has its own
    // copies by now.
    SysFreeString(choose.bstrContactName);
    SysFreeString(choose.bstrPropertyValueSelected);
    // The chooser ran its own loop: the picker may have gone meanwhile.
    if (!SUCCEEDED(result) || window == nullptr || !IsWindow(window)) return;
    changed = TRUE;
    listView.Append(chosen);
    listView.SelectAndFocus(listView.GetCount() - 1);
}

void CAttendeesPickerDlg::RemoveAttendee() {
    if (listView.RemoveSelected()) changed = TRUE;
}

void CAttendeesPickerDlg::Confirm() {
    // The flag records actions, not differences: adding an attendee and removing the same one
    // again still counts as a change.
    if (!changed) {
        EndModal(0);
        return;
    }
    // The edited list is rebuilt from all rows in the order shown, not patched with the single
    // changes.
    attendees->BeginEdit(listView.GetCount());
    for (int index = 0; index < listView.GetCount(); ++index) attendees->AddEdited(listView.GetAt(index));
    EndModal(1);
}

void CAttendeesPickerDlg::OnHotKey(HWND, int, UINT modifiers, UINT virtualKey) {
    if (virtualKey == VK_TBACK && (modifiers & MOD_KEYUP) != 0) Confirm();
}

void CAttendeesPickerDlg::OnCommand(HWND, int id, HWND, UINT) {
    switch (id) {
        case IDOK:
        case CMD_DONE: Confirm(); break;
        case IDCANCEL:
        case CMD_CANCEL: EndModal(0); break;
        case CMD_ATTENDEE_ADD: AddAttendee(); break;
        case CMD_ATTENDEE_REMOVE: RemoveAttendee(); break;
        default: break;
    }
}
