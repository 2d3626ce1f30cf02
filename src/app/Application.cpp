#include "app/Application.h"

#include "app/LanguageModule.h"
#include "platform/crt.h"
#include "utilities/DateText.h"
#include "utilities/DateTime.h"
#include "utilities/ScreenScale.h"
#include "views/ViewIdTable.h"

namespace {

// The views start-up registers, in their default order. Waits for the view
// manager, which will hold them.
constexpr int kRegisteredViews[] = {VIEW_TODAY, VIEW_AGENDA, VIEW_WEEK,    VIEW_MONTH,
                                    VIEW_TASKS, VIEW_CONTACTS, VIEW_SEARCH};

}  // namespace

CApplication::CApplication()
    : currentViewId(VIEW_NONE),
      currentDate(0.0),
      firstViewId(VIEW_NONE),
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
    return FormatDateWithWeek(date, format, out, size, GetResString(1501, nullptr),
                              static_cast<int>(options.cal.weekOne.GetCurrent()),
                              static_cast<int>(options.cal.firstDayOfWeek.GetCurrent()), forceWeek, weekLast);
}

const WCHAR* CApplication::GetVersionText() {
    swprintf(versionText, MAX_PATH, u"%d.%02d.%d", kVersionMajor, kVersionMinor, kBuildNumber);
    return versionText;
}

void CApplication::NavigateBack() { SHNavigateBack(); }

BOOL CApplication::IsViewRegistered(int viewId) const {
    for (int id : kRegisteredViews)
        if (id == viewId) return TRUE;
    return FALSE;
}

void CApplication::StepView(int direction) {
    // Waits for the view manager: it steps through the enabled views of the
    // user's order, wrapping, and records the switch in its history.
    constexpr int count = static_cast<int>(sizeof kRegisteredViews / sizeof kRegisteredViews[0]);
    int index = -1;
    for (int i = 0; i < count; ++i)
        if (kRegisteredViews[i] == currentViewId) index = i;
    if (direction >= 0) index = index < 0 ? 0 : (index + 1) % count;
    else index = index <= 0 ? count - 1 : index - 1;
    SwitchView(kRegisteredViews[index]);
}

void CApplication::RegisterViews() {
    // Waits for the view manager and the views: the seven are registered in
    // the order Today, Agenda, Week, Month, Tasks, Contacts, Search, which is
    // also the default order, with Week current.
    currentViewId = VIEW_WEEK;
    SYSTEMTIME today{};
    GetToday(today);
    currentDate = SystemTimeToDate(today);
}
