/*
 * Runs a modal editor whose edit field and list are both subclassed, so that keys can carry the
 * focus between them. Run resets the state and blocks in DoModal; OnInitDialog creates the
 * controls and loads the phrases; Confirm or the cancel command stores the phrases and ends the
 * loop, and Run then decides whether the caller's text changes. Adding, moving or removing a
 * phrase changes the phrase object first and then repeats the change in the list, so that row
 * numbers and phrase indexes stay equal.
 */
#include "dialogs/SubjectLocationEditorDlg.h"

#include <algorithm>

#include "dialogs/ContactInsertion.h"
#include "dialogs/SoftKeyMenu.h"
#include "dialogs/TextDialogBackKey.h"
#include "options/AppOptions.h"
#include "platform/commctrl.h"
#include "platform/crt.h"
#include "platform/ole.h"
#include "platform/poom.h"
#include "ui/SelectorMessages.h"
#include "ui/UiServices.h"
#include "utilities/DeviceInfo.h"
#include "utilities/FontCache.h"
#include "utilities/ResourceIds.h"
#include "utilities/ScopedHandle.h"
#include "utilities/ScreenScale.h"

namespace {

constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
// The selection stays visible while the edit field has the focus, and the single column needs no
// header.
constexpr DWORD kListStyle =
    WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER;
// The two high bits are the device's own list extensions, which the list
// keeps and reports as they were set.
constexpr DWORD kListExStyle = 0x30000000 | LVS_EX_ONECLICKACTIVATE | LVS_EX_FULLROWSELECT;
constexpr UINT kSelectedAndFocused = LVIS_SELECTED | LVIS_FOCUSED;
// A chosen phrase is inserted with at most this many characters.
constexpr int kInsertedChars = CPhraseList::kMaxChars - 1;

// Asks the shared device object when there is one, else a temporary one, so the answer does not
// depend on the services being set up.
BOOL OnSmartphone() {
    if (const CDeviceInfo* device = UiServices().device) return device->IsSmartphone();
    return CDeviceInfo().IsSmartphone();
}

// True only on a touch device without a keyboard. OnInitDialog raises the input panel on this
// condition and OnDestroy lowers it on the same one.
BOOL NeedsInputPanel() {
    if (OnSmartphone()) return FALSE;
    CDeviceInfo device;
    return !device.HasKeyboard();
}

// One of the three formats is enough, because Windows converts between the text formats when
// pasting.
bool ClipboardHoldsText() {
    return IsClipboardFormatAvailable(CF_TEXT) || IsClipboardFormatAvailable(CF_OEMTEXT) ||
           IsClipboardFormatAvailable(CF_UNICODETEXT);
}

UINT Enabled(bool on) { return MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED); }

}  // namespace

// The result points into the application's options and is not the caller's to free. A mode outside
// the enum gets the appointment subjects.
COptionText* CSubjectLocationEditorDlg::PhraseOption(Mode mode) {
    CAppOptions* options = UiServices().options;
    if (options == nullptr) return nullptr;
    switch (mode) {
        case MODE_LOCATION: return &options->app.apptLocn;
        case MODE_TASK_SUBJECT: return &options->app.taskSubj;
        case MODE_APPT_SUBJECT:
        default: return &options->app.apptSubj;
    }
}

// Works on copies, so the caller's string is written only at the very end. The members are reset
// first because a second run on the same object would otherwise start with the handles and the
// result of the one before.
int CSubjectLocationEditorDlg::Run(HWND parent, CeString& textInOut, const WCHAR* dialogTitle, Mode phraseMode,
                                   const WCHAR* originalText) {
    text = textInOut;
    original = originalText != nullptr ? CeString(originalText) : textInOut;
    mode = phraseMode;
    edit = nullptr;
    list = nullptr;
    editProc = nullptr;
    listProc = nullptr;
    afterActionKey = FALSE;
    confirmedChange = FALSE;
    phrases.Parse(nullptr);
    DoModal(parent, ProgramModule(), IDD_FULL_SCREEN, dialogTitle, TRUE, 0);
    // Only Done with a changed text confirms: any other way out (Back on a
    // Pocket PC included) keeps the caller's text.
    if (!confirmedChange) return 0;
    // Done compared the text before this trim, so "Lunch" edited to "Lunch " counts as changed and
    // returns 1, although the caller gets "Lunch" back: length 6 ends in a blank, and 5 characters
    // are kept. Of two trailing blanks one remains.
    const int length = text.GetLength();
    if (length > 0 && text.c_str()[length - 1] == u' ') {
        CeString trimmed;
        trimmed.Init(text.c_str(), length - 1);
        text = trimmed;
    }
    textInOut = text;
    return 1;
}

// Both controls are created with no size. The layout inside CreateEdit runs before the list
// exists, so the one at the end is what first places the list.
BOOL CSubjectLocationEditorDlg::OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam, DWORD flags) {
    CDialogWnd::OnInitDialog(dialog, wParam, lParam, flags);
    CreateSoftKeys(dialog);
    CreateEdit(dialog);
    CreateList(dialog);
    if (NeedsInputPanel()) SHSipPreference(dialog, SIP_UP);
    LayoutNow();
    return TRUE;
}

// Builds the menu from the inside out: the Insert and Edit submenus go into the popup, and the
// popup goes under the right soft key. Whatever was not handed on is still held by its ScopedMenu
// on return. The caller owns the returned handle.
HMENU CSubjectLocationEditorDlg::CreateSoftKeyMenu(Mode phraseMode) {
    ScopedMenu popup(CreatePopupMenu());
    ScopedMenu insert(CreatePopupMenu());
    AppendCommand(insert.Get(), CMD_INSERT_CONTACT_NAME, IDS_MENU_INSERT_CONTACT_NAME);
    AppendCommand(insert.Get(), CMD_INSERT_CONTACT_DETAIL, IDS_MENU_INSERT_CONTACT_DETAIL);
    AppendPopup(popup.Get(), insert, IDS_MENU_INSERT);
    AppendCommand(popup.Get(), CMD_PHRASE_ADD,
                  phraseMode == MODE_LOCATION ? IDS_MENU_ADD_LOCATION_PHRASE : IDS_MENU_ADD_SUBJECT_PHRASE);
    ScopedMenu editing(CreatePopupMenu());
    AppendCommand(editing.Get(), CMD_EDIT_COPY, IDS_MENU_EDIT_COPY);
    AppendCommand(editing.Get(), CMD_EDIT_PASTE, IDS_MENU_EDIT_PASTE);
    AppendCommand(editing.Get(), CMD_EDIT_CLEAR_ALL, IDS_MENU_CLEAR_TEXT);
    AppendPopup(popup.Get(), editing, IDS_MENU_EDIT);
    AppendCommand(popup.Get(), CMD_PHRASE_UP, IDS_MENU_MOVE_UP);
    AppendCommand(popup.Get(), CMD_PHRASE_DOWN, IDS_MENU_MOVE_DOWN);
    AppendCommand(popup.Get(), CMD_PHRASE_REMOVE, IDS_MENU_REMOVE);
    AppendMenuW(popup.Get(), MF_SEPARATOR, 0, nullptr);
    AppendCommand(popup.Get(), CMD_CANCEL, IDS_SOFTKEY_CANCEL);

    ScopedMenu menu(CreateMenu());
    AppendCommand(menu.Get(), CMD_DONE, IDS_SOFTKEY_DONE);
    AppendPopup(menu.Get(), popup, IDS_SOFTKEY_MENU);
    return menu.Release();
}

void CSubjectLocationEditorDlg::CreateSoftKeys(HWND dialog) {
    ScopedMenu menu(CreateSoftKeyMenu(mode));
    // The menu bar takes the menu over only when it was created; otherwise the wrapper keeps the
    // handle.
    if (CreateMenuBar(dialog, nullptr, reinterpret_cast<UINT_PTR>(menu.Get()), TRUE, SHCMBF_HMENU) != nullptr)
        menu.Release();
    if (OnSmartphone()) {
        // With these flags the Back key reaches the dialog as a hot key instead of having its
        // default effect, and OnHotKey passes it to the focused control, where it can delete a
        // character.
        const WORD backFlags = SHMBOF_NODEFAULT | SHMBOF_NOTIFY;
        OverrideKeys(VK_TBACK, 0, 0, 0, 0, backFlags, backFlags);
    }
}

// Creates the field, fills it and subclasses it, in that order. Without the field the dialog still
// runs, which is why the other methods test `edit` for null.
void CSubjectLocationEditorDlg::CreateEdit(HWND dialog) {
    edit = CreateWindowExW(0, u"CAPEDIT", u"", kEditStyle, 0, 0, 0, 0, dialog,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), ProgramModule(), nullptr);
    if (edit == nullptr) return;
    if (CFontCache* fonts = UiServices().systemFonts)
        SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(fonts->GetFont(10, FONTSTYLE_REGULAR)), FALSE);
    // The field has its size before the text goes in: scrolled to the
    // caret while it had none, the text would stay scrolled out of sight.
    LayoutNow();
    if (!text.IsEmpty()) {
        SetWindowTextW(edit, text.c_str());
        const int length = text.GetLength();
        // Equal start and end select nothing and put the caret behind the text: for "Lunch" both
        // are 5, so the next key extends the text instead of replacing it.
        SendMessageW(edit, EM_SETSEL, length, length);
        SendMessageW(edit, EM_SCROLLCARET, 0, 0);
    }
    SetFocus(edit);
    SendMessageW(edit, EM_SETEXTENDEDSTYLE, ES_EX_CLEARONBACKPRESSHOLD, ES_EX_CLEARONBACKPRESSHOLD);
    if (OnSmartphone()) {
        if (const CAppOptions* options = UiServices().options) {
            const CAppOptions::InputModeSettings input = options->GetInputModeSettings();
            SendMessageW(edit, EM_SETINPUTMODE, 0, static_cast<LPARAM>(input.inputMode));
            SendMessageW(edit, CEM_ENABLEUPCASE, input.upcase, 0);
            SendMessageW(edit, CEM_UPCASEALLWORDS, input.upcaseWords, 0);
        }
    }
    // Subclassed last, so the messages sent above go straight to the control's own procedure.
    // Until the assignment is complete, EditProc sees a null editProc and uses the default
    // handling.
    editProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&CSubjectLocationEditorDlg::EditProc)));
}

// Creates the list, then loads the phrases from the option of the current mode and shows them. The
// list must have its column before FillList inserts rows.
void CSubjectLocationEditorDlg::CreateList(HWND dialog) {
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&classes);
    list = CreateWindowExW(0, WC_LISTVIEW, u"", kListStyle, 0, 0, 0, 0, dialog,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), ProgramModule(), nullptr);
    if (list == nullptr) return;
    // A mask of 0 applies the whole style value rather than selected bits of it.
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, kListExStyle);
    if (CFontCache* fonts = UiServices().systemFonts)
        SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(fonts->GetFont(9, FONTSTYLE_REGULAR)), FALSE);
    listProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(list, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&CSubjectLocationEditorDlg::ListProc)));
    // Report view shows its rows through columns, so one is needed. The width of 10 is
    // provisional; UpdateColumnWidth, called from FillList, sets the real one.
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = 10;
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    if (const COptionText* option = PhraseOption(mode)) phrases.Parse(option->GetText().c_str());
    FillList();
}

// Rebuilds the rows from the phrases, row n showing phrase n. The other methods rely on this when
// they use a row number as a phrase index.
void CSubjectLocationEditorDlg::FillList() {
    if (list == nullptr) return;
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    for (int index = 0; index < phrases.GetCount(); ++index) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = index;
        // The list copies the text on insertion and does not write through the pointer; the cast
        // only satisfies the structure's type.
        item.pszText = const_cast<WCHAR*>(phrases.GetAt(index));
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    UpdateColumnWidth();
}

// Makes the column as wide as the screen, less the scroll bar once the phrases outnumber the rows
// that fit. With a screen of 240, a bar of 13, 12 phrases and 10 visible rows the width is 227. It
// has to run again whenever the number of phrases or the list's size changes.
void CSubjectLocationEditorDlg::UpdateColumnWidth() {
    if (list == nullptr) return;
    int width = GetSystemMetrics(SM_CXSCREEN);
    const auto perPage = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
    if (phrases.GetCount() > perPage) width -= GetSystemMetrics(SM_CXVSCROLL);
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, width);
}

// Puts the edit field above the list, with sizes given for 96 dpi. There, with the area starting
// at 0, the field covers 2 to 24 and the list starts at 27; at 192 dpi the field covers 4 to 48
// and the list starts at 54. Either control may still be null.
void CSubjectLocationEditorDlg::Layout(HWND, const RECT& area) {
    const int dpiX = GetScreenDpiX();
    const int dpiY = GetScreenDpiY();
    const int editTop = area.top + ScaleMulDiv(2, dpiY, 96);
    const int editHeight = ScaleMulDiv(22, dpiY, 96);
    if (edit != nullptr)
        MoveWindow(edit, area.left + ScaleMulDiv(2, dpiX, 96), editTop,
                   area.right - area.left - ScaleMulDiv(4, dpiX, 96), editHeight, TRUE);
    if (list != nullptr) {
        // The height is held at 0 or more for an area that ends above the list's top.
        const int listTop = editTop + editHeight + ScaleMulDiv(3, dpiY, 96);
        MoveWindow(list, area.left, listTop, area.right - area.left,
                   std::max(0, static_cast<int>(area.bottom) - listTop), TRUE);
        UpdateColumnWidth();
    }
    // OnPaint draws the rule relative to the list, so a moved list needs a full repaint, or the
    // old rule could stay on screen.
    if (window != nullptr) InvalidateRect(window, nullptr, TRUE);
}

BOOL CSubjectLocationEditorDlg::OnPaint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    if (dc == nullptr) return TRUE;
    if (list != nullptr) {
        RECT placed{};
        GetWindowRect(list, &placed);
        // GetWindowRect gives screen coordinates while drawing needs the dialog's own; the count
        // of 2 converts both corners.
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&placed), 2);
        // A rule between the edit field and the phrases, doubled where
        // pixels are small.
        const int lines = ScaleMulDiv(1, GetScreenDpiY(), 96) > 1 ? 2 : 1;
        const HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        // Draws upwards from the list's top. With the list at 54 and two lines, the first fills
        // row 53 and the second row 52, both inside the gap that Layout leaves from 48 on.
        for (int line = 1; line <= lines; ++line) {
            const RECT rule{placed.left, placed.top - line, placed.right, placed.top - line + 1};
            FillRect(dc, &rule, black);
        }
    }
    EndPaint(window, &paint);
    return TRUE;
}

void CSubjectLocationEditorDlg::OnSetFocus(HWND) {
    if (edit != nullptr) SetFocus(edit);
}

// Activation returns the focus to the edit field, even when the list had it before the dialog was
// left.
void CSubjectLocationEditorDlg::OnActivate(HWND, UINT state, LPARAM, BOOL minimized) {
    if (state != WA_INACTIVE && !minimized && edit != nullptr) SetFocus(edit);
}

// Receives the Back key that CreateSoftKeys redirected on a Smartphone.
void CSubjectLocationEditorDlg::OnHotKey(HWND, int id, UINT modifiers, UINT virtualKey) {
    SendBackKeyToFocus(id, modifiers, virtualKey);
}

LRESULT CSubjectLocationEditorDlg::OnNotify(HWND dialog, NMHDR* header, HWND, UINT_PTR senderId, UINT code) {
    if (senderId != static_cast<UINT_PTR>(kListId)) return 0;
    // The list is set to activate on a single click, so one tap on a phrase already inserts it.
    if (code == LVN_ITEMACTIVATE) {
        ChoosePhrase(reinterpret_cast<const NMITEMACTIVATE*>(header)->iItem);
        // A dialog procedure returns a notification's result through this window value; TRUE only
        // says that the message was handled.
        SetWindowLongW(dialog, DWL_MSGRESULT, 0);
        return TRUE;
    }
    return 0;
}

// Inserts the phrase at the caret, or over the selection, and ends it with a blank so that the
// next word can follow directly: "Lunch" goes in as "Lunch ". A phrase already ending in a blank
// gets no second one. If the text is confirmed like this, Run drops the last blank.
void CSubjectLocationEditorDlg::ChoosePhrase(int index) {
    const WCHAR* phrase = phrases.GetAt(index);
    if (phrase == nullptr || edit == nullptr) return;
    CeString insertion = CPhraseList::Cut(phrase, kInsertedChars);
    const int length = insertion.GetLength();
    if (length == 0 || insertion.c_str()[length - 1] != u' ') insertion.Append(u" ");
    ReplaceSelection(insertion.c_str());
    SetFocus(edit);
}

void CSubjectLocationEditorDlg::ReplaceSelection(const WCHAR* insertion) {
    if (edit != nullptr) SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(insertion));
}

// The search starts before the first row; -1 means that there is no list or no selected row.
// MovePhrase and RemovePhrase pass that value on and stop when the phrase object refuses it.
int CSubjectLocationEditorDlg::GetSelectedPhrase() const {
    if (list == nullptr) return -1;
    return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// The index is checked against the phrases, not the rows, so both must already agree when this is
// called. The list allows a single selection, so the former row loses it by itself.
void CSubjectLocationEditorDlg::SelectPhrase(int index) {
    if (list == nullptr || index < 0 || index >= phrases.GetCount()) return;
    LVITEMW state{};
    state.state = kSelectedAndFocused;
    state.stateMask = kSelectedAndFocused;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&state));
    SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE);
}

// Starts at the first row whatever was selected before, which also means that Up leads straight
// back to the edit field.
void CSubjectLocationEditorDlg::FocusList() {
    if (list == nullptr || phrases.GetCount() == 0) return;
    SelectPhrase(0);
    SetFocus(list);
}

void CSubjectLocationEditorDlg::AddPhrase() {
    if (edit == nullptr || list == nullptr) return;
    CeString typed;
    GetWindowTextString(typed, edit);
    // A refused phrase leaves the list as it was. On success the row's text is read back from the
    // phrase object, since the stored form may differ from what was typed.
    if (!phrases.AddFirst(typed.c_str())) return;
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = 0;
    item.pszText = const_cast<WCHAR*>(phrases.GetAt(0));
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    SelectPhrase(0);
    UpdateColumnWidth();
}

// Exchanges the selected phrase with its neighbour; OnCommand passes only -1 and 1. Moving row 2
// by -1 rewrites the texts of rows 2 and 1 without refilling the list, then selects row 1, because
// the selection belongs to the row and does not travel with the text.
void CSubjectLocationEditorDlg::MovePhrase(int by) {
    const int from = GetSelectedPhrase();
    if (!phrases.Move(from, by)) return;
    for (const int index : {from, from + by}) {
        LVITEMW item{};
        item.iSubItem = 0;
        item.pszText = const_cast<WCHAR*>(phrases.GetAt(index));
        SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    }
    SelectPhrase(from + by);
}

void CSubjectLocationEditorDlg::RemovePhrase() {
    const int selected = GetSelectedPhrase();
    if (!phrases.Remove(selected)) return;
    SendMessageW(list, LVM_DELETEITEM, static_cast<WPARAM>(selected), 0);
    UpdateColumnWidth();
    // An empty list has nothing to select, so the focus goes back to the edit field.
    if (phrases.GetCount() == 0) {
        if (edit != nullptr) SetFocus(edit);
        return;
    }
    // Selects the phrase above the removed one: after removing row 3 that is row 2. After removing
    // row 0 the maximum keeps 0, now the phrase that followed.
    SelectPhrase(std::max(0, selected - 1));
}

// No value from the chooser means that nothing is inserted. The edit field keeps its selection
// while the chooser is open, so the text lands where the caret was.
void CSubjectLocationEditorDlg::InsertContact(BOOL withDetail) {
    const std::optional<CeString> insertion = ChooseContactInsertion(window, withDetail);
    // The chooser ran its own loop: the editor may have gone meanwhile.
    if (!insertion || window == nullptr || !IsWindow(window)) return;
    ReplaceSelection(insertion->c_str());
}

// Uses the same mode as CreateList, so the phrases return to the option they came from. Both ways
// of closing in OnCommand call it before EndModal.
void CSubjectLocationEditorDlg::WritePhrases() {
    if (COptionText* option = PhraseOption(mode)) option->SetText(phrases.Join().c_str());
}

// The text must be read while the edit field still exists, hence before EndModal. It is compared
// with `original`, not with the starting text: opened with "L" over an empty original, an
// immediate Done gives "L" against "" and counts as a change. Run goes by confirmedChange, not by
// the modal result.
void CSubjectLocationEditorDlg::Confirm() {
    WritePhrases();
    if (edit != nullptr) GetWindowTextString(text, edit);
    confirmedChange = wcscmp(text.c_str(), original.c_str()) != 0;
    EndModal(confirmedChange ? 1 : 0);
}

void CSubjectLocationEditorDlg::OnCommand(HWND, int id, HWND, UINT) {
    switch (id) {
        case IDOK:
        case CMD_DONE: Confirm(); break;
        case IDCANCEL:
        case CMD_CANCEL:
            // Cancelling discards only the text; additions, moves and removals of phrases are
            // kept. confirmedChange is still FALSE, so Run returns 0.
            WritePhrases();
            EndModal(0);
            break;
        case CMD_INSERT_CONTACT_NAME: InsertContact(FALSE); break;
        case CMD_INSERT_CONTACT_DETAIL: InsertContact(TRUE); break;
        case CMD_PHRASE_ADD: AddPhrase(); break;
        case CMD_EDIT_CUT:
        // Both commands cut, so the removed text is on the clipboard afterwards; CMD_EDIT_CLEAR
        // removes it without that.
        case CMD_EDIT_DELETE: PostMessageW(edit, WM_CUT, 0, 0); break;
        case CMD_EDIT_COPY: PostMessageW(edit, WM_COPY, 0, 0); break;
        case CMD_EDIT_PASTE: PostMessageW(edit, WM_PASTE, 0, 0); break;
        case CMD_EDIT_CLEAR: PostMessageW(edit, WM_CLEAR, 0, 0); break;
        case CMD_EDIT_CLEAR_ALL:
            // Sent rather than posted, so everything is already selected when the posted WM_CLEAR
            // arrives.
            SendMessageW(edit, EM_SETSEL, 0, -1);
            PostMessageW(edit, WM_CLEAR, 0, 0);
            break;
        case CMD_PHRASE_UP: MovePhrase(-1); break;
        case CMD_PHRASE_DOWN: MovePhrase(1); break;
        case CMD_PHRASE_REMOVE: RemovePhrase(); break;
        default: break;
    }
}

// Sets the state of the commands each time a popup opens, from the focus, the selection, the text
// and the clipboard at that moment. Text commands need the focus in the edit field, phrase
// commands need it in the list.
void CSubjectLocationEditorDlg::OnInitMenuPopup(HWND, HMENU menu, UINT, BOOL) {
    const HWND focus = GetFocus();
    const bool inEdit = edit != nullptr && focus == edit;
    const bool inList = list != nullptr && focus == list;
    CeString typed;
    if (edit != nullptr) GetWindowTextString(typed, edit);
    DWORD start = 0;
    DWORD end = 0;
    if (edit != nullptr)
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // A bare caret reports the same start and end, for example 5 and 5, and then there is nothing
    // to copy.
    const bool selection = inEdit && start != end;
    // EnableMenuItem has no effect for a command the menu does not contain, so the same calls
    // serve whichever popup is opening.
    EnableMenuItem(menu, CMD_INSERT_CONTACT_NAME, Enabled(inEdit));
    EnableMenuItem(menu, CMD_INSERT_CONTACT_DETAIL, Enabled(inEdit));
    // A text that would leave no phrase (only blanks) is not offered.
    EnableMenuItem(menu, CMD_PHRASE_ADD,
                   Enabled(inEdit && !CPhraseList::Normalize(typed.c_str()).IsEmpty() && phrases.CanAdd()));
    EnableMenuItem(menu, CMD_PHRASE_REMOVE, Enabled(inList));
    EnableMenuItem(menu, CMD_PHRASE_UP, Enabled(inList));
    EnableMenuItem(menu, CMD_PHRASE_DOWN, Enabled(inList));
    EnableMenuItem(menu, CMD_EDIT_PASTE, Enabled(inEdit && ClipboardHoldsText()));
    EnableMenuItem(menu, CMD_EDIT_CUT, Enabled(selection));
    EnableMenuItem(menu, CMD_EDIT_COPY, Enabled(selection));
    EnableMenuItem(menu, CMD_EDIT_DELETE, Enabled(selection));
    EnableMenuItem(menu, CMD_EDIT_CLEAR_ALL, Enabled(inEdit && !typed.IsEmpty()));
}

// Handles the focus changes that the subclass procedures post, so that the focus moves only after
// the key message has been dealt with.
LRESULT CSubjectLocationEditorDlg::OnMessage(HWND, UINT message, WPARAM, LPARAM) {
    switch (message) {
        case SLEM_FOCUS_EDIT:
            if (edit != nullptr) SetFocus(edit);
            return TRUE;
        case SLEM_FOCUS_LIST: FocusList(); return TRUE;
        default: return 0;
    }
}

// The child windows outlive this message and are destroyed after it, so they get their own
// procedures back before the dialog's object goes away. The cleared handles make late calls fall
// into the null checks of the other methods.
void CSubjectLocationEditorDlg::OnDestroy(HWND dialog) {
    if (edit != nullptr && editProc != nullptr && IsWindow(edit))
        SetWindowLongPtrW(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(editProc));
    if (list != nullptr && listProc != nullptr && IsWindow(list))
        SetWindowLongPtrW(list, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(listProc));
    if (NeedsInputPanel()) SHSipPreference(dialog, SIP_DOWN);
    edit = nullptr;
    list = nullptr;
}

// Works only for direct children of the dialog. The stored pointer is read as the base class and
// then cast down; it can be null, which both callers check.
CSubjectLocationEditorDlg* CSubjectLocationEditorDlg::FromChild(HWND child) {
    // The dialog's object is bound to the child's parent.
    return static_cast<CSubjectLocationEditorDlg*>(
        reinterpret_cast<CDialogWnd*>(GetWindowLongPtrW(GetParent(child), GWL_USERDATA)));
}

LRESULT CALLBACK CSubjectLocationEditorDlg::EditProc(HWND editWindow, UINT message, WPARAM wParam, LPARAM lParam) {
    CSubjectLocationEditorDlg* self = FromChild(editWindow);
    // Messages that arrive before the subclass is complete, or after OnDestroy cleared the handle,
    // must not reach the object.
    if (self == nullptr || self->edit != editWindow || self->editProc == nullptr)
        return DefWindowProcW(editWindow, message, wParam, lParam);
    return self->OnEditMessage(message, wParam, lParam);
}

LRESULT CALLBACK CSubjectLocationEditorDlg::ListProc(HWND listWindow, UINT message, WPARAM wParam, LPARAM lParam) {
    CSubjectLocationEditorDlg* self = FromChild(listWindow);
    if (self == nullptr || self->list != listWindow || self->listProc == nullptr)
        return DefWindowProcW(listWindow, message, wParam, lParam);
    return self->OnListMessage(message, wParam, lParam);
}

// Filters the keys and focus changes of the edit field; a case that does not return goes on to the
// control's own procedure. The two local copies keep their values even if handling a message leads
// to OnDestroy, which clears `edit`.
LRESULT CSubjectLocationEditorDlg::OnEditMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const WNDPROC own = editProc;
    const HWND self = edit;
    switch (message) {
        // Claims the arrows and Enter for the field; otherwise the dialog's keyboard handling
        // could use them for navigation and the key cases below would not see them.
        case WM_GETDLGCODE:
            return CallWindowProcW(own, self, message, wParam, lParam) | DLGC_WANTARROWS | DLGC_WANTALLKEYS |
                   DLGC_WANTCHARS;
        case WM_KEYDOWN: {
            // The old value is saved before the current key overwrites it. The prefix key sets the
            // flag, the Enter right after it finds actionBefore TRUE and picks a contact; with
            // another key in between the flag is FALSE again and Enter confirms.
            const BOOL actionBefore = afterActionKey;
            afterActionKey = wParam == VK_SELECTOR_ACTION_PREFIX;
            if (wParam == VK_DOWN) {
                PostMessageW(window, SLEM_FOCUS_LIST, 0, 0);
                return 0;
            }
            if (wParam == VK_RETURN) {
                // Enter of a Pocket PC keyboard confirms; the action key (and
                // Enter on a Smartphone) picks a contact instead.
                PostMessageW(window, WM_COMMAND, !OnSmartphone() && !actionBefore ? CMD_DONE : CMD_INSERT_CONTACT_NAME,
                             0);
                return 0;
            }
            break;
        }
        case WM_CHAR:
            // The Enter key was already answered at WM_KEYDOWN, so its character is kept from the
            // one-line field.
            if (wParam == u'\r' && !OnSmartphone()) return 0;
            break;
        case WM_SETFOCUS:
            if (OnSmartphone()) {
                // The control handles the focus first, so that the text mode set afterwards is the
                // one that lasts.
                const LRESULT result = CallWindowProcW(own, self, message, wParam, lParam);
                SendMessageW(self, EM_SETINPUTMODE, 0, EIM_TEXT);
                return result;
            }
            break;
        case WM_KILLFOCUS:
            // Stores the input mode while the field can still be asked for it, then lets the
            // control process the loss of focus.
            if (CAppOptions* options = UiServices().options)
                options->RememberInputMode(static_cast<DWORD>(SendMessageW(self, EM_GETINPUTMODE, 0, FALSE)));
            break;
        default: break;
    }
    return CallWindowProcW(own, self, message, wParam, lParam);
}

// Counterpart of OnEditMessage for the list: it intercepts only the way back up and leaves other
// keys to the list.
LRESULT CSubjectLocationEditorDlg::OnListMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const WNDPROC own = listProc;
    const HWND self = list;
    switch (message) {
        case WM_GETDLGCODE:
            return CallWindowProcW(own, self, message, wParam, lParam) | DLGC_WANTARROWS | DLGC_WANTALLKEYS |
                   DLGC_WANTCHARS;
        case WM_KEYDOWN:
            // Covers the first row (0) and no selection (-1) alike; from row 1 on, Up moves within
            // the list.
            if (wParam == VK_UP && GetSelectedPhrase() <= 0) {
                PostMessageW(window, SLEM_FOCUS_EDIT, 0, 0);
                return 0;
            }
            break;
        default: break;
    }
    return CallWindowProcW(own, self, message, wParam, lParam);
}
