// Dialogs dressed by the shell: SHInitDialog's sizing, done button and input
// panel, a dialog's own menu bar with soft keys, and Back handed to the
// dialog as a hot key (SHCMBM_OVERRIDEKEY).
#include <thread>

#include "DialogTestSupport.h"
#include "shell/InputPanel.h"
#include "shell/TopBar.h"
#include "user/InputRouter.h"

namespace pal::testing {
namespace {

using ShellDialogTest = DialogTest;

// Runs real dialogs whose WM_INITDIALOG calls the shell functions, then compares the placement,
// styles and commands that result. RunDialog blocks the test thread until EndDialog, so where a
// user has to act, a second thread waits for the dialog to show and then taps or presses a key.
// The callbacks copy what they observe into locals of the test while the dialog still exists, and
// the checks follow once the loop has ended and the second thread is joined.
constexpr DWORD kFullScreenTemplate = WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_SETFONT;
constexpr UINT kDone = 11004;
constexpr UINT kCancel = 11005;

// Feeds the press and the release at one point straight into the input router, which has to find
// the window under it; the caller gives screen coordinates and no window.
void TapScreen(int x, int y) {
    InputRouter::Stylus(StylusAction::Down, x, y);
    InputRouter::Stylus(StylusAction::Up, x, y);
}

TEST_F(ShellDialogTest, InitDialogFillsTheWorkAreaWithADoneButtonAndTheInputPanelDown) {
    HWND main = MakeOwnerWindow();
    // The input panel is asked up first, so that SHIDIF_SIPDOWN has something to lower and the
    // last check of the test means something.
    SHSipPreference(main, SIP_UP);
    RECT placed{};
    LONG_PTR exStyle = 0;
    std::thread user([] {
        if (!WaitForShownDialog()) return ADD_FAILURE() << "no dialog";
        RECT bar{};
        GetWindowRect(FindWindowW(u"HHTaskBar", nullptr), &bar);
        // Aims 10 pixels in from the bar's right edge and halfway down: on a bar from (0, 0) to
        // (240, 26) that is (230, 13), where the ok button sits.
        TapScreen(bar.right - 10, (bar.top + bar.bottom) / 2);
    });
    const INT_PTR result = RunDialog(
        TemplateBuilder(kFullScreenTemplate, 80, 89, u"Palvero").Get(), main,
        [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
            if (message == WM_INITDIALOG) {
                SHINITDLGINFO info{SHIDIM_FLAGS, dialog, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN};
                EXPECT_TRUE(SHInitDialog(&info));
                // Measured right after SHInitDialog and inside the callback, because the dialog is
                // destroyed by the time RunDialog returns.
                GetWindowRect(dialog, &placed);
                exStyle = GetWindowLongW(dialog, GWL_EXSTYLE);
                return TRUE;
            }
            // The low word of wParam is the command's id and becomes the dialog's result, so IDOK
            // at the end proves which button was tapped.
            if (message == WM_COMMAND) EndDialog(dialog, LOWORD(wParam));
            return FALSE;
        });
    user.join();
    EXPECT_EQ(result, IDOK) << "the top bar's ok button";
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    EXPECT_EQ(placed.left, area.left);
    EXPECT_EQ(placed.top, area.top);
    EXPECT_EQ(placed.right, area.right);
    EXPECT_EQ(placed.bottom, area.bottom);
    EXPECT_TRUE(exStyle & WS_EX_CAPTIONOKBTN);
    EXPECT_FALSE(InputPanel::IsUp());
}

class SmartphoneShellDialogTest : public ::testing::Test {
protected:
    // A member, so the device is set up before the test's body runs and is put away with the
    // fixture.
    TempDevice device_{"smartphone"};
};

TEST_F(SmartphoneShellDialogTest, TheTopBarShowsNoOkButtonEvenWhenTheDialogAsksForOne) {
    // Starts as a handle that is not null, so the null expected at the end can only come from the
    // callback having read the top bar.
    HWND okTarget = HWND_BROADCAST;
    HWND shown = nullptr;
    LONG_PTR exStyle = 0;
    RunDialog(TemplateBuilder(kFullScreenTemplate, 80, 89, u"Palvero").Get(), nullptr,
              [&](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
                  if (message == WM_INITDIALOG) {
                      SHINITDLGINFO info{SHIDIM_FLAGS, dialog, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN};
                      EXPECT_TRUE(SHInitDialog(&info));
                      // Posted and not sent: it is handled after WM_INITDIALOG has returned and
                      // the loop has begun, when the foreground window and the top bar can be
                      // asked about.
                      PostMessageW(dialog, WM_APP, 0, 0);
                      return TRUE;
                  }
                  if (message == WM_APP) {
                      exStyle = GetWindowLongW(dialog, GWL_EXSTYLE);
                      shown = GetForegroundWindow();
                      okTarget = TopBar::OkTarget();
                      EndDialog(dialog, IDCANCEL);
                  }
                  return FALSE;
              });
    EXPECT_TRUE(exStyle & WS_EX_CAPTIONOKBTN) << "the style is kept for the program to read";
    EXPECT_NE(shown, nullptr) << "the dialog is in front";
    EXPECT_EQ(okTarget, nullptr);
}

// Each case starts from a small 40 by 40 template without a caption, so a width equal to the work
// area's can only come from SHInitDialog. The dialog ends itself within WM_INITDIALOG, so no
// second thread is needed.
TEST_F(ShellDialogTest, InitDialogPlacesAsItsFlagsSay) {
    struct Case {
        const char* name;
        DWORD flags;
        bool toScreenBottom;
    };
    const std::vector<Case> cases = {
        {"SHIDIF_SIZEDLG fills the work area", SHIDIF_SIZEDLG, false},
        {"SHIDIF_FULLSCREENNOMENUBAR goes down to the screen's bottom", SHIDIF_FULLSCREENNOMENUBAR, true},
    };
    HWND main = MakeOwnerWindow();
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    for (const Case& c : cases) {
        RECT placed{};
        RunDialog(TemplateBuilder(WS_POPUP | DS_SETFONT, 40, 40).Get(), main,
                  [&](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
                      if (message == WM_INITDIALOG) {
                          SHINITDLGINFO info{SHIDIM_FLAGS, dialog, c.flags};
                          SHInitDialog(&info);
                          GetWindowRect(dialog, &placed);
                          EndDialog(dialog, 0);
                      }
                      return FALSE;
                  });
        EXPECT_EQ(placed.top, area.top) << c.name;
        EXPECT_EQ(placed.right - placed.left, area.right - area.left) << c.name;
        EXPECT_EQ(placed.bottom, c.toScreenBottom ? GetSystemMetrics(SM_CYSCREEN) : area.bottom) << c.name;
    }
    // A zero mask says that the flags field is not valid, so the call is refused although the
    // window and the flags are good.
    SHINITDLGINFO noMask{0, main, SHIDIF_SIZEDLG};
    EXPECT_FALSE(SHInitDialog(&noMask));
    EXPECT_FALSE(SHInitDialog(nullptr));
    HWND gone = MakeOwnerWindow();
    // Destroying the window leaves a handle that was once valid, which is a different case from a
    // null one.
    DestroyWindow(gone);
    SHINITDLGINFO noWindow{SHIDIM_FLAGS, gone, SHIDIF_SIZEDLG};
    EXPECT_FALSE(SHInitDialog(&noWindow));
}

// A dialog with soft keys Done and Cancel whose Back key comes as WM_HOTKEY;
// it ends with what ended it: the command, or 1000 + the key-up's modifiers
// for Back.
INT_PTR RunDialogWithMenuBar(HWND main, std::vector<UINT>* hotKeys, const std::function<void()>& user) {
    // The player thread borrows user by reference, which holds because it is joined before this
    // function returns. hotKeys is only appended to, so entries from several runs pile up in the
    // caller's vector.
    std::thread player([&] {
        if (!WaitForShownDialog()) return ADD_FAILURE() << "no dialog";
        user();
    });
    const INT_PTR result =
        RunDialog(TemplateBuilder(kFullScreenTemplate, 80, 89, u"Palvero").Get(), main,
                  [&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> INT_PTR {
                      if (message == WM_INITDIALOG) {
                          SHINITDLGINFO info{SHIDIM_FLAGS, dialog, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN};
                          SHInitDialog(&info);
                          HMENU menu = CreateMenu();
                          AppendMenuW(menu, MF_STRING, kDone, u"Done");
                          AppendMenuW(menu, MF_STRING, kCancel, u"Cancel");
                          SHMENUBARINFO bar{};
                          bar.cbSize = sizeof bar;
                          bar.hwndParent = dialog;
                          bar.dwFlags = SHCMBF_HMENU | SHCMBF_HIDESIPBUTTON;
                          // With SHCMBF_HMENU the shell takes this field as a menu handle and not
                          // as a resource id, hence the cast. The first item becomes the left soft
                          // key and the second the right one.
                          bar.nToolBarId = reinterpret_cast<UINT_PTR>(menu);
                          EXPECT_TRUE(SHCreateMenuBar(&bar));
                          // Must follow SHCreateMenuBar, which fills in hwndMB. The low word of
                          // the last argument says which flags to change and the high word gives
                          // their values; both hold the same two, so both are switched on.
                          SendMessageW(bar.hwndMB, SHCMBM_OVERRIDEKEY, VK_TBACK,
                                       MAKELPARAM(SHMBOF_NODEFAULT | SHMBOF_NOTIFY, SHMBOF_NODEFAULT | SHMBOF_NOTIFY));
                          return TRUE;
                      }
                      if (message == WM_HOTKEY) {
                          // WM_HOTKEY carries the modifiers in the low word of lParam and the key
                          // in the high word. Every hot key is recorded before the test for Back,
                          // so the one that ends the dialog is in the list too.
                          hotKeys->push_back(LOWORD(lParam));
                          if (HIWORD(lParam) == VK_TBACK && (LOWORD(lParam) & MOD_KEYUP))
                              EndDialog(dialog, 1000 + MOD_KEYUP);
                      }
                      if (message == WM_COMMAND) EndDialog(dialog, LOWORD(wParam));
                      return FALSE;
                  });
    player.join();
    return result;
}

TEST_F(ShellDialogTest, TheDialogsSoftKeysSendItsCommands) {
    HWND main = MakeOwnerWindow();
    std::vector<UINT> hotKeys;
    EXPECT_EQ(RunDialogWithMenuBar(main, &hotKeys, [] { PressDialogKey(VK_TSOFT1); }), static_cast<INT_PTR>(kDone));
    EXPECT_EQ(RunDialogWithMenuBar(main, &hotKeys, [] { PressDialogKey(VK_TSOFT2); }), static_cast<INT_PTR>(kCancel));
    // One vector served both runs, so this covers both soft keys: neither arrived as a hot key.
    EXPECT_TRUE(hotKeys.empty());
}

TEST_F(ShellDialogTest, BackComesToTheDialogAsAHotKeyOnPressAndRelease) {
    HWND main = MakeOwnerWindow();
    std::vector<UINT> hotKeys;
    EXPECT_EQ(RunDialogWithMenuBar(main, &hotKeys, [] { PressDialogKey(VK_TBACK); }), 1000 + MOD_KEYUP)
        << "Back is not Escape's IDCANCEL";
    // Stops the test here on a wrong count, since the next lines index both entries: the press
    // first, then the release with MOD_KEYUP.
    ASSERT_EQ(hotKeys.size(), 2u);
    EXPECT_EQ(hotKeys[0] & MOD_KEYUP, 0u);
    EXPECT_EQ(hotKeys[1] & MOD_KEYUP, MOD_KEYUP);
}

}  // namespace
}  // namespace pal::testing
