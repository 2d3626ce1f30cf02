// A contact of the object model.
#pragma once

#include "pim/poom/PimItem.h"

namespace pal::pim {

// Gives callers typed access to one contact by mapping each named property of IContact to a
// property id and handing the work to PimItem. The class has no fields of its own: the values are
// reached through the item state that Create passes to the base. Text properties go through
// GetText and PutText, the two dates through GetDate and PutDate. Unlike Appointment, it overrides
// none of the read, write, save and delete hooks, so a contact gets PimItem's behaviour there.
// What it adds is the typed copy and the windows that show or edit the contact.
class Contact : public PimItem<IContact> {
public:
    // Builds the object with the creator's reference, asks it for `iid`, then drops that
    // reference. On success the count goes 1, 2, 1, and the one left belongs to the caller. If the
    // interface is not supported the count goes from 1 to 0, so the new object is deleted before
    // the error is returned.
    static HRESULT Create(const ComRef<Application>& app, ItemStateRef state, REFIID iid, void** object);

    // A get and its put must name the same PIMPR id. The ids share one type, so a mixed-up pair
    // still compiles, and a value put would not come back from the get. By COM's rules the caller
    // frees the string a get returns and keeps ownership of the one it puts.
    HRESULT STDMETHODCALLTYPE get_SIMPhone(BSTR* v) override { return GetText(PIMPR_SIM_PHONE, v); }
    HRESULT STDMETHODCALLTYPE put_SIMPhone(BSTR v) override { return PutText(PIMPR_SIM_PHONE, v); }
    // Kept under its own id. Nothing in this class rebuilds it when a name part or the company is
    // put, so code here must not assume that the two agree.
    HRESULT STDMETHODCALLTYPE get_FileAs(BSTR* v) override { return GetText(PIMPR_FILEAS, v); }
    HRESULT STDMETHODCALLTYPE put_FileAs(BSTR v) override { return PutText(PIMPR_FILEAS, v); }
    HRESULT STDMETHODCALLTYPE get_Title(BSTR* v) override { return GetText(PIMPR_TITLE, v); }
    HRESULT STDMETHODCALLTYPE put_Title(BSTR v) override { return PutText(PIMPR_TITLE, v); }
    // Each name part is a separate property, so replacing a full name takes one put for each part,
    // and this class does nothing to group them.
    HRESULT STDMETHODCALLTYPE get_FirstName(BSTR* v) override { return GetText(PIMPR_FIRST_NAME, v); }
    HRESULT STDMETHODCALLTYPE put_FirstName(BSTR v) override { return PutText(PIMPR_FIRST_NAME, v); }
    HRESULT STDMETHODCALLTYPE get_MiddleName(BSTR* v) override { return GetText(PIMPR_MIDDLE_NAME, v); }
    HRESULT STDMETHODCALLTYPE put_MiddleName(BSTR v) override { return PutText(PIMPR_MIDDLE_NAME, v); }
    HRESULT STDMETHODCALLTYPE get_LastName(BSTR* v) override { return GetText(PIMPR_LAST_NAME, v); }
    HRESULT STDMETHODCALLTYPE put_LastName(BSTR v) override { return PutText(PIMPR_LAST_NAME, v); }
    HRESULT STDMETHODCALLTYPE get_Suffix(BSTR* v) override { return GetText(PIMPR_SUFFIX, v); }
    HRESULT STDMETHODCALLTYPE put_Suffix(BSTR v) override { return PutText(PIMPR_SUFFIX, v); }
    HRESULT STDMETHODCALLTYPE get_Nickname(BSTR* v) override { return GetText(PIMPR_NICKNAME, v); }
    HRESULT STDMETHODCALLTYPE put_Nickname(BSTR v) override { return PutText(PIMPR_NICKNAME, v); }
    // The ids for the Yomi names and company have no underscore after YOMI, while the one for
    // YomiFileAs further down does. A search for PIMPR_YOMI_ therefore misses these three pairs.
    HRESULT STDMETHODCALLTYPE get_YomiFirstName(BSTR* v) override { return GetText(PIMPR_YOMIFIRSTNAME, v); }
    HRESULT STDMETHODCALLTYPE put_YomiFirstName(BSTR v) override { return PutText(PIMPR_YOMIFIRSTNAME, v); }
    HRESULT STDMETHODCALLTYPE get_YomiLastName(BSTR* v) override { return GetText(PIMPR_YOMILASTNAME, v); }
    HRESULT STDMETHODCALLTYPE put_YomiLastName(BSTR v) override { return PutText(PIMPR_YOMILASTNAME, v); }
    HRESULT STDMETHODCALLTYPE get_YomiCompanyName(BSTR* v) override { return GetText(PIMPR_YOMICOMPANY, v); }
    HRESULT STDMETHODCALLTYPE put_YomiCompanyName(BSTR v) override { return PutText(PIMPR_YOMICOMPANY, v); }
    // IContact fixes the order of the vtable, so methods may be moved about in this class without
    // affecting callers. With `override`, a signature that differs from the interface's fails to
    // compile instead of adding a new method that no caller reaches.
    HRESULT STDMETHODCALLTYPE get_CompanyName(BSTR* v) override { return GetText(PIMPR_COMPANY_NAME, v); }
    HRESULT STDMETHODCALLTYPE put_CompanyName(BSTR v) override { return PutText(PIMPR_COMPANY_NAME, v); }
    HRESULT STDMETHODCALLTYPE get_Department(BSTR* v) override { return GetText(PIMPR_DEPARTMENT, v); }
    HRESULT STDMETHODCALLTYPE put_Department(BSTR v) override { return PutText(PIMPR_DEPARTMENT, v); }
    HRESULT STDMETHODCALLTYPE get_JobTitle(BSTR* v) override { return GetText(PIMPR_JOB_TITLE, v); }
    HRESULT STDMETHODCALLTYPE put_JobTitle(BSTR v) override { return PutText(PIMPR_JOB_TITLE, v); }
    HRESULT STDMETHODCALLTYPE get_Manager(BSTR* v) override { return GetText(PIMPR_MANAGER, v); }
    HRESULT STDMETHODCALLTYPE put_Manager(BSTR v) override { return PutText(PIMPR_MANAGER, v); }
    HRESULT STDMETHODCALLTYPE get_OfficeLocation(BSTR* v) override { return GetText(PIMPR_OFFICE_LOCATION, v); }
    HRESULT STDMETHODCALLTYPE put_OfficeLocation(BSTR v) override { return PutText(PIMPR_OFFICE_LOCATION, v); }
    // The assistant's name and telephone number are two unrelated properties to this class;
    // clearing one leaves the other to be cleared by its own put.
    HRESULT STDMETHODCALLTYPE get_AssistantName(BSTR* v) override { return GetText(PIMPR_ASSISTANT_NAME, v); }
    HRESULT STDMETHODCALLTYPE put_AssistantName(BSTR v) override { return PutText(PIMPR_ASSISTANT_NAME, v); }
    // Three fixed slots, not a list. This class neither checks the form of an address nor notices
    // the same one in two slots, and emptying the first does not move the second up.
    HRESULT STDMETHODCALLTYPE get_Email1Address(BSTR* v) override { return GetText(PIMPR_EMAIL1_ADDRESS, v); }
    HRESULT STDMETHODCALLTYPE put_Email1Address(BSTR v) override { return PutText(PIMPR_EMAIL1_ADDRESS, v); }
    HRESULT STDMETHODCALLTYPE get_Email2Address(BSTR* v) override { return GetText(PIMPR_EMAIL2_ADDRESS, v); }
    HRESULT STDMETHODCALLTYPE put_Email2Address(BSTR v) override { return PutText(PIMPR_EMAIL2_ADDRESS, v); }
    HRESULT STDMETHODCALLTYPE get_Email3Address(BSTR* v) override { return GetText(PIMPR_EMAIL3_ADDRESS, v); }
    HRESULT STDMETHODCALLTYPE put_Email3Address(BSTR v) override { return PutText(PIMPR_EMAIL3_ADDRESS, v); }
    // Instant messaging addresses follow the same three-slot pattern, with ids apart from the
    // e-mail ones.
    HRESULT STDMETHODCALLTYPE get_IM1Address(BSTR* v) override { return GetText(PIMPR_IM1_ADDRESS, v); }
    HRESULT STDMETHODCALLTYPE put_IM1Address(BSTR v) override { return PutText(PIMPR_IM1_ADDRESS, v); }
    HRESULT STDMETHODCALLTYPE get_IM2Address(BSTR* v) override { return GetText(PIMPR_IM2_ADDRESS, v); }
    HRESULT STDMETHODCALLTYPE put_IM2Address(BSTR v) override { return PutText(PIMPR_IM2_ADDRESS, v); }
    HRESULT STDMETHODCALLTYPE get_IM3Address(BSTR* v) override { return GetText(PIMPR_IM3_ADDRESS, v); }
    HRESULT STDMETHODCALLTYPE put_IM3Address(BSTR v) override { return PutText(PIMPR_IM3_ADDRESS, v); }
    // Telephone numbers travel as text, so a leading plus sign or zero, spaces and an extension
    // can be carried. As a number, 0123 would turn into 123.
    HRESULT STDMETHODCALLTYPE get_MobileTelephoneNumber(BSTR* v) override {
        return GetText(PIMPR_MOBILE_TELEPHONE_NUMBER, v);
    }
    HRESULT STDMETHODCALLTYPE put_MobileTelephoneNumber(BSTR v) override {
        return PutText(PIMPR_MOBILE_TELEPHONE_NUMBER, v);
    }
    HRESULT STDMETHODCALLTYPE get_BusinessTelephoneNumber(BSTR* v) override {
        return GetText(PIMPR_BUSINESS_TELEPHONE_NUMBER, v);
    }
    HRESULT STDMETHODCALLTYPE put_BusinessTelephoneNumber(BSTR v) override {
        return PutText(PIMPR_BUSINESS_TELEPHONE_NUMBER, v);
    }
    // The second business number has its own id and is no fallback: a caller that wants whichever
    // number is filled in has to read both properties.
    HRESULT STDMETHODCALLTYPE get_Business2TelephoneNumber(BSTR* v) override {
        return GetText(PIMPR_BUSINESS2_TELEPHONE_NUMBER, v);
    }
    HRESULT STDMETHODCALLTYPE put_Business2TelephoneNumber(BSTR v) override {
        return PutText(PIMPR_BUSINESS2_TELEPHONE_NUMBER, v);
    }
    HRESULT STDMETHODCALLTYPE get_HomeTelephoneNumber(BSTR* v) override {
        return GetText(PIMPR_HOME_TELEPHONE_NUMBER, v);
    }
    HRESULT STDMETHODCALLTYPE put_HomeTelephoneNumber(BSTR v) override {
        return PutText(PIMPR_HOME_TELEPHONE_NUMBER, v);
    }
    HRESULT STDMETHODCALLTYPE get_Home2TelephoneNumber(BSTR* v) override {
        return GetText(PIMPR_HOME2_TELEPHONE_NUMBER, v);
    }
    HRESULT STDMETHODCALLTYPE put_Home2TelephoneNumber(BSTR v) override {
        return PutText(PIMPR_HOME2_TELEPHONE_NUMBER, v);
    }
    // Fax and pager numbers take the same text path as the voice numbers; only the id tells the
    // kinds apart.
    HRESULT STDMETHODCALLTYPE get_BusinessFaxNumber(BSTR* v) override { return GetText(PIMPR_BUSINESS_FAX_NUMBER, v); }
    HRESULT STDMETHODCALLTYPE put_BusinessFaxNumber(BSTR v) override { return PutText(PIMPR_BUSINESS_FAX_NUMBER, v); }
    HRESULT STDMETHODCALLTYPE get_HomeFaxNumber(BSTR* v) override { return GetText(PIMPR_HOME_FAX_NUMBER, v); }
    HRESULT STDMETHODCALLTYPE put_HomeFaxNumber(BSTR v) override { return PutText(PIMPR_HOME_FAX_NUMBER, v); }
    HRESULT STDMETHODCALLTYPE get_PagerNumber(BSTR* v) override { return GetText(PIMPR_PAGER_NUMBER, v); }
    HRESULT STDMETHODCALLTYPE put_PagerNumber(BSTR v) override { return PutText(PIMPR_PAGER_NUMBER, v); }
    HRESULT STDMETHODCALLTYPE get_CarTelephoneNumber(BSTR* v) override {
        return GetText(PIMPR_CAR_TELEPHONE_NUMBER, v);
    }
    HRESULT STDMETHODCALLTYPE put_CarTelephoneNumber(BSTR v) override { return PutText(PIMPR_CAR_TELEPHONE_NUMBER, v); }
    HRESULT STDMETHODCALLTYPE get_RadioTelephoneNumber(BSTR* v) override {
        return GetText(PIMPR_RADIO_TELEPHONE_NUMBER, v);
    }
    HRESULT STDMETHODCALLTYPE put_RadioTelephoneNumber(BSTR v) override {
        return PutText(PIMPR_RADIO_TELEPHONE_NUMBER, v);
    }
    // Separate from the BusinessTelephoneNumber pair above. The names are close and both take
    // text, so the compiler would not catch one id used in place of the other.
    HRESULT STDMETHODCALLTYPE get_CompanyTelephoneNumber(BSTR* v) override {
        return GetText(PIMPR_COMPANY_TELEPHONE_NUMBER, v);
    }
    HRESULT STDMETHODCALLTYPE put_CompanyTelephoneNumber(BSTR v) override {
        return PutText(PIMPR_COMPANY_TELEPHONE_NUMBER, v);
    }
    HRESULT STDMETHODCALLTYPE get_AssistantTelephoneNumber(BSTR* v) override {
        return GetText(PIMPR_ASSISTANT_TELEPHONE_NUMBER, v);
    }
    HRESULT STDMETHODCALLTYPE put_AssistantTelephoneNumber(BSTR v) override {
        return PutText(PIMPR_ASSISTANT_TELEPHONE_NUMBER, v);
    }
    HRESULT STDMETHODCALLTYPE get_Spouse(BSTR* v) override { return GetText(PIMPR_SPOUSE, v); }
    HRESULT STDMETHODCALLTYPE put_Spouse(BSTR v) override { return PutText(PIMPR_SPOUSE, v); }
    // One text for all the children, not a collection; this class does not split it into names.
    HRESULT STDMETHODCALLTYPE get_Children(BSTR* v) override { return GetText(PIMPR_CHILDREN, v); }
    HRESULT STDMETHODCALLTYPE put_Children(BSTR v) override { return PutText(PIMPR_CHILDREN, v); }
    HRESULT STDMETHODCALLTYPE get_WebPage(BSTR* v) override { return GetText(PIMPR_WEB_PAGE, v); }
    HRESULT STDMETHODCALLTYPE put_WebPage(BSTR v) override { return PutText(PIMPR_WEB_PAGE, v); }
    HRESULT STDMETHODCALLTYPE get_RingTone(BSTR* v) override { return GetText(PIMPR_RINGTONE, v); }
    HRESULT STDMETHODCALLTYPE put_RingTone(BSTR v) override { return PutText(PIMPR_RINGTONE, v); }
    // Text, like GovernmentId below, so letters and leading zeros fit: 00042 can stay five
    // characters long.
    HRESULT STDMETHODCALLTYPE get_CustomerId(BSTR* v) override { return GetText(PIMPR_CUSTOMERID, v); }
    HRESULT STDMETHODCALLTYPE put_CustomerId(BSTR v) override { return PutText(PIMPR_CUSTOMERID, v); }
    HRESULT STDMETHODCALLTYPE get_GovernmentId(BSTR* v) override { return GetText(PIMPR_GOVERNMENTID, v); }
    HRESULT STDMETHODCALLTYPE put_GovernmentId(BSTR v) override { return PutText(PIMPR_GOVERNMENTID, v); }
    HRESULT STDMETHODCALLTYPE get_AccountName(BSTR* v) override { return GetText(PIMPR_ACCOUNT_NAME, v); }
    HRESULT STDMETHODCALLTYPE put_AccountName(BSTR v) override { return PutText(PIMPR_ACCOUNT_NAME, v); }
    // Each of the three addresses has six properties: the whole address and its street, city,
    // state, postal code and country. This class passes the whole and the parts on under separate
    // ids and neither joins nor splits them, so any link between them has to come from below
    // GetText and PutText.
    HRESULT STDMETHODCALLTYPE get_BusinessAddress(BSTR* v) override { return GetText(PIMPR_BUSINESS_ADDRESS, v); }
    HRESULT STDMETHODCALLTYPE put_BusinessAddress(BSTR v) override { return PutText(PIMPR_BUSINESS_ADDRESS, v); }
    HRESULT STDMETHODCALLTYPE get_BusinessAddressStreet(BSTR* v) override {
        return GetText(PIMPR_BUSINESS_ADDRESS_STREET, v);
    }
    HRESULT STDMETHODCALLTYPE put_BusinessAddressStreet(BSTR v) override {
        return PutText(PIMPR_BUSINESS_ADDRESS_STREET, v);
    }
    HRESULT STDMETHODCALLTYPE get_BusinessAddressCity(BSTR* v) override {
        return GetText(PIMPR_BUSINESS_ADDRESS_CITY, v);
    }
    HRESULT STDMETHODCALLTYPE put_BusinessAddressCity(BSTR v) override {
        return PutText(PIMPR_BUSINESS_ADDRESS_CITY, v);
    }
    HRESULT STDMETHODCALLTYPE get_BusinessAddressState(BSTR* v) override {
        return GetText(PIMPR_BUSINESS_ADDRESS_STATE, v);
    }
    HRESULT STDMETHODCALLTYPE put_BusinessAddressState(BSTR v) override {
        return PutText(PIMPR_BUSINESS_ADDRESS_STATE, v);
    }
    // Text rather than a number, because a code may hold letters or begin with a zero: 01234 as a
    // long would become 1234.
    HRESULT STDMETHODCALLTYPE get_BusinessAddressPostalCode(BSTR* v) override {
        return GetText(PIMPR_BUSINESS_ADDRESS_POSTAL_CODE, v);
    }
    HRESULT STDMETHODCALLTYPE put_BusinessAddressPostalCode(BSTR v) override {
        return PutText(PIMPR_BUSINESS_ADDRESS_POSTAL_CODE, v);
    }
    HRESULT STDMETHODCALLTYPE get_BusinessAddressCountry(BSTR* v) override {
        return GetText(PIMPR_BUSINESS_ADDRESS_COUNTRY, v);
    }
    HRESULT STDMETHODCALLTYPE put_BusinessAddressCountry(BSTR v) override {
        return PutText(PIMPR_BUSINESS_ADDRESS_COUNTRY, v);
    }
    // The home address repeats the business layout under its own ids. When copying a pair from one
    // address to another, change the id in both the get and the put.
    HRESULT STDMETHODCALLTYPE get_HomeAddress(BSTR* v) override { return GetText(PIMPR_HOME_ADDRESS, v); }
    HRESULT STDMETHODCALLTYPE put_HomeAddress(BSTR v) override { return PutText(PIMPR_HOME_ADDRESS, v); }
    HRESULT STDMETHODCALLTYPE get_HomeAddressStreet(BSTR* v) override { return GetText(PIMPR_HOME_ADDRESS_STREET, v); }
    HRESULT STDMETHODCALLTYPE put_HomeAddressStreet(BSTR v) override { return PutText(PIMPR_HOME_ADDRESS_STREET, v); }
    HRESULT STDMETHODCALLTYPE get_HomeAddressCity(BSTR* v) override { return GetText(PIMPR_HOME_ADDRESS_CITY, v); }
    HRESULT STDMETHODCALLTYPE put_HomeAddressCity(BSTR v) override { return PutText(PIMPR_HOME_ADDRESS_CITY, v); }
    HRESULT STDMETHODCALLTYPE get_HomeAddressState(BSTR* v) override { return GetText(PIMPR_HOME_ADDRESS_STATE, v); }
    HRESULT STDMETHODCALLTYPE put_HomeAddressState(BSTR v) override { return PutText(PIMPR_HOME_ADDRESS_STATE, v); }
    HRESULT STDMETHODCALLTYPE get_HomeAddressPostalCode(BSTR* v) override {
        return GetText(PIMPR_HOME_ADDRESS_POSTAL_CODE, v);
    }
    HRESULT STDMETHODCALLTYPE put_HomeAddressPostalCode(BSTR v) override {
        return PutText(PIMPR_HOME_ADDRESS_POSTAL_CODE, v);
    }
    HRESULT STDMETHODCALLTYPE get_HomeAddressCountry(BSTR* v) override {
        return GetText(PIMPR_HOME_ADDRESS_COUNTRY, v);
    }
    HRESULT STDMETHODCALLTYPE put_HomeAddressCountry(BSTR v) override { return PutText(PIMPR_HOME_ADDRESS_COUNTRY, v); }
    // The third address, again with six ids. A part added to one address needs an id and a get and
    // put pair for each of the other two if they are to stay alike.
    HRESULT STDMETHODCALLTYPE get_OtherAddress(BSTR* v) override { return GetText(PIMPR_OTHER_ADDRESS, v); }
    HRESULT STDMETHODCALLTYPE put_OtherAddress(BSTR v) override { return PutText(PIMPR_OTHER_ADDRESS, v); }
    HRESULT STDMETHODCALLTYPE get_OtherAddressStreet(BSTR* v) override {
        return GetText(PIMPR_OTHER_ADDRESS_STREET, v);
    }
    HRESULT STDMETHODCALLTYPE put_OtherAddressStreet(BSTR v) override { return PutText(PIMPR_OTHER_ADDRESS_STREET, v); }
    HRESULT STDMETHODCALLTYPE get_OtherAddressCity(BSTR* v) override { return GetText(PIMPR_OTHER_ADDRESS_CITY, v); }
    HRESULT STDMETHODCALLTYPE put_OtherAddressCity(BSTR v) override { return PutText(PIMPR_OTHER_ADDRESS_CITY, v); }
    HRESULT STDMETHODCALLTYPE get_OtherAddressState(BSTR* v) override { return GetText(PIMPR_OTHER_ADDRESS_STATE, v); }
    HRESULT STDMETHODCALLTYPE put_OtherAddressState(BSTR v) override { return PutText(PIMPR_OTHER_ADDRESS_STATE, v); }
    HRESULT STDMETHODCALLTYPE get_OtherAddressPostalCode(BSTR* v) override {
        return GetText(PIMPR_OTHER_ADDRESS_POSTAL_CODE, v);
    }
    HRESULT STDMETHODCALLTYPE put_OtherAddressPostalCode(BSTR v) override {
        return PutText(PIMPR_OTHER_ADDRESS_POSTAL_CODE, v);
    }
    HRESULT STDMETHODCALLTYPE get_OtherAddressCountry(BSTR* v) override {
        return GetText(PIMPR_OTHER_ADDRESS_COUNTRY, v);
    }
    HRESULT STDMETHODCALLTYPE put_OtherAddressCountry(BSTR v) override {
        return PutText(PIMPR_OTHER_ADDRESS_COUNTRY, v);
    }
    // The reading for FileAs is a property of its own; putting FileAs through this class makes no
    // second call to update it.
    HRESULT STDMETHODCALLTYPE get_YomiFileAs(BSTR* v) override { return GetText(PIMPR_YOMI_FILEAS, v); }
    HRESULT STDMETHODCALLTYPE put_YomiFileAs(BSTR v) override { return PutText(PIMPR_YOMI_FILEAS, v); }
    // The SMS and MMS addresses are not taken from the mobile number here, so a contact may have a
    // mobile number while these are empty.
    HRESULT STDMETHODCALLTYPE get_SmsAddress(BSTR* v) override { return GetText(PIMPR_SMS, v); }
    HRESULT STDMETHODCALLTYPE put_SmsAddress(BSTR v) override { return PutText(PIMPR_SMS, v); }
    HRESULT STDMETHODCALLTYPE get_MmsAddress(BSTR* v) override { return GetText(PIMPR_MMS, v); }
    HRESULT STDMETHODCALLTYPE put_MmsAddress(BSTR v) override { return PutText(PIMPR_MMS, v); }
    // Can be put as well as read. This class does not work it out from FileAs or the name parts.
    HRESULT STDMETHODCALLTYPE get_DisplayName(BSTR* v) override { return GetText(PIMPR_DISPLAY_NAME, v); }
    HRESULT STDMETHODCALLTYPE put_DisplayName(BSTR v) override { return PutText(PIMPR_DISPLAY_NAME, v); }
    // A DATE is a double that counts days from 30 December 1899, so 36526.0 is 1 January 2000.
    // Earlier birthdays are negative, -1.0 being 29 December 1899, so a negative value must not be
    // taken for a missing date.
    HRESULT STDMETHODCALLTYPE get_Birthday(DATE* v) override { return GetDate(PIMPR_BIRTHDAY, v); }
    HRESULT STDMETHODCALLTYPE put_Birthday(DATE v) override { return PutDate(PIMPR_BIRTHDAY, v); }
    // Appointment sends its start and end through the same GetDate and PutDate, so a change made
    // there to suit dates without a time would reach appointment times as well.
    HRESULT STDMETHODCALLTYPE get_Anniversary(DATE* v) override { return GetDate(PIMPR_ANNIVERSARY, v); }
    HRESULT STDMETHODCALLTYPE put_Anniversary(DATE v) override { return PutDate(PIMPR_ANNIVERSARY, v); }
    // The notes use the same id as an appointment's Body and the ordinary text path, with no
    // separate handling for long text.
    HRESULT STDMETHODCALLTYPE get_Body(BSTR* v) override { return GetText(PIMPR_BODY_TEXT, v); }
    HRESULT STDMETHODCALLTYPE put_Body(BSTR v) override { return PutText(PIMPR_BODY_TEXT, v); }
    // All categories travel as one text. To add a category, a caller reads the text, extends it
    // and puts back the whole.
    HRESULT STDMETHODCALLTYPE get_Categories(BSTR* v) override { return GetText(PIMPR_CATEGORIES, v); }
    HRESULT STDMETHODCALLTYPE put_Categories(BSTR v) override { return PutText(PIMPR_CATEGORIES, v); }
    // Declaring Copy here hides the overloads inherited under that name, which is why the using
    // line after it brings them back. Without it, a call on a Contact could reach only the typed
    // form.
    HRESULT STDMETHODCALLTYPE Copy(IContact** copy) override {
        // The cast holds only because the IID matches the pointer type: asked for IID_IContact,
        // CopyAs has to store an IContact pointer in `copy`. Change one and the other must follow.
        return CopyAs(IID_IContact, reinterpret_cast<void**>(copy));
    }
    using PimItem<IContact>::Copy;
    // Shows the contact summary card until the user closes it: over the
    // active window, or through the item over `owner`.
    HRESULT STDMETHODCALLTYPE Display() override;
    // Does the work for both forms: Display() calls it with GetActiveWindow(), which is null when
    // the calling thread has no active window, so `owner` can be null here. The result is whatever
    // ContactCard::Run returns.
    HRESULT STDMETHODCALLTYPE Display(HWND owner) override;
    // The contact form over `owner`: S_OK once the changes are saved,
    // S_FALSE when it was left with Back.
    HRESULT STDMETHODCALLTYPE Edit(HWND owner) override;

protected:
    // Has to name the same interface as the PimItem<IContact> base, just as Appointment pairs
    // IAppointment with its own IID. A mismatch would compile, but a pointer handed out under the
    // wrong IID sends calls through the wrong vtable.
    const IID& TypedIid() const override { return IID_IContact; }

private:
    using PimItem<IContact>::PimItem;
};

}  // namespace pal::pim
