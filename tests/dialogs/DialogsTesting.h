// What the tests of the dialogs share: a device of a given profile and dpi
// with the US English texts, the dialogs' shared objects handed over as
// their services, the title bar's metrics and the time control's class as
// start-up sets them, a visible owner window, and steps that run once the
// dialog's modal loop (or a message box's inside it) takes the thread's
// messages. The time control's class and "CAPEDIT" are registered.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "TempDevice.h"
#include "options/ColorScheme.h"
#include "platform/commctrl.h"
#include "platform/kernel.h"
#include "platform/shell.h"
#include "platform/user.h"
#include "ui/DlgTitleBar.h"
#include "ui/TimeSelCtrl.h"
#include "ui/UiServices.h"
#include "utilities/DeviceInfo.h"
#include "utilities/FontCache.h"

namespace dlgtest {

// A parameterised test's name from its row's profile, with "_" for "-" as
// test names need.
template <class Row>
std::string ProfileTestName(const ::testing::TestParamInfo<Row>& info) {
    std::string name = info.param.profile;
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
}

// Whether MenuLines marks a greyed item.
enum class GreyMarks { No, Yes };

// A menu as lines: "id text", "> text" for a submenu (its items indented
// below it), "-" for a separator; with `grey` marks, "(grey)" after a greyed
// item.
inline std::vector<std::string> MenuLines(HMENU menu, GreyMarks grey = GreyMarks::No, const std::string& indent = "") {
    std::vector<std::string> lines;
    for (int index = 0; index < GetMenuItemCount(menu); ++index) {
        WCHAR caption[64] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_TYPE | MIIM_STATE;
        info.dwTypeData = caption;
        info.cch = 64;
        GetMenuItemInfoW(menu, static_cast<UINT>(index), TRUE, &info);
        std::string text;
        for (const WCHAR* c = caption; *c != 0; ++c) text.push_back(static_cast<char>(*c));
        if (info.fType & MFT_SEPARATOR) {
            lines.push_back(indent + "-");
        } else if (info.hSubMenu != nullptr) {
            lines.push_back(indent + "> " + text);
            for (const std::string& line : MenuLines(info.hSubMenu, grey, indent + "  ")) lines.push_back(line);
        } else {
            const bool greyed = grey == GreyMarks::Yes && (info.fState & MFS_GRAYED) != 0;
            lines.push_back(indent + std::to_string(info.wID) + " " + text + (greyed ? " (grey)" : ""));
        }
    }
    return lines;
}

class DialogFixture : public ::testing::Test {
protected:
    // `facts` (a screen's size) for the device's profile besides its dpi.
    void Open(const std::string& profile = "pocketpc", int dpi = 0, pal::testing::ProfileFacts facts = {}) {
        if (dpi != 0) facts.push_back({"Dpi", std::to_string(dpi)});
        device = std::make_unique<pal::testing::TempDevice>(profile, facts);
        std::ifstream in(pal::testing::LanguageModulePath(), std::ios::binary);
        const std::string module((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        device->WriteHostFile("Program Files/Palvero/Palvero.exe.0409.mui", module);
        texts = LoadLibraryW(u"Palvero.exe.0409.mui");
        ASSERT_NE(texts, nullptr);
        shared = std::make_unique<SharedObjects>();
        CUiServices services;
        services.colors = &shared->colors;
        services.device = &shared->deviceInfo;
        services.appFonts = &shared->appFonts;
        services.systemFonts = &shared->systemFonts;
        services.languageModule = texts;
        SetUiServices(services);
        CDlgTitleBar::SetMetrics(CDlgTitleBar::DefaultHeight(), shared->appFonts.GetDefaultFont());
        ASSERT_TRUE(CTimeSelCtrl::RegisterWindowClass(TRUE, GetModuleHandleW(nullptr)));
        // As start-up does: the shell's and the common controls, "CAPEDIT"
        // among them.
        SHInitExtraControls();
        INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_CAPEDIT_CLASS};
        InitCommonControlsEx(&controls);

        WNDCLASSW wc{};
        wc.lpfnWndProc = StepProc;
        wc.lpszClassName = u"DialogsTest.Steps";
        RegisterClassW(&wc);
        wc.lpfnWndProc = DefWindowProcW;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = u"DialogsTest.Owner";
        RegisterClassW(&wc);
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        owner = CreateWindowExW(0, u"DialogsTest.Owner", u"Owner", WS_VISIBLE, work.left, work.top,
                                work.right - work.left, work.bottom - work.top, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
        stepWindow = CreateWindowExW(0, u"DialogsTest.Steps", u"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(stepWindow, nullptr);
    }
    void TearDown() override {
        if (stepWindow != nullptr) DestroyWindow(stepWindow);
        if (owner != nullptr && IsWindow(owner)) DestroyWindow(owner);
        Steps().clear();
        SetUiServices(CUiServices());
        shared.reset();
        if (texts != nullptr) FreeLibrary(texts);
    }

    // Runs `step` once the thread takes its messages again: inside the next
    // modal loop. Steps run in the order they were given.
    void Later(std::function<void()> step) {
        Steps().push_back(std::move(step));
        PostMessageW(stepWindow, WM_APP, Steps().size() - 1, 0);
    }

    // The running dialog: the active window, once it is not the owner.
    static HWND Dialog() {
        HWND active = GetActiveWindow();
        EXPECT_NE(active, nullptr);
        return active;
    }
    static void Command(UINT id) { SendMessageW(Dialog(), WM_COMMAND, id, 0); }
    // Presses the left (1) or right (2) soft key of the dialog's bar.
    static void SoftKey(int key) {
        const HWND bar = SHFindMenuBar(Dialog());
        ASSERT_NE(bar, nullptr);
        const UINT vk = key == 1 ? VK_TSOFT1 : VK_TSOFT2;
        SendMessageW(bar, WM_HOTKEY, vk, MAKELPARAM(0, vk));
    }
    static HWND MessageBoxWindow() { return FindWindowW(u"MessageBox", nullptr); }

    struct SharedObjects {
        CColorScheme colors;
        CDeviceInfo deviceInfo;
        CFontCache appFonts;
        CFontCache systemFonts;
    };

    std::unique_ptr<pal::testing::TempDevice> device;
    std::unique_ptr<SharedObjects> shared;
    HMODULE texts = nullptr;
    HWND owner = nullptr;

private:
    static std::vector<std::function<void()>>& Steps() {
        static std::vector<std::function<void()>> steps;
        return steps;
    }
    static LRESULT CALLBACK StepProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_APP && wParam < Steps().size()) {
            auto step = std::move(Steps()[wParam]);
            if (step) step();
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
    HWND stepWindow = nullptr;
};

}  // namespace dlgtest
