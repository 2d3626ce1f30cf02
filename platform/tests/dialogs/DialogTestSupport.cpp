/*
 * Builds dialog templates word by word, runs them with a lambda as the dialog procedure, and lets
 * tests watch and drive the result. A template goes from TemplateBuilder through RunDialog to
 * HandlerProc, which finds the lambda through DWL_USER. RunDialog blocks its caller, so a test
 * that needs the dialog on screen calls WaitForShownDialog and PressDialogKey from another thread.
 * DialogTest::SetUp must have run before MakeOwnerWindow, since it registers the window class used
 * there.
 */
#include "DialogTestSupport.h"

#include <unistd.h>

#include <cstring>

#include "device/BusPayloadReader.h"
#include "device/DeviceBus.h"
#include "host/AutomationTopics.h"
#include "user/WindowHandle.h"

#include "user/InputRouter.h"
#include "user/OpenDialogs.h"

namespace pal::testing {

TemplateBuilder::TemplateBuilder(DWORD style, short cx, short cy, const std::u16string& title, WORD pointSize,
                                 const std::u16string& face) {
    PutDword(style);
    PutDword(0);  // extended style
    Put(0);       // item count, counted by Item()
    Put(0);
    Put(0);
    Put(static_cast<WORD>(cx));
    Put(static_cast<WORD>(cy));
    Put(0);  // no menu
    Put(0);  // the dialog class
    PutText(title);
    // The font fields exist only with this flag; written without it, they would be read as the
    // start of the first item.
    if (style & DS_SETFONT) {
        Put(pointSize);
        PutText(face);
    }
}

void TemplateBuilder::PutDword(DWORD d) {
    Put(static_cast<WORD>(d & 0xFFFF));
    Put(static_cast<WORD>(d >> 16));
}

void TemplateBuilder::PutText(const std::u16string& text) {
    for (char16_t c : text) Put(c);
    Put(0);
}

// Items start on a DWORD boundary. With the default font and the title "T" the header takes 27
// words, so one zero is added; with an empty title it takes 26 and needs none.
void TemplateBuilder::AlignDword() {
    if (words_.size() % 2) Put(0);
}

void TemplateBuilder::StartItem(WORD id, DWORD style, RECT units) {
    AlignDword();
    // The style and extended style fill words 0 to 3, so the item count is word 4.
    ++words_[4];  // cdit
    PutDword(style);
    PutDword(0);
    Put(static_cast<WORD>(units.left));
    Put(static_cast<WORD>(units.top));
    Put(static_cast<WORD>(units.right - units.left));
    Put(static_cast<WORD>(units.bottom - units.top));
    Put(id);
}

TemplateBuilder& TemplateBuilder::Item(WORD id, WORD classOrdinal, DWORD style, RECT units,
                                       const std::u16string& text) {
    StartItem(id, style, units);
    // 0xFFFF in place of a name's first character says that an ordinal follows.
    Put(0xFFFF);
    Put(classOrdinal);
    PutText(text);
    Put(0);
    return *this;
}

TemplateBuilder& TemplateBuilder::Item(WORD id, const std::u16string& className, DWORD style, RECT units,
                                       const std::u16string& text, const std::vector<std::uint8_t>& creationData) {
    StartItem(id, style, units);
    PutText(className);
    PutText(text);
    // The count is in bytes and leaves out the padding: {1, 2, 3} is written as 3, 0x0201, 0x0003.
    Put(static_cast<WORD>(creationData.size()));
    for (std::size_t i = 0; i < creationData.size(); i += 2) {
        const WORD low = creationData[i];
        const WORD high = i + 1 < creationData.size() ? creationData[i + 1] : 0;
        Put(static_cast<WORD>(low | (high << 8)));
    }
    return *this;
}

std::vector<std::uint8_t> TemplateBuilder::Bytes() const {
    std::vector<std::uint8_t> bytes(words_.size() * sizeof(WORD));
    std::memcpy(bytes.data(), words_.data(), bytes.size());
    return bytes;
}

INT_PTR CALLBACK HandlerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) SetWindowLongW(dialog, DWL_USER, lParam);
    // Messages that come before WM_INITDIALOG find no handler yet and get FALSE.
    auto* handler = reinterpret_cast<DialogHandler*>(GetWindowLongW(dialog, DWL_USER));
    return handler ? (*handler)(dialog, message, wParam, lParam) : FALSE;
}

INT_PTR RunDialog(const DLGTEMPLATE* dialogTemplate, HWND owner, DialogHandler handler) {
    // The address of the by-value parameter is good for the dialog's whole life, because this call
    // returns only when the dialog has ended.
    return DialogBoxIndirectParamW(nullptr, dialogTemplate, owner, &HandlerProc, reinterpret_cast<LPARAM>(&handler));
}

HWND MakeOwnerWindow() {
    HWND main = CreateWindowExW(0, kRecordingClass, u"Main", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    SetForegroundWindow(main);
    return main;
}

HWND WaitForShownDialog(std::size_t depth) {
    HWND dialog = nullptr;
    Eventually([&] {
        const auto dialogs = OpenDialogs::List();
        // Needs exactly `depth` open dialogs and takes the last one. Resetting to null on a
        // mismatch keeps a handle from an earlier try from being returned.
        dialog = dialogs.size() == depth ? dialogs.back() : nullptr;
        return dialog && IsWindowVisible(dialog);
    });
    return dialog && IsWindowVisible(dialog) ? dialog : nullptr;
}

std::map<HWND, Listed> ListWindows() {
    BusReply reply = DeviceBus::Instance().Send(getpid(), automation::kWindows, {}, std::chrono::seconds(5));
    EXPECT_EQ(reply.status, BusStatus::Ok);
    BusPayloadReader in(reply.payload);
    std::uint32_t count = 0;
    std::map<HWND, Listed> windows;
    if (!in.U32(&count)) return windows;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint64_t handle = 0, parent = 0, owner = 0;
        std::uint32_t process = 0, thread = 0, style = 0, exStyle = 0;
        std::int64_t id = 0, l = 0, t = 0, r = 0, b = 0;
        Listed w;
        // Fields are read in the order they were sent, and those not kept must still be read to
        // reach the next window. A short reply ends the loop with the windows read so far.
        if (!(in.U64(&handle) && in.U32(&process) && in.U32(&thread) && in.Wide(&w.className) && in.Wide(&w.text) &&
              in.U32(&style) && in.U32(&exStyle) && in.I64(&id) && in.U32(&w.flags) && in.U64(&parent) &&
              in.U64(&owner) && in.I64(&l) && in.I64(&t) && in.I64(&r) && in.I64(&b)))
            break;
        windows[HandleFromValue(handle)] = w;
    }
    return windows;
}

void PressDialogKey(UINT virtualKey, WCHAR character) {
    // The character goes with the press alone, so one call types it once.
    InputRouter::Key(virtualKey, true, character);
    InputRouter::Key(virtualKey, false);
}

void DialogTest::SetUp() {
    Log().Clear();
    RegisterTestClass(kRecordingClass, RecordingProc);
}

}  // namespace pal::testing
