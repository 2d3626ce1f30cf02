// What automation lists of a running dialog: the dialog and its controls
// with their classes, texts and states (checked, enabled, focus), asked over
// the device bus while the dialog's loop runs.
#include <map>
#include <thread>

#include "DialogTestSupport.h"
#include "host/AutomationTopics.h"

namespace pal::testing {
namespace {

using DialogAutomationTest = DialogTest;
using namespace automation;

// RunDialog keeps the test's thread in the dialog's loop, and the listing is asked for from a
// second thread, so the answer has to come from a dialog that is running.
TEST_F(DialogAutomationTest, TheDialogAndItsControlsAreListedWithTheirStates) {
    HWND main = MakeOwnerWindow();
    TemplateBuilder builder(WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_SETFONT, 80, 89, u"Options");
    builder.Item(1, 0x0081, WS_VISIBLE | WS_TABSTOP | WS_BORDER, {4, 4, 76, 14}, u"Name")
        .Item(2, 0x0080, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, {4, 18, 76, 28}, u"Remind me")
        .Item(3, 0x0080, WS_VISIBLE | WS_DISABLED | BS_PUSHBUTTON, {4, 32, 76, 44}, u"Apply")
        .Item(4, 0x0082, WS_VISIBLE, {4, 48, 76, 58}, u"A label");
    std::map<HWND, Listed> listed;
    HWND dialog = nullptr;
    std::thread user([&] {
        dialog = WaitForShownDialog();
        if (!dialog) return ADD_FAILURE() << "no dialog";
        // EndDialog leads to the windows being destroyed, so the listing comes first.
        listed = ListWindows();
        EndDialog(dialog, 1);
    });
    RunDialog(builder.Get(), main, [&](HWND d, UINT message, WPARAM, LPARAM) -> INT_PTR {
        // The box is checked before the user thread sees the dialog. Returning TRUE for this
        // message lets the dialog manager focus the first tab stop, which is why the edit field is
        // expected to have the focus.
        if (message == WM_INITDIALOG) CheckDlgButton(d, 2, BST_CHECKED);
        return message == WM_INITDIALOG;
    });
    user.join();
    ASSERT_TRUE(listed.count(dialog));
    EXPECT_EQ(listed[dialog].className, u"Dialog");
    EXPECT_EQ(listed[dialog].text, u"Options");
    std::map<std::u16string, Listed> byText;
    // A later window with the same text replaces an earlier one, so the controls need texts of
    // their own.
    for (const auto& [window, w] : listed) byText[w.text] = w;
    EXPECT_EQ(byText[u"Name"].className, u"EDIT");
    EXPECT_EQ(byText[u"Name"].flags, kWindowVisible | kWindowEnabled | kWindowFocused);
    EXPECT_EQ(byText[u"Remind me"].className, u"BUTTON");
    EXPECT_EQ(byText[u"Remind me"].flags, kWindowVisible | kWindowEnabled | kWindowChecked);
    // The exact comparison also proves that the enabled flag is absent, as WS_DISABLED in the
    // template demands.
    EXPECT_EQ(byText[u"Apply"].flags, kWindowVisible);
    EXPECT_EQ(byText[u"A label"].className, u"STATIC");
}

}  // namespace
}  // namespace pal::testing
