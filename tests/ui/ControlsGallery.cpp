// palvero-controls-gallery: a test-only program that shows the dialog
// controls which no screen of the program holds yet, so that `make screens`
// can take their pictures on a device. It starts as the program does (the
// language module, the device facts, colours and fonts as the widgets'
// services, the dialog title bar's metrics, the control classes), then runs
// one full-screen dialog with a title bar holding a time control and a
// reminder control with their values set, and waits to be driven.
//
//   palvero-controls-gallery [--device DIR] [--headless] [time|reminder]
//
// The word names the control focused first (the time control without one):
// both controls take every key, so the keys cannot move the focus from one
// to the other. The dialog ends with its soft keys, Back, or when the host
// is asked to close the program. Never installed on a device.
#include <string_view>
#include <utility>

#include "options/ColorScheme.h"
#include "options/Option.h"
#include "platform/commctrl.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/shell.h"
#include "platform/user.h"
#include "ui/DialogCommands.h"
#include "ui/DialogWnd.h"
#include "ui/DlgTitleBar.h"
#include "ui/RemindSelCtrl.h"
#include "ui/SelectorMessages.h"
#include "ui/TimeSelCtrl.h"
#include "ui/UiServices.h"
#include "utilities/DeviceInfo.h"
#include "utilities/FontCache.h"
#include "utilities/ResourceIds.h"
#include "utilities/ScreenScale.h"

namespace {

constexpr WCHAR kOwnerClass[] = u"Palvero.ControlsGallery";
constexpr WCHAR kLanguageModule[] = u"\\Program Files\\Palvero\\Palvero.exe.0409.mui";

constexpr int kTimeLabelId = 1100;
constexpr int kTimeId = 1101;
constexpr int kReminderLabelId = 1102;
constexpr int kReminderId = 1103;

// The values the controls start with: 9:45 and a quarter of an hour.
constexpr WORD kStartHour = 9;
constexpr WORD kStartMinute = 45;
constexpr WPARAM kStartReminderMinutes = 15;

HWND g_dialog = nullptr;  // while the dialog runs

class CGalleryDlg : public CDialogWnd {
public:
    explicit CGalleryDlg(bool focusReminder) : focusReminder_(focusReminder) {}

    BOOL OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam, DWORD flags) override {
        g_dialog = dialog;
        CreateControls(dialog);
        CDialogWnd::OnInitDialog(dialog, wParam, lParam, flags);
        if (HMENU menu = MakeSoftKeyMenu()) {
            if (CreateMenuBar(dialog, nullptr, reinterpret_cast<UINT_PTR>(menu), FALSE,
                              SHCMBF_HMENU | SHCMBF_HIDESIPBUTTON) == nullptr)
                DestroyMenu(menu);
        }
        OverrideKeys(VK_TBACK, 0, 0, 0, 0, SHMBOF_NODEFAULT | SHMBOF_NOTIFY, SHMBOF_NODEFAULT | SHMBOF_NOTIFY);
        SetFocus(GetDlgItem(dialog, focusReminder_ ? kReminderId : kTimeId));
        return FALSE;  // the focus is set
    }

    // Each control at its ideal size below its label, down the left side.
    void Layout(HWND dialog, const RECT& area) override {
        const int left = area.left + ScaledX(8);
        const int labelHeight = ScaledY(18);
        int top = area.top + ScaledY(8);
        for (const auto& [labelId, controlId] : {std::pair{kTimeLabelId, kTimeId}, {kReminderLabelId, kReminderId}}) {
            const HWND control = GetDlgItem(dialog, controlId);
            if (control == nullptr) continue;
            MoveWindow(GetDlgItem(dialog, labelId), left, top, area.right - left, labelHeight, TRUE);
            top += labelHeight;
            const LRESULT ideal = SendMessageW(control, SELM_GETIDEALSIZE, 0, 0);
            MoveWindow(control, left, top, LOWORD(ideal), HIWORD(ideal), TRUE);
            top += HIWORD(ideal) + ScaledY(10);
        }
    }

    void OnCommand(HWND, int id, HWND, UINT) override {
        if (id == IDOK || id == CMD_DONE || id == IDCANCEL || id == CMD_CANCEL) EndModal(id);
    }

    void OnDestroy(HWND) override { g_dialog = nullptr; }

private:
    static HMENU MakeSoftKeyMenu() {
        HMENU menu = CreateMenu();
        if (menu == nullptr) return nullptr;
        const HINSTANCE texts = UiServices().languageModule;
        AppendMenuW(menu, MF_STRING, CMD_DONE, LoadModuleString(texts, IDS_SOFTKEY_DONE));
        AppendMenuW(menu, MF_STRING, CMD_CANCEL, LoadModuleString(texts, IDS_SOFTKEY_CANCEL));
        return menu;
    }

    static void CreateControls(HWND dialog) {
        const HINSTANCE instance = ProgramModule();
        const HFONT font = UiServices().appFonts->GetDefaultFont();
        const auto make = [&](const WCHAR* className, const WCHAR* text, DWORD style, int id) {
            const HWND control =
                CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, dialog,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
            if (control != nullptr) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            return control;
        };
        make(u"STATIC", u"Time", SS_LEFT, kTimeLabelId);
        const HWND time = make(CTimeSelCtrl::kClassName, u"", WS_TABSTOP, kTimeId);
        make(u"STATIC", u"Reminder", SS_LEFT, kReminderLabelId);
        const HWND reminder = make(CRemindSelCtrl::kClassName, u"", WS_TABSTOP, kReminderId);

        SYSTEMTIME start{};
        GetLocalTime(&start);
        start.wHour = kStartHour;
        start.wMinute = kStartMinute;
        if (time != nullptr) SendMessageW(time, SELM_SETVALUE, reinterpret_cast<WPARAM>(&start), 0);
        if (reminder != nullptr) SendMessageW(reminder, SELM_SETVALUE, kStartReminderMinutes, 0);
    }

    bool focusReminder_;
};

// The host closes the program through its one unowned window: this one,
// under the dialog.
LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        if (g_dialog != nullptr) EndDialog(g_dialog, IDCANCEL);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND CreateOwner(HINSTANCE instance) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = OwnerProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = kOwnerClass;
    if (RegisterClassW(&windowClass) == 0) return nullptr;
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return CreateWindowExW(0, kOwnerClass, u"Controls", WS_VISIBLE, work.left, work.top, work.right - work.left,
                           work.bottom - work.top, nullptr, nullptr, instance, nullptr);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    const bool focusReminder = commandLine != nullptr && std::u16string_view(commandLine) == u"reminder";
    const HMODULE texts = LoadLibraryW(kLanguageModule);
    if (texts == nullptr) return 1;

    CDeviceInfo device;
    CColorScheme colors;
    CFontCache fonts;
    fonts.SetDeviceInfo(&device);
    // The colours' defaults: no colour file is read.
    colors.SetDeviceInfo(&device);
    colors.RegisterKeys(texts);
    CUiServices services;
    services.colors = &colors;
    services.device = &device;
    services.appFonts = &fonts;
    services.systemFonts = &fonts;
    services.instance = instance;
    services.languageModule = texts;
    SetUiServices(services);
    CDlgTitleBar::SetMetrics(CDlgTitleBar::DefaultHeight(), fonts.GetDefaultFont());
    CTimeSelCtrl::RegisterWindowClass(TRUE, instance);
    CRemindSelCtrl::RegisterWindowClass(TRUE, instance);

    int status = 1;
    if (const HWND owner = CreateOwner(instance)) {
        CGalleryDlg dialog(focusReminder);
        status = dialog.DoModal(owner, instance, IDD_FULL_SCREEN, u"Controls", TRUE, 0) == -1 ? 1 : 0;
        DestroyWindow(owner);
    }
    CRemindSelCtrl::RegisterWindowClass(FALSE, instance);
    CTimeSelCtrl::RegisterWindowClass(FALSE, instance);
    SetUiServices(CUiServices());
    FreeLibrary(texts);
    return status;
}
