// The contact chooser's dialog: a search field over the list of contacts
// and, once a contact with several values of the required properties is
// chosen, the list of those values. Run modally on the calling thread by
// the dialog manager, built from the layer's own controls.
//
// Steps:
//   Contacts  the search field and the contacts matching it; choosing one
//             ends the run (no value wanted, or exactly one), moves to
//             Values (several), or is refused with a line saying why (none).
//   Values    the chosen contact's values; choosing one ends the run,
//             Cancel goes back to Contacts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pim/poom/ContactChoices.h"
#include "platform/poom.h"
#include "platform/user.h"

namespace pal::pim {

class ContactChooserDialog {
public:
    struct Picked {
        CEOID oid = 0;
        std::u16string name;
        CEPROPID property = 0;  // 0 when no value was wanted
        std::u16string value;
    };
    enum class Outcome { Picked, Cancelled, Failed };

    ContactChooserDialog(const CHOOSECONTACT& request, std::vector<ContactChoice> choices);
    Outcome Run();
    const Picked& Result() const { return picked_; }

    ContactChooserDialog(const ContactChooserDialog&) = delete;
    ContactChooserDialog& operator=(const ContactChooserDialog&) = delete;

private:
    enum class Step { Contacts, Values };
    static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK SearchFieldProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Initialise();
    void Layout();
    void ShowContacts();
    void ShowValues();
    void AddRow(const std::u16string& text, int index);
    void Choose(int row);  // a row of the list, as shown
    void Finish(const ContactChoice& contact, const ContactValue* value);
    int SelectedRow() const;

    const HWND owner_;
    const std::u16string title_;
    const std::u16string valuePrompt_;
    const std::u16string startSearch_;
    const bool wantValue_;    // a value of the required properties is chosen too
    const bool hideRefused_;  // CCF_FILTERREQUIREDPROPERTIES
    std::vector<ContactChoice> choices_;
    HWND dialog_ = nullptr;  // while it runs
    WNDPROC searchFieldBase_ = nullptr;
    Step step_ = Step::Contacts;
    int contact_ = -1;  // Values: the index of the contact in choices_
    Picked picked_;
};

}  // namespace pal::pim
