// The contact wrapper (events, captions, the preferred number, labels,
// names by language, the picture) and the contact list (load order, change
// handling, the category filter and the indexed access).
#include <gtest/gtest.h>

#include <vector>

#include "../support/LanguageModule.h"
#include "PoomFixture.h"
#include "options/AppOptions.h"
#include "pim/CategoryItemsVariable.h"
#include "pim/OutlookMobileContactList.h"
#include "pim/PimDefs.h"
#include "pim/PimDevice.h"
#include "pim/PoomSession.h"
#include "pim/PtrList.h"
#include "utilities/DateTime.h"

namespace {

using namespace pimtest;

// Builds a contact without any store: ApplyProps takes the birthday as a single property value,
// the same way it takes the names in the language test below.
std::unique_ptr<COutlookMobileContact> WithBirthday(const SYSTEMTIME& birthday) {
    auto c = std::make_unique<COutlookMobileContact>();
    CEPROPVAL v = FileTimeValue(PIMPR_BIRTHDAY, birthday);
    c->ApplyProps(&v, 1);
    return c;
}

TEST(ContactWrapper, BirthdaysOnTheirDayAnd29February) {
    struct Case {
        const char* edge;
        SYSTEMTIME birthday, day;
        bool matches;
        int years;
    };
    // On a match the years are the difference of the two years, 2007 - 2000 = 7, but never below
    // 0: born in 2010 and asked for 2008 gives 0, not -2, and still matches. 28 February stands in
    // for the 29th only in a year without one, and 2100 is such a year because it divides by 100
    // but not by 400.
    const Case cases[] = {
        {"29 Feb on 28 Feb 2007", SystemTimeOf(2000, 2, 29), SystemTimeOf(2007, 2, 28), true, 7},
        {"29 Feb not on 28 Feb 2008", SystemTimeOf(2000, 2, 29), SystemTimeOf(2008, 2, 28), false, 0},
        {"29 Feb on 29 Feb 2008", SystemTimeOf(2000, 2, 29), SystemTimeOf(2008, 2, 29), true, 8},
        {"29 Feb on 28 Feb 2100 (not a leap year)", SystemTimeOf(2000, 2, 29), SystemTimeOf(2100, 2, 28), true, 100},
        {"born later than the day", SystemTimeOf(2010, 5, 1), SystemTimeOf(2008, 5, 1), true, 0},
        {"another day", SystemTimeOf(1970, 5, 1), SystemTimeOf(2008, 5, 2), false, 0},
    };
    for (const Case& c : cases) {
        auto contact = WithBirthday(c.birthday);
        // The start values differ from the expected ones, so the checks also prove that MatchesDay
        // writes its outputs when the day does not match.
        BOOL birthday = FALSE, anniversary = TRUE;
        int years = -1, anniversaryYears = -1;
        EXPECT_EQ(contact->MatchesDay(c.day, &birthday, &anniversary, &years, &anniversaryYears) != FALSE, c.matches)
            << c.edge;
        EXPECT_FALSE(anniversary) << c.edge;
        EXPECT_EQ(years, c.years) << c.edge;
    }
    COutlookMobileContact none;
    // A contact without dates matches no day, and each of the four outputs may be null.
    EXPECT_FALSE(none.MatchesDay(SystemTimeOf(2008, 1, 1), nullptr, nullptr, nullptr, nullptr));
}

TEST(ContactWrapper, EventCaptions) {
    auto contact = WithBirthday(SystemTimeOf(1970, 5, 1));
    contact->fileAs = u"Doe, Jane";
    CeString out;
    // The first argument puts the file-as name in front and the caption in brackets. The 4 asks
    // for the birthday; 2, used further down, asks for the anniversary. 2008 - 1970 gives the 38.
    contact->FormatEventCaption(FALSE, SystemTimeOf(2008, 5, 1), out, 4, u"%d years", u"%d together");
    EXPECT_EQ(std::u16string(out), u"38 years");
    contact->FormatEventCaption(TRUE, SystemTimeOf(2008, 5, 1), out, 4, u"%d years", u"%d together");
    EXPECT_EQ(std::u16string(out), u"Doe, Jane (38 years)");
    // Born in the day's own year: the year itself.
    auto baby = WithBirthday(SystemTimeOf(2008, 5, 1));
    // The difference is 0 here, and the caption shows the year in place of "0 years".
    baby->FormatEventCaption(FALSE, SystemTimeOf(2008, 5, 1), out, 4, u"%d years", u"%d together");
    EXPECT_EQ(std::u16string(out), u"2008");
    // A format that does not take one number is not used.
    contact->FormatEventCaption(FALSE, SystemTimeOf(2008, 5, 1), out, 4, u"%s years", u"");
    // The format is checked before use, since %s would take the number for a pointer. The fallback
    // is the year of birth, without any format.
    EXPECT_EQ(std::u16string(out), u"1970");
    // Only the anniversary asked for: no text.
    contact->FormatEventCaption(FALSE, SystemTimeOf(2008, 5, 1), out, 2, u"%d years", u"%d together");
    // The day matches but the kind asked for is absent, so the output is cleared. On a day that
    // does not match, the next case, it is left alone; a caller that reuses the string must not
    // take old text for a new caption.
    EXPECT_EQ(std::u16string(out), u"");
    // Nothing on another day: the output stays.
    out = u"kept";
    contact->FormatEventCaption(TRUE, SystemTimeOf(2008, 5, 2), out, 4, u"%d", u"%d");
    EXPECT_EQ(std::u16string(out), u"kept");
}

TEST(ContactWrapper, NamesOfThePairTheLanguageChooses) {
    const CEPROPVAL values[] = {TextValue(PIMPR_FILEAS, u"Tanaka"), TextValue(PIMPR_YOMI_FILEAS, u"たなか"),
                                TextValue(PIMPR_COMPANY_NAME, u"Acme"), TextValue(PIMPR_YOMICOMPANY, u"")};
    // The second flag makes the phonetic (yomi) properties the source of the names. It is set
    // before ApplyProps runs, because it decides which value of each pair ends up in fileAs and
    // company.
    SetPimDeviceFacts(FALSE, FALSE);
    COutlookMobileContact latin;
    latin.ApplyProps(values, 4);
    EXPECT_EQ(std::u16string(latin.fileAs), u"Tanaka");
    EXPECT_EQ(std::u16string(latin.company), u"Acme");
    SetPimDeviceFacts(FALSE, TRUE);
    COutlookMobileContact japanese;
    japanese.ApplyProps(values, 4);
    EXPECT_EQ(std::u16string(japanese.fileAs), u"たなか");
    // The choice goes by language and not by content: an empty phonetic company stays empty and
    // does not fall back to "Acme".
    EXPECT_EQ(std::u16string(japanese.company), u"");
    // The device facts are not part of any contact and outlast this test, so the Latin setting is
    // put back for the tests that follow.
    SetPimDeviceFacts(FALSE, FALSE);
}

TEST(ContactWrapper, PropertyClassesAndLabels) {
    EXPECT_TRUE(COutlookMobileContact::IsPhoneProperty(PIMPR_MOBILE_TELEPHONE_NUMBER));
    // Fax numbers count as phone numbers.
    EXPECT_TRUE(COutlookMobileContact::IsPhoneProperty(PIMPR_HOME_FAX_NUMBER));
    EXPECT_FALSE(COutlookMobileContact::IsPhoneProperty(PIMPR_EMAIL1_ADDRESS));
    EXPECT_TRUE(COutlookMobileContact::IsMessagingProperty(PIMPR_IM3_ADDRESS));
    EXPECT_TRUE(COutlookMobileContact::IsMessagingProperty(PIMPR_MMS));
    // SMS has a class of its own, while MMS belongs to messaging.
    EXPECT_FALSE(COutlookMobileContact::IsMessagingProperty(PIMPR_SMS));
    EXPECT_TRUE(COutlookMobileContact::IsSmsProperty(PIMPR_SMS));
    EXPECT_TRUE(COutlookMobileContact::IsWebProperty(PIMPR_WEB_PAGE));
    // Without a language module the short labels.
    SetPimTextModule(nullptr);
    EXPECT_EQ(std::u16string(COutlookMobileContact::GetPropertyLabel(PIMPR_MOBILE_TELEPHONE_NUMBER)), u"m");
    EXPECT_EQ(std::u16string(COutlookMobileContact::GetPropertyLabel(PIMPR_HOME_FAX_NUMBER)), u"hfx");
    // A property without a label gives an empty string, never null, so callers can use the result
    // directly.
    EXPECT_EQ(std::u16string(COutlookMobileContact::GetPropertyLabel(PIMPR_FILEAS)), u"");
}

class ContactStoreTest : public PoomFixture {
protected:
    // Creates the contact through the fixture, then opens it again by its id to add the numbers,
    // which go in as raw properties through IItem. Returns the id, from which the tests load their
    // own wrapper objects.
    CEOID NewPerson(const WCHAR* fileAs, std::initializer_list<std::pair<CEPROPID, const WCHAR*>> numbers) {
        const CEOID oid = NewContact(fileAs);
        CComRef<IItem> item;
        app_->GetItemFromOidEx(oid, 0, item.Out());
        std::vector<CEPROPVAL> values;
        // A CEPROPVAL holds only a pointer to its text. The callers pass literals, so the texts
        // outlive the SetProps call.
        for (const auto& [id, text] : numbers) values.push_back(TextValue(id, text));
        // EXPECT and not ASSERT: the fatal macros return without a value, which a function that
        // returns an id cannot do.
        EXPECT_EQ(item->SetProps(0, static_cast<WORD>(values.size()), values.data()), S_OK);
        EXPECT_EQ(item->Save(), S_OK);
        return oid;
    }
    COutlookMobileContactList& List() { return *session.GetContactList(); }
    std::vector<std::u16string> Names() {
        std::vector<std::u16string> names;
        int count = 0;
        // Index -1 fetches no contact and only fills in the count. The loop then asks for each
        // position with the same filter and group arguments, because positions are valid only for
        // the query they were counted with.
        List().GetVisibleAt(-1, FALSE, 0, &count);
        for (int i = 0; i < count; ++i) names.emplace_back(List().GetVisibleAt(i, FALSE, 0, nullptr)->fileAs);
        return names;
    }
    // Owns the contact list that List() hands out. As a member of the derived class it is
    // destroyed before the members of PoomFixture.
    CPoomSession session;
};

TEST_F(ContactStoreTest, CyclingThePreferredNumber) {
    const CEOID oid =
        NewPerson(u"Ann", {{PIMPR_MOBILE_TELEPHONE_NUMBER, u"0170"}, {PIMPR_HOME_TELEPHONE_NUMBER, u"030"}});
    COutlookMobileContact contact;
    ASSERT_TRUE(contact.LoadByOid(&session, nullptr, oid, 0, nullptr));
    // From work (row 1), with only mobile and home: home, then mobile.
    contact.preferredId = PIMPR_BUSINESS_TELEPHONE_NUMBER;
    // The search passes over rows without a number and wraps at the end. From row 1 it finds home;
    // the next call goes past the end and comes back to mobile in row 0.
    EXPECT_EQ(contact.CyclePreferred(TRUE, &session), S_OK);
    EXPECT_EQ(contact.GetPreferredId(), PIMPR_HOME_TELEPHONE_NUMBER);
    EXPECT_EQ(std::u16string(contact.GetPreferredText()), u"030");
    EXPECT_EQ(contact.CyclePreferred(TRUE, &session), S_OK);
    EXPECT_EQ(contact.GetPreferredId(), PIMPR_MOBILE_TELEPHONE_NUMBER);
    // Backwards from mobile wraps to home.
    EXPECT_EQ(contact.CyclePreferred(FALSE, &session), S_OK);
    EXPECT_EQ(contact.GetPreferredId(), PIMPR_HOME_TELEPHONE_NUMBER);
    // The store has it.
    COutlookMobileContact again;
    ASSERT_TRUE(again.LoadByOid(&session, nullptr, oid, 0, nullptr));
    // A second object loaded from the store sees home, so CyclePreferred saved its choice and did
    // not just keep it in the wrapper.
    EXPECT_EQ(again.GetPreferredId(), PIMPR_HOME_TELEPHONE_NUMBER);
    CeString text;
    // PIMPR_SMARTPROP stands for whichever number is preferred, so its text is the home number.
    EXPECT_TRUE(again.GetPropText(PIMPR_SMARTPROP, text));
    EXPECT_EQ(std::u16string(text), u"030");
    CEPROPID first = 0;
    // GetFirstNumber ignores the preference: it gives the mobile number although home is
    // preferred.
    EXPECT_EQ(std::u16string(again.GetFirstNumber(&first)), u"0170");
    EXPECT_EQ(first, PIMPR_MOBILE_TELEPHONE_NUMBER);

    // Without a preferred number the search starts at row 1 and ends at 0.
    COutlookMobileContact onlyMobile;
    const CEOID mobile = NewPerson(u"Bo", {{PIMPR_MOBILE_TELEPHONE_NUMBER, u"0171"}});
    ASSERT_TRUE(onlyMobile.LoadByOid(&session, nullptr, mobile, 0, nullptr));
    EXPECT_EQ(onlyMobile.CyclePreferred(TRUE, &session), S_OK);
    EXPECT_EQ(onlyMobile.GetPreferredId(), PIMPR_MOBILE_TELEPHONE_NUMBER);
    // The search wraps round to the number already chosen. S_FALSE tells the caller that nothing
    // changed, and it still counts as success for SUCCEEDED.
    EXPECT_EQ(onlyMobile.CyclePreferred(TRUE, &session), S_FALSE);  // nothing else to choose
}

TEST_F(ContactStoreTest, APreferredNumberThatCannotBeSavedIsNotTakenAndSkipsNothing) {
    const CEOID oid = NewPerson(u"Cy", {{PIMPR_MOBILE_TELEPHONE_NUMBER, u"0172"}});
    COutlookMobileContact contact;
    ASSERT_TRUE(contact.LoadByOid(&session, nullptr, oid, 0, nullptr));
    // The contact is deleted elsewhere: the save fails and says so.
    ASSERT_EQ(Get<IContact>(oid, IID_IContact)->Delete(), S_OK);
    EXPECT_TRUE(FAILED(contact.SetPreferredId(PIMPR_MOBILE_TELEPHONE_NUMBER, TRUE, &session)));
    // The id is still the 0 it was before the call: a failed save leaves no preference in memory
    // that the store does not have.
    EXPECT_EQ(contact.GetPreferredId(), 0u);
    // No skip is pending: the next change message of the contact is handled.
    EXPECT_TRUE(session.OnChangeMessage(PIMCHANGE_CHANGED_LOCAL, oid, PIMFOLDER_CONTACTS));
    // A skip left over from the failed save would swallow this message, and the count would stay
    // at 0.
    EXPECT_EQ(session.GetNotificationCount(), 1);
}

TEST_F(ContactStoreTest, TheListLoadsInFileAsOrderWithCategoriesAndEvents) {
    // Mixed case on purpose: by character code "bauer" and "zorn" would come after "Mayer", but
    // the list ignores case.
    for (const WCHAR* name : {u"zorn", u"Abel", u"Mayer", u"bauer"}) NewContact(name);
    NewContact(u"Celebrant", Ole(1980, 3, 4), u"Friends, Family");
    EXPECT_EQ(List().Load(FALSE, nullptr, 0), 5);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Abel", u"bauer", u"Celebrant", u"Mayer", u"zorn"}));
    auto* celebrant = List().GetVisibleAt(2, FALSE, 0, nullptr);
    EXPECT_EQ(std::u16string(celebrant->GetCategoriesText()), u"Friends, Family");
    // Categories read by the load count as unchanged; only later edits should mark a contact as
    // having something to save.
    EXPECT_FALSE(celebrant->CategoriesChanged());
    CPtrList events;
    // The event is found by day and month, so a date in 1980 matches the same day in 2026.
    EXPECT_EQ(List().GetDayEvents(DayNumber(Ole(2026, 3, 4)), &events), 1);
    // The result holds the list's own contacts and not copies, so it must not be used after the
    // list has let go of them.
    EXPECT_EQ(static_cast<COutlookMobileContact*>(events.GetAt(0)), celebrant);
    // Passing null for the result list asks for the number alone.
    EXPECT_EQ(List().GetDayEvents(DayNumber(Ole(2026, 3, 5)), nullptr), 0);
}

TEST_F(ContactStoreTest, ChangedAndNewContactsMoveToTheirPlace) {
    const CEOID zorn = NewContact(u"Zorn");
    const CEOID mayer = NewContact(u"Mayer");
    NewContact(u"Bauer");
    ASSERT_EQ(List().Load(FALSE, nullptr, 0), 3);
    auto rename = [&](CEOID oid, const WCHAR* name) {
        auto c = Get<IContact>(oid, IID_IContact);
        CBstr f(name);
        c->put_FileAs(f.Get());
        ASSERT_EQ(c->Save(), S_OK);
        // The list does not follow the save by itself; it has to be told. The call comes after
        // Save, so that the new name is already in the store when the list handles the change.
        List().OnItemChanged(oid, PIMCHANGE_CHANGED_REMOTE);
    };
    rename(zorn, u"Abel");
    // Zorn was last of three and now leads, so a changed name moves the contact to its sorted
    // place.
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Abel", u"Bauer", u"Mayer"}));
    // Only the case changed: it stays where it is.
    rename(mayer, u"MAYER");
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Abel", u"Bauer", u"MAYER"}));
    const CEOID fresh = NewContact(u"Berg");
    List().OnItemChanged(fresh, PIMCHANGE_CREATED_REMOTE);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Abel", u"Bauer", u"Berg", u"MAYER"}));
    // A deleted contact stays in the list, passed over by every query.
    List().OnItemChanged(fresh, PIMCHANGE_DELETED_REMOTE);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Abel", u"Bauer", u"MAYER"}));
    // GetCount counts entries, not contacts on show: it gives 6 although four contacts were
    // created and three are visible. Loops over visible contacts must take their limit from
    // GetVisibleAt(-1, ...).
    EXPECT_EQ(List().GetCount(), 6);
}

TEST_F(ContactStoreTest, CategoryFilterAndGroups) {
    NewContact(u"Ann", DATE_NONE_VALUE, u"Work");
    NewContact(u"Bo", DATE_NONE_VALUE, u"Home");
    NewContact(u"Cy");
    CCategoryItemsVariable work;
    // Written in lower case while the contact has "Work": categories are matched without regard to
    // case.
    work.Parse(u"work");
    int notLoaded = -1;
    EXPECT_EQ(List().ApplyCategoryFilter(&work, CATFILTER_ANY, &notLoaded, FALSE, FALSE, 0), 0);
    // Before a load the filter also returns 0, the same as for no match. This flag tells the two
    // cases apart.
    EXPECT_EQ(notLoaded, 1);
    ASSERT_EQ(List().Load(FALSE, nullptr, 0), 3);
    EXPECT_EQ(List().ApplyCategoryFilter(&work, CATFILTER_ANY, &notLoaded, FALSE, FALSE, 0), 1);
    EXPECT_EQ(notLoaded, 0);
    int count = 0;
    List().GetVisibleAt(-1, TRUE, 0, &count);
    EXPECT_EQ(count, 1);
    // TRUE restricts the query to what the last ApplyCategoryFilter let through, so the filter has
    // to be applied first.
    EXPECT_EQ(std::u16string(List().GetVisibleAt(0, TRUE, 0, nullptr)->fileAs), u"Ann");
    // Bo and Cy pass: a contact without any category has nothing that could exclude it.
    EXPECT_EQ(List().ApplyCategoryFilter(&work, CATFILTER_EXCLUDE, nullptr, FALSE, FALSE, 0), 2);
    // Only Cy is left. This mode needs no category list, so null is accepted.
    EXPECT_EQ(List().ApplyCategoryFilter(nullptr, CATFILTER_UNCATEGORIZED, nullptr, FALSE, FALSE, 0), 1);

    // Groups: group g passes a group word of at least 1 << (g - 1).
    List().GetVisibleAt(0, FALSE, 0, nullptr)->groupWord = 1;
    List().GetVisibleAt(1, FALSE, 0, nullptr)->groupWord = 2;
    // Group 2 asks for at least 1 << 1 = 2, which only Bo has. Group 1 asks for at least 1 and
    // gets Ann and Bo; group 0 sets no limit and returns all three.
    List().GetVisibleAt(-1, FALSE, 2, &count);
    EXPECT_EQ(count, 1);
    List().GetVisibleAt(-1, FALSE, 1, &count);
    EXPECT_EQ(count, 2);
    List().GetVisibleAt(-1, FALSE, 0, &count);
    EXPECT_EQ(count, 3);
    List().ApplyCategoryFilter(nullptr, CATFILTER_NONE, nullptr, FALSE, TRUE, 0);
    List().GetVisibleAt(-1, FALSE, 1, &count);
    // The TRUE passed to the filter just before resets the group words, so no contact reaches the
    // 1 that group 1 needs.
    EXPECT_EQ(count, 0);
}

TEST_F(ContactStoreTest, TheJapaneseListLoadsThePhoneticNames) {
    // Set before the list is asked for its ids or loaded, because both depend on it.
    SetPimDeviceFacts(FALSE, TRUE);
    const CEOID oid = NewContact(u"Tanaka");
    auto c = Get<IContact>(oid, IID_IContact);
    CBstr yomi(u"たなか"), first(u"Taro"), firstYomi(u"たろう");
    c->put_YomiFileAs(yomi.Get());
    c->put_FirstName(first.Get());
    c->put_YomiFirstName(firstYomi.Get());
    ASSERT_EQ(c->Save(), S_OK);
    int count = 0;
    const CEPROPID* ids = List().GetPropIds(&count, TRUE);
    // The array belongs to the list, so the ids are copied before the list is used again.
    const std::vector<CEPROPID> list(ids, ids + count);
    EXPECT_NE(std::find(list.begin(), list.end(), PIMPR_YOMI_FILEAS), list.end());
    // The phonetic id takes the place of the plain one and is not added to it; the load never
    // reads the plain file-as name.
    EXPECT_EQ(std::find(list.begin(), list.end(), PIMPR_FILEAS), list.end());
    ASSERT_EQ(List().Load(FALSE, nullptr, 0), 1);
    auto* contact = List().GetVisibleAt(0, FALSE, 0, nullptr);
    EXPECT_EQ(std::u16string(contact->fileAs), u"たなか");
    EXPECT_EQ(std::u16string(contact->firstName), u"たろう");
    SetPimDeviceFacts(FALSE, FALSE);
}

TEST_F(ContactStoreTest, ThePictureIsDecodedByTheApplicationsDecoder) {
    CEOID oid = 0;
    {
        auto c = Create<IContact>(olContactItem, IID_IContact);
        CBstr name(u"Pic");
        c->put_FileAs(name.Get());
        auto item = c.As<IItem>(IID_IItem);
        CComRef<IStream> stream;
        ASSERT_EQ(item->OpenProperty(PIMPR_PICTURE, GENERIC_WRITE, stream.Out()), S_OK);
        const char bytes[] = "a picture";
        ULONG written = 0;
        // sizeof includes the closing zero, so ten bytes are stored. That is why the decoder below
        // can treat what it reads as a C string.
        stream->Write(bytes, sizeof bytes, &written);
        // The stream is released before Save, so the writing is over when the contact is stored.
        stream.Reset();
        ASSERT_EQ(c->Save(), S_OK);
        c->get_Oid(&oid);
    }
    int asked = 0;
    // The decoder is set for the class and not for one contact. It captures a local by reference,
    // so it has to be removed before this test ends.
    COutlookMobileContact::SetPictureDecoder([&asked](IStream* stream, int width, int height) -> HBITMAP {
        char bytes[16] = {};
        ULONG read = 0;
        stream->Read(bytes, sizeof bytes, &read);
        ++asked;
        EXPECT_EQ(std::string(bytes), "a picture");
        return CreateBitmap(width, height, 1, 32, nullptr);
    });
    COutlookMobileContact contact;
    CComRef<IDispatch> item;
    app_->GetItemFromOid(oid, item.Out());
    // LOADFLAG_PICTURE makes the load decode the picture at once. It needs no session, since the
    // item is already open.
    ASSERT_TRUE(contact.LoadFromTypedItem(item.Get(), nullptr, TRUE, FALSE, LOADFLAG_PICTURE));
    ASSERT_NE(contact.picture.Get(), nullptr);
    BITMAP info{};
    GetObjectW(contact.picture.Get(), sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 32);  // 32 pixels at the device's 96 dpi
    // Works from the contact's id and decodes again at the size asked for; the 32-pixel bitmap
    // from the load is not reused. The image list belongs to the caller, who destroys it.
    HIMAGELIST list = contact.LoadPicture(&session, 20, 20);
    ASSERT_NE(list, nullptr);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(list, &cx, &cy);
    EXPECT_EQ(cx, 20);
    ImageList_Destroy(list);
    // One call for the load and one for LoadPicture.
    EXPECT_EQ(asked, 2);
    // A contact without a picture has none.
    COutlookMobileContact plain;
    // The id is all LoadPicture needs; the contact itself was never loaded.
    plain.oid = NewContact(u"Plain");
    EXPECT_EQ(plain.LoadPicture(&session, 20, 20), nullptr);
    COutlookMobileContact::SetPictureDecoder(nullptr);
}

// A screen of 192 dpi: the picture is scaled for it twice, so the larger
// tiles of such a screen get a sharp one.
class ContactPictureVgaTest : public PoomFixture {
protected:
    ContactPictureVgaTest() : PoomFixture("2026-03-04T14:00:00", "pocketpc-vga") {}
};

TEST_F(ContactPictureVgaTest, ThePictureIsScaledTwiceByTheScreen) {
    auto c = Create<IContact>(olContactItem, IID_IContact);
    CBstr name(u"Pic");
    c->put_FileAs(name.Get());
    {
        // The inner block releases the stream and the item interface before the Save below.
        auto item = c.As<IItem>(IID_IItem);
        CComRef<IStream> stream;
        ASSERT_EQ(item->OpenProperty(PIMPR_PICTURE, GENERIC_WRITE, stream.Out()), S_OK);
        const char bytes[] = "a picture";
        ULONG written = 0;
        stream->Write(bytes, sizeof bytes, &written);
    }
    ASSERT_EQ(c->Save(), S_OK);
    int askedWidth = 0, askedHeight = 0;
    COutlookMobileContact::SetPictureDecoder([&](IStream*, int width, int height) -> HBITMAP {
        askedWidth = width;
        askedHeight = height;
        return CreateBitmap(width, height, 1, 32, nullptr);
    });
    COutlookMobileContact contact;
    ASSERT_TRUE(contact.LoadFromTypedItem(c.Get(), nullptr, TRUE, FALSE, LOADFLAG_PICTURE));
    // Removed right after the load, because the decoder refers to two locals of this test.
    COutlookMobileContact::SetPictureDecoder(nullptr);
    // 32 pixels at 96 dpi become 64 at 192 dpi, and the second scaling makes them 128. A single
    // scaling would give 64.
    EXPECT_EQ(askedWidth, 128);
    EXPECT_EQ(askedHeight, 128);
}

// The search settings are read again whenever the list's ids are rebuilt
// (every load), so a change in the settings takes effect without a restart.
TEST_F(ContactStoreTest, TheSearchSettingsAreReadWhenTheIdsAreRebuilt) {
    CAppOptions options;
    options.SetFile(u"\\Program Files\\Palvero\\palvero.dat");
    options.RegisterKeys(programtest::InstallLanguageModule(device_), u"Palvero", u"1.0.3910");
    options.contacts.smartSearch.SetCurrent(0);
    // The list belongs to the session and reaches the settings through it.
    session.SetOptions(&options);
    auto ids = [this] {
        int count = 0;
        const CEPROPID* first = List().GetPropIds(&count, FALSE);
        // Returned as a copy, so the ids kept in "after" stay as they were when a later load
        // rebuilds the list's own array.
        return std::vector<CEPROPID>(first, first + count);
    };
    auto has = [](const std::vector<CEPROPID>& list, CEPROPID id) {
        return std::find(list.begin(), list.end(), id) != list.end();
    };
    EXPECT_FALSE(has(ids(), PIMPR_COMPANY_NAME));
    options.contacts.smartSearch.SetCurrent(1);
    options.contacts.exSrch1.SetCurrent(8);  // the department
    // The store holds no contacts, so Load returns 0, yet it still rebuilds the ids. Until a load
    // runs, changed settings do not show in them.
    ASSERT_EQ(List().Load(FALSE, nullptr, 0), 0);
    const std::vector<CEPROPID> after = ids();
    EXPECT_TRUE(has(after, PIMPR_COMPANY_NAME));
    // The id that the choice of the department adds to the list.
    EXPECT_TRUE(has(after, 0x00AB001F));
    options.contacts.smartSearch.SetCurrent(0);
    ASSERT_EQ(List().Load(FALSE, nullptr, 0), 0);
    // exSrch1 still has its 8. Switching smartSearch off is enough to drop the extra id, so the
    // chosen field counts only while the smart search is on.
    EXPECT_FALSE(has(ids(), 0x00AB001F));
}

}  // namespace
