// A view of type TView under benchmark over the PIM store of a benchmark
// device, on a clock frozen at the benchmark's moment: OpenSession logs the
// store's application object and a session on (the session with its task
// list loaded); ShowView makes the main window over the whole screen, puts
// the navigator on 4 March 2026 and activates the view in it. Each is FALSE
// when a step failed. What a benchmark loads beyond the tasks it loads in
// between. The destructor lets go of it all, the view first.
#pragma once

#include <memory>
#include <string>

#include "BenchmarkProfile.h"
#include "FrozenClock.h"
#include "pim/ComRef.h"
#include "pim/OutlookMobileTaskList.h"
#include "pim/PoomSession.h"
#include "platform/poom.h"
#include "utilities/DateTime.h"

namespace viewstest {

template <class TView>
struct BenchmarkView : BenchmarkDevice {
    explicit BenchmarkView(const std::string& localTime) : clock(localTime) {}
    ~BenchmarkView() {
        view.reset();
        g_benchView = nullptr;
        if (main != nullptr) DestroyWindow(main);
        SetViewServices(CViewServices());
        session.reset();
        if (app) app->Logoff();
    }
    BenchmarkView(const BenchmarkView&) = delete;
    BenchmarkView& operator=(const BenchmarkView&) = delete;

    bool OpenSession() {
        if (CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp2, app.OutVoid()) !=
                S_OK ||
            app->Logon(0) != S_OK)
            return false;
        session = std::make_unique<CPoomSession>();
        if (!session->Logon(nullptr)) return false;
        session->GetTaskList()->Load(FALSE, nullptr, 0);
        return true;
    }
    bool ShowView() {
        CViewServices services = Services();
        services.session = session.get();
        SetViewServices(services);
        main = MakeBenchMainWindow(BenchMainProc, 0, 0, width, height);
        navigator.main = main;
        navigator.session = session.get();
        navigator.current = MakeDate(3, 4, 2026, 0, 0);
        view = std::make_unique<TView>();
        view->SetManager(&navigator);
        if (!view->Activate(TRUE, main)) return false;
        g_benchView = view->GetHandle();
        return true;
    }

    pal::testing::FrozenClock clock;
    CComRef<IPOutlookApp2> app;
    std::unique_ptr<CPoomSession> session;
    BenchNavigator navigator;
    HWND main = nullptr;
    std::unique_ptr<TView> view;
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);
};

}  // namespace viewstest
