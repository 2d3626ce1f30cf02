/*
 * Edits one contact in a modal dialog whose template is built in memory. The constructor copies
 * the contact's texts into fields_, birthday_ and notes_; Run turns those members into controls,
 * and Procedure places them through Layout once the window has its size. On OK, Collect moves the
 * typed texts back into the members, and after the dialog has closed Store writes the differences
 * to the contact and saves it. The contact itself is not changed while the dialog is up, so Back
 * has nothing to undo.
 */
#include "pim/poom/ContactForm.h"

#include <algorithm>
#include <cstdio>

#include "platform/ole.h"
#include "platform/shell.h"
#include "user/DialogBox.h"
#include "user/ShellLook.h"

namespace pal::pim {

namespace {

constexpr const char16_t* kFormClass = u"CONTACTS_EDIT_FORM";
constexpr double kNoDate = 949998.0;  // the object model's "no date"
// A field's position gives its control ids: E-mail, at index 7, has label 107 and edit 207. The
// ranges must not meet, so the table can hold at most 100 fields before its ids run into the next
// group.
constexpr WORD kFirstLabelId = 100;   // a STATIC and an EDIT per field from here
constexpr WORD kFirstEditId = 200;
constexpr WORD kBirthdayLabelId = 300;
constexpr WORD kBirthdayId = 301;
constexpr WORD kNotesLabelId = 302;
constexpr WORD kNotesId = 303;

// A failed call, a null string and an empty one all come back as empty text. The length is taken
// from the BSTR, not from a terminator, and the string the getter handed out is freed here;
// SysFreeString accepts null.
std::u16string Read(IContact& contact, ContactForm::Getter getter) {
    BSTR value = nullptr;
    std::u16string text;
    if ((contact.*getter)(&value) == S_OK && value) text.assign(value, SysStringLen(value));
    SysFreeString(value);
    return text;
}

// The BSTR stays owned by this function and is freed after the call, whether or not the setter
// accepted it.
HRESULT Write(IContact& contact, ContactForm::Setter setter, const std::u16string& text) {
    BSTR value = SysAllocString(text.c_str());
    const HRESULT hr = (contact.*setter)(value);
    SysFreeString(value);
    return hr;
}

// Safe to repeat: a class that is already registered counts as success. The second lookup covers
// another thread registering it between the first lookup and RegisterClassW.
bool RegisterFormClass() {
    WNDCLASSW existing{};
    if (GetClassInfoW(nullptr, kFormClass, &existing)) return true;
    WNDCLASSW cls{};
    cls.lpfnWndProc = &DefDlgProcW;
    // The dialog manager keeps its own data in these extra bytes, so a private class driven by
    // DefDlgProcW has to reserve them.
    cls.cbWndExtra = DLGWINDOWEXTRA;
    // A system colour index is passed as a brush by adding one, which keeps index 0 apart from a
    // null brush.
    cls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_WINDOW + 1));
    cls.lpszClassName = kFormClass;
    return RegisterClassW(&cls) != 0 || GetClassInfoW(nullptr, kFormClass, &existing);
}

DialogItemTemplate Item(WORD id, const char16_t* windowClass, DWORD style, const std::u16string& text) {
    DialogItemTemplate item;
    item.id = id;
    item.style = WS_CHILD | WS_VISIBLE | style;
    item.units = {0, 0, 10, 10};  // laid out in pixels once the form has its size
    item.windowClass.text = windowClass;
    item.text.text = text;
    return item;
}

std::u16string WindowText(HWND window) {
    // Read into a buffer that grows until the text fits: the notes may be long.
    std::u16string text(256, u'\0');
    for (;;) {
        const int copied = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
        // GetWindowTextW cuts silently, so a count of size - 1 may mean a cut text: 255 characters
        // in the 256 buffer lead to another try with 1024. At 65536 the loop takes what it has,
        // which bounds the result at 65535 characters.
        if (copied < static_cast<int>(text.size()) - 1 || text.size() >= 65536) {
            text.resize(static_cast<std::size_t>(std::max(0, copied)));
            return text;
        }
        text.resize(text.size() * 4);
    }
}

std::u16string DateText(DATE date) {
    SYSTEMTIME day{};
    // The "no date" value is a number the conversion would accept and show as a real day, so it is
    // tested first.
    if (date == kNoDate || !VariantTimeToSystemTime(date, &day)) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(day.wYear), static_cast<int>(day.wMonth),
                  static_cast<int>(day.wDay));
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

// "YYYY-MM-DD" (blanks around it allowed) as a date; false for anything else.
bool ParseDate(const std::u16string& text, DATE* out) {
    std::string ascii;
    for (char16_t c : text) {
        if (c > 0x7F) return false;
        // Blanks are dropped wherever they stand, before the format is matched.
        if (c != u' ') ascii += static_cast<char>(c);
    }
    int year = 0, month = 0, day = 0;
    char end = 0;
    // The trailing %c detects leftovers: "2024-02-29" fills three values and passes, "2024-02-29x"
    // fills four and is refused. The widths are upper limits, so "2024-2-9" passes too.
    if (std::sscanf(ascii.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &end) != 3) return false;
    // The upper year also keeps a typed date well below kNoDate, so it can't be mistaken for "no
    // date".
    if (year < 1900 || year > 2999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    DATE date = 0;
    if (!SystemTimeToVariantTime(&time, &date)) return false;
    SYSTEMTIME back{};
    // 31 February is refused rather than moved into March.
    if (!VariantTimeToSystemTime(date, &back) || back.wMonth != time.wMonth || back.wDay != time.wDay) return false;
    *out = date;
    return true;
}

}  // namespace

ContactForm::ContactForm(IContact& contact) : contact_(contact) {
    // The order matters beyond the screen: Store takes entries 0, 1 and 2 as first name, last name
    // and company when it builds the file-as name, and the control ids follow from the positions.
    fields_ = {
        {u"First name", &IContact::get_FirstName, &IContact::put_FirstName, {}},
        {u"Last name", &IContact::get_LastName, &IContact::put_LastName, {}},
        {u"Company", &IContact::get_CompanyName, &IContact::put_CompanyName, {}},
        {u"Job title", &IContact::get_JobTitle, &IContact::put_JobTitle, {}},
        {u"Mobile", &IContact::get_MobileTelephoneNumber, &IContact::put_MobileTelephoneNumber, {}},
        {u"Work", &IContact::get_BusinessTelephoneNumber, &IContact::put_BusinessTelephoneNumber, {}},
        {u"Home", &IContact::get_HomeTelephoneNumber, &IContact::put_HomeTelephoneNumber, {}},
        {u"E-mail", &IContact::get_Email1Address, &IContact::put_Email1Address, {}},
        {u"Web page", &IContact::get_WebPage, &IContact::put_WebPage, {}},
        {u"Street", &IContact::get_HomeAddressStreet, &IContact::put_HomeAddressStreet, {}},
        {u"City", &IContact::get_HomeAddressCity, &IContact::put_HomeAddressCity, {}},
        {u"ZIP code", &IContact::get_HomeAddressPostalCode, &IContact::put_HomeAddressPostalCode, {}},
    };
    for (Field& field : fields_) field.value = Read(contact_, field.get);
    DATE birthday = kNoDate;
    if (contact_.get_Birthday(&birthday) == S_OK) birthday_ = DateText(birthday);
    // Remembered so that Store clears the birthday only where the contact had one when the form
    // was opened.
    hadBirthday_ = !birthday_.empty();
    notes_ = Read(contact_, &IContact::get_Body);
}

HRESULT ContactForm::Run(HWND owner) {
    if (!RegisterFormClass()) return E_FAIL;
    DialogTemplate form;
    form.style = WS_POPUP | WS_CAPTION;
    form.units = {0, 0, 160, 200};
    form.title = u"Edit Contact";
    form.windowClass.text = kFormClass;
    // Items are created in this order, which is also the tab order; the labels carry no WS_TABSTOP
    // and are passed over.
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const auto index = static_cast<WORD>(i);
        form.items.push_back(
            Item(static_cast<WORD>(kFirstLabelId + index), u"STATIC", SS_LEFT | SS_NOPREFIX, fields_[i].label));
        form.items.push_back(Item(static_cast<WORD>(kFirstEditId + index), u"EDIT",
                                  WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, fields_[i].value));
    }
    form.items.push_back(Item(kBirthdayLabelId, u"STATIC", SS_LEFT | SS_NOPREFIX, u"Birthday"));
    form.items.push_back(Item(kBirthdayId, u"EDIT", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, birthday_));
    form.items.push_back(Item(kNotesLabelId, u"STATIC", SS_LEFT | SS_NOPREFIX, u"Notes"));
    form.items.push_back(Item(kNotesId, u"EDIT", WS_BORDER | WS_TABSTOP | ES_MULTILINE | WS_VSCROLL, notes_));
    // The this pointer travels as the LPARAM of WM_INITDIALOG, where Procedure picks it up.
    const INT_PTR result =
        DialogBox::Run(nullptr, form, owner, &ContactForm::Procedure, reinterpret_cast<LPARAM>(this));
    // A negative result means the dialog never ran. IDOK is reached only after Collect has
    // succeeded, so the members hold the typed texts when Store starts.
    if (result < 0) return E_FAIL;
    if (result != IDOK) return S_FALSE;
    return Store();
}

// The birthday is checked before any member changes, so a refused form leaves them as they were
// and OK can be pressed again.
bool ContactForm::Collect(HWND form) {
    std::u16string birthday = WindowText(GetDlgItem(form, kBirthdayId));
    DATE date = kNoDate;
    // all_of is true for an empty range, so an empty field counts as blank as well.
    const bool blank = std::all_of(birthday.begin(), birthday.end(), [](char16_t c) { return c == u' '; });
    if (!blank && !ParseDate(birthday, &date)) return false;
    for (std::size_t i = 0; i < fields_.size(); ++i)
        fields_[i].value = WindowText(GetDlgItem(form, static_cast<int>(kFirstEditId + i)));
    // Going through the date brings the text to one form: "2024-2-9" becomes "2024-02-09", which
    // Store can parse again.
    birthday_ = blank ? std::u16string() : DateText(date);
    notes_ = WindowText(GetDlgItem(form, kNotesId));
    return true;
}

// Texts are compared with what the contact holds now, and only those that differ are written. The
// first failing write ends the function before Save; the writes made before it stay in the contact
// object.
HRESULT ContactForm::Store() {
    for (const Field& field : fields_) {
        if (field.value == Read(contact_, field.get)) continue;
        if (const HRESULT hr = Write(contact_, field.put, field.value); FAILED(hr)) return hr;
    }
    DATE date = kNoDate;
    // A birthday that is present is written without a comparison; an empty one is written as
    // kNoDate only to remove an earlier date.
    if (!birthday_.empty() && ParseDate(birthday_, &date)) {
        if (const HRESULT hr = contact_.put_Birthday(date); FAILED(hr)) return hr;
    } else if (hadBirthday_) {
        if (const HRESULT hr = contact_.put_Birthday(kNoDate); FAILED(hr)) return hr;
    }
    if (notes_ != Read(contact_, &IContact::get_Body))
        if (const HRESULT hr = Write(contact_, &IContact::put_Body, notes_); FAILED(hr)) return hr;
    // A contact named only now files under its name.
    if (Read(contact_, &IContact::get_FileAs).empty()) {
        const std::u16string& first = fields_[0].value;
        const std::u16string& last = fields_[1].value;
        // "Ann" and "Smith" give "Smith, Ann"; the separator is dropped when either name is empty,
        // and with both empty the company stands in. The result of writing the name isn't checked,
        // so a failure there does not stop the save.
        std::u16string fileAs = last + (last.empty() || first.empty() ? u"" : u", ") + first;
        if (fileAs.empty()) fileAs = fields_[2].value;
        if (!fileAs.empty()) Write(contact_, &IContact::put_FileAs, fileAs);
    }
    return contact_.Save();
}

INT_PTR CALLBACK ContactForm::Procedure(HWND form, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            // Messages can arrive before WM_INITDIALOG, while this slot is still empty; that is
            // why WM_COMMAND tests the pointer before using it for OK.
            SetWindowLongPtrW(form, DWL_USER, lParam);
            SHINITDLGINFO init{SHIDIM_FLAGS, form, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN};
            SHInitDialog(&init);
            // Layout measures the client area, so it has to follow SHInitDialog, which makes the
            // dialog full-screen.
            reinterpret_cast<const ContactForm*>(lParam)->Layout(form);
            SetFocus(GetDlgItem(form, kFirstEditId));
            return FALSE;  // the focus is set
        }
        case WM_COMMAND: {
            auto* self = reinterpret_cast<ContactForm*>(GetWindowLongPtrW(form, DWL_USER));
            if (LOWORD(wParam) == IDOK && self) {
                if (!self->Collect(form)) {
                    // A birthday that is no date: the form stays, on that field.
                    MessageBeep(MB_ICONEXCLAMATION);
                    HWND birthday = GetDlgItem(form, kBirthdayId);
                    SetFocus(birthday);
                    // Selecting the whole text lets the next key typed replace the refused date.
                    SendMessageW(birthday, EM_SETSEL, 0, -1);
                    return TRUE;
                }
                EndDialog(form, IDOK);
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(form, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        }
        default: return FALSE;
    }
}

// With Scaled returning its argument and a client area 240 wide, labels take min(70, 80) = 70,
// edits start at 72 and are 166 wide. Rows are 17 apart from y = 2, so after the twelve fields and
// the birthday the notes start at 2 + 13 * 17 = 223.
void ContactForm::Layout(HWND form) const {
    RECT client{};
    GetClientRect(form, &client);
    // Fourteen rows fit a 240 x 320 screen with its bars; Enter (OK) and
    // Back answer the form, so it needs no buttons of its own.
    const int gap = look::Scaled(2);
    const int line = look::Scaled(16);
    const int step = line + look::Scaled(1);
    const int labelWidth = std::min(look::Scaled(70), static_cast<int>(client.right) / 3);
    const int editLeft = gap + labelWidth;
    const int editWidth = std::max(0, static_cast<int>(client.right) - editLeft - gap);
    int y = gap;
    // Places one label and edit pair and moves y on, so the calls must come in screen order.
    auto row = [&](int labelId, int editId) {
        MoveWindow(GetDlgItem(form, labelId), gap, y + look::Scaled(2), labelWidth, line, TRUE);
        MoveWindow(GetDlgItem(form, editId), editLeft, y, editWidth, line, TRUE);
        y += step;
    };
    for (std::size_t i = 0; i < fields_.size(); ++i)
        row(static_cast<int>(kFirstLabelId + i), static_cast<int>(kFirstEditId + i));
    row(kBirthdayLabelId, kBirthdayId);
    // The notes take what is left.
    MoveWindow(GetDlgItem(form, kNotesLabelId), gap, y + look::Scaled(2), labelWidth, line, TRUE);
    // The notes keep at least one line of height, even when the rows above have used up the client
    // area.
    MoveWindow(GetDlgItem(form, kNotesId), editLeft, y, editWidth,
               std::max(line, static_cast<int>(client.bottom) - gap - y), TRUE);
}

}  // namespace pal::pim
