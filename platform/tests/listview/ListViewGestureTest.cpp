// Tap-and-hold on a report list: the list asks its parent first, then
// tells it of a hold with the item and the screen point; the hold's release
// neither clicks nor activates. A tap, a parent that declines, a press sent
// without a stylus and a Smartphone make no hold.
#include <atomic>
#include <thread>

#include "Eventually.h"
#include "ListViewTestSupport.h"
#include "platform/kernel.h"
#include "platform/shell.h"
#include "user/InputRouter.h"

namespace pal::testing {
namespace {

// The parent's client area starts at screen (0, 26) and the list fills it.
constexpr int kParentTop = 26;

class ListViewGestureTest : public ListViewTest {
protected:
    void SetUp() override {
        ListViewTest::SetUp();
        list_ = MakeList(kOptionListStyle);
        SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_ONECLICKACTIVATE);
        AddItems(list_, 5);
        Parent().received.clear();
        Parent().answer = [this](NMHDR* header) -> LRESULT {
            if (header->code == NM_RECOGNIZEGESTURE) {
                asked_ = true;
                return declineHold_ ? TRUE : FALSE;
            }
            if (header->code == GN_CONTEXTMENU) held_ = true;
            return 0;
        };
    }
    int RowMiddle(int item) {
        RECT r{LVIR_BOUNDS, 0, 0, 0};
        SendMessageW(list_, LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&r));
        return (r.top + r.bottom) / 2;
    }
    // The stylus goes down on (x, y) of the list, stays until the list has
    // decided (a hold told, or the parent declined), then is lifted; the
    // list's thread pumps meanwhile.
    void Hold(int x, int y) {
        std::atomic<bool> lifted{false};
        std::thread user([&] {
            InputRouter::Stylus(StylusAction::Down, x, y + kParentTop);
            Eventually([&] { return held_.load() || (asked_.load() && declineHold_); });
            if (declineHold_) Sleep(700);  // longer than a hold
            InputRouter::Stylus(StylusAction::Up, x, y + kParentTop);
            lifted = true;
        });
        EXPECT_TRUE(PumpUntil([&] { return lifted.load(); }));
        user.join();
        Pump();
    }
    HWND list_ = nullptr;
    bool declineHold_ = false;
    std::atomic<bool> asked_{false};
    std::atomic<bool> held_{false};
};

TEST_F(ListViewGestureTest, AHoldOnAnItemTellsTheParentAndSwallowsTheRelease) {
    const int y = RowMiddle(2);
    Hold(30, y);
    const auto query = Parent().Of(NM_RECOGNIZEGESTURE);
    ASSERT_EQ(query.size(), 1u);
    EXPECT_EQ(query[0].item, 2);
    EXPECT_EQ(query[0].at.x, 30);
    EXPECT_EQ(query[0].at.y, y);
    const auto held = Parent().Of(GN_CONTEXTMENU);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].item, 2);
    EXPECT_EQ(held[0].at.x, 30);
    EXPECT_EQ(held[0].at.y, y + kParentTop) << "on the screen";
    const auto menu = Parent().Of(WM_CONTEXTMENU);
    ASSERT_EQ(menu.size(), 1u) << "the parent answered 0 to the gesture";
    EXPECT_EQ(menu[0].at.y, y + kParentTop);
    EXPECT_EQ(Selected(list_), 2) << "the held item is the selected one";
    EXPECT_TRUE(Parent().Of(NM_CLICK).empty());
    EXPECT_TRUE(Parent().Of(LVN_ITEMACTIVATE).empty());
}

TEST_F(ListViewGestureTest, AParentThatTakesTheGestureGetsNoContextMenuMessage) {
    Parent().answer = [this](NMHDR* header) -> LRESULT {
        if (header->code == GN_CONTEXTMENU) {
            held_ = true;
            return TRUE;
        }
        return 0;
    };
    Hold(30, RowMiddle(1));
    EXPECT_EQ(Parent().Of(GN_CONTEXTMENU).size(), 1u);
    EXPECT_TRUE(Parent().Of(WM_CONTEXTMENU).empty());
}

TEST_F(ListViewGestureTest, AParentDecliningTheHoldGetsAnOrdinaryTap) {
    declineHold_ = true;
    Hold(30, RowMiddle(3));
    EXPECT_EQ(Parent().Of(NM_RECOGNIZEGESTURE).size(), 1u);
    EXPECT_TRUE(Parent().Of(GN_CONTEXTMENU).empty());
    EXPECT_EQ(Parent().Of(NM_CLICK).size(), 1u);
    const auto activated = Parent().Of(LVN_ITEMACTIVATE);
    ASSERT_EQ(activated.size(), 1u);
    EXPECT_EQ(activated[0].item, 3);
}

TEST_F(ListViewGestureTest, ATapIsNoHold) {
    const int y = RowMiddle(0);
    InputRouter::Stylus(StylusAction::Down, 30, y + kParentTop);
    InputRouter::Stylus(StylusAction::Up, 30, y + kParentTop);
    EXPECT_TRUE(PumpUntil([] { return !Parent().Of(LVN_ITEMACTIVATE).empty(); }));
    EXPECT_EQ(Parent().Of(NM_RECOGNIZEGESTURE).size(), 1u);
    EXPECT_TRUE(Parent().Of(GN_CONTEXTMENU).empty());
}

TEST_F(ListViewGestureTest, APressSentWithoutTheStylusIsNeverHeld) {
    // Were it taken for a hold, the press would wait half a second for the
    // stylus and be told as one.
    SendMessageW(list_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, RowMiddle(1)));
    SendMessageW(list_, WM_LBUTTONUP, 0, MAKELPARAM(30, RowMiddle(1)));
    EXPECT_TRUE(Parent().Of(NM_RECOGNIZEGESTURE).empty());
    EXPECT_EQ(Parent().Of(NM_CLICK).size(), 1u);
}

class SmartphoneListGestureTest : public ListViewTest {
protected:
    SmartphoneListGestureTest() : ListViewTest("smartphone") {}
};

TEST_F(SmartphoneListGestureTest, ASmartphoneHasNoStylusToHold) {
    HWND list = MakeList(kOptionListStyle);
    AddItems(list, 3);
    Parent().received.clear();
    InputRouter::Stylus(StylusAction::Down, 30, kParentTop + 5);
    InputRouter::Stylus(StylusAction::Up, 30, kParentTop + 5);
    Pump();
    EXPECT_TRUE(Parent().Of(NM_CLICK).empty()) << "no stylus at all";
    EXPECT_TRUE(Parent().Of(NM_RECOGNIZEGESTURE).empty());
    EXPECT_TRUE(Parent().Of(GN_CONTEXTMENU).empty());
}

}  // namespace
}  // namespace pal::testing
