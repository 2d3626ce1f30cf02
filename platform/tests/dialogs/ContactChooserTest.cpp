// ChooseContact: the chooser runs as a modal dialog over the device's
// contacts; the user searches by typing, chooses with keys or a tap, picks
// one of several values, is refused a contact without the required values,
// and cancels. Each test drives it from a user thread as the host would.
#include <map>
#include <thread>

#include "DialogTestSupport.h"
#include "PimImport.h"
#include "host/AutomationTopics.h"
#include "platform/commctrl.h"
#include "platform/ole.h"
#include "platform/poom.h"
#include "user/InputRouter.h"

namespace pal::testing {
namespace {

// In file-as order: "Lee, Kim", "Moreau, Anne", "Nobody Inc.", "Stone, Bob".
constexpr const char* kContacts = R"({
  "contacts": [
    {"FirstName": "Anne", "LastName": "Moreau", "MobileTelephoneNumber": "+1 555 0101",
     "Email1Address": "anne@example.com"},
    {"FirstName": "Kim", "LastName": "Lee", "Email1Address": "kim@example.com"},
    {"FirstName": "Bob", "LastName": "Stone", "HomeTelephoneNumber": "555 0199"},
    {"CompanyName": "Nobody Inc."}
  ]
})";

// Anne and Kim meet this requirement with one value each, while Bob and Nobody Inc. have no e-mail
// address. The wider requirement below gives Anne two values, a mobile number and an address,
// which is what opens the list of values.
constexpr CEPROPID kEmail = PIMPR_ALL_EMAIL;
constexpr CEPROPID kAnyNumberOrAddress = PIMPR_ALL_COMMUNICATION_METHODS;

// The test's own thread blocks inside ChooseContact while a second thread plays the user. The
// chooser's answer stays in choose_, and the test checks it once Choose has returned and both
// threads have met again.
class ContactChooserTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        PimImportResult imported = ImportPimJson(kContacts);
        // A fatal failure here leaves SetUp early, and GoogleTest then skips the test body, so no
        // test runs with oids_ empty or owner_ null.
        ASSERT_TRUE(imported.ok) << imported.error;
        oids_ = imported.oids;
        owner_ = MakeOwnerWindow();
    }
    void TearDown() override {
        // The caller owns the strings that ChooseContact returns. SysFreeString ignores null, so
        // this also fits a cancelled choice and a test that never filled choose_.
        SysFreeString(choose_.bstrContactName);
        SysFreeString(choose_.bstrPropertyValueSelected);
    }
    // Runs the chooser with `flags` and `required` while `user` acts on the
    // shown dialog from another thread.
    HRESULT Choose(DWORD flags, const std::vector<CEPROPID>& required, const std::function<void(HWND)>& user) {
        // choose_ keeps a raw pointer into this array after Choose has returned, so the ids are
        // copied to a member that lives as long as choose_.
        required_ = required;
        // Null strings and zero ids at the start let the tests tell an untouched field from an
        // answer. Each test calls Choose at most once, so no earlier strings are held here.
        choose_ = {};
        choose_.cbSize = sizeof(CHOOSECONTACT);
        choose_.hwndOwner = owner_;
        choose_.dwFlags = flags;
        choose_.cRequiredProperties = static_cast<UINT>(required_.size());
        choose_.rgpropidRequiredProperties = required_.empty() ? nullptr : required_.data();
        // The thread has to start before ChooseContact, which does not return until the dialog has
        // ended. Capturing by reference works because the thread is joined before this function
        // returns.
        std::thread thread([&] {
            HWND dialog = WaitForShownDialog();
            if (!dialog) return ADD_FAILURE() << "no chooser shown";
            // The callback has to end the dialog itself, by a choice or a cancel, or ChooseContact
            // below keeps running.
            user(dialog);
        });
        const HRESULT hr = ChooseContact(&choose_);
        // After the join, whatever the callback wrote to captured variables can be read by the
        // test without a lock.
        thread.join();
        return hr;
    }
    static void Type(const std::u16string& text) {
        for (char16_t c : text) {
            // The virtual key of a letter is its upper-case code, so u'n' is sent as key 78
            // together with the character u'n'. Other characters use their own code as the key,
            // which suits digits and the space.
            const UINT key = c >= u'a' && c <= u'z' ? static_cast<UINT>(c - u'a' + 'A') : static_cast<UINT>(c);
            PressDialogKey(key, c);
        }
    }
    static HWND List(HWND dialog) { return GetDlgItem(dialog, 102); }
    static std::vector<std::u16string> Rows(HWND dialog) {
        std::vector<std::u16string> rows;
        HWND list = List(dialog);
        // The count and each text are separate messages to a dialog on another thread, so the rows
        // may change in between. ExpectRows copes with that by reading them all again until they
        // match.
        const auto count = SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            WCHAR text[128] = {};
            // The row travels in wParam and the column in iSubItem, which stays 0 here for the
            // first column. Texts longer than 127 characters would be cut.
            LVITEMW item{};
            item.pszText = text;
            item.cchTextMax = 128;
            SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            rows.emplace_back(text);
        }
        return rows;
    }
    // Waits until the list shows `want` (the dialog works on its own thread).
    static void ExpectRows(HWND dialog, const std::vector<std::u16string>& want) {
        // The order of the rows counts as well as their texts. The number in the failure message
        // comes from a fresh read after the wait, so it may differ from the last comparison.
        EXPECT_TRUE(Eventually([&] { return Rows(dialog) == want; })) << "rows: " << Rows(dialog).size();
    }
    static std::u16string StatusLine(HWND dialog) {
        WCHAR text[256] = {};
        GetDlgItemTextW(dialog, 103, text, 256);
        return text;
    }

    HWND owner_ = nullptr;
    // The ids follow the order of kContacts, not the file-as order of the list: index 0 is Anne,
    // although she is shown in the second row.
    std::vector<CEOID> oids_;
    std::vector<CEPROPID> required_;
    CHOOSECONTACT choose_{};
};

TEST_F(ContactChooserTest, TypingSearchesAndEnterReturnsTheNameOnly) {
    const HRESULT hr = Choose(0x1B, {}, [](HWND dialog) {
        ExpectRows(dialog, {u"Lee, Kim", u"Moreau, Anne", u"Nobody Inc.", u"Stone, Bob"});
        WCHAR title[64] = {};
        GetWindowTextW(dialog, title, 64);
        EXPECT_EQ(std::u16string(title), u"Choose Contact");
        Type(u"an");  // the start of a word of the name: Anne
        ExpectRows(dialog, {u"Moreau, Anne"});
        PressDialogKey(VK_RETURN, u'\r');
    });
    ASSERT_EQ(hr, S_OK);
    // The list shows the file-as form "Moreau, Anne", but the returned name has the first name in
    // front.
    EXPECT_EQ(std::u16string(choose_.bstrContactName), u"Anne Moreau");
    // This length is the one stored with the BSTR, not a search for the terminator: 4 + 1 + 6 = 11
    // characters.
    EXPECT_EQ(SysStringLen(choose_.bstrContactName), 11u);
    EXPECT_EQ(choose_.oidContactID, oids_[0]);
    // No property was required, so Enter ends the dialog without a value, and both value fields
    // keep their cleared state.
    EXPECT_EQ(choose_.bstrPropertyValueSelected, nullptr);
    EXPECT_EQ(choose_.propidSelected, 0u);
    EXPECT_TRUE(IsWindowEnabled(owner_)) << "the owner is enabled again";
}

TEST_F(ContactChooserTest, AutomationListsTheChooserAndItsControls) {
    std::map<HWND, Listed> listed;
    HWND shown = nullptr;
    const HRESULT hr = Choose(0x1B, {}, [&](HWND dialog) {
        ExpectRows(dialog, {u"Lee, Kim", u"Moreau, Anne", u"Nobody Inc.", u"Stone, Bob"});
        shown = dialog;
        // The listing has to be taken before Escape, while the dialog and its controls still
        // exist.
        listed = ListWindows();
        PressDialogKey(VK_ESCAPE);
    });
    EXPECT_EQ(hr, HRESULT_FROM_WIN32(ERROR_CANCELLED));
    // Checked first, because operator[] on the map would insert an empty entry for a missing
    // window and hide the real cause.
    ASSERT_TRUE(listed.count(shown));
    EXPECT_EQ(listed[shown].text, u"Choose Contact");
    std::map<std::u16string, Listed> byClass;
    for (const auto& [window, w] : listed) byClass[w.className] = w;
    EXPECT_TRUE(byClass.count(u"SysListView32"));
    EXPECT_NE(byClass[u"EDIT"].flags & automation::kWindowFocused, 0u) << "the search field has the focus";
}

TEST_F(ContactChooserTest, AContactWithSeveralValuesOffersThemAndDownPicksTheNext) {
    const HRESULT hr = Choose(0x19, {kAnyNumberOrAddress}, [](HWND dialog) {
        Type(u"moreau");
        ExpectRows(dialog, {u"Moreau, Anne"});
        // Two of Anne's values meet the requirement, so Enter does not end the dialog but fills
        // the same list control with them.
        PressDialogKey(VK_RETURN, u'\r');
        // Waiting here makes sure that Down moves within the values and not within the contacts.
        // The first value starts out selected, so one Down reaches the e-mail address.
        ExpectRows(dialog, {u"Mobile: +1 555 0101", u"E-mail: anne@example.com"});
        PressDialogKey(VK_DOWN);
        PressDialogKey(VK_RETURN, u'\r');
    });
    ASSERT_EQ(hr, S_OK);
    EXPECT_EQ(std::u16string(choose_.bstrContactName), u"Anne Moreau");
    EXPECT_EQ(choose_.propidSelected, PIMPR_EMAIL1_ADDRESS);
    EXPECT_EQ(std::u16string(choose_.bstrPropertyValueSelected), u"anne@example.com");
}

TEST_F(ContactChooserTest, ACancelInTheValuesGoesBackToTheContacts) {
    const HRESULT hr = Choose(0x19, {kAnyNumberOrAddress}, [](HWND dialog) {
        Type(u"moreau");
        ExpectRows(dialog, {u"Moreau, Anne"});
        PressDialogKey(VK_RETURN, u'\r');
        ExpectRows(dialog, {u"Mobile: +1 555 0101", u"E-mail: anne@example.com"});
        // Escape steps back one level here, while from the list of contacts it cancels the whole
        // dialog. The search text survives, so only Anne is listed again.
        PressDialogKey(VK_ESCAPE);
        ExpectRows(dialog, {u"Moreau, Anne"});
        PressDialogKey(VK_RETURN, u'\r');
        ExpectRows(dialog, {u"Mobile: +1 555 0101", u"E-mail: anne@example.com"});
        // Without a Down the first value is taken, which shows that the values open afresh with
        // the mobile number selected.
        PressDialogKey(VK_RETURN, u'\r');
    });
    ASSERT_EQ(hr, S_OK);
    EXPECT_EQ(choose_.propidSelected, PIMPR_MOBILE_TELEPHONE_NUMBER);
    EXPECT_EQ(std::u16string(choose_.bstrPropertyValueSelected), u"+1 555 0101");
}

TEST_F(ContactChooserTest, ATapOnAContactWithOneAddressReturnsItAtOnce) {
    const HRESULT hr = Choose(0x119, {kEmail}, [](HWND dialog) {
        ExpectRows(dialog, {u"Lee, Kim", u"Moreau, Anne", u"Nobody Inc.", u"Stone, Bob"});
        RECT row{};
        // LVM_GETITEMRECT reads the wanted part of the row from left before it overwrites the
        // rectangle.
        row.left = LVIR_BOUNDS;
        ASSERT_TRUE(SendMessageW(List(dialog), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row)));
        POINT at{(row.left + row.right) / 2, (row.top + row.bottom) / 2};
        // The row's rectangle is in the list's client coordinates, while the stylus works in
        // screen coordinates. Row 0 is Kim, whose single address lets the tap end the dialog
        // without a list of values.
        ClientToScreen(List(dialog), &at);
        InputRouter::Stylus(StylusAction::Down, at.x, at.y);
        InputRouter::Stylus(StylusAction::Up, at.x, at.y);
    });
    ASSERT_EQ(hr, S_OK);
    EXPECT_EQ(std::u16string(choose_.bstrContactName), u"Kim Lee");
    EXPECT_EQ(choose_.propidSelected, PIMPR_EMAIL1_ADDRESS);
    EXPECT_EQ(std::u16string(choose_.bstrPropertyValueSelected), u"kim@example.com");
}

TEST_F(ContactChooserTest, AContactWithoutTheAddressIsRefusedAndCancelFails) {
    const HRESULT hr = Choose(0x119, {kEmail}, [](HWND dialog) {
        Type(u"stone");
        ExpectRows(dialog, {u"Stone, Bob"});
        PressDialogKey(VK_RETURN, u'\r');
        // The refusal appears on the dialog's own thread, so the test waits for some text before
        // it compares the exact wording.
        EXPECT_TRUE(Eventually([&] { return !StatusLine(dialog).empty(); }));
        EXPECT_EQ(StatusLine(dialog), u"Bob Stone has no number or address to choose.");
        EXPECT_TRUE(IsWindow(dialog)) << "the chooser stays";
        // A refused contact does not end the dialog, so the callback still has to cancel it.
        PressDialogKey(VK_ESCAPE);
    });
    EXPECT_EQ(hr, HRESULT_FROM_WIN32(ERROR_CANCELLED));
    EXPECT_EQ(choose_.bstrContactName, nullptr);
    EXPECT_EQ(choose_.bstrPropertyValueSelected, nullptr);
    EXPECT_EQ(choose_.oidContactID, 0u);
}

TEST_F(ContactChooserTest, FilteringLeavesOutContactsWithoutTheAddress) {
    // With this flag the contacts that would be refused, Bob and Nobody Inc., are missing from the
    // list from the start.
    const HRESULT hr = Choose(0x119 | CCF_FILTERREQUIREDPROPERTIES, {kEmail}, [](HWND dialog) {
        ExpectRows(dialog, {u"Lee, Kim", u"Moreau, Anne"});
        PressDialogKey(VK_ESCAPE);
    });
    EXPECT_EQ(hr, HRESULT_FROM_WIN32(ERROR_CANCELLED));
}

// These calls run without a user thread, because each of them has to fail before a modal loop
// could start and wait for input.
TEST_F(ContactChooserTest, ABadRequestIsRefusedWithoutShowingAnything) {
    CHOOSECONTACT choose{};
    choose.cbSize = sizeof(CHOOSECONTACT) - 4;
    EXPECT_EQ(ChooseContact(&choose), E_INVALIDARG);
    // The size has to be right from here on, so that the next refusals come from the property list
    // and not from cbSize.
    choose.cbSize = sizeof(CHOOSECONTACT);
    const CEPROPID notAContactText = PIMPR_START_DATE;
    choose.cRequiredProperties = 1;
    choose.rgpropidRequiredProperties = &notAContactText;
    EXPECT_EQ(ChooseContact(&choose), E_INVALIDARG);
    // The count is still 1, so a null array contradicts it. Choose passes null as well, but
    // together with a count of 0.
    choose.rgpropidRequiredProperties = nullptr;
    EXPECT_EQ(ChooseContact(&choose), E_INVALIDARG);
    EXPECT_EQ(ChooseContact(nullptr), E_POINTER);
}

}  // namespace
}  // namespace pal::testing
