// What the task editor's tests share: a Pocket PC device on a frozen clock
// (Wednesday 4 March 2026, 08:30) with the program's texts and options, a
// PIM store to import tasks into and read them back from, and the running
// editor found from inside its modal loop.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../support/LanguageModule.h"
#include "DialogsTesting.h"
#include "FrozenClock.h"
#include "PimImport.h"
#include "dialogs/PIMDlg_TaskEditor.h"
#include "options/AppOptions.h"
#include "pim/ComRef.h"
#include "pim/OutlookMobileTask.h"
#include "pim/PoomSession.h"
#include "ui/DatePicker.h"
#include "ui/DialogCommands.h"
#include "utilities/AppMessages.h"
#include "utilities/DateTime.h"
#include "utilities/ResourceIds.h"

namespace taskeditortest {

// The row positions of the editor.
enum : int {
    kSubjectRow = 0,
    kImportanceRow,
    kStatusRow,
    kStartRow,
    kDueRow,
    kRecurrenceRow,
    kReminderDateRow,
    kReminderTimeRow,
    kCategoriesRow,
    kSensitivityRow,
    kNotesRow,
};

inline DATE Day(int year, int month, int day) { return MakeDate(month, day, year, 0, 0); }

// Done and Cancel, as the application builds them.
inline HMENU DoneCancelMenu(int kind) {
    if (kind != DIALOGMENU_DONE_CANCEL) return nullptr;
    HMENU menu = CreateMenu();
    AppendMenuW(menu, MF_STRING, CMD_DONE, u"Done");
    AppendMenuW(menu, MF_STRING, CMD_CANCEL, u"Cancel");
    return menu;
}

class TaskEditorFixture : public dlgtest::DialogFixture {
protected:
    void SetUp() override {
        Open("pocketpc");
        clock = std::make_unique<pal::testing::FrozenClock>("2026-03-04T08:30");
        SetOptionLanguageModule(texts);
        options = std::make_unique<CAppOptions>();
        options->RegisterKeys(texts, u"Palvero", u"1.0.3910");
        CUiServices services = UiServices();
        services.options = options.get();
        services.buildDialogMenu = DoneCancelMenu;
        SetUiServices(services);
    }
    void TearDown() override {
        SetUiServices(CUiServices());
        SetOptionLanguageModule(nullptr);
        options.reset();
        clock.reset();
        dlgtest::DialogFixture::TearDown();
    }

    // Runs `step` in whichever modal loop is current once every step before
    // it ran and what those posted was handled: each step is posted only
    // after the one before it ran.
    void Then(std::function<void()> step) {
        script.push_back(std::move(step));
        if (script.size() == 1) PostNext();
    }

    // Imports the tasks of a JSON array; their ids in order.
    std::vector<CEOID> Import(const std::string& tasks) {
        const pal::testing::PimImportResult result = pal::testing::ImportPimJson(R"({"tasks": )" + tasks + "}");
        EXPECT_TRUE(result.ok) << result.error;
        return result.oids;
    }

    // Every task of the store, read back in full.
    static std::vector<std::unique_ptr<COutlookMobileTask>> StoredTasks() {
        std::vector<std::unique_ptr<COutlookMobileTask>> tasks;
        CPoomSession session;
        IFolder* folder = session.GetTasksFolder();
        if (folder == nullptr) return tasks;
        CComRef<IPOutlookItemCollection> items;
        if (FAILED(folder->get_Items(items.Out())) || !items) return tasks;
        int count = 0;
        items->get_Count(&count);
        for (int i = 1; i <= count; ++i) {
            CComRef<IDispatch> item;
            if (FAILED(items->Item(i, item.Out())) || !item) continue;
            auto task = std::make_unique<COutlookMobileTask>();
            if (task->LoadFromTypedItem(item.Get(), nullptr, TRUE, TRUE, 0)) tasks.push_back(std::move(task));
        }
        return tasks;
    }
    static std::unique_ptr<COutlookMobileTask> StoredTask(CEOID oid) {
        auto task = std::make_unique<COutlookMobileTask>();
        if (!task->LoadByOid(nullptr, nullptr, oid, 0, nullptr)) return nullptr;
        return task;
    }

    // The editor that runs now (from a step).
    static CPIMDlg_TaskEditor* Editor() {
        HWND dialog = Dialog();
        auto* object = reinterpret_cast<CDialogWnd*>(GetWindowLongPtrW(dialog, GWL_USERDATA));
        auto* editor = dynamic_cast<CPIMDlg_TaskEditor*>(object);
        EXPECT_NE(editor, nullptr) << "the active dialog is not the task editor";
        return editor;
    }
    static COptionDate& DateRow(UINT rowId) { return *static_cast<COptionDate*>(Editor()->GetRowOption(rowId)); }
    static COptionDword& ChoiceRow(UINT rowId) { return *static_cast<COptionDword*>(Editor()->GetRowOption(rowId)); }
    static COptionTime& ReminderTimeRow() {
        return *static_cast<COptionTime*>(Editor()->GetRowOption(ROWID_TASK_REMINDER_TIME));
    }
    static bool IsReadOnly(UINT rowId) { return Editor()->GetRowOption(rowId)->readOnly != FALSE; }

    static void Key(HWND window, UINT key) {
        SendMessageW(window, WM_KEYDOWN, key, 0);
        SendMessageW(window, WM_KEYUP, key, 0);
    }
    // Selects the row and presses Enter on it, as the user does.
    static void Activate(int index) {
        CPIMDlg_TaskEditor* editor = Editor();
        editor->GetList().SelectAndFocus(index);
        SendMessageW(editor->GetList().GetHandle(), WM_KEYDOWN, VK_RETURN, 0);
    }
    // Steps a choice row in place, as Right and Left do.
    static void Step(int index, UINT key) {
        CPIMDlg_TaskEditor* editor = Editor();
        editor->GetList().SelectAndFocus(index);
        SendMessageW(editor->GetList().GetHandle(), WM_KEYDOWN, key, 0);
    }

    // Opens the date picker of a date row, and in it moves the selected day
    // by `days` and chooses it (or, when `none`, chooses none).
    void PickDate(int index, int days, bool none = false) {
        Then([index] { Activate(index); });
        Then([days, none] {
            const CDatePickerState& state = CDatePicker::State();
            ASSERT_NE(state.grid, nullptr) << "no date picker";
            if (none) {
                SoftKey(2);
                return;
            }
            const UINT key = days < 0 ? VK_LEFT : VK_RIGHT;
            for (int i = 0; i < (days < 0 ? -days : days); ++i) Key(state.grid, key);
            SendMessageW(state.grid, WM_KEYDOWN, VK_RETURN, 0);
        });
    }

    std::unique_ptr<pal::testing::FrozenClock> clock;
    std::unique_ptr<CAppOptions> options;

private:
    void PostNext() {
        Later([this] {
            auto step = std::move(script.front());
            step();
            script.pop_front();
            if (!script.empty()) PostNext();
        });
    }
    std::deque<std::function<void()>> script;
};

}  // namespace taskeditortest
