// CPIMPreviewDialog: one appointment or one task shown read-only as an HTML
// page in a full-screen modal dialog, with soft keys to edit it, delete it,
// beam it, make an item of the other kind from it and, for an open task,
// mark it complete. Asked for a contact it opens the platform's contact form
// and shows no dialog.
//
// The dialog is on screen before the item is read: OnInitDialog makes the
// page's control and posts APPMSG_DEFERRED_INIT, whose handling loads the
// item and fills the page.
//
// Lifecycle: made on the caller's stack; Show runs the dialog, perhaps
// several times in a row (after each Mark Complete, to show the task as it
// now is), with a fresh page builder for each run that goes when the run
// ends. The item's wrapper and texts live only while the page is filled.
// UI thread only.
#pragma once

#include <memory>

#include "html/HtmlApptPreview.h"
#include "html/HtmlTaskPreview.h"
#include "ui/DialogWnd.h"
#include "utilities/DateTime.h"

class CPIMPreviewDialog : public CDialogWnd {
public:
    CPIMPreviewDialog() = default;
    ~CPIMPreviewDialog() override;

    // Shows the item (ITEMKIND_*) of `day` over `parent`; `occurrenceStart`
    // names the occurrence of a recurring appointment when the caller knows
    // it (else DATE_NONE). For a contact, `contactForm` 1 opens the
    // platform's edit form without an owner, 0 its card over `parent`. TRUE when the dialog ended normally (also after
    // an edit or a delete) and always for a contact; FALSE when no page builder could be made or the dialog ended
    // otherwise.
    BOOL Show(HWND parent, CEOID oid, int itemKind, DATE day, DWORD contactForm, DATE occurrenceStart);

    // The page's control while the dialog runs, else null.
    HWND GetControl() const { return control; }

protected:
    BOOL OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam, DWORD flags) override;
    void Layout(HWND dialog, const RECT& area) override;
    void OnSetFocus(HWND losing) override;
    void OnHotKey(HWND dialog, int id, UINT modifiers, UINT virtualKey) override;
    void OnCommand(HWND dialog, int id, HWND control, UINT code) override;
    LRESULT OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

    void FillAppointmentPreview();
    void FillTaskPreview();

private:
    // The page's viewer: the builder of the kind shown.
    CHtmlPreviewDialog* Builder() const;
    HMENU BuildMenu() const;
    BOOL IsOpenTask() const;
    void OpenContactForm(HWND parent) const;
    void OpenContact(CEOID contact) const;
    void CreateOtherKind() const;
    void Delete();
    void Edit();
    void Beam() const;

    DATE day = DATE_NONE;  // the day of the occurrence shown
    CEOID oid = 0;
    DWORD contactForm = 1;             // contacts: 1 the edit form without an owner, 0 the card over the dialog
    int itemKind = 0;                  // ITEMKIND_*
    DATE occurrenceStart = DATE_NONE;  // DATE_NONE unless the caller knows the occurrence
    HWND control = nullptr;            // the page's control, null until made
    std::unique_ptr<CHtmlApptPreview> appointmentPage;  // appointments only
    std::unique_ptr<CHtmlTaskPreview> taskPage;         // tasks only
};
