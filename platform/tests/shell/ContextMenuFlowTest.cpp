// The road of a view's context menu: the stylus held on a row is
// recognised, the view opens its popup menu where the stylus is, and the
// stylus lifted from the screen neither chooses the item it stands on nor
// closes the menu; a tap on another window's scroll bar while the menu is
// up closes it without scrolling.
#include "ShellTestSupport.h"
#include "user/ShellLook.h"

namespace pal::testing {
namespace {

constexpr UINT_PTR kOpen = 31;
constexpr UINT_PTR kDelete = 32;
constexpr UINT_PTR kBeam = 33;
constexpr UINT kChosen = WM_APP + 1;  // noted with the menu's result in wParam

// A view that asks about a hold on each press and, on WM_CONTEXTMENU, runs
// its popup menu at the point (TPM_RETURNCMD), noting the result.
LRESULT CALLBACK ViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN) {
        Log().Add({window, message, wParam, lParam});
        RecognizeHold(window, lParam, SHRG_NOTIFYPARENT);
        return 0;
    }
    if (message == WM_CONTEXTMENU) {
        Log().Add({window, message, wParam, lParam});
        if (GetWindowLongW(window, GWL_USERDATA)) {
            // A press on the bar already queued when the menu opens, as the
            // stylus makes it when it comes before the menu takes it.
            RECT r;
            GetWindowRect(window, &r);
            const LPARAM at = MAKELPARAM(r.right - 3, r.bottom - 3);
            PostMessageW(window, WM_NCLBUTTONDOWN, HTVSCROLL, at);
            PostMessageW(window, WM_NCLBUTTONUP, HTVSCROLL, at);
        }
        HMENU menu = CreatePopupMenu();
        AppendMenuW(menu, MF_STRING, kOpen, u"Open");
        AppendMenuW(menu, MF_STRING, kDelete, u"Delete");
        AppendMenuW(menu, MF_STRING, kBeam, u"Beam");
        const BOOL chosen = TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, GET_X_LPARAM(lParam),
                                             GET_Y_LPARAM(lParam), window, nullptr);
        DestroyMenu(menu);
        Log().Add({window, kChosen, static_cast<WPARAM>(chosen), 0});
        return 0;
    }
    return NotifyRecordingProc(window, message, wParam, lParam);
}

class ContextMenuFlowTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        RegisterTestClass(u"Test.View", ViewProc);
        main_ = MakeMainWindow();
        view_ = MakeWindow(u"Test.View", WS_CHILD | WS_VISIBLE | WS_VSCROLL, {0, 0, 240, 200}, main_, 0, nullptr, 5);
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 999, 200, 0, 0};
        SetScrollInfo(view_, SB_VERT, &info, TRUE);
        Pump();
        Log().Clear();
    }
    std::vector<WPARAM> Chosen() const {
        std::vector<WPARAM> out;
        for (const Received& r : Log().Of(view_, kChosen)) out.push_back(r.wParam);
        return out;
    }
    HWND main_ = nullptr;
    HWND view_ = nullptr;
};

TEST_F(ContextMenuFlowTest, TheReleaseAfterTheHoldLeavesTheMenuOpenAndChoosesNothing) {
    POINT origin{0, 0};
    ClientToScreen(view_, &origin);
    const POINT held{origin.x + 40, origin.y + 60};
    {
        UserThread user([&] {
            InputRouter::Stylus(StylusAction::Down, held.x, held.y);
            if (!Eventually([] { return PopupMenus().size() == 1; })) return ADD_FAILURE() << "no menu";
            // Lifted over the menu's first item, which opened under the stylus.
            InputRouter::Stylus(StylusAction::Up, held.x + 4, held.y + 4);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            if (PopupMenus().size() != 1) return ADD_FAILURE() << "the release closed the menu";
            RECT r;
            GetWindowRect(PopupMenus()[0], &r);
            Tap((r.left + r.right) / 2, r.top + 1 + look::Scaled(22) * 2 + look::Scaled(11));  // "Beam"
        });
        EXPECT_TRUE(PumpUntil([this] { return !Chosen().empty(); }));
    }
    EXPECT_EQ(Chosen(), std::vector<WPARAM>{kBeam});
    ASSERT_EQ(Log().Of(view_, WM_CONTEXTMENU).size(), 1u);
    EXPECT_EQ(Log().Of(view_, WM_CONTEXTMENU)[0].lParam, MAKELPARAM(held.x, held.y));
    Pump();
    EXPECT_TRUE(Log().Of(view_, WM_LBUTTONUP).empty()) << "the release was nobody's";
    EXPECT_TRUE(Log().Of(view_, WM_COMMAND).empty()) << "with TPM_RETURNCMD nothing is posted";
}

TEST_F(ContextMenuFlowTest, ATapOnAScrollBarWhileTheMenuIsUpClosesItAndScrollsNothing) {
    POINT origin{0, 0};
    ClientToScreen(view_, &origin);
    RECT bar;
    GetWindowRect(view_, &bar);
    {
        UserThread user([&] {
            InputRouter::Stylus(StylusAction::Down, origin.x + 20, origin.y + 20);
            if (!Eventually([] { return PopupMenus().size() == 1; })) return ADD_FAILURE() << "no menu";
            InputRouter::Stylus(StylusAction::Up, origin.x + 20, origin.y + 20);
            // The bar's down arrow, at the bottom right of the view.
            Tap(bar.right - 3, bar.bottom - 3);
        });
        EXPECT_TRUE(PumpUntil([this] { return !Chosen().empty(); }));
    }
    EXPECT_EQ(Chosen(), std::vector<WPARAM>{0u}) << "cancelled";
    Pump();
    EXPECT_TRUE(Log().Of(view_, WM_VSCROLL).empty());
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(view_, SB_VERT, &info);
    EXPECT_EQ(info.nPos, 0);

    // With the menu gone the bar is the view's again.
    Tap(bar.right - 3, bar.bottom - 3);
    Pump();
    auto scrolls = Log().Of(view_, WM_VSCROLL);
    ASSERT_EQ(scrolls.size(), 2u);
    EXPECT_EQ(LOWORD(scrolls[0].wParam), SB_LINEDOWN);
    EXPECT_EQ(LOWORD(scrolls[1].wParam), SB_ENDSCROLL);
}

TEST_F(ContextMenuFlowTest, AScrollBarPressTakenByTheMenuLoopClosesTheMenu) {
    SetWindowLongW(view_, GWL_USERDATA, 1);
    POINT origin{0, 0};
    ClientToScreen(view_, &origin);
    {
        UserThread user([&] {
            InputRouter::Stylus(StylusAction::Down, origin.x + 20, origin.y + 20);
            if (!Eventually([this] { return !Log().Of(view_, WM_CONTEXTMENU).empty(); }))
                return ADD_FAILURE() << "no hold";
            InputRouter::Stylus(StylusAction::Up, origin.x + 20, origin.y + 20);
        });
        EXPECT_TRUE(PumpUntil([this] { return !Chosen().empty(); }));
    }
    EXPECT_EQ(Chosen(), std::vector<WPARAM>{0u}) << "cancelled";
    Pump();
    EXPECT_TRUE(Log().Of(view_, WM_VSCROLL).empty());
}

}  // namespace
}  // namespace pal::testing
