// CApplication: the one application object, made when WinMain starts and
// destroyed by an exit handler after it returns (AppGlobals.cpp). It holds the program's settings and state, and runs
// the road from WinMain to the message loop and back:
//
//   starting   language module, command line, single-instance test
//     -> forwarding (another instance runs: it gets the command; ends)
//     -> headless   (the words open, edit and new; ends without a window)
//     -> sole instance: settings loaded, main window made
//   splash     main window shown, timers 501 and 502 pending
//   running    start-up finished: title "Palvero", first view posted
//   ending     quit message; the globals go, this object last
//
// Only the sole instance deletes a pending update package and saves the
// settings files when it goes: a second start or a headless word must not
// undo what the running instance keeps.
//
// Shut-down stops every worker thread right after the message loop, before
// the language module, the font caches, the font-family list or the image
// cache goes: the views' loaders and painters read all of them.
//
// Threads: everything here runs on the UI thread. Worker threads reach the
// main window only through posted messages; they read the options, colours,
// language texts and font caches, which outlive them.
#pragma once

#include "app/AppFolders.h"
#include "app/CommandLine.h"
#include "options/AppOptions.h"
#include "options/ColorScheme.h"
#include "pim/CategoryTable.h"
#include "pim/PoomSession.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/user.h"
#include "ui/ImageCache.h"
#include "utilities/DeviceInfo.h"
#include "utilities/ScopedHandle.h"
#include "views/ViewHost.h"
#include "views/ViewManager.h"
#include "views/View_Agenda.h"
#include "views/View_Contacts.h"
#include "views/View_Month.h"
#include "views/View_Search.h"
#include "views/View_Tasks.h"
#include "views/View_Today.h"
#include "views/View_Week.h"

class CFontCache;
class CFontFamilies;
class CInstanceMutex;

constexpr WCHAR kProductName[] = u"Palvero";
constexpr WCHAR kNoLanguageModuleText[] = u"Unable to load language resources.  Please re-install.";

// Load flags: what has been loaded, and what has been started.
constexpr DWORD LOADFLAG_APPTS = 0x1;
constexpr DWORD LOADFLAG_CONTACTS = 0x2;
constexpr DWORD LOADFLAG_TASKS = 0x4;
constexpr DWORD LOADFLAG_APPTS_STARTED = 0x1000;
constexpr DWORD LOADFLAG_CONTACTS_STARTED = 0x2000;
constexpr DWORD LOADFLAG_TASKS_STARTED = 0x4000;

// The views' host: the shared commands come back here from every view.
class CApplication : public CViewHost {
public:
    static constexpr int kVersionMajor = 1;
    static constexpr int kVersionMinor = 0;
    static constexpr int kBuildNumber = 3910;

    CApplication();
    ~CApplication() override;
    CApplication(const CApplication&) = delete;
    CApplication& operator=(const CApplication&) = delete;

    // WinMain's work; 1 after the message loop ran, 0 when the process
    // stopped earlier (forwarded, headless, no language module, a failure).
    int Run(HINSTANCE instance, LPCWSTR commandLineText, int showCommand);
    // Set when the process stopped because something failed (the window
    // class or the main window could not be made, no view could be shown).
    BOOL StartFailed() const { return startFailed; }

    CAppOptions& GetOptions() { return options; }
    CColorScheme& GetColors() { return colors; }
    CDeviceInfo& GetDeviceInfo() { return deviceInfo; }
    CImageCache& GetImageCache() { return imageCache; }
    CCategoryTable& GetCategoryTable() { return categories; }
    CPoomSession& GetPoomSession() { return session; }
    CCommandLine& GetCommandLine() { return commandLine; }
    CViewManager& GetViewManager() { return viewManager; }
    HINSTANCE GetAppInstance() const { return appInstance; }
    HMODULE GetLanguageModule() const { return languageModule; }
    HWND GetMainWindow() const { return mainWindow; }

    // Text `id` of the language module, in place (alive until the module is
    // freed after the message loop); `fallback`, or an empty text, when the
    // module lacks it.
    const WCHAR* GetResString(UINT id, const WCHAR* fallback);
    // A message box of language texts; caption 0 is the product name.
    int MessageBoxRes(HWND owner, UINT textId, UINT captionId, UINT flags);
    // The first text, a line feed and the second.
    int MessageBoxTwoTexts(HWND owner, UINT firstId, UINT secondId, UINT captionId, UINT flags);

    // The soft-key menu of a dialog's menu bar for a DialogMenuKind
    // (ui/DialogCommands.h), null for another kind; the caller hands it to
    // the bar (SHCMBF_HMENU). The dialogs reach it through their services
    // record.
    static HMENU BuildDialogMenu(int kind);

    // The program's extended date formatter (DateText.h) with the week label
    // (IDS_WEEK_LABEL), "Cal.WeekOne" and "Cal.1stDayOfWeek".
    int FormatDate(DATE date, const WCHAR* format, WCHAR* out, int size, BOOL forceWeek, BOOL weekLast);

    // "1.00.3910": major, minor in two digits, build.
    const WCHAR* GetVersionText();
    static int GetBuildNumber() { return kBuildNumber; }
    // Hands the Back key to the shell: the device returns to the previous
    // program.
    void NavigateBack() override;

    // Folders and data files (AppFolders.h); built by LoadSettings.
    const WCHAR* GetFolder(int index) { return folders.GetFolder(index); }
    const WCHAR* GetDataFile(int index, BOOL nameOnly) const { return folders.GetDataFile(index, nameOnly); }
    static const WCHAR* GetThemeFileName(int index) { return CAppFolders::GetThemeFileName(index); }

    // Start-up pieces (see Run).
    void RegisterViews();
    void LoadSettings();
    void InitHeadless();
    // The dialogs' title bar: 22 pixels scaled with its separator lines, in
    // the application cache's default font.
    void SetDialogTitleBarMetrics();
    void RegisterSelectorClasses();
    int RunMessageLoop();
    void DeleteUpdatePackage();
    // Posts the command line's command to the running instance's main
    // window (all commands with `all`, else only a goto); TRUE when
    // something was posted.
    BOOL ForwardCommandLine(HWND target, BOOL all);
    // After the message loop: stops every worker thread (the views', the
    // PIM store's), so that none outlives what it reads.
    void StopWorkers();
    // Frees the language module when it is a library of its own (once no
    // worker thread reads its texts).
    void FreeLanguageModule();
    // What WinMain does once Run returns, in this order: StopWorkers, then
    // FreeLanguageModule. The exit handlers then take the globals.
    void Shutdown();

    // The main window (MainWindow.cpp).
    static LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void PaintSplash(const PAINTSTRUCT& paint);
    // Runs once: from timer 501, the first key release, or at once when
    // "App.SplashDelay" is 0.
    void FinishStartup();
    BOOL IsStartupFinished() const { return startupFinished; }
    // Asks the state broker for APPMSG_STATE_CHANGED on every change of the
    // date and time (lParam 1) and of the synchronisation state (2).
    void RegisterStateNotifications();
    void OnStateChanged(LPARAM which);
    int GetFirstViewId() const { return firstViewId; }

    // The data loads of start-up and of the main window, each run at most
    // once per process; TRUE when this call started it.
    BOOL StartAppointmentsLoad();
    BOOL StartContactsLoad();
    BOOL StartTasksLoad();
    DWORD GetLoadFlags() const { return loadFlags; }

    // The shared commands every view hands back (CMD_EXIT, CMD_NEXT_VIEW,
    // CMD_TODAY ...). Sets *handled to 1 for a command it knows, else 0;
    // returns 1 for a menu-extension command, else 0.
    int OnCommand(int id, BOOL* handled);
    // CViewHost: a view's WM_COMMAND, TRUE when it was a shared command.
    BOOL OnSharedCommand(HWND view, int id, HWND control, int code) override;
    // CViewHost: the preview dialog of an appointment or a task, owned by
    // the view's window.
    void ShowPreview(HWND owner, CEOID oid, int itemKind, DATE date, DATE secondDate) override;
    // CViewHost: the view selection dialog (the Views command).
    int RunViewSelection(HWND owner, CViewManager* manager) override;
    // CViewHost: the category chooser over the view, titled with its name.
    BOOL ChooseCategories(HWND owner, CCategoryItemsVariable& names, const WCHAR* titleSuffix) override;
    // The date dialog over the main window from the current date; a day
    // chosen there becomes the current date and the current view is told.
    void GoToDate();
    // The appointment editor over the main window on a new appointment at
    // the current view's proposed times (CMD_NEW_APPOINTMENT).
    void NewAppointment();
    // The task editor over the main window on a new task (CMD_NEW_TASK).
    void NewTask();

private:
    // What the starting process does about another instance; TRUE when the
    // running instance took the command and this process ends.
    BOOL HandOverToRunningInstance();
    // open, edit and new of the command line, without a main window.
    void RunHeadlessCommand();
    void RunNewItemCommand();
    // The command line's day, today when it gives none.
    DATE CommandLineDay() const;
    BOOL RegisterMainWindowClass();
    BOOL CreateMainWindow(int showCommand);
    // Chooses the first view; FALSE when no view can be shown.
    BOOL ChooseFirstView();
    // Hands the widgets and the views the application's shared objects (one
    // record: UiServices, ViewServices): once the language module is
    // loaded, again with the settings and when the main window exists (no
    // worker runs before the first switch).
    void SetUpViewServices();
    void SwitchView(int viewId);
    void SetTitle(const WCHAR* text);
    // Hands the PIM data layer the language module, the device's facts and
    // the way to ask its questions.
    void SetUpPimLayer();
    void LogOnToPimStore();
    void StartFirstViewLoad();
    void OnPimChanged();

    // The language module when it is a library of its own (not the program
    // file): declared first so that it goes last, since every member may
    // read its texts. FreeLanguageModule lets it go earlier.
    ScopedLibrary languageLibrary;
    // Members in the order they are built.
    CAppOptions options;
    CColorScheme colors;
    CDeviceInfo deviceInfo;
    CCategoryTable categories;
    // Waits for the menu-extension host: it comes here.
    CViewManager viewManager;  // also holds the current view and date
    int firstViewId;           // chosen at start-up, shown when start-up finishes
    CPoomSession session;      // logged on by the sole instance with the main window
    CCommandLine commandLine;
    CImageCache imageCache;
    // The views, in the order Tasks, Contacts, Week, Agenda, Month, Today,
    // Search.
    CView_Tasks tasksView;
    CView_Contacts contactsView;
    CView_Week weekView;
    CView_Agenda agendaView;
    CView_Month monthView;
    CView_Today todayView;
    CView_Search searchView;
    CAppFolders folders;
    HINSTANCE appInstance;
    HMODULE languageModule;  // the module the texts come from: languageLibrary's, or the program file
    WCHAR versionText[MAX_PATH];
    HWND mainWindow;
    HWND firstMenuBar;  // from window creation until the first view shows its own
    SHACTIVATEINFO activateInfo;
    ScopedRegNotify stateNotifications[2];  // date/time, synchronisation; from 20 s after start
    BOOL startupFinished;
    DWORD loadFlags;  // LOADFLAG_*
    // This process went on as the only instance: it keeps the shared files.
    BOOL soleInstance;
    BOOL startFailed;
};

// The accessors; the objects are the globals of AppGlobals.cpp.
// MakeGlobals makes them all, in their order.
void MakeGlobals();
CApplication& GetApp();
CAppOptions& GetOptions();
CColorScheme& GetColors();
CDeviceInfo& GetDeviceInfo();
CImageCache& GetImageCache();
CFontCache& GetAppFontCache();
CFontCache& GetSystemFontCache();
CFontFamilies& GetFontFamilies();
CInstanceMutex& GetInstanceMutex();
HINSTANCE GetAppInstance();
const WCHAR* GetProductName();
// Text `id` of the language module; an empty text when it lacks it.
const WCHAR* LoadResString(UINT id);

// The first top-level window, in the platform's enumeration order, of the
// thread that owns `window` (in whichever process) that is visible, enabled
// and not WS_EX_NOACTIVATE; null when there is none.
HWND FindActivePopup(HWND window);
