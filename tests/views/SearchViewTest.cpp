// The Search view inside one process, with its own loader thread over a
// store of known items: a search that a limit cut short tells the view so
// once its rows show; hiding the view or clearing the search while one runs
// drops what it found (run under ThreadSanitizer, this is where a search
// and the UI thread would meet over the rows).
#include "views/View_Search.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "FrozenClock.h"
#include "PimImport.h"
#include "TestNavigator.h"
#include "ViewsTesting.h"
#include "platform/poom.h"
#include "platform/shell.h"
#include "utilities/DeviceInfo.h"
#include "utilities/FontCache.h"

namespace {

using namespace std::chrono_literals;

// `count` appointments whose subjects begin "Zebra walk".
std::string ZebraWalks(int count) {
    std::string json = R"({"appointments": [)";
    for (int i = 0; i < count; ++i) {
        if (i > 0) json += ",";
        json += R"({"Subject": "Zebra walk )" + std::to_string(i) +
                R"(", "Start": "2026-03-10T09:00", "End": "2026-03-10T10:00"})";
    }
    return json + "]}";
}

class SearchViewTest : public viewstest::StoreViewTest<CView_Search> {
protected:
    // The items come in through the import, not the application object.
    void SetUp() override {
        SHInitExtraControls();  // the edit, as the program's start-up registers it
        InstallFonts();
        env.services.device = &deviceInfo;
    }
    void Start(const std::string& json) {
        const auto imported = pal::testing::ImportPimJson(json);
        ASSERT_TRUE(imported.ok) << imported.error;
        ASSERT_NO_FATAL_FAILURE(ShowView(DefWindowProc));
        ASSERT_NE(view->GetEdit(), nullptr);
    }
    void Search(const WCHAR* text) {
        SetWindowText(view->GetEdit(), text);
        SendMessage(view->GetHandle(), WM_COMMAND, CMD_SEARCH_START, 0);
    }
    // Handles this thread's messages until `done` holds (or 60 s pass); the
    // view's notice that a limit cut the search is taken out of the queue
    // (its message box would wait for a person) and its limit kept.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 60s) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            MSG message;
            while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (message.message == SEARCHMSG_CUT_SHORT) {
                    cutAt = static_cast<int>(message.wParam);
                    continue;
                }
                TranslateMessage(&message);
                DispatchMessage(&message);
            }
            if (done()) return true;
            Sleep(2);
        }
        return false;
    }
    bool Idle() {
        return PumpUntil([&] { return view->IsDataReady() && !view->IsWorkerBusy(); });
    }

    CDeviceInfo deviceInfo;
    int cutAt = 0;
};

TEST_F(SearchViewTest, ASearchALimitCutShortShowsWhatItExaminedAndSaysSo) {
    Start(ZebraWalks(3));
    view->SetSearchLimits(2, 2);
    Search(u"zebra");
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(PumpUntil([&] { return cutAt != 0; })) << "no notice";
    EXPECT_EQ(cutAt, 2);
    EXPECT_EQ(view->GetRowInfos().size(), 2u);
}

TEST_F(SearchViewTest, ASearchWithinTheLimitsSaysNothing) {
    Start(ZebraWalks(3));
    view->SetSearchLimits(3, 3);
    Search(u"zebra");
    ASSERT_TRUE(Idle());
    PumpUntil([] { return false; }, 300ms);  // a moment for a notice that must not come
    EXPECT_EQ(cutAt, 0);
    EXPECT_EQ(view->GetRowInfos().size(), 3u);
}

TEST_F(SearchViewTest, HidingOrClearingDuringASearchDropsWhatItFinds) {
    Start(ZebraWalks(400));
    for (int round = 0; round < 2; ++round) {
        Search(u"zebra");
        if (round == 0)
            view->Activate(FALSE, main);
        else
            SendMessage(view->GetHandle(), WM_COMMAND, CMD_SEARCH_CLEAR, 0);
        ASSERT_TRUE(PumpUntil([&] { return !view->IsWorkerBusy(); }));
        EXPECT_TRUE(view->GetRowInfos().empty()) << round;
        if (round == 0) {
            ASSERT_TRUE(view->Activate(TRUE, main));
        }
    }
    // A search after them finds everything again.
    Search(u"zebra");
    ASSERT_TRUE(Idle());
    EXPECT_EQ(view->GetRowInfos().size(), 400u);
}

}  // namespace
