// IContact::Display: the contact summary card, a window of the class
// "CONTACTS_SUMMARY_CARD" showing the contact, closed with OK or Back.
#include <algorithm>

#include "../shell/ShellTestSupport.h"
#include "platform/ole.h"
#include "platform/poom.h"

namespace pal::testing {
namespace {

// Gives each test a logged-on session and a new contact that is not saved yet; a test fills it
// with Put and saves it if it needs to.
class ContactCardTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp2,
                                   reinterpret_cast<void**>(&app_)),
                  S_OK);
        ASSERT_EQ(app_->Logon(0), S_OK);
        IDispatch* item = nullptr;
        ASSERT_EQ(app_->CreateItem(olContactItem, &item), S_OK);
        // QueryInterface adds a reference of its own, so the contact lives on after the IDispatch
        // pointer is released.
        ASSERT_EQ(item->QueryInterface(IID_IContact, reinterpret_cast<void**>(&contact_)), S_OK);
        item->Release();
    }
    // Runs even when an assertion ended SetUp early, so either pointer may still be null. The
    // contact is released before the session it came from is logged off.
    void TearDown() override {
        if (contact_) contact_->Release();
        if (app_) {
            app_->Logoff();
            app_->Release();
        }
    }
    // Takes the setter as a member pointer, so one helper serves every text property. An input
    // BSTR stays the caller's, hence the free after the call.
    void Put(HRESULT (STDMETHODCALLTYPE IContact::*setter)(BSTR), const char16_t* text) {
        BSTR value = SysAllocString(text);
        EXPECT_EQ((contact_->*setter)(value), S_OK);
        SysFreeString(value);
    }

    IPOutlookApp2* app_ = nullptr;
    IContact* contact_ = nullptr;
};

HWND FindCard() { return FindWindowW(u"CONTACTS_SUMMARY_CARD", nullptr); }

// The card is up and takes keys: shown and in front.
bool CardIsUp() {
    const HWND card = FindCard();
    return card && IsWindowVisible(card) && GetForegroundWindow() == card;
}

// Collects the texts of the direct children in window order; a text is cut at 511 characters.
std::vector<std::u16string> ChildTexts(HWND window) {
    std::vector<std::u16string> texts;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        WCHAR text[512] = {};
        GetWindowTextW(child, text, 512);
        texts.emplace_back(text);
    }
    return texts;
}

TEST_F(ContactCardTest, TheCardShowsTheContactAndClosesWithOkOrBack) {
    Put(&IContact::put_FirstName, u"Ana");
    Put(&IContact::put_LastName, u"Lima");
    Put(&IContact::put_CompanyName, u"Northwind");
    Put(&IContact::put_JobTitle, u"Buyer");
    Put(&IContact::put_MobileTelephoneNumber, u"555 0100");
    Put(&IContact::put_Email1Address, u"ana@example.com");
    Put(&IContact::put_BusinessAddressStreet, u"1 Main St");
    Put(&IContact::put_BusinessAddressCity, u"Springfield");
    ASSERT_EQ(contact_->Save(), S_OK);
    HWND main = MakeMainWindow();
    Pump();

    // Escape plays Back and Return plays OK. The second round also shows that the card can be
    // opened again after it was closed.
    for (UINT key : {VK_ESCAPE, VK_RETURN}) {
        std::vector<std::u16string> texts;
        bool visible = false;
        bool ownerDisabled = false;
        HRESULT shown = E_FAIL;
        {
            // Display returns only once the card is closed, so the user's part must run on another
            // thread, started first. The inner block ends that thread object before the results it
            // writes by reference are read.
            UserThread user([&] {
                if (!Eventually(CardIsUp)) return ADD_FAILURE() << "no card";
                const HWND card = FindCard();
                // Everything is read before the key press, since the card and its children are
                // gone afterwards.
                visible = IsWindowVisible(card) != FALSE;
                ownerDisabled = !IsWindowEnabled(main);
                texts = ChildTexts(card);
                PressKey(key);
            });
            shown = contact_->Display();
        }
        EXPECT_EQ(shown, S_OK) << key;
        EXPECT_TRUE(visible);
        EXPECT_TRUE(ownerDisabled) << "the card is modal";
        auto has = [&](const std::u16string& text) {
            return std::find(texts.begin(), texts.end(), text) != texts.end();
        };
        // Either order of the names passes.
        EXPECT_TRUE(has(u"Lima, Ana") || has(u"Ana Lima"));
        EXPECT_TRUE(has(u"Northwind, Buyer"));
        EXPECT_TRUE(has(u"Mobile: 555 0100"));
        EXPECT_TRUE(has(u"E-mail: ana@example.com"));
        // Only the start and the city are checked, which leaves open how the lines of the address
        // are joined.
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::u16string& t) {
            return t.starts_with(u"Work address: 1 Main St") && t.find(u"Springfield") != std::u16string::npos;
        }));
        EXPECT_TRUE(has(u"OK"));
        EXPECT_EQ(FindCard(), nullptr) << "closed";
        EXPECT_TRUE(IsWindowEnabled(main));
    }
}

// The contact is neither named nor saved, so the card has to show a placeholder and still offer
// its OK button.
TEST_F(ContactCardTest, AContactWithoutANameStillHasAUsableCard) {
    std::vector<std::u16string> texts;
    HRESULT shown = E_FAIL;
    {
        UserThread user([&] {
            if (!Eventually(CardIsUp)) return ADD_FAILURE() << "no card";
            texts = ChildTexts(FindCard());
            PressKey(VK_ESCAPE);
        });
        shown = contact_->Display();
    }
    EXPECT_EQ(shown, S_OK);
    EXPECT_NE(std::find(texts.begin(), texts.end(), u"(No name)"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), u"OK"), texts.end());
}

// The item's own display operation, as a program reaches it with an item
// fetched by id, shows the same card over the owner it names.
TEST_F(ContactCardTest, TheItemsDisplayShowsTheCardOverItsOwner) {
    Put(&IContact::put_FirstName, u"Ana");
    ASSERT_EQ(contact_->Save(), S_OK);
    HWND main = MakeMainWindow();
    Pump();
    IItem* item = nullptr;
    // A second interface of the same contact, with its own reference, released below whatever
    // Display returned.
    ASSERT_EQ(contact_->QueryInterface(IID_IItem, reinterpret_cast<void**>(&item)), S_OK);
    bool ownerDisabled = false;
    HRESULT shown = E_FAIL;
    {
        UserThread user([&] {
            if (!Eventually(CardIsUp)) return ADD_FAILURE() << "no card";
            ownerDisabled = !IsWindowEnabled(main);
            PressKey(VK_ESCAPE);
        });
        // Here the owner is passed in; IContact::Display in the first test takes no window, yet
        // the main window is disabled there too.
        shown = item->Display(main);
    }
    item->Release();
    EXPECT_EQ(shown, S_OK);
    EXPECT_TRUE(ownerDisabled) << "the card is modal over its owner";
    EXPECT_EQ(FindCard(), nullptr);
}

}  // namespace
}  // namespace pal::testing
