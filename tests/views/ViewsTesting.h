// Test support for the views: a fresh device with the language module, the
// option and colour sets and a category table, handed to the views as their
// services. One per test (each test runs in a process of its own).
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "../support/LanguageModule.h"
#include "options/AppOptions.h"
#include "options/ColorScheme.h"
#include "pim/CategoryTable.h"
#include "platform/user.h"
#include "views/ViewServices.h"

namespace viewstest {

class ViewsEnvironment {
public:
    explicit ViewsEnvironment(const char* profile = "pocketpc") : device(profile) {
        module = programtest::InstallLanguageModule(device);
        options.SetFile(u"\\Program Files\\Palvero\\palvero.dat");
        options.RegisterKeys(module, u"Palvero", u"1.0.3910");
        colors.SetFile(u"\\Program Files\\Palvero\\palverocolors.dat");
        colors.RegisterKeys(module);
        services.options = &options;
        services.colors = &colors;
        services.categories = &categories;
        services.languageModule = module;
        SetViewServices(services);
    }
    ~ViewsEnvironment() { SetViewServices(CViewServices()); }

    pal::testing::TempDevice device;
    HMODULE module = nullptr;
    CAppOptions options;
    CColorScheme colors;
    CCategoryTable categories;
    CViewServices services;
};

// A stand-in for the program's main window, where the screen's main window
// sits below the top bar; `procedure` gets its messages.
inline HWND MakeMainWindow(WNDPROC procedure) {
    WNDCLASS wc{};
    wc.lpfnWndProc = procedure;
    wc.lpszClassName = u"Test.Main";
    RegisterClass(&wc);
    return CreateWindowEx(0, u"Test.Main", u"Palvero", WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr, nullptr, nullptr);
}

class ViewsTest : public ::testing::Test {
protected:
    ViewsEnvironment env;
};

}  // namespace viewstest
