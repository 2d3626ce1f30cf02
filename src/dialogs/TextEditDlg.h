// CTextEditDlg: the full-screen text editor of the settings and the
// editors: one "CAPEDIT" control, single- or multi-line, with Done on the
// left and a Menu of insertions (the date and time, a contact's name or one
// of its details) and clipboard commands on the right. Done ends with 1 only
// when the text was changed and the dialog's Validate accepts it; the caller
// then gets the new text without its trailing blanks and tabs.
#pragma once

#include "platform/user.h"
#include "ui/DialogWnd.h"
#include "utilities/CeString.h"

class CTextEditDlg : public CDialogWnd {
public:
    static constexpr int kEditId = 2000;

    // 1 when the text was changed and confirmed (`text` is then the edited
    // text, trailing blanks and tabs removed), else 0 with `text` left alone.
    // The text counts as changed when it differs from `unchanged`, or from
    // the starting text without one: a caller that starts the editor with a
    // typed character already added passes the text from before it, so that
    // confirming at once keeps the character.
    int Run(HWND parent, CeString& text, const WCHAR* title, BOOL multiLine, const WCHAR* unchanged = nullptr);

    // Whether the edited text (in `text`) may be kept; a refusal keeps the
    // dialog open. Every text may in the base.
    virtual BOOL Validate();

protected:
    BOOL OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam, DWORD flags) override;
    void Layout(HWND dialog, const RECT& area) override;
    void OnSetFocus(HWND losing) override;
    void OnHotKey(HWND dialog, int id, UINT modifiers, UINT virtualKey) override;
    void OnCommand(HWND dialog, int id, HWND control, UINT code) override;
    void OnInitMenuPopup(HWND dialog, HMENU menu, UINT index, BOOL systemMenu) override;
    void OnDestroy(HWND dialog) override;

    // The text being edited: the caller's at first, the edited one once Done
    // was pressed.
    CeString text;

private:
    void CreateSoftKeys(HWND dialog);
    void CreateEdit(HWND dialog);
    void InsertAtCaret(const WCHAR* insertion);
    void InsertDateTime();
    void InsertContact(BOOL withDetail);
    void Confirm();
    static LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

    WNDPROC editProc = nullptr;  // the edit control's own, before the subclass
    HWND edit = nullptr;
    BOOL multiLine = FALSE;
    const WCHAR* original = nullptr;  // the caller's text, for the comparison
};
