// The preview dialog run through the dialog manager on a test device: the
// page's control fills the dialog below its title bar and shows the item;
// Back and Cancel end it; Edit does nothing until the application installs
// its editors, then ends with the editor's result; a delete the store
// refuses and a beam that fails keep the preview open with the store's
// error; Create Task keeps it open with its information box; a task that
// cannot be loaded closes it; a contact shows no dialog.
#include "html/PIMPreviewDialog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FrozenClock.h"
#include "LanguageModule.h"
#include "PimImport.h"
#include "StoreRefusal.h"
#include "TempDevice.h"
#include "Utf8.h"
#include "html/PreviewEditHook.h"
#include "options/Option.h"
#include "pim/ComRef.h"
#include "pim/PimDefs.h"
#include "pim/PimPrompt.h"
#include "pim/PimText.h"
#include "pim/PoomSession.h"
#include "platform/shell.h"
#include "platform/user.h"
#include "ui/DlgTitleBar.h"
#include "ui/UiServices.h"
#include "utilities/DateTime.h"
#include "utilities/FontCache.h"
#include "views/ViewCommands.h"

namespace {

using pal::testing::ToUtf8;

const char* const kItems = R"({
  "appointments": [
    {"Subject": "Dentist", "Location": "Main Street 5", "Start": "2026-03-04T10:00", "End": "2026-03-04T11:00"}
  ],
  "tasks": [{"Subject": "Buy milk", "DueDate": "2026-03-04"}],
  "contacts": [{"FileAs": "Ann Lee"}]
})";

class PreviewDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        texts = programtest::InstallLanguageModule(device);
        CUiServices services;
        services.languageModule = texts;
        services.systemFonts = &fonts;
        services.appFonts = &fonts;
        SetUiServices(services);
        SetOptionLanguageModule(texts);
        SetPimTextModule(texts);
        CDlgTitleBar::SetMetrics(CDlgTitleBar::DefaultHeight(), fonts.GetDefaultFont());
        previousPrompt = SetPimPromptHandler([this](const PimPromptRequest& request) {
            asked.push_back(ToUtf8(request.text));
            if (answers.empty()) return PimAnswer::Cancel;
            const PimAnswer answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        });
        const pal::testing::PimImportResult imported = pal::testing::ImportPimJson(kItems);
        ASSERT_TRUE(imported.ok) << imported.error;
        ASSERT_EQ(imported.oids.size(), 3u);
        // An item id carries its kind in its top bits.
        for (const CEOID oid : imported.oids) {
            switch (oid >> 28) {
                case 0x4: appointment = oid; break;
                case 0x8: contact = oid; break;
                case 0xC: task = oid; break;
                default: break;
            }
        }
        ASSERT_NE(appointment, 0u);
        ASSERT_NE(task, 0u);
        ASSERT_NE(contact, 0u);

        WNDCLASSW wc{};
        wc.lpfnWndProc = StepProc;
        wc.lpszClassName = u"PreviewTest.Steps";
        RegisterClassW(&wc);
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = u"PreviewTest.Owner";
        RegisterClassW(&wc);
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        owner = CreateWindowExW(0, u"PreviewTest.Owner", u"Owner", WS_VISIBLE, work.left, work.top,
                                work.right - work.left, work.bottom - work.top, nullptr, nullptr, nullptr, nullptr);
        stepWindow = CreateWindowExW(0, u"PreviewTest.Steps", u"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
        ASSERT_NE(stepWindow, nullptr);
    }
    void TearDown() override {
        SetPreviewEditFunction(nullptr);
        SetPimPromptHandler(previousPrompt);
        if (stepWindow != nullptr) DestroyWindow(stepWindow);
        if (owner != nullptr && IsWindow(owner)) DestroyWindow(owner);
        Steps().clear();
        SetOptionLanguageModule(nullptr);
        SetPimTextModule(nullptr);
        SetUiServices(CUiServices());
        if (texts != nullptr) FreeLibrary(texts);
    }

    // Runs `step` once the page has been filled: the dialog posts its fill
    // to itself as it starts, so a step posted from the first step of the
    // modal loop comes after it.
    void AfterFill(std::function<void()> step) {
        Later([this, step = std::move(step)]() mutable { Later(std::move(step)); });
    }
    void Later(std::function<void()> step) {
        Steps().push_back(std::move(step));
        PostMessageW(stepWindow, WM_APP, Steps().size() - 1, 0);
    }
    static HWND Dialog() { return GetActiveWindow(); }
    static HWND Page() { return GetDlgItem(Dialog(), static_cast<int>(CHtmlViewer::kControlId)); }
    static void Command(UINT id) { SendMessageW(Dialog(), WM_COMMAND, id, 0); }
    static void Back() {
        SendMessageW(Dialog(), WM_HOTKEY, VK_TBACK, MAKELPARAM(0, VK_TBACK));
        SendMessageW(Dialog(), WM_HOTKEY, VK_TBACK, MAKELPARAM(MOD_KEYUP, VK_TBACK));
    }
    bool Exists(CEOID oid) {
        CPoomSession session;
        return session.GetItemType(oid) != 0;
    }

    pal::testing::TempDevice device;
    pal::testing::FrozenClock clock{"2026-03-04T08:00:00"};
    CFontCache fonts;
    HMODULE texts = nullptr;
    HWND owner = nullptr;
    CEOID appointment = 0, task = 0, contact = 0;
    std::vector<std::string> asked;  // the texts of the layer's questions and error boxes
    std::vector<PimAnswer> answers;  // given in order, then Cancel
    CPIMPreviewDialog preview;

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
    PimPromptHandler previousPrompt;
    HWND stepWindow = nullptr;
};

TEST_F(PreviewDialogTest, ThePageFillsTheDialogBelowItsTitleBarAndBackEndsIt) {
    bool shown = false;
    RECT page{}, client{};
    HWND dialogOwner = nullptr;
    AfterFill([&] {
        shown = IsWindowVisible(Page()) != FALSE;
        GetWindowRect(Page(), &page);
        GetClientRect(Dialog(), &client);
        ClientToScreen(Dialog(), reinterpret_cast<POINT*>(&client.left));
        ClientToScreen(Dialog(), reinterpret_cast<POINT*>(&client.right));
        dialogOwner = GetWindow(Dialog(), GW_OWNER);
        Back();
    });
    EXPECT_TRUE(preview.Show(owner, appointment, ITEMKIND_APPOINTMENT, MakeDate(3, 4, 2026, 0, 0), 1, DATE_NONE));
    EXPECT_TRUE(shown);
    EXPECT_EQ(dialogOwner, owner);
    EXPECT_EQ(page.left, client.left);
    EXPECT_EQ(page.right, client.right);
    EXPECT_EQ(page.bottom, client.bottom);
    EXPECT_EQ(page.top, client.top + CDlgTitleBar::GetHeight()) << "the page starts below the title bar";
    EXPECT_EQ(preview.GetControl(), nullptr) << "the control goes with its run";
}

// While a card or a box runs over the preview (the preview disabled), Back
// is not the preview's: it must not end the preview under them.
TEST_F(PreviewDialogTest, BackIsIgnoredWhileAWindowRunsOverThePreview) {
    // Had the first Back ended it, its modal loop would be over before the
    // next step could run.
    bool ranOn = false;
    AfterFill([&] {
        const HWND dialog = Dialog();
        EnableWindow(dialog, FALSE);
        SendMessageW(dialog, WM_HOTKEY, VK_TBACK, MAKELPARAM(MOD_KEYUP, VK_TBACK));
        EnableWindow(dialog, TRUE);
        Later([&] {
            ranOn = true;
            Back();
        });
    });
    EXPECT_TRUE(preview.Show(owner, task, ITEMKIND_TASK, MakeDate(3, 4, 2026, 0, 0), 1, DATE_NONE));
    EXPECT_TRUE(ranOn) << "Back ended the preview under the window over it";
}

TEST_F(PreviewDialogTest, CancelAndTheOtherClosingCommandsEndItNormally) {
    for (UINT command : {CMD_CANCEL, CMD_DONE, static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL)}) {
        AfterFill([command] { Command(command); });
        EXPECT_TRUE(preview.Show(owner, task, ITEMKIND_TASK, MakeDate(3, 4, 2026, 0, 0), 1, DATE_NONE)) << command;
    }
}

TEST_F(PreviewDialogTest, EditDoesNothingUntilTheEditorsAreInstalledThenEndsWithTheirResult) {
    static struct {
        HWND parent;
        CEOID oid;
        int kind;
        DATE date;
    } called{};
    bool stayed = false;
    AfterFill([&] {
        Command(CMD_EDIT_ITEM);
        stayed = IsWindow(Page()) != FALSE;
        Back();
    });
    EXPECT_TRUE(preview.Show(owner, appointment, ITEMKIND_APPOINTMENT, MakeDate(3, 4, 2026, 0, 0), 1, DATE_NONE));
    EXPECT_TRUE(stayed) << "Edit without editors closed the preview";

    SetPreviewEditFunction([](HWND parent, CEOID oid, int kind, DATE date) -> INT_PTR {
        called = {parent, oid, kind, date};
        return 2;
    });
    HWND dialog = nullptr;
    AfterFill([&] {
        dialog = Dialog();
        Command(CMD_EDIT_ITEM);
    });
    // The occurrence's start, when known, is what the editor opens on.
    const DATE start = MakeDate(3, 4, 2026, 10, 0);
    EXPECT_TRUE(preview.Show(owner, appointment, ITEMKIND_APPOINTMENT, MakeDate(3, 4, 2026, 0, 0), 1, start));
    EXPECT_EQ(called.parent, dialog);
    EXPECT_EQ(called.oid, appointment);
    EXPECT_EQ(called.kind, ITEMKIND_APPOINTMENT);
    EXPECT_EQ(called.date, start);

    // A task's editor gets the day.
    AfterFill([] { Command(CMD_EDIT_ITEM); });
    EXPECT_TRUE(preview.Show(owner, task, ITEMKIND_TASK, MakeDate(3, 4, 2026, 0, 0), 1, start));
    EXPECT_EQ(called.kind, ITEMKIND_TASK);
    EXPECT_EQ(called.date, MakeDate(3, 4, 2026, 0, 0));
}

TEST_F(PreviewDialogTest, ADeleteTheStoreRefusesKeepsThePreviewWithTheStoresError) {
    pal::testing::StoreRefusesDeletes refusing;
    ASSERT_TRUE(refusing.Active());
    answers = {PimAnswer::Yes};
    bool stayed = false;
    AfterFill([&] {
        Command(CMD_DELETE_ITEM);
        stayed = IsWindow(Page()) != FALSE;
        Back();
    });
    EXPECT_TRUE(preview.Show(owner, appointment, ITEMKIND_APPOINTMENT, MakeDate(3, 4, 2026, 0, 0), 1, DATE_NONE));
    EXPECT_TRUE(stayed) << "the preview closed as if the item were gone";
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], "Delete this appointment?");
    EXPECT_EQ(asked[1].rfind(ToUtf8(PimText(IDS_STORE_ERROR)), 0), 0u) << "no store error: " << asked[1];
    EXPECT_TRUE(Exists(appointment));
}

TEST_F(PreviewDialogTest, DeclinedTheDeleteKeepsThePreviewAndConfirmedItEndsIt) {
    answers = {PimAnswer::No};
    bool stayed = false;
    AfterFill([&] {
        Command(CMD_DELETE_ITEM);
        stayed = IsWindow(Page()) != FALSE;
        Back();
    });
    EXPECT_TRUE(preview.Show(owner, task, ITEMKIND_TASK, MakeDate(3, 4, 2026, 0, 0), 1, DATE_NONE));
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(Exists(task));
    answers = {PimAnswer::Yes};
    AfterFill([] { Command(CMD_DELETE_ITEM); });
    EXPECT_TRUE(preview.Show(owner, task, ITEMKIND_TASK, MakeDate(3, 4, 2026, 0, 0), 1, DATE_NONE));
    EXPECT_FALSE(Exists(task));
}

TEST_F(PreviewDialogTest, ABeamThatFailsKeepsThePreviewWithTheError) {
    bool stayed = false;
    AfterFill([&] {
        Command(CMD_BEAM_ITEM);
        stayed = IsWindow(Page()) != FALSE;
        Back();
    });
    EXPECT_TRUE(preview.Show(owner, task, ITEMKIND_TASK, MakeDate(3, 4, 2026, 0, 0), 1, DATE_NONE));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(asked.size(), 1u) << "no error shown for the failed beam";
}

TEST_F(PreviewDialogTest, CreateTaskKeepsThePreviewAndTellsOfTheCopy) {
    std::string box;
    bool stayed = false;
    AfterFill([&] {
        // The information box runs its own loop; the step after it answers it.
        Later([&] {
            const HWND shown = FindWindowW(u"MessageBox", nullptr);
            box = shown != nullptr ? "shown" : "";
            if (shown != nullptr) SendMessageW(shown, WM_CLOSE, 0, 0);
        });
        Command(CMD_TASK_FROM_APPOINTMENT);
        stayed = IsWindow(Page()) != FALSE;
        Back();
    });
    EXPECT_TRUE(preview.Show(owner, appointment, ITEMKIND_APPOINTMENT, MakeDate(3, 4, 2026, 0, 0), 1, DATE_NONE));
    EXPECT_EQ(box, "shown");
    EXPECT_TRUE(stayed);
    CPoomSession session;
    IFolder* tasks = session.GetTasksFolder();
    ASSERT_NE(tasks, nullptr);
    IPOutlookItemCollection* items = nullptr;
    ASSERT_EQ(tasks->get_Items(&items), S_OK);
    int count = 0;
    items->get_Count(&count);
    items->Release();
    EXPECT_EQ(count, 2) << "no task made from the appointment";
}

TEST_F(PreviewDialogTest, ATaskThatCannotBeLoadedClosesThePreview) {
    CPoomSession session;
    CComRef<IDispatch> item;
    ASSERT_EQ(session.GetItemFromOid(task, item.Out()), S_OK);
    CComRef<IItem> typed = item.As<IItem>(IID_IItem);
    ASSERT_TRUE(typed);
    ASSERT_EQ(typed->Delete(), S_OK);
    // No step: the fill itself ends the dialog.
    EXPECT_TRUE(preview.Show(owner, task, ITEMKIND_TASK, MakeDate(3, 4, 2026, 0, 0), 1, DATE_NONE));
}

TEST_F(PreviewDialogTest, AContactOrAnUnknownKindShowsNoDialog) {
    // The contact form is the platform's, and the only window that shows: a
    // dialog of ours would hold the modal loop, which only the form's Back
    // (played here by another thread) ends.
    std::atomic<bool> done{false};
    std::atomic<int> formsClosed{0};
    std::thread user([&] {
        while (!done) {
            if (HWND form = FindWindowW(u"CONTACTS_EDIT_FORM", nullptr); form && IsWindowVisible(form)) {
                PostMessageW(form, WM_COMMAND, IDCANCEL, 0);
                ++formsClosed;
                while (!done && FindWindowW(u"CONTACTS_EDIT_FORM", nullptr) == form) Sleep(2);
            }
            Sleep(2);
        }
    });
    EXPECT_TRUE(preview.Show(owner, contact, ITEMKIND_CONTACT, MakeDate(3, 4, 2026, 0, 0), 1, DATE_NONE));
    EXPECT_FALSE(preview.Show(owner, contact, 7, MakeDate(3, 4, 2026, 0, 0), 1, DATE_NONE));
    done = true;
    user.join();
    EXPECT_EQ(formsClosed.load(), 1);
}

}  // namespace
