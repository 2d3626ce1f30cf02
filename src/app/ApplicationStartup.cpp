// The road from WinMain to the message loop: the language module, the
// command line, the single-instance test, the settings, the main window, the
// first view, the message loop.
#include "app/Application.h"
#include "app/LanguageModule.h"
#include "app/MainWindowTimers.h"
#include "app/SingleInstance.h"
#include "app/StartupChoices.h"
#include "options/Option.h"
#include "platform/commctrl.h"
#include "platform/crt.h"
#include "platform/kernel.h"
#include "ui/DlgTitleBar.h"
#include "ui/RemindSelCtrl.h"
#include "ui/TimeSelCtrl.h"
#include "utilities/AppMessages.h"
#include "utilities/DateTime.h"
#include "utilities/FontCache.h"
#include "utilities/FontFamilies.h"
#include "utilities/ResourceIds.h"
#include "utilities/ScreenScale.h"
#include "views/ViewIdTable.h"
#include "views/ViewServices.h"

namespace {

// The control classes start-up asks for: list view, tree view, bars, tabs,
// up-down, date and the capitalising edit control.
constexpr DWORD kCommonControlClasses = 0x211F;
constexpr WCHAR kContactCardClass[] = u"CONTACTS_SUMMARY_CARD";

BOOL IsClass(HWND window, const WCHAR* className) {
    WCHAR name[MAX_PATH] = {};
    return window && GetClassNameW(window, name, MAX_PATH) > 0 && _wcsicmp(name, className) == 0;
}

// A contact summary card the running instance shows would cover the view
// it is asked to show: it is closed the way its user would close it.
void CloseContactCard(HWND mainWindow, BOOL smartphone) {
    const HWND popup = FindActivePopup(mainWindow);
    if (!popup) return;
    if (smartphone) {
        if (!IsClass(popup, kContactCardClass)) return;
        // The Back key, pressed and released, as the shell hands it on.
        SendMessageW(popup, WM_HOTKEY, VK_TBACK, MAKELPARAM(0, VK_TBACK));
        SendMessageW(popup, WM_HOTKEY, VK_TBACK, MAKELPARAM(MOD_KEYUP, VK_TBACK));
    } else if (IsClass(GetWindow(GetWindow(popup, GW_CHILD), GW_CHILD), kContactCardClass)) {
        SendMessageW(popup, WM_COMMAND, IDOK, 0);
    }
}

}  // namespace

HWND FindActivePopup(HWND window) {
    struct Search {
        DWORD process;
        DWORD thread;
        HWND found;
    } search{0, 0, nullptr};
    search.thread = GetWindowThreadProcessId(window, &search.process);
    if (!search.thread) return nullptr;
    EnumWindows(
        [](HWND candidate, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD process = 0;
            if (GetWindowThreadProcessId(candidate, &process) != s->thread || process != s->process) return TRUE;
            if (!IsWindowVisible(candidate) || !IsWindowEnabled(candidate)) return TRUE;
            if (GetWindowLongW(candidate, GWL_EXSTYLE) & WS_EX_NOACTIVATE) return TRUE;
            s->found = candidate;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

int CApplication::Run(HINSTANCE instance, LPCWSTR commandLineText, int showCommand) {
    SHInitExtraControls();
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), kCommonControlClasses};
    InitCommonControlsEx(&controls);
    appInstance = instance;

    languageModule = LoadLanguageModule(instance);
    if (!languageModule) {
        MessageBoxW(nullptr, kNoLanguageModuleText, kProductName, MB_ICONHAND);
        return 0;
    }
    // A program file that holds its own texts is not a library of its own.
    if (languageModule != instance) languageLibrary.Reset(languageModule);
    // The program's module and the language module reach the widgets and
    // views through their record before any window exists.
    SetUpViewServices();
    SetUpPimLayer();

    if (commandLineText && *commandLineText) commandLine.Parse(commandLineText);
    switch (commandLine.GetCommand()) {
        case CMDLINE_OPEN:
        case CMDLINE_EDIT:
        case CMDLINE_NEW:
            // These run in this process whether or not another instance runs,
            // and end it without a main window.
            RunHeadlessCommand();
            return 0;
        default: break;
    }

    if (HandOverToRunningInstance()) return 0;
    soleInstance = TRUE;

    if (!RegisterMainWindowClass()) {
        startFailed = TRUE;
        return 0;
    }
    RegisterViews();
    RegisterSelectorClasses();
    LoadSettings();
    if (!CreateMainWindow(showCommand)) {
        MessageBeep(MB_ICONHAND);
        startFailed = TRUE;
        return 0;
    }
    if (!ChooseFirstView()) {
        startFailed = TRUE;
        return 0;
    }
    StartFirstViewLoad();

    SetTimer(mainWindow, TIMER_STATE_NOTIFY, kStateNotifyDelay, nullptr);
    const DWORD splashDelay = options.app.splashDelay.GetCurrent();
    if (splashDelay == 0)
        FinishStartup();
    else
        SetTimer(mainWindow, TIMER_SPLASH, splashDelay, nullptr);
    return RunMessageLoop();
}

BOOL CApplication::HandOverToRunningInstance() {
    CInstanceProbe probe{[] { return FindWindowW(kMainWindowClass, nullptr); },
                         [](DWORD milliseconds) { Sleep(milliseconds); }};
    const CInstanceDecision decision = DecideInstance(GetInstanceMutex().AlreadyExisted(), probe);
    if (!decision.target) return FALSE;
    if (decision.closeContactCard) CloseContactCard(decision.target, deviceInfo.IsSmartphone());
    // The lowest bit brings the running instance's last active popup (an
    // open dialog) forward with it.
    SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<UINT_PTR>(decision.target) | 1));
    ForwardCommandLine(decision.target, TRUE);
    return TRUE;
}

BOOL CApplication::RegisterMainWindowClass() {
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = MainWndProc;
    windowClass.hInstance = appInstance;
    windowClass.hIcon = LoadIconW(appInstance, MAKEINTRESOURCEW(IDI_PALVERO));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = kMainWindowClass;
    return RegisterClassW(&windowClass) != 0;
}

void CApplication::LoadSettings() {
    if (options.GetCount() > 0) return;  // once per process
    WCHAR programPath[MAX_PATH] = {};
    GetModuleFileNameW(appInstance, programPath, MAX_PATH);
    folders.Build(programPath);
    folders.CreateFolders();

    // The views name themselves with the language module's texts.
    SetUpViewServices();
    CAppOptionSources sources;
    // Every entry of the view manager's order, switched-off views too, and
    // the order's text as the default of "App.ViewOrder".
    sources.views.clear();
    CViewOrderEntry* entries = nullptr;
    const int viewCount = viewManager.ExportOrder(nullptr, &entries, TRUE);
    for (int i = 0; entries && i < viewCount; ++i)
        sources.views.push_back(CAppViewChoice{entries[i].viewId, 0, CeString(entries[i].name)});
    if (entries) LocalFree(entries);
    viewManager.FormatOrder(sources.viewOrderText, FALSE);
    WCHAR face[LF_FACESIZE] = {};
    GetAppFontCache().GetFaceName(face);
    sources.fontFace = face;
    sources.fontFamilies.clear();
    CFontFamilies& families = GetFontFamilies();
    for (int i = 0; i < families.GetCount(); ++i) sources.fontFamilies.emplace_back(families.GetName(i));
    sources.imagesFolder = GetFolder(APPFOLDER_IMAGES);
    sources.screenDpi = GetScreenDpiX();
    sources.deviceInfo = &deviceInfo;
    options.SetSources(sources);
    options.SetDeviceInfo(&deviceInfo);
    options.SetFile(GetDataFile(DATAFILE_OPTIONS, FALSE));
    options.RegisterKeys(languageModule, kProductName, GetVersionText());

    colors.SetDeviceInfo(&deviceInfo);
    colors.SetFile(GetDataFile(DATAFILE_COLORS, FALSE));
    // Birthdays and anniversaries take the "Contact.Event" colour.
    colors.SetContactEventHandler(
        [this](COLORREF color) { categories.SetSpecialColor(CCategoryTable::kSpecialEvent, color); });
    colors.RegisterKeys(languageModule);
    categories.Load(nullptr, GetFolder(APPFOLDER_ASSIGNED), FALSE);
    categories.LoadInfoFile(GetDataFile(DATAFILE_CATEGORYINFO, FALSE));

    GetAppFontCache().SetDeviceInfo(&deviceInfo);
    GetSystemFontCache().SetDeviceInfo(&deviceInfo);
    GetAppFontCache().SetFaceName(options.app.font.GetCurrent().c_str());
    GetAppFontCache().SetClearType(options.app.cleartype.IsOn());
    GetSystemFontCache().SetClearType(options.app.cleartype.IsOn());
    imageCache.SetSources(appInstance, &options.app.imgNoItems);
    // Waits for the time and reminder controls: their window classes are
    // registered here.

    // A package a download left for an earlier run; a second start must not
    // take away the one the running instance is offering.
    if (soleInstance) DeleteUpdatePackage();
}

void CApplication::DeleteUpdatePackage() { folders.DeleteUpdatePackage(); }

void CApplication::InitHeadless() {
    LoadSettings();
    session.Logon(nullptr);
    SetDialogTitleBarMetrics();
    RegisterSelectorClasses();
}

// The dialogs make their selector controls by class name.
void CApplication::RegisterSelectorClasses() {
    CTimeSelCtrl::RegisterWindowClass(TRUE, appInstance);
    CRemindSelCtrl::RegisterWindowClass(TRUE, appInstance);
}

void CApplication::SetDialogTitleBarMetrics() {
    CDlgTitleBar::SetMetrics(CDlgTitleBar::DefaultHeight(), GetAppFontCache().GetDefaultFont());
}

BOOL CApplication::CreateMainWindow(int showCommand) {
    const HWND window = CreateWindowExW(0, kMainWindowClass, kProductName, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, appInstance, this);
    if (!window) return FALSE;
    mainWindow = window;
    viewManager.SetMainWindow(mainWindow);
    SetUpViewServices();
    viewManager.ParseOrder(VIEW_NONE, options.app.viewOrder.GetText().c_str());
    LogOnToPimStore();

    SHMENUBARINFO bar{};
    bar.cbSize = sizeof bar;
    bar.hwndParent = mainWindow;
    bar.dwFlags = SHCMBF_EMPTYBAR;
    bar.hInstRes = appInstance;
    firstMenuBar = SHCreateMenuBar(&bar) ? bar.hwndMB : nullptr;

    WCHAR title[MAX_PATH];
    swprintf(title, MAX_PATH, u"%s %s", kProductName, GetVersionText());
    SetTitle(title);
    SetDialogTitleBarMetrics();

    // Back arrives as WM_HOTKEY, and the shell does nothing else with it.
    const WORD backFlags = SHMBOF_NODEFAULT | SHMBOF_NOTIFY;
    if (firstMenuBar) SendMessageW(firstMenuBar, SHCMBM_OVERRIDEKEY, VK_TBACK, MAKELPARAM(backFlags, backFlags));

    if (deviceInfo.IsPocketPC() && firstMenuBar) {
        // The window reaches down to the bottom of the screen; the bar
        // covers its last part.
        RECT barRect{};
        RECT windowRect{};
        GetWindowRect(firstMenuBar, &barRect);
        GetWindowRect(mainWindow, &windowRect);
        const int bottom = windowRect.bottom - (barRect.bottom - barRect.top);
        MoveWindow(mainWindow, windowRect.left, windowRect.top, windowRect.right - windowRect.left,
                   bottom - windowRect.top, FALSE);
    }
    ShowWindow(mainWindow, showCommand);
    UpdateWindow(mainWindow);
    return TRUE;
}

BOOL CApplication::ChooseFirstView() {
    CFirstViewInputs inputs;
    inputs.command = commandLine.GetCommand();
    inputs.gotoView = MapCalendarView(commandLine.GetViewId(), options.app.viewStartup.GetCurrent());
    inputs.startupView = options.app.viewStartup.GetCurrent();
    inputs.lastView = options.app.viewLast.GetCurrent();
    inputs.currentView = viewManager.GetCurrentId();
    // Only a view the user has switched on can be shown.
    const int chosen = ChooseFirstViewId(inputs, [this](int id) { return viewManager.IsViewEnabled(id) != FALSE; });
    if (chosen == VIEW_NONE) return FALSE;
    firstViewId = chosen;
    // The goto's day becomes the current date whether or not its view is
    // one of ours (the command line keeps only days of the years 1900 to
    // 2999).
    if (commandLine.GetCommand() == CMDLINE_GOTO && commandLine.GetDate() > 0.0)
        viewManager.SetCurrentDate(commandLine.GetDate(), FALSE);
    return TRUE;
}

int CApplication::RunMessageLoop() {
    // The program has no accelerator table, so no message is taken as an
    // accelerator.
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    for (ScopedRegNotify& notification : stateNotifications) notification.Reset();
    return 1;
}

BOOL CApplication::ForwardCommandLine(HWND target, BOOL all) {
    const int command = commandLine.GetCommand();
    if (command == CMDLINE_GOTO) {
        int viewId = commandLine.GetViewId();
        // "calendar" stands for the start-up calendar view of whoever shows
        // it: mapped here when this process has read the options, else by
        // the running instance with its own.
        if (options.IsLoaded()) viewId = MapCalendarView(viewId, options.app.viewStartup.GetCurrent());
        const DATE date = viewId == VIEW_TODAY ? Now() : commandLine.GetDate();
        if (target) PostMessageW(target, APPMSG_SWITCH_VIEW, static_cast<WPARAM>(viewId), DayNumber(date));
        return target != nullptr;
    }
    if (!all || !target) return FALSE;
    switch (command) {
        case CMDLINE_NONE: {
            RegisterViews();
            LoadSettings();
            viewManager.ParseOrder(VIEW_NONE, options.app.viewOrder.GetText().c_str());
            SYSTEMTIME today{};
            GetToday(today);
            return PostMessageW(target, APPMSG_SWITCH_VIEW, options.app.viewStartup.GetCurrent(),
                                DayNumber(SystemTimeToDate(today)));
        }
        case CMDLINE_NEXT: return PostMessageW(target, APPMSG_STEP_VIEW, static_cast<WPARAM>(1), 0);
        case CMDLINE_PREV: return PostMessageW(target, APPMSG_STEP_VIEW, static_cast<WPARAM>(-1), 0);
        case CMDLINE_VIEWSEL: return PostMessageW(target, APPMSG_SELECT_VIEW, 0, 0);
        case CMDLINE_REFRESH: return PostMessageW(target, APPMSG_VIEW_RELOAD, 1, 0);
        case CMDLINE_SAVE: return PostMessageW(target, APPMSG_SAVE_SETTINGS, 0, 0);
        case CMDLINE_LOAD: return PostMessageW(target, APPMSG_RELOAD_SETTINGS, 0, 0);
        default: return FALSE;
    }
}

void CApplication::StopWorkers() {
    // The views' loaders read the PIM lists that the log-off frees: they
    // stop first.
    for (int i = 0; i < CViewManager::kMaxViews; ++i) {
        CView* view = viewManager.FindView(viewManager.GetOrderId(i));
        if (view) view->StopWorkers();
    }
    // Logging off ends the appointment store's loader and lets the lists go.
    session.Logoff();
}

void CApplication::FreeLanguageModule() {
    languageLibrary.Reset();
    languageModule = nullptr;
    // The views' texts went with it.
    SetUpViewServices();
}

void CApplication::Shutdown() {
    // No worker thread may run once the language module, the font caches or
    // the image cache goes.
    StopWorkers();
    FreeLanguageModule();
}

void CApplication::SetUpViewServices() {
    CViewServices services;
    services.options = &options;
    services.colors = &colors;
    services.device = &deviceInfo;
    services.categories = &categories;
    services.images = &imageCache;
    services.appFonts = &GetAppFontCache();
    services.systemFonts = &GetSystemFontCache();
    services.session = &session;
    services.host = this;
    // Waits for the text linker: the rows' web, mail and phone links are
    // found with it.
    services.findLinks = nullptr;
    services.instance = appInstance;
    services.languageModule = languageModule;
    services.mainWindow = mainWindow;
    services.productName = kProductName;
    services.buildDialogMenu = &CApplication::BuildDialogMenu;
    SetViewServices(services);
    // The dialogs' own options (the editors' rows) take their labels and
    // choice texts from the language module too.
    SetOptionLanguageModule(languageModule);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int showCommand) {
    MakeGlobals();
    CApplication& app = GetApp();
    app.Run(instance, commandLine, showCommand);
    app.Shutdown();
    // The host makes this the process's exit status: a start that was
    // handed over, a headless word or the missing language module (the user
    // was told) ended as they should.
    return app.StartFailed() ? 1 : 0;
}
