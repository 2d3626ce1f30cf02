/*
 * Copies a contact's fields into display strings, then shows them as a modal dialog of static
 * texts with an OK button. The constructor does all the reading from the IContact, so Run works on
 * that snapshot and does not touch the contact again. Run registers the window class, builds a
 * template with one STATIC per text and passes itself to Procedure, which sizes the dialog and
 * calls Layout. Run and Layout both number the line controls as kFirstLineId plus the index in
 * lines_, so the two must change together.
 */
#include "pim/poom/ContactCard.h"

#include <algorithm>

#include "platform/ole.h"
#include "platform/shell.h"
#include "user/DialogBox.h"
#include "user/ShellLook.h"

namespace pal::pim {

namespace {

constexpr const char16_t* kCardClass = u"CONTACTS_SUMMARY_CARD";
constexpr const char16_t* kNoName = u"(No name)";
constexpr WORD kNameId = 100;
constexpr WORD kCompanyId = 101;
constexpr WORD kFirstLineId = 200;  // one STATIC per line from here

using Getter = HRESULT (STDMETHODCALLTYPE IContact::*)(BSTR*);

// Calls one getter through its member pointer and takes over the BSTR it hands back. A result
// other than S_OK, or a null string, reads as empty text, so callers test only for emptiness.
// SysFreeString accepts null, so one call covers each outcome.
std::u16string Read(IContact& contact, Getter getter) {
    BSTR value = nullptr;
    std::u16string text;
    if ((contact.*getter)(&value) == S_OK && value) text.assign(value, SysStringLen(value));
    SysFreeString(value);
    return text;
}

// A stored address keeps its lines apart with line breaks; the card shows
// it on one line.
std::u16string OneLine(std::u16string text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            // A separator ends in a space, so a blank line adds no second comma: "1 High
            // St\r\n\r\nLeeds" becomes "1 High St, Leeds". A break before any text adds nothing,
            // and a separator left at the end is trimmed after the loop.
            if (!out.empty() && out.back() != u' ') out += u", ";
            continue;
        }
        out += text[i];
    }
    while (!out.empty() && (out.back() == u' ' || out.back() == u',')) out.pop_back();
    return out;
}

// Registered once per process: a dialog of its own class, so that other
// programs (and automation) find the card by its class name.
bool RegisterCardClass() {
    WNDCLASSW existing{};
    if (GetClassInfoW(nullptr, kCardClass, &existing)) return true;
    WNDCLASSW cls{};
    cls.lpfnWndProc = &DefDlgProcW;
    // DefDlgProcW keeps the dialog's state in the window's extra bytes, DWL_USER among them, so
    // the class must reserve this many.
    cls.cbWndExtra = DLGWINDOWEXTRA;
    cls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_WINDOW + 1));
    cls.lpszClassName = kCardClass;
    // Registration also fails when another thread registered the class after the first lookup, so
    // a second lookup decides whether the class is there to use.
    return RegisterClassW(&cls) != 0 || GetClassInfoW(nullptr, kCardClass, &existing);
}

DialogItemTemplate Static(WORD id, const std::u16string& text) {
    DialogItemTemplate item;
    item.id = id;
    // SS_NOPREFIX shows an ampersand as it is; without it "Smith & Co" would lose the sign to a
    // mnemonic underline.
    item.style = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
    item.units = {0, 0, 10, 10};  // laid out in pixels once the card has its size
    item.windowClass.text = u"STATIC";
    item.text.text = text;
    return item;
}

}  // namespace

ContactCard::ContactCard(IContact& contact) {
    name_ = Read(contact, &IContact::get_FileAs);
    // Without a file-as name the name is built from its parts: "Ann" and "Lee" give "Ann Lee", and
    // "Lee" alone gets no leading space.
    if (name_.empty()) {
        const std::u16string first = Read(contact, &IContact::get_FirstName);
        const std::u16string last = Read(contact, &IContact::get_LastName);
        name_ = first + (first.empty() || last.empty() ? u"" : u" ") + last;
    }
    if (name_.empty()) name_ = kNoName;
    company_ = Read(contact, &IContact::get_CompanyName);
    const std::u16string job = Read(contact, &IContact::get_JobTitle);
    if (!job.empty()) company_ += (company_.empty() ? u"" : u", ") + job;

    // The table's order is the order on the card, and a field without a value leaves no line.
    // Fourteen fields and three addresses make at most 17 lines, so their control ids run from 200
    // to 216.
    const std::pair<const char16_t*, Getter> fields[] = {
        {u"Mobile", &IContact::get_MobileTelephoneNumber},
        {u"Work", &IContact::get_BusinessTelephoneNumber},
        {u"Work 2", &IContact::get_Business2TelephoneNumber},
        {u"Home", &IContact::get_HomeTelephoneNumber},
        {u"Home 2", &IContact::get_Home2TelephoneNumber},
        {u"Work fax", &IContact::get_BusinessFaxNumber},
        {u"Home fax", &IContact::get_HomeFaxNumber},
        {u"Pager", &IContact::get_PagerNumber},
        {u"Car", &IContact::get_CarTelephoneNumber},
        {u"Company", &IContact::get_CompanyTelephoneNumber},
        {u"E-mail", &IContact::get_Email1Address},
        {u"E-mail 2", &IContact::get_Email2Address},
        {u"E-mail 3", &IContact::get_Email3Address},
        {u"Web page", &IContact::get_WebPage},
    };
    for (const auto& [label, getter] : fields) {
        std::u16string value = OneLine(Read(contact, getter));
        if (!value.empty()) lines_.push_back({label, std::move(value)});
    }
    // An address is kept in parts; the whole-address field is shown only
    // when no part is set.
    struct Address {
        const char16_t* label;
        Getter whole;
        Getter parts[5];  // street, city, state, postal code, country
    };
    const Address addresses[] = {
        {u"Work address",
         &IContact::get_BusinessAddress,
         {&IContact::get_BusinessAddressStreet, &IContact::get_BusinessAddressCity, &IContact::get_BusinessAddressState,
          &IContact::get_BusinessAddressPostalCode, &IContact::get_BusinessAddressCountry}},
        {u"Home address",
         &IContact::get_HomeAddress,
         {&IContact::get_HomeAddressStreet, &IContact::get_HomeAddressCity, &IContact::get_HomeAddressState,
          &IContact::get_HomeAddressPostalCode, &IContact::get_HomeAddressCountry}},
        {u"Other address",
         &IContact::get_OtherAddress,
         {&IContact::get_OtherAddressStreet, &IContact::get_OtherAddressCity, &IContact::get_OtherAddressState,
          &IContact::get_OtherAddressPostalCode, &IContact::get_OtherAddressCountry}},
    };
    for (const Address& address : addresses) {
        std::u16string value;
        // Parts that are set are joined in array order and empty ones skipped: street "1 High St"
        // and postal code "LS1" with nothing else give "1 High St, LS1".
        for (Getter part : address.parts) {
            const std::u16string text = OneLine(Read(contact, part));
            if (text.empty()) continue;
            if (!value.empty()) value += u", ";
            value += text;
        }
        if (value.empty()) value = OneLine(Read(contact, address.whole));
        if (!value.empty()) lines_.push_back({address.label, std::move(value)});
    }
}

HRESULT ContactCard::Run(HWND owner) {
    // The template below names this class, so it has to be registered before the dialog is
    // created.
    if (!RegisterCardClass()) return E_FAIL;
    DialogTemplate card;
    card.style = WS_POPUP | WS_CAPTION;
    card.units = {0, 0, 160, 200};
    card.title = u"Contacts";
    card.windowClass.text = kCardClass;
    card.items.push_back(Static(kNameId, name_));
    card.items.push_back(Static(kCompanyId, company_));
    for (std::size_t i = 0; i < lines_.size(); ++i)
        card.items.push_back(Static(static_cast<WORD>(kFirstLineId + i), lines_[i].label + u": " + lines_[i].value));
    // The default push button makes the action key answer OK, as Back does
    // through IDCANCEL.
    DialogItemTemplate ok;
    ok.id = IDOK;
    ok.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
    ok.units = {0, 0, 10, 10};
    ok.windowClass.text = u"BUTTON";
    ok.text.text = u"OK";
    card.items.push_back(ok);
    // The pointer to this object reaches Procedure as the lParam of WM_INITDIALOG. The run is
    // modal, so the object outlives the window. IDOK and IDCANCEL are both positive and give S_OK;
    // only a negative result counts as a failure.
    const INT_PTR result =
        DialogBox::Run(nullptr, card, owner, &ContactCard::Procedure, reinterpret_cast<LPARAM>(this));
    return result < 0 ? E_FAIL : S_OK;
}

INT_PTR CALLBACK ContactCard::Procedure(HWND card, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            SetWindowLongPtrW(card, DWL_USER, lParam);
            SHINITDLGINFO init{SHIDIM_FLAGS, card, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN};
            // This gives the dialog its full-screen size, so it must come before Layout, which
            // reads the client area.
            SHInitDialog(&init);
            reinterpret_cast<const ContactCard*>(lParam)->Layout(card);
            SetFocus(GetDlgItem(card, IDOK));
            return FALSE;  // the focus is set
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                EndDialog(card, LOWORD(wParam));
                return TRUE;
            }
            return FALSE;
        default: return FALSE;
    }
}

// Places the controls from the top down in pixels. If Scaled left its numbers unchanged, the name
// would sit at 4, the company at 22 and the lines at 44, 62 and so on. An empty company still
// keeps its row.
void ContactCard::Layout(HWND card) const {
    RECT client{};
    GetClientRect(card, &client);
    const int gap = look::Scaled(4);
    const int line = look::Scaled(18);
    const int width = std::max(0, static_cast<int>(client.right) - 2 * gap);
    int y = gap;
    MoveWindow(GetDlgItem(card, kNameId), gap, y, width, line, TRUE);
    y += line;
    MoveWindow(GetDlgItem(card, kCompanyId), gap, y, width, line, TRUE);
    y += line + gap;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        MoveWindow(GetDlgItem(card, static_cast<int>(kFirstLineId + i)), gap, y, width, line, TRUE);
        y += line;
    }
    const int buttonHeight = line + look::Scaled(4);
    const int buttonWidth = look::Scaled(60);
    MoveWindow(GetDlgItem(card, IDOK), static_cast<int>(client.right) - gap - buttonWidth,
               static_cast<int>(client.bottom) - gap - buttonHeight, buttonWidth, buttonHeight, TRUE);
}

}  // namespace pal::pim
