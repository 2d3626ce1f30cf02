// CSubjectLocationEditorDlg: the editor of an appointment's or a task's
// subject or an appointment's location. A one-line edit field sits over the
// list of saved phrases of its kind (App.ApptSubj, App.ApptLocn,
// App.TaskSubj): activating a phrase inserts it at the caret; the menu adds
// the edit field's text as a phrase, moves and removes phrases, inserts a
// contact's name and works the clipboard. Down and Up move between the edit
// field and the list.
//
// The phrase list is read from its option when the dialog opens and written
// back when it closes, by Done and by Cancel alike (the caller saves the
// option set). UI thread only; a local object of its caller.
#pragma once

#include "dialogs/PhraseList.h"
#include "platform/user.h"
#include "ui/DialogWnd.h"
#include "utilities/CeString.h"

class COptionText;

// Private messages of the editor to itself.
constexpr UINT SLEM_FOCUS_EDIT = 2024;
// Focuses the list with its first phrase selected (nothing without phrases).
constexpr UINT SLEM_FOCUS_LIST = 2025;

// The commands of the editor's menu besides those of DialogCommands.h.
constexpr UINT CMD_PHRASE_ADD = 12200;
// Deletes the edit field's selection without copying it.
constexpr UINT CMD_EDIT_CLEAR = 13003;
constexpr UINT CMD_PHRASE_UP = 13100;
constexpr UINT CMD_PHRASE_DOWN = 13101;
constexpr UINT CMD_PHRASE_REMOVE = 14010;

class CSubjectLocationEditorDlg : public CDialogWnd {
public:
    // Which phrase list the editor offers.
    enum Mode {
        MODE_APPT_SUBJECT = 0,
        MODE_LOCATION = 1,
        MODE_TASK_SUBJECT = 2,
    };

    static constexpr int kEditId = 2000;
    static constexpr int kListId = 2001;

    // Edits `text` under `title`. 1 when confirmed with a text that differs
    // (case-sensitive) from `original`, or from the given text when
    // `original` is null: `text` is then the edited text without one
    // trailing blank. Else 0, with `text` left alone.
    //
    // A caller that starts the editor with a character the user typed into
    // its row already appended passes the row's text as `original`, so that
    // confirming that character at once counts as a change.
    int Run(HWND parent, CeString& text, const WCHAR* title, Mode mode, const WCHAR* original = nullptr);

    // The option that holds the phrases of `mode`; null without the
    // application's options.
    static COptionText* PhraseOption(Mode mode);

protected:
    BOOL OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam, DWORD flags) override;
    void Layout(HWND dialog, const RECT& area) override;
    void OnSetFocus(HWND losing) override;
    void OnActivate(HWND dialog, UINT state, LPARAM lParam, BOOL minimized) override;
    LRESULT OnNotify(HWND dialog, NMHDR* header, HWND sender, UINT_PTR senderId, UINT code) override;
    void OnHotKey(HWND dialog, int id, UINT modifiers, UINT virtualKey) override;
    void OnCommand(HWND dialog, int id, HWND control, UINT code) override;
    void OnInitMenuPopup(HWND dialog, HMENU menu, UINT index, BOOL systemMenu) override;
    BOOL OnPaint() override;
    void OnDestroy(HWND dialog) override;
    LRESULT OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void CreateSoftKeys(HWND dialog);
    void CreateEdit(HWND dialog);
    void CreateList(HWND dialog);
    void FillList();
    void UpdateColumnWidth();
    void SelectPhrase(int index);
    int GetSelectedPhrase() const;
    void ChoosePhrase(int index);
    void AddPhrase();
    void MovePhrase(int by);
    void RemovePhrase();
    void InsertContact(BOOL withDetail);
    void ReplaceSelection(const WCHAR* text);
    void WritePhrases();
    void Confirm();
    void FocusList();
    LRESULT OnEditMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnListMessage(UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam);
    static CSubjectLocationEditorDlg* FromChild(HWND child);

    WNDPROC listProc = nullptr;   // the list's own, before the subclass
    WNDPROC editProc = nullptr;   // the edit field's own, before the subclass
    BOOL afterActionKey = FALSE;  // the last key down in the edit field was the action key
    HWND edit = nullptr;
    Mode mode = MODE_APPT_SUBJECT;
    CeString text;                 // the caller's at first, the edited one once confirmed
    CeString original;             // what a confirmed text is compared with
    BOOL confirmedChange = FALSE;  // Done found the text changed
    HWND list = nullptr;
    CPhraseList phrases;  // what the list shows, in its order
};
