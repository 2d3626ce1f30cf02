// The shell's smaller calls: activation and setting-change handling with
// the input panel's state, the common controls, Back handed to the focus
// window as Backspace, and the top bar's title and OK button.
#include "ShellTestSupport.h"
#include "platform/commctrl.h"
#include "user/ShellLook.h"

namespace pal::testing {
namespace {

using ShellCallsTest = ShellTest;

TEST_F(ShellCallsTest, ActivationKeepsTheInputPanelStateOfEachWindow) {
    HWND main = MakeMainWindow();
    SHACTIVATEINFO record{};  // zeroed, its size left 0, as the program leaves it
    ASSERT_TRUE(SHSipPreference(main, SIP_UP));
    EXPECT_TRUE(SHHandleWMActivate(main, MAKEWPARAM(WA_INACTIVE, 0), 0, &record, 0));
    EXPECT_EQ(record.cbSize, sizeof(SHACTIVATEINFO));
    EXPECT_EQ(record.fSipUp, 1u);
    ASSERT_TRUE(SHSipPreference(main, SIP_DOWN));
    EXPECT_TRUE(SHHandleWMActivate(main, MAKEWPARAM(WA_ACTIVE, 0), 0, &record, 0));
    // The panel came back up with the window that had it up.
    SHACTIVATEINFO other{};
    EXPECT_TRUE(SHHandleWMActivate(main, MAKEWPARAM(WA_INACTIVE, 0), 0, &other, 0));
    EXPECT_EQ(other.fSipUp, 1u);
    EXPECT_TRUE(SHHandleWMSettingChange(main, 0, 0, &record));

    SHACTIVATEINFO wrong{};
    wrong.cbSize = 12;
    EXPECT_FALSE(SHHandleWMActivate(main, MAKEWPARAM(WA_ACTIVE, 0), 0, &wrong, 0));
    EXPECT_FALSE(SHHandleWMSettingChange(main, 0, 0, &wrong));
    EXPECT_FALSE(SHHandleWMActivate(main, 0, 0, nullptr, 0));
    EXPECT_FALSE(SHSipPreference(main, static_cast<SIPSTATE>(9)));
}

TEST_F(ShellCallsTest, CommonControlsCheckTheirRecord) {
    INITCOMMONCONTROLSEX init{};
    init.dwSize = sizeof init;
    init.dwICC = 0x211F;
    EXPECT_TRUE(InitCommonControlsEx(&init));
    init.dwSize = 4;
    EXPECT_FALSE(InitCommonControlsEx(&init));
    EXPECT_FALSE(InitCommonControlsEx(nullptr));
    EXPECT_TRUE(SHInitExtraControls());
    EXPECT_NE(FindWindowW(u"HHTaskBar", nullptr), nullptr) << "the shell starts with the extra controls";
}

TEST_F(ShellCallsTest, BackHandedToTheFocusWindowIsBackspace) {
    HWND main = MakeMainWindow();
    HWND edit = MakeWindow(WS_CHILD | WS_VISIBLE, {0, 0, 100, 20}, main);
    SetFocus(edit);
    Pump();
    Log().Clear();
    SHSendBackToFocusWindow(WM_HOTKEY, VK_TBACK, MAKELPARAM(0, VK_TBACK));
    SHSendBackToFocusWindow(WM_HOTKEY, VK_TBACK, MAKELPARAM(MOD_KEYUP, VK_TBACK));
    EXPECT_EQ(Log().Messages(edit, {WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_HOTKEY}),
              (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
    EXPECT_EQ(Log().Of(edit, WM_KEYDOWN).at(0).wParam, VK_BACK);
    EXPECT_EQ(Log().Of(edit, WM_CHAR).at(0).wParam, u'\b');
    // Any other message goes to the focus window as it is.
    SHSendBackToFocusWindow(WM_HOTKEY, VK_TSOFT2, MAKELPARAM(0, VK_TSOFT2));
    EXPECT_EQ(Log().Of(edit, WM_HOTKEY).size(), 1u);
    SHNavigateBack();  // nothing to go back to: nothing changes
    EXPECT_TRUE(IsWindow(main));
}

TEST_F(ShellCallsTest, TheTopBarShowsTheTitleInFrontAndItsOkButton) {
    SHInitExtraControls();
    HWND main = MakeMainWindow();
    Pump();
    HWND bar = FindWindowW(u"HHTaskBar", nullptr);
    ASSERT_NE(bar, nullptr);
    // The title's pixels change with the title.
    auto titlePixels = [] {
        std::vector<COLORREF> pixels;
        for (int x = 0; x < 120; ++x)
            for (int y = 4; y < 22; ++y) pixels.push_back(Screen::Instance().PixelAt(x, y));
        return pixels;
    };
    const auto before = titlePixels();
    SetWindowTextW(main, u"Something Else Entirely");
    Pump();
    EXPECT_NE(titlePixels(), before);

    // A window that asks for the OK button gets WM_COMMAND IDOK from it.
    Log().Clear();
    Tap(236, 12);
    Pump();
    EXPECT_TRUE(Log().Of(main, WM_COMMAND).empty()) << "no button without WS_EX_CAPTIONOKBTN";
    HWND dialog = CreateWindowExW(WS_EX_CAPTIONOKBTN, kRecordingClass, u"Dialog", WS_POPUP | WS_VISIBLE, 0, 26, 240,
                                  268, main, nullptr, nullptr, nullptr);
    SetForegroundWindow(dialog);
    Pump();
    Tap(236, 12);
    Pump();
    auto commands = Log().Of(dialog, WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, MAKEWPARAM(IDOK, 0));
}

}  // namespace
}  // namespace pal::testing
