// What the tests of the selector controls share: a device of a given
// profile, dpi and locale with the program's language module (and, on a
// Smartphone, its keypad's letter map), the clock
// standing still, a visible window holding one control as its child, and
// keys and taps delivered the way the device delivers them (a key through
// the message loop, so that its character follows as WM_CHAR).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../support/LanguageModule.h"
#include "../utilities/PhoneKeyMap.h"
#include "FrozenClock.h"
#include "MessagePump.h"
#include "TempDevice.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "ui/SelectorMessages.h"
#include "ui/UiServices.h"

namespace uitest {

// A device's locale: its name and its LCID.
struct LocaleRow {
    const char* name;
    const char* lcid;
};
inline constexpr LocaleRow kEnglishUS{"en-US", "1033"};  // 12-hour clock, AM and PM
inline constexpr LocaleRow kGerman{"de-DE", "1031"};     // 24-hour clock, leading zero

class SelectorFixture : public ::testing::Test {
protected:
    // The device, standing at `localTime`, and the owner window.
    void Open(const std::string& profile, int dpi, const LocaleRow& locale,
              const std::string& localTime = "2026-03-02T15:00") {
        pal::testing::ProfileFacts facts{{"LocaleName", locale.name}, {"UserLocale", locale.lcid}};
        if (dpi != 0) facts.emplace_back("Dpi", std::to_string(dpi));
        device = std::make_unique<pal::testing::TempDevice>(profile, facts);
        clock = std::make_unique<pal::testing::FrozenClock>(localTime);
        // A Smartphone's keys carry their letters: the letter keys of a
        // digit key type that digit.
        if (profile.rfind("smartphone", 0) == 0) keypad_testing::SetKeyMap(keypad_testing::TwelveKeyPad());
        CUiServices services;
        services.languageModule = programtest::InstallLanguageModule(*device);
        SetUiServices(services);
        okCommands() = 0;
        WNDCLASSW wc{};
        wc.lpfnWndProc = OwnerProc;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = u"SelectorTest.Owner";
        RegisterClassW(&wc);
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        owner = CreateWindowExW(0, u"SelectorTest.Owner", u"Owner", WS_VISIBLE, work.left, work.top,
                                work.right - work.left, work.bottom - work.top, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
    }
    void TearDown() override {
        if (owner != nullptr && IsWindow(owner)) DestroyWindow(owner);
        SetUiServices(CUiServices());
        clock.reset();
    }

    // The control of `className` at (0, 0) in the owner, sized to its ideal
    // size, painted and focused.
    HWND Make(const WCHAR* className, HFONT font = nullptr) {
        control = CreateWindowExW(0, className, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 10, 10, owner,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(2000)), nullptr, nullptr);
        EXPECT_NE(control, nullptr);
        if (font != nullptr) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        const LRESULT ideal = SendMessageW(control, SELM_GETIDEALSIZE, 0, 0);
        MoveWindow(control, 0, 0, LOWORD(ideal), HIWORD(ideal), TRUE);
        SetFocus(control);
        pal::testing::Pump();
        return control;
    }

    // A key pressed and released on the focused window, through the loop.
    void Key(UINT key) {
        PostMessageW(GetFocus(), WM_KEYDOWN, key, 1);
        PostMessageW(GetFocus(), WM_KEYUP, key, 0xC0000001);
        pal::testing::Pump();
    }
    // The d-pad's centre: the action prefix, then Enter.
    void Action() {
        Key(VK_SELECTOR_ACTION_PREFIX);
        Key(VK_RETURN);
    }
    void Tap(int x, int y) {
        SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        pal::testing::Pump();
    }
    // How many WM_COMMAND IDOK the owner got.
    static int& okCommands() {
        static int count = 0;
        return count;
    }
    static LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_COMMAND && LOWORD(wParam) == IDOK) ++okCommands();
        return DefWindowProcW(window, message, wParam, lParam);
    }

    std::unique_ptr<pal::testing::TempDevice> device;
    std::unique_ptr<pal::testing::FrozenClock> clock;
    HWND owner = nullptr;
    HWND control = nullptr;
};

}  // namespace uitest
