// CHelpDlg: a full-screen read-only text, on white, with only "Done" on the
// menu bar. The pages show their help texts in it on Pocket PC.
#pragma once

#include "platform/types.h"
#include "ui/DialogWnd.h"
#include "utilities/CeString.h"

class CHelpDlg : public CDialogWnd {
public:
    static constexpr int kEditId = 2000;

    // Shows `text` under a title bar of `title` and the icon `titleIconId`;
    // 1 when closed, 0 without showing anything for a missing or empty
    // text.
    INT_PTR Show(HWND parent, const WCHAR* text, const WCHAR* title, int titleIconId);

protected:
    BOOL OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam, DWORD flags) override;
    void Layout(HWND dialog, const RECT& area) override;
    void OnSetFocus(HWND losing) override;
    void OnCommand(HWND dialog, int id, HWND control, UINT code) override;
    HBRUSH OnCtlColor(HWND dialog, HDC dc, HWND control, int kind) override;

private:
    CeString text;
    HWND edit = nullptr;
};
