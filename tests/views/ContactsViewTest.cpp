// The Contacts view inside one process: a PIM store with known contacts,
// the view's own worker threads and a view manager of the test's own. The
// list in file-as order, type-to-find (the first key included, a key that
// finds the view busy, Backspace), a changed contact in an active search,
// Back, and the picture strip's tiles and pictures.
#include "views/View_Contacts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "FrozenClock.h"
#include "MessagePump.h"
#include "ViewsTesting.h"
#include "pim/ComRef.h"
#include "pim/OutlookMobileContactList.h"
#include "pim/PimDefs.h"
#include "pim/PimText.h"
#include "pim/PoomSession.h"
#include "platform/poom.h"
#include "utilities/FontCache.h"
#include "views/ContactTalk.h"
#include "views/ViewCommands.h"
#include "views/ViewHost.h"
#include "views/ViewMenus.h"
#include "views/ViewNavigator.h"

namespace {

using namespace std::chrono_literals;

// Runs the Contacts view on the test's own thread against a store the test fills, while the view's
// worker loads in the background. A test creates contacts, calls Start, then pumps messages until
// the expected rows have arrived, because loading finishes asynchronously. After that it sends
// window messages straight to the view or its list window and checks rows, search text and pending
// keys. The picture strip, the choice of Talk action and the mail address are tested without a
// view, through direct calls.
class ContactsViewTest : public viewstest::StoreViewTest<CView_Contacts> {
protected:
    // The base SetUp comes first; the option and the text module are set on its environment before
    // Start creates the view.
    void SetUp() override {
        StoreViewTest::SetUp();
        env.options.app.ppcNavBar.SetCurrent(0);
        SetPimTextModule(env.module);
    }
    // Contacts a test wants in the first rows must be saved before this, since the contact list is
    // loaded here, ahead of the view that shows it.
    void Start() {
        ASSERT_NO_FATAL_FAILURE(OpenSession());
        session->GetContactList()->Load(FALSE, nullptr, 0);
        env.services.host = &host;
        ASSERT_NO_FATAL_FAILURE(ShowView(DefWindowProc));
    }

    // Gives up with a non-fatal failure that records rows, worker state, search text and pending
    // keys. Callers wrap it in ASSERT_TRUE to stop there, as later checks would depend on rows
    // that never came.
    bool PumpUntil(const std::function<bool()>& done) {
        if (viewstest::PumpMessagesUntil(done)) return true;
        std::string rows;
        // Each UTF-16 unit is narrowed to one char, which is readable for the ASCII names used
        // here.
        for (const auto& r : Names()) rows += " [" + std::string(r.begin(), r.end()) + "]";
        ADD_FAILURE() << "gave up waiting: rows" << rows << "; worker busy " << view->IsWorkerBusy() << ", search \""
                      << std::string(view->GetSearchText().begin(), view->GetSearchText().end()) << "\", pending "
                      << view->GetPendingCharacters();
        return false;
    }
    // Waits for an idle worker with the pictures loaded, then for an idle worker once more. The &&
    // skips the second wait when the first gave up, so one timeout is reported once.
    bool Settle() {
        return PumpUntil([&] { return !view->IsWorkerBusy() && view->ArePicturesLoaded(); }) &&
               PumpUntil([&] { return !view->IsWorkerBusy(); });
    }
    // The names of the rows, in order.
    std::vector<std::u16string> Names() {
        std::vector<std::u16string> names;
        if (!view) return names;
        // Row texts are tab-separated: "Abel, Ann\tMobile\t0170 1111" gives "Abel, Ann". Without a
        // tab, find returns npos and substr keeps the whole row.
        for (const std::u16string& row : view->GetRowTexts(100)) names.push_back(row.substr(0, row.find(u'\t')));
        return names;
    }
    // SendMessage returns after the window has handled the key, so the characters arrive strictly
    // in order and a caller can check the result without pumping.
    void Type(const char16_t* text) {
        for (const char16_t* p = text; *p; ++p) SendMessage(view->GetListWindow(), WM_CHAR, *p, 0);
    }
    // Uses EXPECT rather than ASSERT because a fatal assertion needs a function returning void. A
    // null mobile or company leaves that property unset. The oid is read after Save has stored the
    // item.
    CEOID NewContact(const WCHAR* fileAs, const WCHAR* mobile = nullptr, const WCHAR* company = nullptr) {
        CComRef<IDispatch> item;
        EXPECT_EQ(app->CreateItem(olContactItem, item.Out()), S_OK);
        auto c = item.As<IContact>(IID_IContact);
        CBstr f(fileAs);
        c->put_FileAs(f.Get());
        if (mobile) {
            CBstr m(mobile);
            c->put_MobileTelephoneNumber(m.Get());
        }
        if (company) {
            CBstr co(company);
            c->put_CompanyName(co.Get());
        }
        EXPECT_EQ(c->Save(), S_OK);
        CEOID oid = 0;
        c->get_Oid(&oid);
        return oid;
    }
    // The two Smiths share their first five letters, so "smith" keeps both and "smithe" keeps one.
    // Young's number is the one that starts with 764.
    void Fixture() {
        NewContact(u"Abel, Ann", u"0170 1111");
        NewContact(u"Baker, Bob", u"0171 2222");
        NewContact(u"Smith, Sam", u"0172 3333");
        NewContact(u"Smithers, Wayne", u"0173 4444");
        NewContact(u"Young, Yves", u"7640 555");
    }

    CViewHost host;
};

TEST_F(ContactsViewTest, EveryContactInFileAsOrder) {
    // Saved out of order, so that the sorted rows can't simply be the order of creation.
    NewContact(u"Young, Yves", u"7640 555");
    NewContact(u"Abel, Ann", u"0170 1111");
    NewContact(u"Smith, Sam", u"0172 3333");
    Start();
    ASSERT_TRUE(PumpUntil([&] { return Names().size() == 3; }));
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Abel, Ann", u"Smith, Sam", u"Young, Yves"}));
    EXPECT_EQ(view->GetRowTexts(1).front(), u"Abel, Ann\tMobile\t0170 1111");
    // The list control's own item count has to agree with the rows the view reports.
    EXPECT_EQ(SendMessage(view->GetListWindow(), LVM_GETITEMCOUNT, 0, 0), 3);
}

TEST_F(ContactsViewTest, TypingNarrowsTheListFromTheFirstKey) {
    Fixture();
    Start();
    ASSERT_TRUE(PumpUntil([&] { return Names().size() == 5; }));
    // The first-use tip has not been shown: the first key still searches.
    env.options.app.userTips.SetCurrent(0);
    // "Young, Yves" also contains an s but must drop out: a letter inside a word is no match.
    Type(u"s");
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Smith, Sam", u"Smithers, Wayne"}));
    // These letters extend the search already begun with "s", giving SMITHE; "Smith, Sam" falls
    // out at the E.
    Type(u"mithe");
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Smithers, Wayne"}));
    EXPECT_EQ(view->GetSearchText(), u"SMITHE");
    // Backspace widens again.
    SendMessage(view->GetListWindow(), WM_KEYUP, VK_BACK, 0);
    // SMITHE has become SMITH, which both names match again.
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Smith, Sam", u"Smithers, Wayne"}));
    // Nothing found: the list hides and says so.
    Type(u"q");
    EXPECT_TRUE(Names().empty());
    EXPECT_FALSE(IsWindowVisible(view->GetListWindow()));
    view->ClearSearch();
    EXPECT_EQ(Names().size(), 5u);
}

TEST_F(ContactsViewTest, ANumberFindsItsContactWhenTheNameDoesNot) {
    Fixture();
    Start();
    ASSERT_TRUE(PumpUntil([&] { return Names().size() == 5; }));
    // No name contains digits, so the match has to come from the number 7640 555.
    Type(u"764");
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Young, Yves"}));
}

TEST_F(ContactsViewTest, AKeystrokeThatFindsTheViewBusyWaitsItsTurn) {
    Fixture();
    Start();
    ASSERT_TRUE(PumpUntil([&] { return Names().size() == 5; }));
    // The view's own work must be over first, so that the lock taken below is what makes it busy.
    ASSERT_TRUE(Settle());
    std::atomic<bool> held{false}, release{false};
    std::thread holder([&] {
        view->GetWorker().Lock();
        // Set after Lock has returned, so the typing below starts with the lock surely held.
        held = true;
        while (!release) std::this_thread::sleep_for(1ms);
        view->GetWorker().Unlock();
    });
    while (!held) std::this_thread::sleep_for(1ms);
    // Must return while the lock is still held: the release comes later on this same thread, so a
    // key handler that waited for the lock would hang the test.
    Type(u"sm");
    // Neither key is lost nor half applied.
    EXPECT_EQ(view->GetSearchText(), u"");
    EXPECT_EQ(view->GetPendingCharacters(), 2);
    EXPECT_EQ(Names().size(), 5u);
    // Has to precede the join, as the holder loops until it sees the flag.
    release = true;
    holder.join();
    // The queued keys are applied while messages are pumped, s before m.
    ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCharacters() == 0; }));
    EXPECT_EQ(view->GetSearchText(), u"SM");
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Smith, Sam", u"Smithers, Wayne"}));
}

TEST_F(ContactsViewTest, AChangedContactStaysInASearchItStillMatches) {
    Fixture();
    Start();
    ASSERT_TRUE(PumpUntil([&] { return Names().size() == 5; }));
    Type(u"smith");
    ASSERT_EQ(Names().size(), 2u);
    COutlookMobileContactList* list = session->GetContactList();
    CEOID smith = 0;
    {
        // Keeps the list locked while the entry's pointer is in use. Just the oid is copied out,
        // and the scope ends before the change below replaces the wrapper.
        const COutlookMobilePIMItemList::Guard guard(*list);
        smith = list->GetVisibleAt(0, TRUE, 5, nullptr)->oid;
    }
    // A new number: the list puts a new wrapper in its place.
    CComRef<IDispatch> item;
    app->GetItemFromOid(smith, item.Out());
    auto c = item.As<IContact>(IID_IContact);
    CBstr number(u"0999");
    c->put_MobileTelephoneNumber(number.Get());
    ASSERT_EQ(c->Save(), S_OK);
    // The test delivers the change notices itself, to the list first, so that the list already
    // holds the new wrapper when the view is told.
    list->OnItemChanged(smith, PIMCHANGE_CHANGED_LOCAL);
    view->OnPimFolderChanged(PIMFOLDER_CONTACTS, smith, PIMCHANGE_CHANGED_LOCAL);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Smith, Sam", u"Smithers, Wayne"}));
    // The new number shows that the row was refreshed, not merely left standing.
    EXPECT_EQ(view->GetRowTexts(1).front(), u"Smith, Sam\tMobile\t0999");
}

TEST_F(ContactsViewTest, BackRemovesATypedCharacterThenLeavesTheView) {
    Fixture();
    Start();
    ASSERT_TRUE(PumpUntil([&] { return Names().size() == 5; }));
    SetFocus(view->GetListWindow());
    Type(u"s");
    HWND window = view->GetHandle();
    SendMessage(window, WM_HOTKEY, 0, MAKELPARAM(0, VK_ESCAPE));  // the press does nothing
    EXPECT_EQ(view->GetSearchText(), u"S");
    // For WM_HOTKEY the low word of lParam holds the modifiers and the high word the key, so
    // MOD_KEYUP marks the release. This one uses up the typed character, and the navigator isn't
    // asked to go back.
    SendMessage(window, WM_HOTKEY, 0, MAKELPARAM(MOD_KEYUP, VK_ESCAPE));
    EXPECT_EQ(view->GetSearchText(), u"");
    EXPECT_EQ(navigator.backs, 0);
    // With the search empty, the same release now reaches the navigator.
    SendMessage(window, WM_HOTKEY, 0, MAKELPARAM(MOD_KEYUP, VK_ESCAPE));
    EXPECT_EQ(navigator.backs, 1);
    // Also when the focus is elsewhere.
    SetFocus(window);
    SendMessage(window, WM_HOTKEY, 0, MAKELPARAM(MOD_KEYUP, VK_ESCAPE));
    EXPECT_EQ(navigator.backs, 2);
}

TEST_F(ContactsViewTest, TalksPressDoesNothing) {
    Fixture();
    Start();
    ASSERT_TRUE(PumpUntil([&] { return Names().size() == 5; }));
    // Without a phone Talk opens the card, a modal window: the press must
    // not open it (the test would hang in it).
    SendMessage(view->GetHandle(), WM_HOTKEY, 0, MAKELPARAM(0, VK_F3));
    // Getting here is the check itself: SendMessage has returned, so no modal window is holding
    // the thread.
    SUCCEED();
}

// --- The picture strip -------------------------------------------------------

struct TileCase {
    const char* name;
    int length, size;
    int tiles;
};

// The expected counts match (length - 1) / size in whole numbers, capped at ten: 239 / 32 gives 7,
// 255 / 32 gives 7 and 31 / 32 gives 0. Eight tiles of 32 would fill 256 pixels and leave nothing
// for the gaps.
TEST(ContactPictureStrip, TilesAlongTheStrip) {
    const TileCase cases[] = {
        {"not laid out yet", 0, 32, 0},
        {"shorter than one tile", 20, 32, 0},
        {"exactly one tile: none", 32, 32, 0},
        {"240 pixels of 32", 240, 32, 7},
        {"exact multiple: one fewer", 256, 32, 7},
        {"a wide window: at most ten", 2000, 32, 10},
        {"no picture size", 240, 0, 0},
    };
    for (const TileCase& c : cases) {
        RECT tiles[CContactPictureListWnd::kMaxTiles] = {};
        const int n = CContactPictureListWnd::LayoutTileRects(c.length, 45, c.size, 1, 0, tiles);
        EXPECT_EQ(n, c.tiles) << c.name;
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(tiles[i].right - tiles[i].left, c.size) << c.name;
            EXPECT_LE(tiles[i].right, c.length) << c.name;
            if (i > 0) {
                // A RECT's right edge is exclusive, so touching tiles would have equal values;
                // strictly greater demands a gap of at least one pixel.
                EXPECT_GT(tiles[i].left, tiles[i - 1].right) << c.name;
            }
        }
    }
    // A column: the tiles run down.
    RECT tiles[CContactPictureListWnd::kMaxTiles] = {};
    // Three tiles take 96 of the 100 pixels; a fourth would need 128.
    ASSERT_EQ(CContactPictureListWnd::LayoutTileRects(100, 45, 32, 1, 1, tiles), 3);
    EXPECT_EQ(tiles[0].left, tiles[1].left);
    EXPECT_LT(tiles[0].bottom, tiles[1].top);
}

// This is no plain threshold: 128 and 131 give 44, while 130 between them falls back to 32. The
// step to 64 is checked at 132, directly above 131.
TEST(ContactPictureStrip, PictureSizeByTheScreen) {
    EXPECT_EQ(CContactPictureListWnd::PictureSizeFor(96), 32);
    EXPECT_EQ(CContactPictureListWnd::PictureSizeFor(128), 44);
    EXPECT_EQ(CContactPictureListWnd::PictureSizeFor(131), 44);
    EXPECT_EQ(CContactPictureListWnd::PictureSizeFor(130), 32);
    EXPECT_EQ(CContactPictureListWnd::PictureSizeFor(132), 64);
    EXPECT_EQ(CContactPictureListWnd::PictureSizeFor(192), 64);
}

TEST(ContactPictureStrip, PicturesComeReplaceAndGo) {
    viewstest::ViewsEnvironment env;
    CContactPictureListWnd strip;
    auto picture = [] { return ImageList_Create(8, 8, ILC_COLOR32, 1, 0); };
    strip.SetPicture(0, picture());  // no contact: nothing
    EXPECT_EQ(strip.GetCount(), 0);
    // Fourteen is more than the ten tiles a wide strip lays out, so the strip must hold pictures
    // beyond those it can show at once.
    for (CEOID oid = 1; oid <= 14; ++oid) strip.SetPicture(oid, picture());
    EXPECT_EQ(strip.GetCount(), 14);
    strip.SetPicture(3, picture());  // replaced in place
    EXPECT_EQ(strip.GetCount(), 14);
    // Oids were added from 1 upwards, so index 2 is oid 3; replacing must not move it to the end.
    EXPECT_EQ(strip.GetEntry(2)->oid, 3u);
    strip.Select(13);
    EXPECT_EQ(strip.GetSelectedOid(), 14u);
    // Index 13 no longer exists once oid 14 is gone, so the selection moves to index 12, which is
    // oid 13.
    strip.SetPicture(14, nullptr);  // the selected one goes: the selection stays inside
    EXPECT_EQ(strip.GetCount(), 13);
    EXPECT_EQ(strip.GetSelectedOid(), 13u);
    strip.SetPicture(99, nullptr);  // unknown: nothing
    EXPECT_EQ(strip.GetCount(), 13);
    strip.FreePictures();
    EXPECT_EQ(strip.GetCount(), 0);
    EXPECT_EQ(strip.GetSelectedOid(), 0u);
}

// --- Talk ----------------------------------------------------------------------

TEST(ContactTalk, WhatTalkDoesWithAnEntry) {
    struct Case {
        const char* name;
        CEPROPID id;
        const char16_t* value;
        BOOL oneTouch, phone;
        TalkAction want;
    };
    // The entry's id decides, not the look of its value: the same address is mail under 0x0092001F
    // and opens the card under 0x0093001F. An empty value gives Nothing even with one-touch
    // dialling and a phone.
    const Case cases[] = {
        {"mobile", 0x0096001F, u"0170", TRUE, TRUE, TalkAction::Dial},
        {"work fax", 0x009B001F, u"0170", TRUE, TRUE, TalkAction::Dial},
        {"e-mail", 0x0090001F, u"a@b.example", TRUE, TRUE, TalkAction::Mail},
        {"e-mail 3", 0x0092001F, u"a@b.example", TRUE, TRUE, TalkAction::Mail},
        {"instant message is no mail", 0x0093001F, u"a@b.example", TRUE, TRUE, TalkAction::Card},
        {"web page", 0x00A7001F, u"example.com", TRUE, TRUE, TalkAction::Web},
        {"empty entry", 0x0096001F, u"", TRUE, TRUE, TalkAction::Nothing},
        {"one-touch dialling off", 0x0096001F, u"0170", FALSE, TRUE, TalkAction::Card},
        {"no phone", 0x0096001F, u"0170", TRUE, FALSE, TalkAction::Card},
    };
    for (const Case& c : cases) EXPECT_EQ(ChooseTalkAction(c.id, c.value, c.oneTouch, c.phone), c.want) << c.name;
}

// Characters with a meaning in a mailto query are percent-encoded, so & becomes %26 and ? becomes
// %3F, while @ stays. Other text is encoded by its UTF-8 bytes: ä becomes %C3%A4.
TEST(ContactTalk, TheMailAddressIsEncoded) {
    EXPECT_EQ(std::u16string(MailtoAddress(u"ann@example.com").c_str()), u"mailto:?to=ann@example.com");
    // Nothing in the address adds recipients, headers or a body.
    EXPECT_EQ(std::u16string(MailtoAddress(u"a@b.example&cc=x@y?body=hi#%").c_str()),
              u"mailto:?to=a@b.example%26cc%3Dx@y%3Fbody%3Dhi%23%25");
    EXPECT_EQ(std::u16string(MailtoAddress(u"ä b@c").c_str()), u"mailto:?to=%C3%A4%20b@c");
    // An address of 300 letters is refused with an empty result instead of being cut short, which
    // could name a different recipient.
    EXPECT_TRUE(MailtoAddress(std::u16string(300, u'a').c_str()).IsEmpty());
    EXPECT_TRUE(MailtoAddress(u"").IsEmpty());
}

}  // namespace
