// IItem::Edit on a contact: the contact form, a window of the class
// "CONTACTS_EDIT_FORM" with a labelled field for each main field of the
// contact. OK saves what was typed through the store; Back keeps the
// contact as it was; a birthday that is no date keeps the form open.
#include <algorithm>

#include "../shell/ShellTestSupport.h"
#include "platform/ole.h"
#include "platform/poom.h"

namespace pal::testing {
namespace {

HWND FindForm() { return FindWindowW(u"CONTACTS_EDIT_FORM", nullptr); }

// Being visible is not enough: the form must also be in front before a test presses a key.
bool FormIsUp() {
    const HWND form = FindForm();
    return form && IsWindowVisible(form) && GetForegroundWindow() == form;
}

// The field right of the label `label`, on its line.
HWND FieldOf(HWND form, const std::u16string& label) {
    HWND labelWindow = nullptr;
    // The search stops at the first child whose whole text equals the label.
    for (HWND child = GetWindow(form, GW_CHILD); child && !labelWindow; child = GetWindow(child, GW_HWNDNEXT)) {
        WCHAR text[128] = {};
        GetWindowTextW(child, text, 128);
        if (label == text) labelWindow = child;
    }
    if (!labelWindow) return nullptr;
    RECT at{};
    GetWindowRect(labelWindow, &at);
    // The field is matched by the label's middle line. A label from top 40 to bottom 60 has its
    // middle at 50, so a field from 38 to 62 fits and one starting at 64 does not.
    const LONG middle = (at.top + at.bottom) / 2;
    for (HWND child = GetWindow(form, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r{};
        GetWindowRect(child, &r);
        // The field may overlap the label's right edge by one pixel. The first fitting child in
        // window order is taken, not the nearest, so a form with two fields on one line depends on
        // the order of its children.
        if (child != labelWindow && r.left >= at.right - 1 && r.top <= middle && middle < r.bottom) return child;
    }
    return nullptr;
}

std::u16string TextOf(HWND window) {
    WCHAR text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

// Saves one contact and then keeps only its id. The form and the checks each fetch the contact
// again by that id, so a test sees what reached the store and not what an object in memory still
// holds.
class ContactFormTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp2,
                                   reinterpret_cast<void**>(&app_)),
                  S_OK);
        ASSERT_EQ(app_->Logon(0), S_OK);
        IDispatch* item = nullptr;
        ASSERT_EQ(app_->CreateItem(olContactItem, &item), S_OK);
        IContact* contact = nullptr;
        ASSERT_EQ(item->QueryInterface(IID_IContact, reinterpret_cast<void**>(&contact)), S_OK);
        item->Release();
        BSTR first = SysAllocString(u"Ana");
        BSTR last = SysAllocString(u"Lima");
        BSTR mobile = SysAllocString(u"555 0100");
        contact->put_FirstName(first);
        contact->put_LastName(last);
        contact->put_MobileTelephoneNumber(mobile);
        SysFreeString(first);
        SysFreeString(last);
        SysFreeString(mobile);
        ASSERT_EQ(contact->Save(), S_OK);
        // The id is read after Save and before the release; from here on it is the only way back
        // to the contact.
        contact->get_Oid(&oid_);
        contact->Release();
        main_ = MakeMainWindow();
        Pump();
    }
    void TearDown() override {
        if (app_) {
            app_->Logoff();
            app_->Release();
        }
    }
    // The contact as the store has it now, through an object of its own.
    std::u16string Stored(HRESULT (STDMETHODCALLTYPE IContact::*getter)(BSTR*)) {
        IDispatch* item = nullptr;
        IContact* contact = nullptr;
        std::u16string text;
        if (app_->GetItemFromOid(oid_, &item) == S_OK &&
            item->QueryInterface(IID_IContact, reinterpret_cast<void**>(&contact)) == S_OK) {
            BSTR value = nullptr;
            // The length comes from the BSTR itself. A failed step or a null value gives an empty
            // text, and SysFreeString accepts null.
            if ((contact->*getter)(&value) == S_OK && value) text.assign(value, SysStringLen(value));
            SysFreeString(value);
            contact->Release();
        }
        if (item) item->Release();
        return text;
    }
    // Gives 0 when the contact cannot be fetched, which differs from the value the last test
    // expects for a contact without a birthday.
    DATE StoredBirthday() {
        IDispatch* item = nullptr;
        IContact* contact = nullptr;
        DATE date = 0;
        if (app_->GetItemFromOid(oid_, &item) == S_OK &&
            item->QueryInterface(IID_IContact, reinterpret_cast<void**>(&contact)) == S_OK) {
            contact->get_Birthday(&date);
            contact->Release();
        }
        if (item) item->Release();
        return date;
    }
    // Runs the item's form over the main window while `user` plays the user.
    HRESULT Edit(const std::function<void()>& user) {
        IItem* item = nullptr;
        // An EXPECT and a plain return, because gtest's ASSERT macros work only in functions
        // returning void.
        EXPECT_EQ(app_->GetItemFromOidEx(oid_, 0, &item), S_OK);
        if (!item) return E_FAIL;
        HRESULT result = E_FAIL;
        {
            // Edit returns only when the form is closed, so the user's thread has to start before
            // it. The block destroys the thread object before the caller reads what `user` wrote.
            UserThread thread(user);
            result = item->Edit(main_);
        }
        item->Release();
        return result;
    }

    IPOutlookApp2* app_ = nullptr;
    CEOID oid_ = 0;
    HWND main_ = nullptr;
};

TEST_F(ContactFormTest, OkSavesTheFieldsThroughTheStore) {
    std::u16string shownFirst, shownMobile, notesTyped;
    bool ownerDisabled = false;
    const HRESULT result = Edit([&] {
        if (!Eventually(FormIsUp)) return ADD_FAILURE() << "no form";
        const HWND form = FindForm();
        // Taken while the form is up; once it closes the owner is enabled again.
        ownerDisabled = !IsWindowEnabled(main_);
        shownFirst = TextOf(FieldOf(form, u"First name"));
        shownMobile = TextOf(FieldOf(form, u"Mobile"));
        // The texts are set directly instead of typed key by key; the call sends WM_SETTEXT to the
        // field, which the form's own thread handles.
        SetWindowTextW(FieldOf(form, u"Mobile"), u"555 0199");
        SetWindowTextW(FieldOf(form, u"E-mail"), u"ana@example.com");
        SetWindowTextW(FieldOf(form, u"City"), u"Porto");
        SetWindowTextW(FieldOf(form, u"Birthday"), u"1990-05-17");
        SetWindowTextW(FieldOf(form, u"Notes"), u"Met at the fair");
        notesTyped = TextOf(FieldOf(form, u"Notes"));
        // Posted, so the user's thread does not wait while the form saves and closes. The low word
        // of wParam carries the command id, as from a click on OK.
        PostMessageW(form, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(result, S_OK);
    EXPECT_TRUE(ownerDisabled) << "the form is modal";
    EXPECT_EQ(shownFirst, u"Ana");
    EXPECT_EQ(shownMobile, u"555 0100");
    EXPECT_EQ(notesTyped, u"Met at the fair");
    EXPECT_EQ(Stored(&IContact::get_MobileTelephoneNumber), u"555 0199");
    EXPECT_EQ(Stored(&IContact::get_Email1Address), u"ana@example.com");
    // The form's plain "City" field belongs to the home address.
    EXPECT_EQ(Stored(&IContact::get_HomeAddressCity), u"Porto");
    EXPECT_EQ(Stored(&IContact::get_Body), u"Met at the fair");
    // A field the user left alone must survive the save.
    EXPECT_EQ(Stored(&IContact::get_FirstName), u"Ana");
    SYSTEMTIME day{};
    // A DATE counts days as a floating-point number, so it is turned back into a calendar day to
    // compare with the typed 1990-05-17.
    ASSERT_TRUE(VariantTimeToSystemTime(StoredBirthday(), &day));
    EXPECT_EQ(day.wYear, 1990);
    EXPECT_EQ(day.wMonth, 5);
    EXPECT_EQ(day.wDay, 17);
    EXPECT_EQ(FindForm(), nullptr) << "closed";
    EXPECT_TRUE(IsWindowEnabled(main_));
}

TEST_F(ContactFormTest, BackKeepsTheContactAsItWas) {
    const HRESULT result = Edit([&] {
        if (!Eventually(FormIsUp)) return ADD_FAILURE() << "no form";
        SetWindowTextW(FieldOf(FindForm(), u"Mobile"), u"000");
        PressKey(VK_ESCAPE);
    });
    // S_FALSE tells a cancelled form from a saved one, which gives S_OK.
    EXPECT_EQ(result, S_FALSE);
    EXPECT_EQ(Stored(&IContact::get_MobileTelephoneNumber), u"555 0100");
    EXPECT_EQ(FindForm(), nullptr);
}

TEST_F(ContactFormTest, ABirthdayThatIsNoDateKeepsTheFormOpen) {
    bool stayed = false;
    const HRESULT result = Edit([&] {
        if (!Eventually(FormIsUp)) return ADD_FAILURE() << "no form";
        const HWND form = FindForm();
        // Well formed but impossible: February 2026 has 28 days.
        SetWindowTextW(FieldOf(form, u"Birthday"), u"2026-02-31");
        // Sent, not posted: the call returns after the form has handled OK, so the next line sees
        // the outcome. With a post it could look too early and pass by chance.
        SendMessageW(form, WM_COMMAND, IDOK, 0);
        stayed = FindForm() == form && IsWindowVisible(form);
        // Emptying the field removes the bad date, so the second OK can save and close the form.
        // Without this Edit would not return.
        SetWindowTextW(FieldOf(form, u"Birthday"), u"");
        SetWindowTextW(FieldOf(form, u"Company"), u"Northwind");
        PostMessageW(form, WM_COMMAND, IDOK, 0);
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(result, S_OK);
    // The company was typed after the refused OK, so finding it in the store shows that the second
    // OK did the saving.
    EXPECT_EQ(Stored(&IContact::get_CompanyName), u"Northwind");
    EXPECT_EQ(StoredBirthday(), 949998.0);  // still none
}

}  // namespace
}  // namespace pal::testing
