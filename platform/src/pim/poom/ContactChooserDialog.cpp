/*
 * Runs a modal dialog in which the user narrows a contact list by typing, picks a contact and, if
 * needed, one of its values. Procedure ties the window to the object and passes messages to
 * Handle, which rebuilds the list on typing and sends a choice to Choose. ShowContacts and
 * ShowValues refill the same list control, and step_ says which of the two it holds. Each row
 * carries an index into the matching vector, so step_ and the rows must change together. Finish
 * stores the pick in picked_ before it ends the dialog.
 */
#include "pim/poom/ContactChooserDialog.h"

#include <algorithm>

#include "listview/ListViewControl.h"
#include "platform/commctrl.h"
#include "platform/shell.h"
#include "user/DialogBox.h"
#include "user/ShellLook.h"

namespace pal::pim {

namespace {

constexpr WORD kPromptId = 100;
constexpr WORD kSearchId = 101;
constexpr WORD kListId = 102;
constexpr WORD kStatusId = 103;

constexpr const char16_t* kDefaultTitle = u"Choose Contact";
constexpr const char16_t* kSearchPrompt = u"Search:";
constexpr const char16_t* kDefaultValuePrompt = u"Choose a number or address:";

DialogItemTemplate Item(WORD id, const char16_t* cls, DWORD style, const char16_t* text = u"") {
    DialogItemTemplate item;
    item.id = id;
    item.style = WS_CHILD | WS_VISIBLE | style;
    item.units = {0, 0, 10, 10};  // laid out in pixels once the dialog has its size
    item.windowClass.text = cls;
    item.text.text = text;
    return item;
}

// Only a null pointer takes the fallback; an empty string from the caller stays empty.
std::u16string OrDefault(LPCWSTR text, const char16_t* fallback) { return text ? text : fallback; }

}  // namespace

// Copies the request's texts, so its strings need not outlive the constructor. A value is asked
// for only when properties are required and CCF_CHOOSECONTACTONLY is not set.
ContactChooserDialog::ContactChooserDialog(const CHOOSECONTACT& request, std::vector<ContactChoice> choices)
    : owner_(request.hwndOwner),
      title_(OrDefault(request.lpstrTitle, kDefaultTitle)),
      valuePrompt_(OrDefault(request.lpstrChoosePropertyText, kDefaultValuePrompt)),
      startSearch_(OrDefault(request.lpstrIncrementalFilter, u"")),
      wantValue_(!(request.dwFlags & CCF_CHOOSECONTACTONLY) && request.cRequiredProperties > 0),
      hideRefused_((request.dwFlags & CCF_FILTERREQUIREDPROPERTIES) != 0),
      choices_(std::move(choices)) {}

ContactChooserDialog::Outcome ContactChooserDialog::Run() {
    // The template creates a SysListView32, so its class must be registered before the dialog is
    // built.
    ListViewControl::RegisterListViewClass();
    DialogTemplate dialog;
    dialog.style = WS_POPUP | WS_CAPTION;
    dialog.units = {0, 0, 160, 200};
    dialog.title = title_;
    dialog.items.push_back(Item(kPromptId, u"STATIC", 0, kSearchPrompt));
    dialog.items.push_back(Item(kSearchId, u"EDIT", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL));
    // LVS_SHOWSELALWAYS keeps the selected row visible while the focus stays in the search field.
    dialog.items.push_back(
        Item(kListId, u"SysListView32",
             WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER));
    dialog.items.push_back(Item(kStatusId, u"STATIC", 0));
    dialog.items.push_back(Item(IDOK, u"BUTTON", WS_TABSTOP | BS_DEFPUSHBUTTON, u"Select"));
    dialog.items.push_back(Item(IDCANCEL, u"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, u"Cancel"));
    const INT_PTR result =
        DialogBox::Run(nullptr, dialog, owner_, &ContactChooserDialog::Procedure, reinterpret_cast<LPARAM>(this));
    dialog_ = nullptr;
    if (result < 0) return Outcome::Failed;
    return result == IDOK ? Outcome::Picked : Outcome::Cancelled;
}

INT_PTR CALLBACK ContactChooserDialog::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<ContactChooserDialog*>(lParam);
        SetWindowLongPtrW(dialog, DWL_USER, lParam);
        // Set before Initialise, which finds its controls through dialog_. The window's DWL_USER
        // is set earlier still, because the search field's procedure reads the object from there.
        self->dialog_ = dialog;
        self->Initialise();
        return FALSE;  // the focus is set
    }
    auto* self = reinterpret_cast<ContactChooserDialog*>(GetWindowLongPtrW(dialog, DWL_USER));
    // Messages that arrive before WM_INITDIALOG find no object yet and are left to the dialog
    // manager.
    if (!self || self->dialog_ != dialog) return FALSE;
    return self->Handle(message, wParam, lParam);
}

// Up and Down in the search field move through the list, so that the
// search and the choice need no change of focus.
LRESULT CALLBACK ContactChooserDialog::SearchFieldProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    // The edit control holds no pointer of its own; the object is found through its parent dialog.
    const HWND dialog = GetParent(edit);
    auto* self = reinterpret_cast<ContactChooserDialog*>(GetWindowLongPtrW(dialog, DWL_USER));
    if (!self) return DefWindowProcW(edit, message, wParam, lParam);
    if (message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN))
        return SendMessageW(GetDlgItem(dialog, kListId), message, wParam, lParam);
    return CallWindowProcW(self->searchFieldBase_, edit, message, wParam, lParam);
}

void ContactChooserDialog::Initialise() {
    SHINITDLGINFO init{SHIDIM_FLAGS, dialog_, SHIDIF_SIZEDLGFULLSCREEN};
    SHInitDialog(&init);
    const HWND search = GetDlgItem(dialog_, kSearchId);
    // The previous procedure is kept because SearchFieldProcedure passes on to it whatever it does
    // not redirect.
    searchFieldBase_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(search, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&SearchFieldProcedure)));
    const HWND list = GetDlgItem(dialog_, kListId);
    // LVS_EX_ONECLICKACTIVATE makes a single tap send LVN_ITEMACTIVATE, which Handle takes as a
    // choice.
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_ONECLICKACTIVATE);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    // Only a starting width: Layout, called next, fits the column to the list, so the column must
    // exist by then. Report view shows no rows without one.
    column.cx = 100;
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    Layout();
    SetWindowTextW(search, startSearch_.c_str());
    // Fills the list whether or not setting the text has already raised EN_CHANGE. ShowContacts
    // starts from an empty list, so running it twice adds no duplicates.
    ShowContacts();
    // Equal start and end put the caret after the preset text, so typing extends it instead of
    // replacing it.
    SendMessageW(search, EM_SETSEL, startSearch_.size(), static_cast<LPARAM>(startSearch_.size()));
    SetFocus(search);
}

// Prompt and search field are placed from the top, buttons and status line from the bottom, and
// the list takes what is left. If Scaled left its numbers unchanged, a client of 240 by 268 would
// put the list at 50, the status at 216 and the buttons at 240, with a list height of 216 - 4 - 50
// = 162. On a short client the list keeps at least one line's height.
void ContactChooserDialog::Layout() {
    RECT client{};
    GetClientRect(dialog_, &client);
    const int gap = look::Scaled(4);
    const int line = look::Scaled(20);
    const int width = std::max(0, static_cast<int>(client.right) - 2 * gap);
    const int buttonWidth = std::max(0, (width - gap) / 2);
    int y = gap;
    MoveWindow(GetDlgItem(dialog_, kPromptId), gap, y, width, line, TRUE);
    y += line;
    MoveWindow(GetDlgItem(dialog_, kSearchId), gap, y, width, line + look::Scaled(2), TRUE);
    y += line + look::Scaled(2) + gap;
    const int buttonsTop = static_cast<int>(client.bottom) - gap - line - look::Scaled(4);
    const int statusTop = buttonsTop - gap - line;
    MoveWindow(GetDlgItem(dialog_, kListId), gap, y, width, std::max(line, statusTop - gap - y), TRUE);
    MoveWindow(GetDlgItem(dialog_, kStatusId), gap, statusTop, width, line, TRUE);
    MoveWindow(GetDlgItem(dialog_, IDOK), gap, buttonsTop, buttonWidth, line + look::Scaled(4), TRUE);
    MoveWindow(GetDlgItem(dialog_, IDCANCEL), gap + buttonWidth + gap, buttonsTop, buttonWidth, line + look::Scaled(4),
               TRUE);
    SendMessageW(GetDlgItem(dialog_, kListId), LVM_SETCOLUMNWIDTH, 0, std::max(0, width - look::Scaled(4)));
}

void ContactChooserDialog::AddRow(const std::u16string& text, int index) {
    const HWND list = GetDlgItem(dialog_, kListId);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    item.pszText = const_cast<LPWSTR>(text.c_str());
    // The row number alone does not identify a contact, because filtering leaves some out. Choose
    // reads this index back.
    item.lParam = index;
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

// Rebuilds the contact step from the text now in the search field. ShowValues only hides that
// field, so coming back from the values restores the same filter.
void ContactChooserDialog::ShowContacts() {
    step_ = Step::Contacts;
    contact_ = -1;
    const HWND list = GetDlgItem(dialog_, kListId);
    const HWND search = GetDlgItem(dialog_, kSearchId);
    SetDlgItemTextW(dialog_, kPromptId, kSearchPrompt);
    ShowWindow(search, SW_SHOW);
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    const int length = GetWindowTextLengthW(search);
    // One extra character makes room for the terminator GetWindowTextW writes; the resize by its
    // return value drops it again.
    std::u16string typed(static_cast<std::size_t>(length) + 1, u'\0');
    typed.resize(static_cast<std::size_t>(GetWindowTextW(search, typed.data(), length + 1)));
    for (std::size_t i = 0; i < choices_.size(); ++i) {
        const ContactChoice& choice = choices_[i];
        // Contacts are hidden only when a value is wanted. Otherwise they stay, and Choose refuses
        // the ones that do not qualify.
        if (hideRefused_ && wantValue_ && !choice.qualifies) continue;
        if (MatchesSearch(choice, typed)) AddRow(choice.listed, static_cast<int>(i));
    }
    const bool none = SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == 0;
    SetDlgItemTextW(dialog_, kStatusId, none ? u"No matching contacts." : u"");
    if (!none) {
        // Selecting the first match lets Select work without touching the list and gives Up and
        // Down a starting point.
        LVITEMW state{};
        state.state = state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
    }
}

// Needs contact_ to be a valid index into choices_; Choose sets it just before the call and comes
// here only with two or more values.
void ContactChooserDialog::ShowValues() {
    step_ = Step::Values;
    const HWND list = GetDlgItem(dialog_, kListId);
    SetDlgItemTextW(dialog_, kPromptId, valuePrompt_.c_str());
    ShowWindow(GetDlgItem(dialog_, kSearchId), SW_HIDE);
    SetDlgItemTextW(dialog_, kStatusId, choices_[static_cast<std::size_t>(contact_)].name.c_str());
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    const auto& values = choices_[static_cast<std::size_t>(contact_)].values;
    for (std::size_t i = 0; i < values.size(); ++i)
        AddRow(values[i].label + u": " + values[i].value, static_cast<int>(i));
    LVITEMW state{};
    state.state = state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
    // The search field is hidden in this step, so the focus must move to a visible control.
    SetFocus(list);
}

int ContactChooserDialog::SelectedRow() const {
    // Starting from -1 searches from the first row. The result is -1 when nothing is selected,
    // which Choose ignores.
    return static_cast<int>(
        SendMessageW(GetDlgItem(dialog_, kListId), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// Both the Select button and a tapped row end up here. The row's lParam is read first and its
// meaning then depends on step_: a value of the current contact or an entry in choices_.
void ContactChooserDialog::Choose(int row) {
    if (row < 0) return;
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    if (!SendMessageW(GetDlgItem(dialog_, kListId), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return;
    const auto index = static_cast<std::size_t>(item.lParam);
    if (step_ == Step::Values) {
        const ContactChoice& contact = choices_[static_cast<std::size_t>(contact_)];
        if (index < contact.values.size()) Finish(contact, &contact.values[index]);
        return;
    }
    if (index >= choices_.size()) return;
    const ContactChoice& contact = choices_[index];
    // Tested before the refusal below, so a contact without any values can still be picked when
    // none is wanted.
    if (!wantValue_) return Finish(contact, nullptr);
    if (!contact.qualifies || contact.values.empty()) {
        // Refused: the list stays for another choice.
        MessageBeep(MB_ICONEXCLAMATION);
        const std::u16string why = contact.name + u" has no number or address to choose.";
        SetDlgItemTextW(dialog_, kStatusId, why.c_str());
        return;
    }
    // A single value needs no second step: a contact with only E-mail ends the run here, while one
    // with E-mail and E-mail 2 goes on to ShowValues.
    if (contact.values.size() == 1) return Finish(contact, &contact.values[0]);
    contact_ = static_cast<int>(index);
    ShowValues();
}

// Copies the pick, so Result stays valid after the dialog has closed. A null `value` means only
// the contact was wanted and leaves property 0 with an empty text.
void ContactChooserDialog::Finish(const ContactChoice& contact, const ContactValue* value) {
    picked_.oid = contact.oid;
    picked_.name = contact.name;
    picked_.property = value ? value->id : 0;
    picked_.value = value ? value->value : u"";
    EndDialog(dialog_, IDOK);
}

INT_PTR ContactChooserDialog::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE: Layout(); return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case kSearchId:
                    // ShowContacts reads the search text but does not change it, so refilling the
                    // list raises no further EN_CHANGE.
                    if (HIWORD(wParam) == EN_CHANGE && step_ == Step::Contacts) ShowContacts();
                    return TRUE;
                case IDOK: Choose(SelectedRow()); return TRUE;
                case IDCANCEL:
                    if (step_ == Step::Values) {
                        // ShowContacts makes the search field visible again, so it has to run
                        // before the field takes the focus.
                        ShowContacts();
                        SetFocus(GetDlgItem(dialog_, kSearchId));
                    } else {
                        EndDialog(dialog_, IDCANCEL);
                    }
                    return TRUE;
                default: return FALSE;
            }
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            // The code is checked before the cast, because only some notifications carry an
            // NMITEMACTIVATE behind the header.
            if (header && header->idFrom == kListId && header->code == LVN_ITEMACTIVATE)
                Choose(reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem);
            return TRUE;
        }
        default: return FALSE;
    }
}

}  // namespace pal::pim
