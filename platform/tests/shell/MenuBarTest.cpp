// The menu bar: where it sits, its soft keys by tap and by VK_F1/VK_F2, the
// right popup (also opened by WM_HOTKEY sent to the bar), key overrides
// turning Back into WM_HOTKEY on press and release, and its life with the
// window it was made for.
#include "ShellTestSupport.h"
#include "user/ShellLook.h"
#include "user/ShellSeams.h"

namespace pal::testing {
namespace {

using MenuBarTest = ShellTest;

// Puts menu bars on test windows, drives them with simulated keys and taps, and reads the outcome
// from the shared message log. MakeBar supplies the usual two-key bar, Override changes how a bar
// treats a key, and Commands lists what the owner was told. The usual order is to pump, clear the
// log, act, pump again and then look, so that messages from creating windows do not count. An open
// popup keeps the test thread in its loop, so a second thread plays the user there.
constexpr UINT kLeft = 100;
constexpr UINT kOne = 101;
constexpr UINT kTwo = 102;

// Plain handles that release nothing. The two menus belong to the bar once it is made and are
// destroyed with it.
struct Bar {
    HWND bar = nullptr;
    HMENU menu = nullptr;
    HMENU popup = nullptr;
};

// Left soft key "Left" (kLeft), right soft key "Menu" opening {One, Two}.
Bar MakeBar(HWND owner, DWORD flags = SHCMBF_HMENU) {
    Bar b;
    b.menu = CreateMenu();
    b.popup = CreatePopupMenu();
    AppendMenuW(b.popup, MF_STRING, kOne, u"One");
    AppendMenuW(b.popup, MF_STRING, kTwo, u"Two");
    // Order decides the side: the item at position 0 becomes the left soft key, the one at
    // position 1 the right.
    AppendMenuW(b.menu, MF_STRING, kLeft, u"Left");
    AppendMenuW(b.menu, MF_POPUP, reinterpret_cast<UINT_PTR>(b.popup), u"Menu");
    b.bar = MakeMenuBar(owner, b.menu, flags);
    // EXPECT lets the struct go back even when no bar was made, so a caller then carries on with a
    // null bar.
    EXPECT_NE(b.bar, nullptr);
    return b;
}

std::vector<WPARAM> Commands(HWND owner) {
    std::vector<WPARAM> ids;
    // The whole wParam is kept, so a command with anything in its high word would not equal the
    // bare id.
    for (const Received& r : Log().Of(owner, WM_COMMAND)) ids.push_back(r.wParam);
    return ids;
}

void Override(HWND bar, UINT key, WORD mask, WORD bits) {
    // The low word says which override bits to change, the high word their new values; a mask of
    // both bits with a value of 0 removes the override.
    SendMessageW(bar, SHCMBM_OVERRIDEKEY, key, MAKELPARAM(mask, bits));
}

TEST_F(MenuBarTest, TheBarsSitAboveAndBelowTheWorkAreaAndAreFoundForTheirOwners) {
    HWND main = MakeMainWindow();
    const Bar b = MakeBar(main);
    Pump();
    RECT r;
    GetWindowRect(b.bar, &r);
    EXPECT_EQ(r.left, 0);
    // The bar is 26 high at the foot of a 320 high screen, so it starts at 294, exactly where the
    // work area ends.
    EXPECT_EQ(r.top, 320 - 26);
    EXPECT_EQ(r.right, 240);
    EXPECT_EQ(r.bottom, 320);
    RECT area;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0));
    EXPECT_EQ(area.top, 26);
    EXPECT_EQ(area.bottom, 294);
    HWND top = FindWindowW(u"HHTaskBar", nullptr);
    ASSERT_NE(top, nullptr) << "the shell's top bar came with the first menu bar";
    GetWindowRect(top, &r);
    EXPECT_EQ(r.bottom, 26);
    EXPECT_EQ(Screen::Instance().PixelAt(2, 2), look::kBarBackground);
    // Row 310 lies within the lower bar's 294 to 319, as row 2 above lies within the top bar's 0
    // to 25.
    EXPECT_EQ(Screen::Instance().PixelAt(2, 310), look::kBarBackground);
    EXPECT_EQ(GetActiveWindow(), main) << "a bar is never activated";

    EXPECT_EQ(SHFindMenuBar(main), b.bar);
    EXPECT_EQ(SHFindMenuBar(nullptr), b.bar) << "with no window: the bar the user sees";
    HWND dialog = MakeWindow(WS_POPUP | WS_VISIBLE, {0, 26, 240, 294}, main);
    const Bar second = MakeBar(dialog);
    // The dialog's bar is now the one in view, yet main's bar is still found when asked for by its
    // owner.
    EXPECT_EQ(SHFindMenuBar(nullptr), second.bar);
    EXPECT_EQ(SHFindMenuBar(main), b.bar);
    EXPECT_EQ(SHFindMenuBar(dialog), second.bar);
    EXPECT_EQ(SHFindMenuBar(top), nullptr);
}

TEST_F(MenuBarTest, TheLeftSoftKeySendsItsCommandByKeyAndByTap) {
    HWND main = MakeMainWindow();
    const Bar b = MakeBar(main);
    Pump();
    Log().Clear();
    PressKey(VK_TSOFT1);
    Pump();
    EXPECT_EQ(Commands(main), (std::vector<WPARAM>{kLeft}));
    EXPECT_TRUE(Log().Of(main, WM_KEYDOWN).empty()) << "the soft key is the bar's";
    // y 307 is the middle of the bar, between 294 and 320; x 20 falls on the left soft key.
    Tap(20, 307);
    Pump();
    EXPECT_EQ(Commands(main), (std::vector<WPARAM>{kLeft, kLeft}));

    // Only the menu is changed and the bar is not told, so the bar has to go by the item's state
    // at the time of the press.
    EnableMenuItem(b.menu, 0, MF_BYPOSITION | MF_GRAYED);
    PressKey(VK_TSOFT1);
    Tap(20, 307);
    Pump();
    // The log was not cleared, so 2 is the count from the presses before.
    EXPECT_EQ(Commands(main).size(), 2u) << "a greyed soft key does nothing";
}

TEST_F(MenuBarTest, TheRightSoftKeyShowsItsPopupByKeyByTapAndByHotKeySentToTheBar) {
    HWND main = MakeMainWindow();
    const Bar b = MakeBar(main);
    Pump();
    Log().Clear();
    {
        UserThread user([] {
            PressKey(VK_TSOFT2);
            // The arrow and Return may be sent only once the popup is up; earlier they would not
            // reach it.
            if (!Eventually([] { return PopupMenus().size() == 1; })) return ADD_FAILURE() << "no popup";
            // A single Down ends on the second item, so the popup opened by key starts with its
            // first item selected.
            PressKey(VK_DOWN);
            PressKey(VK_RETURN);
        });
        EXPECT_TRUE(PumpUntil([&] { return !Commands(main).empty(); }));
    }
    EXPECT_EQ(Commands(main), (std::vector<WPARAM>{kTwo}));
    auto inits = Log().Of(main, WM_INITMENUPOPUP);
    ASSERT_EQ(inits.size(), 1u);
    EXPECT_EQ(reinterpret_cast<HMENU>(inits[0].wParam), b.popup);

    Log().Clear();
    {
        UserThread user([] {
            if (!Eventually([] { return PopupMenus().size() == 1; })) return ADD_FAILURE() << "no popup";
            RECT r;
            GetWindowRect(PopupMenus()[0], &r);
            // The middle of the first row: 1 for the border, then half of a row that is
            // look::Scaled(22) high.
            Tap((r.left + r.right) / 2, r.top + 1 + look::Scaled(11));
        });
        Tap(200, 307);
        EXPECT_TRUE(PumpUntil([&] { return !Commands(main).empty(); }));
    }
    EXPECT_EQ(Commands(main), (std::vector<WPARAM>{kOne}));

    // A view that built its menu on demand presses the key itself.
    Log().Clear();
    {
        UserThread user([] {
            if (!Eventually([] { return PopupMenus().size() == 1; })) return ADD_FAILURE() << "no popup";
            // Return with no arrow before it takes the first item, hence kOne below.
            PressKey(VK_RETURN);
        });
        SendMessageW(b.bar, WM_HOTKEY, VK_TSOFT2, MAKELPARAM(0, VK_TSOFT2));
        // The release must not open the popup a second time; the empty popup list below checks
        // that.
        SendMessageW(b.bar, WM_HOTKEY, VK_TSOFT2, MAKELPARAM(MOD_KEYUP, VK_TSOFT2));
    }
    Pump();
    EXPECT_EQ(Commands(main), (std::vector<WPARAM>{kOne}));
    EXPECT_TRUE(PopupMenus().empty());
}

TEST_F(MenuBarTest, AnOverriddenKeyArrivesAtTheOwnerAsHotKeyOnPressAndRelease) {
    struct Case {
        const char* name;
        WORD flags;
        bool hotKeys;
        bool keyMessages;
    };
    const Case cases[] = {
        {"no override: an ordinary key", 0, false, true},
        {"notify: the owner hears it, the focus still gets it", SHMBOF_NOTIFY, true, true},
        {"notify, no default: only the owner", SHMBOF_NOTIFY | SHMBOF_NODEFAULT, true, false},
        {"no default alone: nobody", SHMBOF_NODEFAULT, false, false},
    };
    HWND main = MakeMainWindow();
    // The view both owns the bar and has the focus, so hot keys and ordinary key messages land in
    // the same window's log and can be compared.
    HWND view = MakeWindow(WS_CHILD | WS_VISIBLE, {0, 0, 240, 268}, main);
    const Bar b = MakeBar(view);
    SetFocus(view);
    for (const Case& c : cases) {
        // The mask names both bits, so each case replaces the one before it. With the last case,
        // for example, notify is cleared although the case before had set it.
        Override(b.bar, VK_TBACK, SHMBOF_NOTIFY | SHMBOF_NODEFAULT, c.flags);
        Pump();
        Log().Clear();
        PressKey(VK_TBACK);
        Pump();
        auto hotKeys = Log().Of(view, WM_HOTKEY);
        if (c.hotKeys) {
            ASSERT_EQ(hotKeys.size(), 2u) << c.name;
            EXPECT_EQ(hotKeys[0].wParam, VK_TBACK) << c.name;
            // The low word holds the modifiers, 0 for the press and MOD_KEYUP for the release; the
            // high word holds the key.
            EXPECT_EQ(hotKeys[0].lParam, MAKELPARAM(0, VK_TBACK)) << c.name;
            EXPECT_EQ(hotKeys[1].lParam, MAKELPARAM(MOD_KEYUP, VK_TBACK)) << c.name;
        } else {
            EXPECT_TRUE(hotKeys.empty()) << c.name;
        }
        const std::vector<UINT> keys = c.keyMessages ? std::vector<UINT>{WM_KEYDOWN, WM_KEYUP} : std::vector<UINT>{};
        EXPECT_EQ(Log().Messages(view, {WM_KEYDOWN, WM_KEYUP}), keys) << c.name;
    }
}

TEST_F(MenuBarTest, AReleaseTakesTheRoadOfItsPress) {
    HWND main = MakeMainWindow();
    const Bar b = MakeBar(main);
    // 3 covers both bits, SHMBOF_NOTIFY and SHMBOF_NODEFAULT.
    Override(b.bar, VK_TBACK, 3, 3);
    Pump();
    Log().Clear();
    InputRouter::Key(VK_TBACK, true);
    // The send takes effect at once, between the two key events, so the release finds no override.
    // It must still follow its press, giving two WM_HOTKEY messages and no stray WM_KEYUP.
    Override(b.bar, VK_TBACK, 3, 0);  // the override goes while the key is down
    InputRouter::Key(VK_TBACK, false);
    Pump();
    EXPECT_EQ(Log().Of(main, WM_HOTKEY).size(), 2u);
    EXPECT_TRUE(Log().Of(main, WM_KEYUP).empty()) << "no release without its press";
    Log().Clear();
    // A fresh press shows that the override really is gone and that only the key held down kept
    // the old way.
    PressKey(VK_TBACK);
    Pump();
    EXPECT_TRUE(Log().Of(main, WM_HOTKEY).empty());
    EXPECT_EQ(Log().Messages(main, {WM_KEYDOWN, WM_KEYUP}), (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}));
}

TEST_F(MenuBarTest, TheBarGoesWithTheWindowItWasMadeForAndTakesItsMenu) {
    HWND main = MakeMainWindow();
    HWND view = MakeWindow(WS_CHILD | WS_VISIBLE, {0, 0, 240, 268}, main);
    const Bar viewBar = MakeBar(view);
    ASSERT_TRUE(IsWindow(viewBar.bar));
    DestroyWindow(view);
    // Checked without pumping: the bar has to be gone by the time DestroyWindow returns. The main
    // window still lives, so only the child's end can have caused it.
    EXPECT_FALSE(IsWindow(viewBar.bar)) << "a child's bar goes with the child";
    // -1 means the handle is no longer a menu, and the popup inside went with it.
    EXPECT_EQ(GetMenuItemCount(viewBar.menu), -1);
    EXPECT_EQ(GetMenuItemCount(viewBar.popup), -1);
    EXPECT_EQ(SHFindMenuBar(view), nullptr);

    const Bar mainBar = MakeBar(main);
    DestroyWindow(main);
    EXPECT_FALSE(IsWindow(mainBar.bar));
    EXPECT_EQ(SHFindMenuBar(nullptr), nullptr);
    // Without a bar the soft keys are ordinary keys.
    HWND other = MakeMainWindow();
    Log().Clear();
    PressKey(VK_TSOFT1);
    Pump();
    EXPECT_EQ(Log().Messages(other, {WM_KEYDOWN}), (std::vector<UINT>{WM_KEYDOWN}));
}

TEST_F(MenuBarTest, EmptyAndHiddenBarsAndBadRequests) {
    HWND main = MakeMainWindow();
    SHMENUBARINFO info{};
    info.cbSize = sizeof info;
    info.hwndParent = main;
    info.dwFlags = SHCMBF_EMPTYBAR;
    // On success the call stores the new bar's handle in info.hwndMB, which is compared further
    // down.
    ASSERT_TRUE(SHCreateMenuBar(&info));
    Pump();
    Log().Clear();
    PressKey(VK_TSOFT1);
    Tap(20, 307);
    Pump();
    EXPECT_TRUE(Log().Of(main, WM_COMMAND).empty());
    EXPECT_TRUE(Log().Of(main, WM_KEYDOWN).empty()) << "the soft keys belong to the bar, empty or not";

    // A hidden bar is not the one the user sees: keys pass it by.
    const Bar hidden = MakeBar(main, SHCMBF_HMENU | SHCMBF_HIDDEN);
    EXPECT_FALSE(IsWindowVisible(hidden.bar));
    EXPECT_EQ(SHFindMenuBar(nullptr), info.hwndMB);

    // Each bad request starts from a copy of one that worked or from the bad one before it, with
    // only the named fields changed, so the refusal can be traced to them.
    SHMENUBARINFO bad = info;
    bad.cbSize = 36 - 8;
    EXPECT_FALSE(SHCreateMenuBar(&bad));
    bad = info;
    // With this flag nToolBarId is taken as a menu handle, and without it as a resource number, so
    // the two requests fail for different reasons.
    bad.dwFlags = SHCMBF_HMENU;
    bad.nToolBarId = 0x1234;
    EXPECT_FALSE(SHCreateMenuBar(&bad)) << "not a menu";
    bad.dwFlags = 0;
    bad.nToolBarId = 120;
    EXPECT_FALSE(SHCreateMenuBar(&bad)) << "the device has no tool-bar resources";
    bad = info;
    bad.hwndParent = reinterpret_cast<HWND>(0x1000);
    EXPECT_FALSE(SHCreateMenuBar(&bad));
}

// Stands apart from ShellTest because it needs a device of another kind. The device is a member,
// so it exists before SetUp registers the recording class and empties the log, which is shared
// between tests.
class SmartphoneMenuBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestClass(kRecordingClass, NotifyRecordingProc);
        Log().Clear();
    }
    TempDevice device_{"smartphone"};
};

TEST_F(SmartphoneMenuBarTest, TheSoftKeysAreKeysOnlyWithoutATouchScreen) {
    HWND main = MakeMainWindow();
    const Bar b = MakeBar(main);
    Pump();
    RECT r;
    GetWindowRect(b.bar, &r);
    // The height comes from the bar's own rectangle, so nothing is assumed about this device's
    // screen size.
    Tap(10, (r.top + r.bottom) / 2);
    Pump();
    EXPECT_TRUE(Log().Of(main, WM_COMMAND).empty()) << "the stylus does nothing on a Smartphone";
    PressKey(VK_TSOFT1);
    Pump();
    // The tap came first and the log was not cleared, so this single command can only be the
    // key's.
    EXPECT_EQ(Commands(main), (std::vector<WPARAM>{kLeft}));
}

}  // namespace
}  // namespace pal::testing
