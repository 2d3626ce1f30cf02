// Shared pieces of the dialog manager's tests: templates built in memory,
// a dialog procedure made of a lambda, and a main window to own dialogs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Eventually.h"
#include "MessagePump.h"
#include "RecordingWindow.h"
#include "TempDevice.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/shell.h"
#include "platform/user.h"

namespace pal::testing {

// Builds a DLGTEMPLATE and its items in the platform's in-memory form.
class TemplateBuilder {
public:
    TemplateBuilder(DWORD style, short cx, short cy, const std::u16string& title = u"", WORD pointSize = 8,
                    const std::u16string& face = u"MS Shell Dlg");
    // `className` an ordinal (0x0080 button, 0x0081 edit, 0x0082 static) or a name.
    TemplateBuilder& Item(WORD id, WORD classOrdinal, DWORD style, RECT units, const std::u16string& text = u"");
    TemplateBuilder& Item(WORD id, const std::u16string& className, DWORD style, RECT units,
                          const std::u16string& text = u"", const std::vector<std::uint8_t>& creationData = {});

    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }
    std::vector<std::uint8_t> Bytes() const;

private:
    void Put(WORD w) { words_.push_back(w); }
    void PutDword(DWORD d);
    void PutText(const std::u16string& text);
    void AlignDword();
    void StartItem(WORD id, DWORD style, RECT units);
    std::vector<WORD> words_;
};

// What a test's dialog does with each message: the dialog procedure's
// answer. Kept in DWL_USER from WM_INITDIALOG on.
using DialogHandler = std::function<INT_PTR(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)>;

// Runs a dialog of `dialogTemplate` whose procedure is `handler`.
INT_PTR RunDialog(const DLGTEMPLATE* dialogTemplate, HWND owner, DialogHandler handler);

// The dialog procedure RunDialog uses, for tests that call the layer themselves
// (lParam of WM_INITDIALOG: a DialogHandler*).
INT_PTR CALLBACK HandlerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// A top-level window where the program's main window goes, shown and active.
HWND MakeOwnerWindow();

// The dialog running in front, once it is shown; null when none comes.
HWND WaitForShownDialog(std::size_t depth = 1);

// A window as automation lists it (palvero-device windows), asked over the
// device bus: its class, text and automation::kWindow* flags.
struct Listed {
    std::u16string className;
    std::u16string text;
    std::uint32_t flags = 0;
};
std::map<HWND, Listed> ListWindows();

// Presses and releases a key as the host would.
void PressDialogKey(UINT virtualKey, WCHAR character = 0);

// A fresh device with the log emptied and the recording class registered.
class DialogTest : public DeviceTest {
protected:
    void SetUp() override;
};

}  // namespace pal::testing
