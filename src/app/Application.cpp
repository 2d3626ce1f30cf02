#include "app/Application.h"

#include "app/LanguageModule.h"
#include "platform/crt.h"
#include "utilities/DateText.h"
#include "utilities/DateTime.h"
#include "utilities/ResourceIds.h"
#include "utilities/ScreenScale.h"
#include "views/ViewIdTable.h"

namespace {

// The default order of the views, Week current.
constexpr int kDefaultOrder[] = {VIEW_TODAY, VIEW_AGENDA,   VIEW_WEEK,  VIEW_MONTH,
                                 VIEW_TASKS, VIEW_CONTACTS, VIEW_SEARCH};

}  // namespace

CApplication::CApplication()
    : firstViewId(VIEW_NONE),
      appInstance(nullptr),
      languageModule(nullptr),
      versionText{},
      mainWindow(nullptr),
      firstMenuBar(nullptr),
      activateInfo{},
      stateNotifications{},
      startupFinished(FALSE),
      loadFlags(0),
      soleInstance(FALSE),
      startFailed(FALSE) {
    activateInfo.cbSize = sizeof activateInfo;
    // Painters on other threads read the table; they start long after this.
    InitScaledSizeTable();
}

CApplication::~CApplication() {
    // The option and colour sets save themselves when they go, after the
    // device information (a later member) is gone: they describe the device
    // with a CDeviceInfo of their own then.
    options.SetDeviceInfo(nullptr);
    colors.SetDeviceInfo(nullptr);
    if (soleInstance) {
        categories.SaveInfoFile(GetDataFile(DATAFILE_CATEGORYINFO, FALSE));
    } else {
        // Another instance keeps these files; this process's copies are not
        // to overwrite them.
        options.SetFile(nullptr);
        colors.SetFile(nullptr);
    }
    // The members go in the reverse order: the session logs off, and the
    // colour and option sets save their files.
}

const WCHAR* CApplication::GetResString(UINT id, const WCHAR* fallback) {
    return GetModuleText(languageModule, id, fallback);
}

int CApplication::MessageBoxRes(HWND owner, UINT textId, UINT captionId, UINT flags) {
    const WCHAR* caption = captionId ? GetResString(captionId, kProductName) : kProductName;
    return MessageBoxW(owner, GetResString(textId, nullptr), caption, flags);
}

int CApplication::MessageBoxTwoTexts(HWND owner, UINT firstId, UINT secondId, UINT captionId, UINT flags) {
    CeString text(GetResString(firstId, nullptr));
    text.Append(u"\n");
    text.Append(GetResString(secondId, nullptr));
    const WCHAR* caption = captionId ? GetResString(captionId, kProductName) : kProductName;
    return MessageBoxW(owner, text.c_str(), caption, flags);
}

int CApplication::FormatDate(DATE date, const WCHAR* format, WCHAR* out, int size, BOOL forceWeek, BOOL weekLast) {
    return FormatDateWithWeek(date, format, out, size, GetResString(IDS_WEEK_LABEL, nullptr),
                              static_cast<int>(options.cal.weekOne.GetCurrent()),
                              static_cast<int>(options.cal.firstDayOfWeek.GetCurrent()), forceWeek, weekLast);
}

const WCHAR* CApplication::GetVersionText() {
    swprintf(versionText, MAX_PATH, u"%d.%02d.%d", kVersionMajor, kVersionMinor, kBuildNumber);
    return versionText;
}

void CApplication::NavigateBack() { SHNavigateBack(); }

void CApplication::RegisterViews() {
    if (viewManager.CountViews(TRUE) > 0) return;  // once per process
    // Registered in the default order, Today, Agenda, Week, Month, Tasks,
    // Contacts, Search.
    viewManager.Register(&todayView);
    viewManager.Register(&agendaView);
    viewManager.Register(&weekView);
    viewManager.Register(&monthView);
    viewManager.Register(&tasksView);
    viewManager.Register(&contactsView);
    viewManager.Register(&searchView);
    viewManager.SetOrder(VIEW_WEEK, kDefaultOrder, static_cast<int>(sizeof kDefaultOrder / sizeof kDefaultOrder[0]));
}
