/*
 * Runs a modal editor around one edit control and hands the text back only when it was changed.
 * Run seeds the members and blocks in DoModal. OnInitDialog builds the soft keys, then the edit,
 * then lays it out; menu commands act on the edit through window messages, and Confirm reads the
 * text back before ending the dialog. From the end of CreateEdit until OnDestroy the edit is
 * subclassed, so that focus changes can set and remember its input mode.
 */
#include "dialogs/TextEditDlg.h"

#include "dialogs/ContactInsertion.h"
#include "dialogs/SoftKeyMenu.h"
#include "dialogs/TextDialogBackKey.h"
#include "options/AppOptions.h"
#include "platform/commctrl.h"
#include "platform/crt.h"
#include "platform/ole.h"
#include "platform/poom.h"
#include "ui/UiServices.h"
#include "utilities/DateText.h"
#include "utilities/DateTime.h"
#include "utilities/DeviceInfo.h"
#include "utilities/FontCache.h"
#include "utilities/ResourceIds.h"
#include "utilities/ScreenScale.h"

namespace {

// ES_WANTRETURN lets Enter start a new line; without it the dialog would take the key as its
// default button.
constexpr DWORD kMultiLineStyle =
    WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
constexpr DWORD kSingleLineStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
// Longer texts keep the caret at their start, where the user reads on.
constexpr int kCaretToEndBelow = 255;

BOOL OnSmartphone() {
    if (const CDeviceInfo* device = UiServices().device) return device->IsSmartphone();
    return CDeviceInfo().IsSmartphone();
}

}  // namespace

// Confirm compares the text before it is trimmed here: "abc" edited to "abc" plus a blank ends
// with 1, and the caller gets "abc" back.
int CTextEditDlg::Run(HWND parent, CeString& textInOut, const WCHAR* title, BOOL multiLineEdit,
                      const WCHAR* unchanged) {
    text = textInOut;
    // Borrowed, not copied: the pointer leads into the caller's string or `unchanged`, which must
    // both stay as they are until DoModal returns. `textInOut` is therefore assigned only
    // afterwards.
    original = unchanged != nullptr ? unchanged : textInOut.c_str();
    multiLine = multiLineEdit;
    // Clears what an earlier run may have left, since the handlers take a null `edit` to mean that
    // there is no control yet.
    edit = nullptr;
    editProc = nullptr;
    if (DoModal(parent, ProgramModule(), IDD_FULL_SCREEN, title, TRUE, 0) != 1) return 0;
    text.TrimRight();
    textInOut = text;
    return 1;
}

BOOL CTextEditDlg::Validate() { return TRUE; }

// The order matters: Layout does nothing while `edit` is null, so LayoutNow has to follow
// CreateEdit.
BOOL CTextEditDlg::OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam, DWORD flags) {
    CDialogWnd::OnInitDialog(dialog, wParam, lParam, flags);
    CreateSoftKeys(dialog);
    CreateEdit(dialog);
    LayoutNow();
    return TRUE;
}

// Builds the menus from the inside out: Insert goes into the popup, and the popup into the bar's
// menu beside Done. Cut, Copy and Delete are added only off the Smartphone; Paste and Clear are
// there on both.
void CTextEditDlg::CreateSoftKeys(HWND dialog) {
    const BOOL pocketPC = !OnSmartphone();
    ScopedMenu popup(CreatePopupMenu());
    ScopedMenu insert(CreatePopupMenu());
    AppendCommand(insert.Get(), CMD_INSERT_DATE_TIME, IDS_MENU_INSERT_DATE_TIME);
    AppendCommand(insert.Get(), CMD_INSERT_CONTACT_NAME, IDS_MENU_INSERT_CONTACT_NAME);
    AppendCommand(insert.Get(), CMD_INSERT_CONTACT_DETAIL, IDS_MENU_INSERT_CONTACT_DETAIL);
    AppendPopup(popup.Get(), insert, IDS_MENU_INSERT);
    if (pocketPC) {
        AppendCommand(popup.Get(), CMD_EDIT_CUT, IDS_MENU_EDIT_CUT);
        AppendCommand(popup.Get(), CMD_EDIT_COPY, IDS_MENU_EDIT_COPY);
    }
    AppendCommand(popup.Get(), CMD_EDIT_PASTE, IDS_MENU_EDIT_PASTE);
    if (pocketPC) AppendCommand(popup.Get(), CMD_EDIT_DELETE, IDS_MENU_EDIT_DELETE);
    AppendCommand(popup.Get(), CMD_EDIT_CLEAR_ALL, IDS_MENU_EDIT_CLEAR);
    AppendMenuW(popup.Get(), MF_SEPARATOR, 0, nullptr);
    AppendCommand(popup.Get(), CMD_CANCEL, IDS_SOFTKEY_CANCEL);

    ScopedMenu menu(CreateMenu());
    AppendCommand(menu.Get(), CMD_DONE, IDS_SOFTKEY_DONE);
    AppendPopup(menu.Get(), popup, IDS_SOFTKEY_MENU);
    // The menu is let go only once the bar exists; after a failure the scope still holds it.
    if (CreateMenuBar(dialog, nullptr, reinterpret_cast<UINT_PTR>(menu.Get()), TRUE, SHCMBF_HMENU) != nullptr)
        menu.Release();
    // Keeps the shell from acting on Back itself and has the key sent to this dialog, where
    // OnHotKey passes it on to the edit.
    const WORD backFlags = SHMBOF_NODEFAULT | SHMBOF_NOTIFY;
    OverrideKeys(VK_TBACK, 0, 0, 0, 0, backFlags, backFlags);
}

// Leaves `edit` null when the control cannot be made. The size given here is provisional, as
// Layout sets the final one.
void CTextEditDlg::CreateEdit(HWND dialog) {
    RECT client{};
    GetClientRect(dialog, &client);
    edit = CreateWindowExW(0, u"CAPEDIT", u"", multiLine ? kMultiLineStyle : kSingleLineStyle, client.left, client.top,
                           client.right - client.left, client.bottom - client.top, dialog,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), ProgramModule(), nullptr);
    if (edit == nullptr) return;
    // WM_SETFONT hands over no ownership: the font remains the cache's and must outlive the edit.
    if (CFontCache* fonts = UiServices().systemFonts)
        SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(fonts->GetFont(10, FONTSTYLE_REGULAR)), FALSE);
    if (!text.IsEmpty()) {
        SetWindowTextW(edit, text.c_str());
        const int length = text.GetLength();
        // A text of 254 characters gets the caret behind its last one; at 255 the caret stays
        // where SetWindowTextW left it, at the start.
        if (length < kCaretToEndBelow) SendMessageW(edit, EM_SETSEL, length, length);
    }
    if (multiLine) {
        const int margin = Scaled2Pixels();
        SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(margin, margin));
    }
    // EM_SETSEL moves the caret without scrolling, so a caret at the end of a long text has to be
    // brought into view separately.
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
    // Comes before the subclassing below, so the WM_SETFOCUS sent here goes straight to the
    // control's own procedure. Later ones pass through EditProc, which switches a Smartphone to
    // EIM_TEXT.
    SetFocus(edit);
    // The first argument is the mask, so the control's other extended styles are left alone.
    SendMessageW(edit, EM_SETEXTENDEDSTYLE, ES_EX_CLEARONBACKPRESSHOLD, ES_EX_CLEARONBACKPRESSHOLD);
    // Starts a Smartphone's keypad entry in the mode and capitalisation from the options; without
    // options the control keeps its defaults.
    if (OnSmartphone()) {
        if (const CAppOptions* options = UiServices().options) {
            const CAppOptions::InputModeSettings mode = options->GetInputModeSettings();
            SendMessageW(edit, EM_SETINPUTMODE, 0, static_cast<LPARAM>(mode.inputMode));
            SendMessageW(edit, CEM_ENABLEUPCASE, mode.upcase, 0);
            SendMessageW(edit, CEM_UPCASEALLWORDS, mode.upcaseWords, 0);
        }
    }
    // The old procedure is kept because EditProc forwards to it and OnDestroy puts it back.
    editProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&CTextEditDlg::EditProc)));
}

// Sees the edit's messages first and forwards them to the control's own procedure, adding only the
// input mode handling. The window data holds a CDialogWnd pointer, so the cast goes through that
// base before it reaches this class.
LRESULT CALLBACK CTextEditDlg::EditProc(HWND editWindow, UINT message, WPARAM wParam, LPARAM lParam) {
    // The dialog's object, bound to the edit's parent, holds the edit's own
    // procedure.
    auto* self = static_cast<CTextEditDlg*>(
        reinterpret_cast<CDialogWnd*>(GetWindowLongPtrW(GetParent(editWindow), GWL_USERDATA)));
    if (self == nullptr || self->editProc == nullptr) return DefWindowProcW(editWindow, message, wParam, lParam);
    if (message == WM_SETFOCUS && OnSmartphone()) {
        // The control handles the focus first, and the mode is set on top of that.
        const LRESULT result = CallWindowProcW(self->editProc, editWindow, message, wParam, lParam);
        SendMessageW(editWindow, EM_SETINPUTMODE, 0, EIM_TEXT);
        return result;
    }
    // The mode is read before the control itself handles the loss of focus.
    if (message == WM_KILLFOCUS) {
        if (CAppOptions* options = UiServices().options)
            options->RememberInputMode(static_cast<DWORD>(SendMessageW(editWindow, EM_GETINPUTMODE, 0, FALSE)));
    }
    return CallWindowProcW(self->editProc, editWindow, message, wParam, lParam);
}

// A multi-line edit fills the area. A single line sits at its top with a margin: at 192 dpi it is
// inset by 4 pixels, is 8 narrower than the area and 44 high.
void CTextEditDlg::Layout(HWND, const RECT& area) {
    if (edit == nullptr) return;
    if (multiLine) {
        MoveWindow(edit, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
        return;
    }
    const int dpiX = GetScreenDpiX();
    const int dpiY = GetScreenDpiY();
    MoveWindow(edit, area.left + ScaleMulDiv(2, dpiX, 96), area.top + ScaleMulDiv(2, dpiY, 96),
               area.right - area.left - ScaleMulDiv(4, dpiX, 96), ScaleMulDiv(22, dpiY, 96), TRUE);
}

void CTextEditDlg::OnSetFocus(HWND) {
    if (edit != nullptr) SetFocus(edit);
}

void CTextEditDlg::OnHotKey(HWND, int id, UINT modifiers, UINT virtualKey) {
    SendBackKeyToFocus(id, modifiers, virtualKey);
}

// Refreshes the items just before a popup shows. An id that the opened menu lacks, such as Cut on
// a Smartphone, is simply not found by EnableMenuItem.
void CTextEditDlg::OnInitMenuPopup(HWND, HMENU menu, UINT, BOOL) {
    if (edit == nullptr) return;
    DWORD start = 0;
    DWORD end = 0;
    // The positions come back through the pointers, since the packed return value has only 16 bits
    // for each.
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const UINT selection = start == end ? MF_GRAYED : MF_ENABLED;
    EnableMenuItem(menu, CMD_EDIT_CUT, MF_BYCOMMAND | selection);
    EnableMenuItem(menu, CMD_EDIT_COPY, MF_BYCOMMAND | selection);
    EnableMenuItem(menu, CMD_EDIT_DELETE, MF_BYCOMMAND | selection);
    const bool text = IsClipboardFormatAvailable(CF_TEXT) || IsClipboardFormatAvailable(CF_OEMTEXT) ||
                      IsClipboardFormatAvailable(CF_UNICODETEXT);
    EnableMenuItem(menu, CMD_EDIT_PASTE, MF_BYCOMMAND | (text ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(menu, CMD_EDIT_CLEAR_ALL, MF_BYCOMMAND | (GetWindowTextLengthW(edit) == 0 ? MF_GRAYED : MF_ENABLED));
}

// Copies the control's text into `text` first, because an overriding Validate judges that member.
// After a refusal the dialog stays open with the edit untouched.
void CTextEditDlg::Confirm() {
    if (edit != nullptr) GetWindowTextString(text, edit);
    if (!Validate()) return;
    // If the caller started with "abcd" and gave "abc" as unchanged, confirming at once finds a
    // difference and ends with 1; without `unchanged` the same step ends with 0.
    const BOOL changed = wcscmp(text.c_str(), original != nullptr ? original : u"") != 0;
    EndModal(changed ? 1 : 0);
}

// Replaces the selection, or inserts at the caret when nothing is selected; TRUE lets the edit
// undo it.
void CTextEditDlg::InsertAtCaret(const WCHAR* insertion) {
    if (edit != nullptr) SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(insertion));
}

void CTextEditDlg::InsertDateTime() {
    WCHAR formatted[128] = {};
    FormatDateTime(Now(), formatted, 128);
    CeString insertion(formatted);
    // The blank lets the user type on directly behind the date.
    insertion.Append(u" ");
    InsertAtCaret(insertion.c_str());
}

void CTextEditDlg::OnCommand(HWND, int id, HWND, UINT) {
    switch (id) {
        case IDOK:
        case CMD_DONE: Confirm(); break;
        case IDCANCEL:
        case CMD_CANCEL: EndModal(0); break;
        case CMD_INSERT_DATE_TIME: InsertDateTime(); break;
        case CMD_INSERT_CONTACT_NAME: InsertContact(FALSE); break;
        case CMD_INSERT_CONTACT_DETAIL: InsertContact(TRUE); break;
        case CMD_EDIT_CUT:
        case CMD_EDIT_DELETE: SendMessageW(edit, WM_CUT, 0, 0); break;
        case CMD_EDIT_COPY: SendMessageW(edit, WM_COPY, 0, 0); break;
        case CMD_EDIT_PASTE: SendMessageW(edit, WM_PASTE, 0, 0); break;
        case CMD_EDIT_CLEAR_ALL:
            // 0 to -1 selects the whole text, which WM_CLEAR then deletes without touching the
            // clipboard.
            SendMessageW(edit, EM_SETSEL, 0, -1);
            SendMessageW(edit, WM_CLEAR, 0, 0);
            break;
        default: break;
    }
}

void CTextEditDlg::InsertContact(BOOL withDetail) {
    // An empty result leaves the text as it was.
    if (const std::optional<CeString> insertion = ChooseContactInsertion(window, withDetail))
        InsertAtCaret(insertion->c_str());
}

// The parent gets WM_DESTROY before its children do, so the edit still exists here. With its own
// procedure back in place, its last messages no longer depend on this object.
void CTextEditDlg::OnDestroy(HWND) {
    if (edit != nullptr && editProc != nullptr && IsWindow(edit))
        SetWindowLongPtrW(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(editProc));
    edit = nullptr;
}
