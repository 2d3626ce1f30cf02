// The contact form: the device's editor of one contact's main fields
// (names, company, the usual numbers, e-mail, web page, home address,
// birthday and notes), a full-screen window of the class
// "CONTACTS_EDIT_FORM". It runs modally on the calling thread; OK writes
// the fields back and saves the contact through the store, Back leaves it
// as it was.
#pragma once

#include <string>
#include <vector>

#include "platform/poom.h"
#include "platform/user.h"

namespace pal::pim {

class ContactForm {
public:
    using Getter = HRESULT (STDMETHODCALLTYPE IContact::*)(BSTR*);
    using Setter = HRESULT (STDMETHODCALLTYPE IContact::*)(BSTR);

    struct Field {
        const char16_t* label;
        Getter get;
        Setter put;
        std::u16string value;  // as read, then as typed
    };

    // Reads the fields from `contact`, which must outlive the form.
    explicit ContactForm(IContact& contact);
    // S_OK once saved; S_FALSE when the form was left with Back; the
    // store's error when the save failed (the contact keeps the edits);
    // E_FAIL when the window could not be made.
    HRESULT Run(HWND owner);

    const std::vector<Field>& Fields() const { return fields_; }
    // The birthday as the form shows it, "YYYY-MM-DD", empty for none.
    const std::u16string& Birthday() const { return birthday_; }

    ContactForm(const ContactForm&) = delete;
    ContactForm& operator=(const ContactForm&) = delete;

private:
    static INT_PTR CALLBACK Procedure(HWND form, UINT message, WPARAM wParam, LPARAM lParam);
    void Layout(HWND form) const;
    // The texts typed back into the contact; FALSE when the birthday is no
    // date (nothing is written then).
    bool Collect(HWND form);
    HRESULT Store();

    IContact& contact_;
    std::vector<Field> fields_;
    std::u16string birthday_;
    std::u16string notes_;
    bool hadBirthday_ = false;
};

}  // namespace pal::pim
