// The contact summary card: the device's read-only view of one contact, a
// full-screen window of the class "CONTACTS_SUMMARY_CARD" with the contact's
// name, company and title, then one line per number, address and e-mail it
// has. It runs modally on the calling thread and ends with OK or Back.
#pragma once

#include <string>
#include <vector>

#include "platform/poom.h"
#include "platform/user.h"

namespace pal::pim {

class ContactCard {
public:
    struct Line {
        std::u16string label;  // "Mobile", "Work address"
        std::u16string value;  // an address's lines joined by ", "
    };

    // Reads what the card shows from `contact` (its saved or edited values).
    explicit ContactCard(IContact& contact);
    // S_OK once the user closed it; E_FAIL when the window could not be made.
    HRESULT Run(HWND owner);

    const std::u16string& Name() const { return name_; }
    const std::vector<Line>& Lines() const { return lines_; }

    ContactCard(const ContactCard&) = delete;
    ContactCard& operator=(const ContactCard&) = delete;

private:
    static INT_PTR CALLBACK Procedure(HWND card, UINT message, WPARAM wParam, LPARAM lParam);
    void Layout(HWND card) const;

    std::u16string name_;     // never empty: "(No name)" stands in
    std::u16string company_;  // company, and the job title after a comma
    std::vector<Line> lines_;
};

}  // namespace pal::pim
