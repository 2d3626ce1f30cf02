// The editors' category rows: Enter on the row opens the chooser on the
// item's categories; Done there writes the checked names into the item, the
// row shows them and the editor's Done saves them; Cancel and Back in the
// chooser leave the item's categories alone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "PhraseEditorTesting.h"
#include "TaskEditorTesting.h"
#include "dialogs/CategoryMgrDlg.h"
#include "dialogs/PIMDlg_AppointmentEditor.h"
#include "pim/CategoryTable.h"
#include "pim/PimText.h"
#include "views/ViewServices.h"

namespace {

using namespace taskeditortest;

// The chooser rows used below follow sorted names, not this order: row 0 is Business, 1 Holiday
// and 2 Personal. Changing these names shifts the row numbers passed to Check.
constexpr const char* kCategories = R"({"categories": ["Personal", "Business", "Holiday"]})";

// The appointment editor's categories row, from its first row.
constexpr int kAppointmentCategoriesRow = 9;

class EditorCategoriesTest : public TaskEditorFixture {
protected:
    // The base goes first because it opens the device that the import and the table read, and
    // fills `texts` and the UI services used below.
    void SetUp() override {
        TaskEditorFixture::SetUp();
        SetPimTextModule(texts);
        const pal::testing::PimImportResult imported = pal::testing::ImportPimJson(kCategories);
        ASSERT_TRUE(imported.ok) << imported.error;
        table.Load(nullptr, u"\\Program Files\\Palvero\\Assigned", FALSE);
        CViewServices services;
        // CViewServices has the UI services as its base part. They are copied in whole, since a
        // fresh object would otherwise replace them with empty ones.
        static_cast<CUiServices&>(services) = UiServices();
        services.categories = &table;
        SetViewServices(services);
    }
    // Undone in reverse: the services drop their pointer to `table` and the PIM texts drop the
    // module before the base teardown lets go of what it opened.
    void TearDown() override {
        SetViewServices(CViewServices());
        SetPimTextModule(nullptr);
        TaskEditorFixture::TearDown();
    }

    // The window's user data is read back as CDialogWnd first and only then cast down, so a dialog
    // of another kind gives null instead of a wrong pointer. It works on the active dialog, so it
    // must run in a step while the editor is in front.
    static CSettingsDlg_Base* Page() {
        return dynamic_cast<CSettingsDlg_Base*>(
            reinterpret_cast<CDialogWnd*>(GetWindowLongPtrW(Dialog(), GWL_USERDATA)));
    }
    // Enter on the editor's row `index`: the chooser opens once the
    // editor's loop takes the row's message.
    static void Open(int index) {
        CSettingsDlg_Base* page = Page();
        ASSERT_NE(page, nullptr);
        page->GetList().SelectAndFocus(index);
        SendMessageW(page->GetList().GetHandle(), WM_KEYDOWN, VK_RETURN, 0);
    }
    // In the chooser: Enter on each row in `rows`, then `end`.
    static void Check(std::initializer_list<int> rows, const std::function<void()>& end) {
        // Finding the list by its id also proves that the chooser is the active dialog. A failed
        // assertion leaves only this function, not the test.
        const HWND list = GetDlgItem(Dialog(), CCategoryMgrDlg::kListId);
        ASSERT_NE(list, nullptr) << "no chooser";
        for (const int row : rows) {
            // Enter acts on the selected and focused row, so both states are set first; the mask
            // names the bits to change. Enter toggles the check: on an item with Holiday, row 0
            // adds Business, while row 1 would take Holiday away.
            LVITEMW state{};
            state.state = LVIS_SELECTED | LVIS_FOCUSED;
            state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
            SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
            SendMessageW(list, WM_KEYDOWN, VK_RETURN, 0);
        }
        end();
    }
    // The text the row shows, and whether it shows in the row itself.
    static std::u16string RowText(UINT rowId, bool* shown) {
        COptionRow* row = Page()->GetRows().Find(rowId);
        // A missing row gives a text that no test expects, so the comparison fails with a readable
        // value. `shown` is then left as it was.
        if (row == nullptr || row->GetOption() == nullptr) return u"(no row)";
        WCHAR text[256] = {};
        row->GetOption()->GetChoiceText(-1, text, 256);
        if (shown != nullptr) *shown = row->IsInline() != FALSE;
        return text;
    }

    // The view services hold this table's address, so it has to outlive every dialog a test opens.
    CCategoryTable table;
};

// The steps are queued before NewAppointment because that call returns only when the editor
// closes. They take turns: the first opens the chooser, the second checks Business next to the
// given Holiday, and the third reads the row back in the editor.
TEST_F(EditorCategoriesTest, CategoriesChosenForANewAppointmentAreShownAndSaved) {
    CCategoryItemsVariable start;
    start.Parse(u"Holiday");
    std::u16string chooserTitle;
    std::u16string row;
    bool inRow = false;
    Then([] { Open(kAppointmentCategoriesRow); });
    Then([&] {
        chooserTitle = dlgtest::TitleText(Dialog());
        Check({0}, [] { Command(CMD_DONE); });
    });
    Then([&] {
        row = RowText(APPTROW_CATEGORIES, &inRow);
        Command(CMD_DONE);
    });
    CPIMDlg_AppointmentEditor editor;
    EXPECT_EQ(editor.NewAppointment(owner, MakeDate(3, 4, 2026, 10, 0), DATE_NONE, &start), 1);
    EXPECT_EQ(chooserTitle, u"Choose Categories");
    EXPECT_EQ(row, u"Business, Holiday");
    EXPECT_TRUE(inRow) << "a short text shows in the row";

    CPoomSession session;
    IFolder* folder = session.GetCalendarFolder();
    ASSERT_NE(folder, nullptr);
    CComRef<IPOutlookItemCollection> items;
    ASSERT_TRUE(SUCCEEDED(folder->get_Items(items.Out())) && items);
    CComRef<IDispatch> item;
    // The collection counts from 1, so this is the first and only appointment, read through a new
    // session rather than from the editor.
    ASSERT_TRUE(SUCCEEDED(items->Item(1, item.Out())) && item);
    CComRef<IAppointment> appointment;
    item->QueryInterface(IID_IAppointment, appointment.OutVoid());
    ASSERT_TRUE(appointment);
    BSTR categories = nullptr;
    appointment->get_Categories(&categories);
    // The getter may leave the string null when there are no categories; that counts as empty. The
    // caller owns the string and frees it.
    EXPECT_EQ(std::u16string(categories != nullptr ? categories : u""), u"Business, Holiday");
    SysFreeString(categories);
}

TEST_F(EditorCategoriesTest, ATasksCategoriesCanBeEmptiedAndAreSaved) {
    const std::vector<CEOID> oids = Import(R"([{"Subject": "Pack", "Categories": "Holiday, Personal"}])");
    ASSERT_EQ(oids.size(), 1u);
    std::u16string before;
    std::u16string after;
    Then([&] {
        // The text is read before the row is activated, while the editor is still the active
        // dialog.
        before = RowText(ROWID_TASK_CATEGORIES, nullptr);
        Activate(kCategoriesRow);
    });
    // Rows 1 and 2 are Holiday and Personal, both checked at the start, so Enter on each clears it
    // and nothing stays checked.
    Then([] { Check({1, 2}, [] { Command(CMD_DONE); }); });
    Then([&] {
        after = RowText(ROWID_TASK_CATEGORIES, nullptr);
        Command(CMD_DONE);
    });
    EXPECT_EQ(CPIMDlg_TaskEditor::EditTask(owner, oids[0], DATE_NONE), 1);
    EXPECT_EQ(before, u"Holiday, Personal");
    EXPECT_EQ(after, u"(none)");
    const auto stored = StoredTask(oids[0]);
    ASSERT_NE(stored, nullptr);
    // "(none)" is only what the row displays; the stored text is empty.
    EXPECT_EQ(std::u16string(stored->GetCategoriesText().c_str()), u"");
}

TEST_F(EditorCategoriesTest, CancelAndBackInTheChooserKeepTheItemsCategories) {
    struct Row {
        const char* edge;
        std::function<void()> end;
    };
    const Row rows[] = {
        {"Cancel", [] { Command(CMD_CANCEL); }},
        {"Back",
         [] {
             // Back is sent as a press and a release. The low word of lParam holds the modifiers,
             // with MOD_KEYUP marking the release, and the high word holds the key.
             SendMessageW(Dialog(), WM_HOTKEY, VK_TBACK, MAKELPARAM(0, VK_TBACK));
             SendMessageW(Dialog(), WM_HOTKEY, VK_TBACK, MAKELPARAM(MOD_KEYUP, VK_TBACK));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.edge);
        // Each way out gets a task of its own, so the second pass doesn't depend on what the first
        // one saved.
        const std::vector<CEOID> oids = Import(R"([{"Subject": "Pack", "Categories": "Holiday"}])");
        ASSERT_EQ(oids.size(), 1u);
        std::u16string after;
        Then([] { Activate(kCategoriesRow); });
        // Business is checked before leaving, so there is a change to drop: if the chooser passed
        // it on, the row would read "Business, Holiday".
        Then([&] { Check({0}, row.end); });
        Then([&] {
            after = RowText(ROWID_TASK_CATEGORIES, nullptr);
            Command(CMD_DONE);
        });
        CPIMDlg_TaskEditor::EditTask(owner, oids[0], DATE_NONE);
        EXPECT_EQ(after, u"Holiday");
        // The editor itself was closed with Done, so a change that had slipped into the item would
        // show up in the store.
        const auto stored = StoredTask(oids[0]);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(std::u16string(stored->GetCategoriesText().c_str()), u"Holiday");
    }
}

}  // namespace
