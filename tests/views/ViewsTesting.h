// Test support for the views: a fresh device with the language module, the
// option and colour sets and a category table, handed to the views as their
// services. One per test (each test runs in a process of its own).
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "../support/LanguageModule.h"
#include "FrozenClock.h"
#include "RecordingMainWindow.h"
#include "TestNavigator.h"
#include "options/AppOptions.h"
#include "options/ColorScheme.h"
#include "pim/CategoryRecord.h"
#include "pim/CategoryTable.h"
#include "pim/ComRef.h"
#include "pim/OutlookMobileTaskList.h"
#include "pim/PoomSession.h"
#include "platform/poom.h"
#include "platform/user.h"
#include "utilities/FontCache.h"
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

    // A category "Night" whose time filter hides it in the first hour of
    // every weekday.
    void AddNightCategory() {
        categories.Add(u"Night", FALSE);
        CCategoryTimeFilter night;
        night.enabled = 1;
        night.weekdayOn = 1;
        night.weekdayEnd = 60;
        categories.SetTimeFilter(u"Night", &night);
    }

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

// A view of type TView end to end over the device's PIM store, on a clock
// frozen at 2026-03-04 08:00: SetUp logs the store's application object on
// and gives the views their fonts; a test's Start opens a session
// (OpenSession), loads what its view needs, sets up the navigator and then
// shows the view (ShowView). TearDown lets go of all of it, the view first.
template <class TView, class TNavigator = TestNavigator>
class StoreViewTest : public ::testing::Test {
protected:
    explicit StoreViewTest(const char* profile = "pocketpc") : env(profile) {}

    void SetUp() override {
        ASSERT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp2, app.OutVoid()),
                  S_OK);
        ASSERT_EQ(app->Logon(0), S_OK);
        InstallFonts();
    }
    void TearDown() override {
        view.reset();
        if (main != nullptr) DestroyWindow(main);
        g_main = MainWindowRecord();
        SetViewServices(CViewServices());
        session.reset();
        if (app) app->Logoff();
    }

    void InstallFonts() {
        fonts = std::make_unique<CFontCache>();
        env.services.appFonts = fonts.get();
        env.services.systemFonts = fonts.get();
    }
    // A session logged on to the store, as the views' session; it loads no
    // list of its own.
    void OpenSession() {
        session = std::make_unique<CPoomSession>();
        ASSERT_TRUE(session->Logon(nullptr));
        env.services.session = session.get();
    }
    // The session with its task list loaded, as the calendar views have it.
    void OpenSessionWithTasks() {
        ASSERT_NO_FATAL_FAILURE(OpenSession());
        session->GetTaskList()->Load(FALSE, nullptr, 0);
    }
    // The services as they stand, then the view made in a main window of
    // `mainProcedure`, managed by the navigator and activated.
    void ShowView(WNDPROC mainProcedure = RecordingMainProc) {
        SetViewServices(env.services);
        main = MakeMainWindow(mainProcedure);
        ASSERT_NE(main, nullptr);
        navigator.main = main;
        view = std::make_unique<TView>();
        view->SetManager(&navigator);
        ASSERT_TRUE(view->Activate(TRUE, main));
        ASSERT_NE(view->GetHandle(), nullptr);
    }

    // A calendar view shown on `current`: the navigator on the session and
    // that day, then the view, which the recording main window knows.
    void ShowViewOn(DATE current) {
        navigator.session = session.get();
        navigator.current = current;
        ASSERT_NO_FATAL_FAILURE(ShowView());
        g_main.view = view->GetHandle();
    }

    ViewsEnvironment env;
    pal::testing::FrozenClock clock{"2026-03-04T08:00:00"};
    CComRef<IPOutlookApp2> app;
    std::unique_ptr<CFontCache> fonts;
    std::unique_ptr<CPoomSession> session;
    TNavigator navigator;
    HWND main = nullptr;
    std::unique_ptr<TView> view;
};

}  // namespace viewstest
