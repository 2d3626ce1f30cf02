/*
 * Runs the full-screen preview of one appointment or task as a modal dialog; a contact gets its
 * own card instead. Show stores the item and makes the page object for its kind before the dialog
 * starts. OnInitDialog then builds the menu and the HTML control and posts a message, whose
 * handler loads the item, sets the title icons and fills the page. The menu commands work on the
 * stored item id, and those that close the dialog pass a result code from which Show decides
 * whether to return or to open the preview again.
 */
#include "html/PIMPreviewDialog.h"

#include <new>

#include "html/PreviewEditHook.h"
#include "html/PreviewTexts.h"
#include "options/AppOptions.h"
#include "options/ColorScheme.h"
#include "options/Option.h"
#include "pim/ComRef.h"
#include "pim/OutlookMobileAppointment.h"
#include "pim/OutlookMobileTask.h"
#include "pim/PimActions.h"
#include "pim/PimDefs.h"
#include "pim/PoomSession.h"
#include "pim/Recurrence.h"
#include "ui/UiServices.h"
#include "utilities/AppMessages.h"
#include "utilities/DeviceInfo.h"
#include "utilities/FontCache.h"
#include "utilities/ResourceIds.h"
#include "utilities/ScopedHandle.h"
#include "utilities/ScreenScale.h"
#include "views/ItemIcons.h"
#include "views/ViewCommands.h"

namespace {

// The size of the icon arrays in both fill methods, and the limit given to the functions that fill
// them.
constexpr int kMaxTitleIcons = 12;
constexpr int kMaxTitleCategoryIcons = 3;
// A background picture path shorter than this names no file.
constexpr int kMinPicturePathChars = 5;
constexpr int kFaceChars = 32;

// A missing string becomes an empty one, so callers can pass the result on without a null test.
const WCHAR* LangText(UINT id) {
    const WCHAR* text = LoadModuleString(UiServices().languageModule, id);
    return text ? text : u"";
}

void AppendCommand(HMENU menu, UINT command, UINT textId) { AppendMenuW(menu, MF_STRING, command, LangText(textId)); }

// The title bar's icons: 22 pixels at 128 or 131 dots per inch, 32 above,
// else 16.
int TitleIconSize() {
    const int dpi = GetScreenDpiX();
    if (dpi == 128 || dpi == 131) return 22;
    return dpi > 131 ? 32 : 16;
}

CItemIconRequest TitleIconRequest() {
    CItemIconRequest request;
    request.withState = TRUE;
    request.withMarks = TRUE;
    request.maxCategoryIcons = kMaxTitleCategoryIcons;
    request.now = TodayPlusDays(0);
    return request;
}

// The style both pages share: the options' size and weights (never bold on
// an East-Asian device, whose subject is not bold either), the system face,
// the preview colours.
struct PageStyle {
    // These defaults are what a page gets when the font cache, the options or the colour scheme is
    // not there.
    int size = 8;
    WCHAR face[kFaceChars] = u"Tahoma";
    BOOL headerBold = FALSE;
    BOOL textBold = FALSE;
    BOOL subjectNormal = FALSE;
    CeString background;  // empty: none
    COLORREF header = CHtmlPreviewDialog::kDefaultColor;
    COLORREF text = CHtmlPreviewDialog::kDefaultColor;
    COLORREF link = CHtmlPreviewDialog::kDefaultColor;
};

// Each service may be null, and then its part of the style keeps the defaults. The East-Asian rule
// for the subject is applied outside the options block, so it holds without options too.
PageStyle CurrentPageStyle(const COptionText* pictureOption) {
    PageStyle style;
    const CUiServices& services = UiServices();
    const BOOL eastAsian = services.device != nullptr && services.device->IsEastAsian();
    if (CFontCache* fonts = services.systemFonts) {
        WCHAR face[LF_FACESIZE] = {};
        fonts->GetFaceName(face);
        if (face[0] != 0) {
            int i = 0;
            // Copies at most 31 characters, which leaves the last of the 32 places for the
            // terminating zero. An empty name from the cache does not get here and leaves Tahoma
            // in place.
            for (; i < kFaceChars - 1 && face[i] != 0; ++i) style.face[i] = face[i];
            style.face[i] = 0;
        }
    }
    if (CAppOptions* options = services.options) {
        style.size = static_cast<int>(options->app.previewSize.GetCurrent());
        style.headerBold = !eastAsian && options->app.prvHdrBold.IsOn();
        style.textBold = !eastAsian && options->app.prvTextBold.IsOn();
        if (pictureOption != nullptr) {
            CeString picture = pictureOption->GetText();
            if (picture.GetLength() >= kMinPicturePathChars) style.background = picture;
        }
    }
    style.subjectNormal = eastAsian;
    if (CColorScheme* colors = services.colors) {
        style.header = colors->prvHeaders.GetCurrent();
        style.text = colors->prvText.GetCurrent();
        style.link = colors->prvLinks.GetCurrent();
    }
    return style;
}

// A template, because it calls Init on either page class with the same arguments. An empty picture
// path is passed as null, meaning no picture. The pointers lead into the style, which is a
// temporary in both callers and gone before Show runs, so Init has to copy what the page keeps.
template <typename Page>
void ApplyStyle(Page& page, const PageStyle& style) {
    page.Init(style.size, style.face, style.headerBold, style.textBold, style.subjectNormal,
              style.background.IsEmpty() ? nullptr : style.background.c_str(), TRUE, nullptr,
              CHtmlPreviewDialog::kDefaultColor, style.header, style.text, style.link);
}

// Null without options, which CurrentPageStyle takes as no picture. A kind other than a task gets
// the appointment's option.
const COptionText* PictureOption(int itemKind) {
    CAppOptions* options = UiServices().options;
    if (options == nullptr) return nullptr;
    return itemKind == ITEMKIND_TASK ? &options->app.imgTaskPrv : &options->app.imgApptPrv;
}

PhoneLinks PagePhoneLinks() {
    CDeviceInfo device;
    return device.HasPhone() ? PhoneLinks::Yes : PhoneLinks::No;
}

}  // namespace

CPIMPreviewDialog::~CPIMPreviewDialog() = default;

// Each round of the loop is one run of the dialog. Results 1 (closed or deleted) and 2 (the task
// could not be loaded) return TRUE, Mark Complete starts another round, and any other result
// returns FALSE.
BOOL CPIMPreviewDialog::Show(HWND parent, CEOID itemOid, int kind, DATE shownDay, DWORD form, DATE occurrence) {
    for (;;) {
        day = shownDay;
        oid = itemOid;
        contactForm = form;
        itemKind = kind;
        occurrenceStart = occurrence;
        // Has to be null until OnInitDialog sets it, because Layout and OnSetFocus use the handle
        // whenever it is not null. In a second round the old value would name a window that went
        // with the previous dialog.
        control = nullptr;
        appointmentPage.reset();
        taskPage.reset();

        int iconId = 0;
        if (kind == ITEMKIND_TASK) {
            taskPage.reset(new (std::nothrow) CHtmlTaskPreview(PagePhoneLinks()));
            if (!taskPage) return FALSE;
            iconId = IDI_TASK;
        } else if (kind == ITEMKIND_APPOINTMENT) {
            appointmentPage.reset(new (std::nothrow) CHtmlApptPreview(PagePhoneLinks()));
            if (!appointmentPage) return FALSE;
            iconId = IDI_APPOINTMENT;
        } else if (kind == ITEMKIND_CONTACT) {
            // TRUE here says only that the kind is known: OpenContactForm reports no result, so a
            // card that could not be opened returns TRUE as well.
            OpenContactForm(parent);
            return TRUE;
        } else {
            return FALSE;
        }

        const INT_PTR result = DoModal(parent, ProgramModule(), IDD_FULL_SCREEN, u"", TRUE, iconId);
        // The page objects are released only after DoModal has returned, since the dialog's
        // handlers use them while it runs.
        appointmentPage.reset();
        taskPage.reset();
        control = nullptr;
        if (result == 1 || result == 2) return TRUE;
        // After Mark Complete the same task is shown again as it now is.
        if (result != CMD_MARK_COMPLETE) return FALSE;
    }
}

// Show makes one page object per round, so at most one of the two pointers is set. The result
// stays owned by this class and is null when neither is set.
CHtmlPreviewDialog* CPIMPreviewDialog::Builder() const {
    if (appointmentPage) return appointmentPage.get();
    return taskPage.get();
}

// A task counts as open only when it has no completion date and is not flagged complete either.
// One that cannot be loaded counts as not open. The task is read from the store on each call, so
// the menu built after Mark Complete no longer offers that command.
BOOL CPIMPreviewDialog::IsOpenTask() const {
    CPoomSession session;
    COutlookMobileTask task;
    if (!task.LoadByOid(&session, window, oid, 0, nullptr)) return FALSE;
    return DayNumber(task.completionDate) == DayNumber(DATE_NONE) && !task.IsComplete();
}

// The bar gets Edit as a direct command and a popup with the full list. The caller owns the
// returned menu; null means a menu could not be created, and the guards have then destroyed
// whatever was made.
HMENU CPIMPreviewDialog::BuildMenu() const {
    ScopedMenu bar(CreateMenu());
    ScopedMenu popup(CreatePopupMenu());
    if (!bar.Get() || !popup.Get()) return nullptr;
    AppendCommand(bar.Get(), CMD_EDIT_ITEM, IDS_SOFTKEY_EDIT);
    const HMENU items = popup.Get();
    AppendCommand(items, CMD_EDIT_ITEM, IDS_SOFTKEY_EDIT);
    const BOOL task = itemKind == ITEMKIND_TASK;
    // The kind is tested first, so that an appointment's id is not loaded as a task.
    if (task && IsOpenTask()) AppendCommand(items, CMD_MARK_COMPLETE, IDS_MENU_PREVIEW_MARK_COMPLETE);
    AppendCommand(items, CMD_DELETE_ITEM, IDS_MENU_EDIT_DELETE);
    AppendCommand(items, CMD_BEAM_ITEM, task ? IDS_MENU_BEAM_TASK : IDS_MENU_BEAM_APPOINTMENT);
    if (task)
        AppendCommand(items, CMD_APPOINTMENT_FROM_TASK, IDS_MENU_CREATE_APPOINTMENT);
    else
        AppendCommand(items, CMD_TASK_FROM_APPOINTMENT, IDS_MENU_CREATE_TASK);
    AppendCommand(items, CMD_CANCEL, IDS_SOFTKEY_CANCEL);
    // Once attached, the popup is destroyed together with the bar, so its guard must let go of it
    // or it would be destroyed twice. If attaching fails, the guard destroys it and the bar is
    // returned with Edit alone.
    if (AppendMenuW(bar.Get(), MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Get()), LangText(IDS_SOFTKEY_MENU)))
        popup.Release();
    return bar.Release();
}

BOOL CPIMPreviewDialog::OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam, DWORD flags) {
    CDialogWnd::OnInitDialog(dialog, wParam, lParam, flags);
    if (HMENU menu = BuildMenu()) {
        // The bar owns the menu once it is made; without a bar it is ours.
        if (CreateMenuBar(dialog, nullptr, reinterpret_cast<UINT_PTR>(menu), FALSE, SHCMBF_HMENU) == nullptr)
            DestroyMenu(menu);
    }
    // Back arrives as a hot key, which the base turns into the dialog's end.
    OverrideKeys(VK_TBACK, 0, 0, 0, 0, SHMBOF_NODEFAULT | SHMBOF_NOTIFY, SHMBOF_NODEFAULT | SHMBOF_NOTIFY);
    if (CHtmlPreviewDialog* page = Builder()) {
        // When the control cannot be made, control stays null and the dialog opens without a page.
        // On success the handle is stored before LayoutNow, as Layout does nothing while it is
        // null.
        if (page->Create(dialog, ProgramModule())) {
            control = page->GetControl();
            LayoutNow();
            SetFocus(control);
        }
    }
    // Posted rather than sent, so this method returns before the item is loaded. OnMessage picks
    // it up and fills the page.
    PostMessageW(dialog, APPMSG_DEFERRED_INIT, 0, 0);
    return TRUE;
}

void CPIMPreviewDialog::Layout(HWND, const RECT& area) {
    if (control != nullptr)
        SetWindowPos(control, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                     SWP_NOZORDER);
}

// Back is the window's in front: while a contact card or a message box runs
// over the preview, the key the preview's bar hands over is not the
// preview's to act on.
void CPIMPreviewDialog::OnHotKey(HWND dialog, int id, UINT modifiers, UINT virtualKey) {
    // A modal window in front disables its owner, and that is how the preview knows the key is not
    // its own.
    if (!IsWindowEnabled(dialog)) return;
    CDialogWnd::OnHotKey(dialog, id, modifiers, virtualKey);
}

// Keyboard input goes to the window with the focus, so the dialog passes it on to the page.
void CPIMPreviewDialog::OnSetFocus(HWND) {
    if (control != nullptr) SetFocus(control);
}

void CPIMPreviewDialog::OnCommand(HWND, int id, HWND, UINT) {
    switch (id) {
        case CMD_EDIT_ITEM: Edit(); break;
        case CMD_TASK_FROM_APPOINTMENT:
        // Both commands take the same path: CreateOtherKind chooses the direction from itemKind,
        // not from the command.
        case CMD_APPOINTMENT_FROM_TASK: CreateOtherKind(); break;
        case CMD_MARK_COMPLETE: {
            // The store is changed before the dialog ends, because the next round of Show loads
            // the task again and has to find it complete. On failure the error is shown and the
            // preview stays open.
            const HRESULT result = SetTaskComplete(oid, TASKCOMPLETE_SET);
            if (FAILED(result)) {
                ShowPoomError(result, window);
                break;
            }
            EndModal(CMD_MARK_COMPLETE);
            break;
        }
        case CMD_DELETE_ITEM: Delete(); break;
        case CMD_BEAM_ITEM: Beam(); break;
        case IDOK:
        case IDCANCEL:
        case CMD_DONE:
        // Show turns 1 into TRUE.
        case CMD_CANCEL: EndModal(1); break;
        default: break;
    }
}

// Without an edit function nothing happens and the preview stays. Otherwise the function's result
// becomes the dialog's result, so it also decides what Show does next.
void CPIMPreviewDialog::Edit() {
    const PreviewEditFunction edit = GetPreviewEditFunction();
    if (edit == nullptr) return;
    // For an appointment a known occurrence start goes before the day shown. If an occurrence
    // began on the 9th and the preview was opened for the 10th, the editor gets the 9th. A task
    // gets the day shown.
    const DATE date = itemKind == ITEMKIND_APPOINTMENT && occurrenceStart != DATE_NONE ? occurrenceStart : day;
    const INT_PTR result = edit(window, oid, itemKind, date);
    EndModal(result);
}

// A delete the user declined leaves the preview as it is; one the store
// refused leaves it too, with the store's error, since the item is still
// there to be seen.
void CPIMPreviewDialog::Delete() {
    const CAppOptions* options = UiServices().options;
    // Without options the user is asked, so a missing setting does not lead to a silent delete.
    const BOOL confirm = options == nullptr || options->app.confirmOnDelete.IsOn();
    const int result = DeleteItemWithConfirm(oid, window, confirm, day);
    if (result == PIMDELETE_NOTHING) return;
    if (result < 0) {
        ShowPoomError(result, window);
        return;
    }
    EndModal(1);
}

void CPIMPreviewDialog::Beam() const {
    CPoomSession session;
    const HRESULT result = session.BeamItem(oid);
    if (FAILED(result)) ShowPoomError(result, window);
}

// Makes a task from the appointment or an appointment from the task and leaves the preview open on
// the original. The id stays 0 when loading or copying fails, and then no message claims that a
// copy was made.
void CPIMPreviewDialog::CreateOtherKind() const {
    CEOID made = 0;
    if (itemKind == ITEMKIND_APPOINTMENT) {
        COutlookMobileAppointment appointment;
        appointment.openFlags = APPTOPEN_OCCURRENCE;
        if (appointment.LoadByOid(nullptr, window, oid, 0, &day)) made = appointment.CopyToOtherKind();
    } else if (itemKind == ITEMKIND_TASK) {
        COutlookMobileTask task;
        if (task.LoadByOid(nullptr, window, oid, 0, nullptr)) made = task.CopyToOtherKind();
    }
    if (made != 0)
        MessageBoxW(window, LangText(IDS_COPY_CREATED), UiServices().productName, MB_OK | MB_ICONINFORMATION);
}

// Runs from Show before any dialog exists, so it takes the parent rather than the member window. A
// nonzero contactForm opens the contact for editing, zero displays it. A failed log-on or lookup
// ends without a message.
void CPIMPreviewDialog::OpenContactForm(HWND parent) const {
    CPoomSession session;
    if (!session.Logon(parent)) return;
    CComRef<IItem> item;
    if (FAILED(session.GetItemFromOidEx(oid, 0, item.Out())) || !item) return;
    // No dialog runs for a contact: the card's owner is the caller's window.
    if (contactForm != 0) {
        item->Edit(nullptr);
    } else {
        item->Display(parent);
    }
}

// Reached by a link on the page: the HTML viewer posts APPMSG_OPEN_CONTACT to this dialog with the
// contact's id in lParam. The card opens over the preview, which stays open behind it.
void CPIMPreviewDialog::OpenContact(CEOID contact) const {
    CPoomSession session;
    if (!session.Logon(window)) return;
    CComRef<IDispatch> found;
    if (FAILED(session.GetItemFromOid(contact, found.Out())) || !found) return;
    if (auto item = found.As<IItem>(IID_IItem)) item->Display(window);
}

// Returns 1 for the two messages handled here and 0 for others.
LRESULT CPIMPreviewDialog::OnMessage(HWND, UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
        case APPMSG_DEFERRED_INIT:
            if (itemKind == ITEMKIND_TASK)
                FillTaskPreview();
            else
                FillAppointmentPreview();
            return 1;
        case APPMSG_OPEN_CONTACT:
            if (lParam != 0) OpenContact(static_cast<CEOID>(lParam));
            return 1;
        default: return 0;
    }
}

void CPIMPreviewDialog::FillAppointmentPreview() {
    if (!appointmentPage) return;
    COutlookMobileAppointment appointment;
    appointment.openFlags = APPTOPEN_OCCURRENCE;
    // The occurrence's own start is preferred to the day shown, as in Edit, so that the page and
    // the editor are given the same date.
    const DATE loadDay = occurrenceStart != DATE_NONE ? occurrenceStart : day;
    if (!appointment.LoadByOid(nullptr, window, oid, 0, &loadDay)) return;

    // The indicator icons follow the icon options; without options the
    // title bar shows none.
    if (UiServices().options != nullptr) {
        HICON icons[kMaxTitleIcons] = {};
        const int size = TitleIconSize();
        int firstSize = 0;
        const int count = GetAppointmentIcons(appointment, TitleIconRequest(), size, icons, kMaxTitleIcons, &firstSize);
        SetTitleBarIcons(size, count, icons);
    }

    std::u16string recurrence;
    if (appointment.HasFlag(ITEMFLAG_RECURRING)) {
        // The sentence describes the whole series, read from the series
        // itself rather than from the occurrence shown.
        CPoomSession session;
        // Each step of this lookup may fail. The sentence then stays empty and the page is still
        // shown without it.
        CComRef<IDispatch> found;
        if (SUCCEEDED(session.GetItemFromOid(oid, found.Out())) && found) {
            if (auto series = found.As<IAppointment>(IID_IAppointment)) {
                CComRef<IRecurrencePattern> pattern;
                if (SUCCEEDED(series->GetRecurrencePattern(pattern.Out())) && pattern) {
                    CeString sentence;
                    FormatRecurrenceText(pattern.Get(), sentence, appointment.IsAllDay(), TRUE);
                    recurrence = sentence.c_str();
                }
            }
        }
    }
    const CApptPreviewTexts texts = CApptPreviewTexts::From(appointment, std::move(recurrence));
    const CApptPreviewInfo info = texts.Info();
    ApplyStyle(*appointmentPage, CurrentPageStyle(PictureOption(ITEMKIND_APPOINTMENT)));
    appointmentPage->Show(&info);
}

void CPIMPreviewDialog::FillTaskPreview() {
    if (!taskPage) return;
    COutlookMobileTask task;
    // A task that cannot be loaded ends the dialog with 2, so no empty page is left standing, and
    // Show returns TRUE.
    if (!task.LoadByOid(nullptr, window, oid, 0, nullptr)) {
        EndModal(2);
        return;
    }
    if (UiServices().options != nullptr) {
        HICON icons[kMaxTitleIcons] = {};
        const int size = TitleIconSize();
        int firstSize = 0;
        const int count = GetTaskIcons(task, TitleIconRequest(), size, icons, kMaxTitleIcons, &firstSize);
        SetTitleBarIcons(size, count, icons);
    }

    // Kept in a local until Show has returned, because the fields of info are plain text pointers
    // that do not keep their texts alive.
    const CTaskPreviewTexts texts = CTaskPreviewTexts::From(task);
    const CTaskPreviewInfo info = texts.Info();
    // The style must be set before Show, because Show builds the style sheet and the page in one
    // go.
    ApplyStyle(*taskPage, CurrentPageStyle(PictureOption(ITEMKIND_TASK)));
    taskPage->Show(&info);
}
