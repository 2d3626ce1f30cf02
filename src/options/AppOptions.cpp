#include "options/AppOptions.h"

#include <memory>
#include <vector>

#include "platform/crt.h"
#include "platform/kernel.h"
#include "platform/locale.h"
#include "platform/user.h"
#include "utilities/DateText.h"
#include "utilities/DeviceInfo.h"

namespace {

// Labels are language-module strings; "no label" is null.
const WCHAR* L(UINT stringId) { return OptionString(stringId); }

constexpr COptionChoice kWeekRules[] = {{0, 3500, nullptr}, {1, 3501, nullptr}, {2, 3502, nullptr}, {3, 3503, nullptr}};
constexpr COptionChoice kPastAppointments[] = {{0, 4101, nullptr}, {1, 4102, nullptr}};
// Sort fields of the task lists (the sort keys of the task wrapper).
constexpr COptionChoice kSortFields[] = {{0, 723, nullptr}, {4, 527, nullptr}, {1, 711, nullptr}, {2, 521, nullptr},
                                         {3, 727, nullptr}, {5, 713, nullptr}, {6, 714, nullptr}};
constexpr COptionChoice kSortOrders[] = {{1, 716, nullptr}, {0, 717, nullptr}};
constexpr COptionChoice kTaskGroupings[] = {{11, 7513, nullptr}, {10, 724, nullptr}, {4, 527, nullptr},
                                            {5, 713, nullptr},   {2, 521, nullptr},  {3, 727, nullptr},
                                            {7, 728, nullptr},   {6, 714, nullptr},  {1, 711, nullptr}};
constexpr COptionChoice kInputModes[] = {{0, 3700, nullptr}, {1, 3701, nullptr}, {2, 3702, nullptr},
                                         {3, 3703, nullptr}, {4, 3704, nullptr}, {5, 3705, nullptr},
                                         {6, 3706, nullptr}, {7, 3707, nullptr}, {8, 3708, nullptr}};
constexpr COptionChoice kContactSearchFields[] = {
    {0, 723, nullptr},   {1, 14104, nullptr}, {8, 14107, nullptr}, {9, 14108, nullptr}, {3, 14101, nullptr},
    {7, 14106, nullptr}, {5, 14103, nullptr}, {2, 14100, nullptr}, {6, 14105, nullptr}, {4, 14102, nullptr}};
constexpr COptionChoice kUpdates[] = {{0, 403, nullptr}, {1, 2000, nullptr}, {2, 2001, nullptr}};
constexpr COptionChoice kTextColors[] = {{0, 4500, nullptr}, {1, 4110, nullptr}, {2, 4111, nullptr}};
constexpr COptionChoice kIndicatorColors[] = {{0, 403, nullptr}, {1, 4110, nullptr}, {2, 4111, nullptr}};
constexpr COptionChoice kWeekTimelines[] = {
    {0, 4115, nullptr}, {3, 4116, nullptr}, {1, 4117, nullptr}, {2, 4118, nullptr}};
constexpr COptionChoice kWeekDatePositions[] = {{0, 4400, nullptr}, {1, 4401, nullptr}};
constexpr COptionChoice kMonthDisplays[] = {{6, 13000, nullptr}, {1, 13001, nullptr}, {5, 13002, nullptr},
                                            {2, 13003, nullptr}, {3, 13004, nullptr}, {4, 13005, nullptr},
                                            {0, 13006, nullptr}};
constexpr COptionChoice kResolutions[] = {{5, 14200, nullptr},  {6, 14201, nullptr},  {10, 14202, nullptr},
                                          {15, 14203, nullptr}, {30, 14204, nullptr}, {60, 14205, nullptr}};
constexpr COptionChoice kSearchTypes[] = {{0, 14500, nullptr}, {1, 14501, nullptr}};
// Where the Month view puts its preview: 0 below, 1 above, 2 left, 3 right.
constexpr COptionChoice kPreviewPositions[] = {
    {1, 13017, nullptr}, {0, 13014, nullptr}, {2, 13015, nullptr}, {3, 13016, nullptr}};

// Contact record properties of the extra search fields, by choice value.
constexpr DWORD kExtraSearchProperties[10] = {0,          0x008A001F, 0x00D2001F, 0x00C2001F, 0x00D4001F,
                                              0x00C4001F, 0x00D3001F, 0x00C3001F, 0x00AB001F, 0x00A9001F};

// Days of the week offered as the first day: Sunday, Monday and Saturday.
constexpr DWORD kFirstDayMask = 0x43;
constexpr DWORD kDurationMaximum = 44640;  // 31 days

// A choice table whose rows own their texts.
struct TextChoices {
    std::vector<CeString> texts;
    std::vector<COptionChoice> rows;
    void Add(DWORD value, const CeString& text) {
        texts.push_back(text);
        rows.push_back(COptionChoice{value, 0, nullptr});
    }
    // The rows point at the texts once every text is in place.
    const COptionChoice* Rows() {
        for (size_t i = 0; i < rows.size(); ++i) rows[i].text = texts[i].c_str();
        return rows.data();
    }
    int Count() const { return static_cast<int>(rows.size()); }
};

// Text sizes `first` to `last` points, each as string 1604 formats it.
TextChoices TextSizes(const COptionSet& set, int first, int last) {
    TextChoices choices;
    for (int size = first; size <= last; ++size) {
        CeString text;
        text.Format(set.GetString(1604), size);
        choices.Add(static_cast<DWORD>(size), text);
    }
    return choices;
}

// Hours as the user locale shows an hour alone ("9 AM"); 24 as midnight.
TextChoices Hours(int first, int last) {
    TextChoices choices;
    for (int hour = first; hour <= last; ++hour) {
        SYSTEMTIME t{};
        t.wYear = 2000;
        t.wMonth = 1;
        t.wDay = 1;
        t.wHour = static_cast<WORD>(hour % 24);
        WCHAR text[12];
        if (GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOMINUTESORSECONDS, &t, nullptr, text, 12) == 0) text[0] = 0;
        choices.Add(static_cast<DWORD>(hour), text);
    }
    return choices;
}

}  // namespace

CAppOptions::~CAppOptions() { Save(); }

CeString CAppOptions::PictureFileDefault(const WCHAR* name) const {
    // The first of name.bmp, name.jpg, name.gif in the Images folder.
    for (const WCHAR* extension : {u"bmp", u"jpg", u"gif"}) {
        CeString path;
        path.Format(u"%s%s.%s", sources.imagesFolder.c_str(), name, extension);
        if (GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES) return path;
    }
    return CeString();
}

CeString CAppOptions::DatePictureDefault(int style) const {
    WCHAR picture[256];
    if (!BuildDatePicture(style, picture, 256, FALSE, FALSE)) picture[0] = 0;
    return CeString(picture);
}

BOOL CAppOptions::RegisterKeys(HINSTANCE module, const WCHAR* productName, const WCHAR* versionText) {
    SetSource(module, productName, versionText);
    SetFlags(OPTSET_SAVE_DEFAULTS);
    SetDeviceInfo(sources.deviceInfo);
    RegisterCalendar();
    RegisterApplication();
    RegisterViews();
    return Load();
}

void CAppOptions::RegisterCalendar() {
    COptionSet* s = this;
    const int id = OPTID_DEFAULT;
    TextChoices morning = Hours(0, 11);
    TextChoices evening = Hours(12, 24);
    const COptionChoice* morningRows = morning.Rows();
    const COptionChoice* eveningRows = evening.Rows();

    cal.weekOne.Init(s, TRUE, id, u"Cal.WeekOne", L(1605), 4, kWeekRules, 1, TRUE);
    cal.firstDayOfWeek.Init(s, TRUE, OPTID_DAYOFWEEK, u"Cal.1stDayOfWeek", L(515), kFirstDayMask, 0, FALSE, TRUE);
    cal.hrStatBegin.Init(s, TRUE, id, u"Cal.HrStatBegin", L(2120), morning.Count(), morningRows, 6, TRUE);
    cal.hrStatEnd.Init(s, TRUE, id, u"Cal.HrStatEnd", L(2121), evening.Count(), eveningRows, 20, TRUE);
    cal.hrStatWorkBegin.Init(s, TRUE, id, u"Cal.HrStatWorkBegin", L(2122), morning.Count(), morningRows, 8, TRUE);
    cal.hrStatWorkEnd.Init(s, TRUE, id, u"Cal.HrStatWorkEnd", L(2123), evening.Count(), eveningRows, 17, TRUE);
    cal.hrStatDivisions.Init(s, TRUE, id, u"Cal.HrStatDivisions", L(2203), 1, TRUE);
    cal.pastAppts.Init(s, TRUE, id, u"Cal.PastAppts", L(4104), 2, kPastAppointments, 1, TRUE);
    cal.showEvents.Init(s, TRUE, id, u"Cal.ShowEvents", L(4105), 0, TRUE);

    icon.reminder.Init(s, TRUE, id, u"Icon.Reminder", L(3000), 1, TRUE);
    icon.recurring.Init(s, TRUE, id, u"Icon.Recurring", L(3001), 1, TRUE);
    icon.attendees.Init(s, TRUE, id, u"Icon.Attendees", L(3002), 1, TRUE);
    icon.note.Init(s, TRUE, id, u"Icon.Note", L(3003), 1, TRUE);
    icon.conflict.Init(s, TRUE, id, u"Icon.Conflict", L(3004), 1, TRUE);
    icon.sensitivity.Init(s, TRUE, id, u"Icon.Sensitivity", L(3005), 1, TRUE);
    icon.priority.Init(s, TRUE, id, u"Icon.Priority", L(3006), 1, TRUE);
    icon.teamTask.Init(s, TRUE, id, u"Icon.TeamTask", L(3007), 1, TRUE);
    icon.hyperlink.Init(s, TRUE, id, u"Icon.Hyperlink", L(3008), 1, TRUE);

    CeString orderLabel;
    orderLabel.Format(u"  %s", GetString(726));
    calTask.sort1.Init(s, TRUE, OPTID_SORTFIELD, u"CalTask.Sort1", L(718), 7, kSortFields, 4, TRUE);
    calTask.order1.Init(s, TRUE, OPTID_SORTORDER, u"CalTask.Order1", orderLabel, 2, kSortOrders, 0, TRUE);
    calTask.sort2.Init(s, TRUE, OPTID_SORTFIELD, u"CalTask.Sort2", L(719), 7, kSortFields, 2, TRUE);
    calTask.order2.Init(s, TRUE, OPTID_SORTORDER, u"CalTask.Order2", orderLabel, 2, kSortOrders, 1, TRUE);
    calTask.sort3.Init(s, TRUE, OPTID_SORTFIELD, u"CalTask.Sort3", L(719), 7, kSortFields, 1, TRUE);
    calTask.order3.Init(s, TRUE, OPTID_SORTORDER, u"CalTask.Order3", orderLabel, 2, kSortOrders, 1, TRUE);

    rmd.taskOn.Init(s, TRUE, OPTID_REMINDER_ON, u"Rmd.TaskOn", nullptr, 1, FALSE);
    rmd.task.Init(s, TRUE, id, u"Rmd.Task", L(665), 480, L(723), TRUE, L(513));
    rmd.apptOn.Init(s, TRUE, OPTID_REMINDER_ON, u"Rmd.ApptOn", nullptr, 1, TRUE);
    rmd.appt.Init(s, TRUE, id, u"Rmd.Appt", 668, 15, L(723), TRUE, L(514), kDurationMaximum);
    rmd.eventOn.Init(s, TRUE, OPTID_REMINDER_ON, u"Rmd.EventOn", nullptr, 1, TRUE);
    rmd.event.Init(s, TRUE, id, u"Rmd.Event", 4010, 1080, L(723), TRUE, L(536), kDurationMaximum);
}

void CAppOptions::RegisterApplication() {
    COptionSet* s = this;
    const int id = OPTID_DEFAULT;
    std::unique_ptr<CDeviceInfo> ownDevice;
    CDeviceInfo* device = sources.deviceInfo;
    if (!device) {
        ownDevice = std::make_unique<CDeviceInfo>();
        device = ownDevice.get();
    }

    std::vector<const WCHAR*> families;
    for (const CeString& family : sources.fontFamilies) families.push_back(family.c_str());
    app.font.Init(s, TRUE, OPTID_FONT, u"App.Font", L(710), families.data(), static_cast<int>(families.size()),
                  sources.fontFace, TRUE);
    app.splashDelay.InitRange(s, TRUE, id, u"App.SplashDelay", nullptr, 0, 5000, 1500, TRUE);
    app.updates.Init(s, TRUE, id, u"App.Updates", L(663), 3, kUpdates, 0, TRUE);
    app.cleartype.Init(s, TRUE, id, u"App.Cleartype", L(2002), 1, TRUE);
    app.viewLast.InitRange(s, TRUE, id, u"App.ViewLast", nullptr, 1, 9999, 3, TRUE);
    app.viewMenu.Init(s, TRUE, OPTID_VIEWMENU, u"App.ViewMenu", L(2005), 1, TRUE);

    // 0 (the last view shown), then every view of the order table by name.
    TextChoices startup;
    startup.Add(0, GetString(2003));
    for (const CAppViewChoice& view : sources.views)
        startup.Add(static_cast<DWORD>(view.viewId),
                    view.name.IsEmpty() ? CeString(GetString(view.nameStringId)) : view.name);
    app.viewStartup.Init(s, TRUE, id, u"App.ViewStartup", L(4106), startup.Count(), startup.Rows(), 0, TRUE);
    app.viewOrder.Init(s, TRUE, id, u"App.ViewOrder", nullptr, sources.viewOrderText, FALSE, FALSE);
    app.asDefCalendar.Init(s, TRUE, id, u"App.AsDefCalendar", L(4109), 0, TRUE);
    app.asDefContacts.Init(s, TRUE, id, u"App.AsDefContacts", L(4107), 0, TRUE);
    app.asDefTasks.Init(s, TRUE, id, u"App.AsDefTasks", L(4108), 0, TRUE);
    app.textColors.Init(s, TRUE, id, u"App.TextColors", L(4112), 3, kTextColors, 0, TRUE);
    app.indicatorColors.Init(s, TRUE, id, u"App.IndicatorColors", L(4113), 3, kIndicatorColors, 0, TRUE);
    app.datePickFocus.Init(s, TRUE, id, u"App.DatePickFocus", nullptr, 1, TRUE);
    app.applyFilterOnNew.Init(s, TRUE, id, u"App.ApplyFilterOnNew", L(15000), 0, TRUE);
    app.autoSaveText.Init(s, TRUE, id, u"App.AutoSaveText", L(11203), 0, TRUE);
    app.apptSubj.Init(s, TRUE, id, u"App.ApptSubj", nullptr, GetString(11200), FALSE, FALSE);
    app.apptLocn.Init(s, TRUE, id, u"App.ApptLocn", nullptr, GetString(11202), FALSE, FALSE);
    app.taskSubj.Init(s, TRUE, id, u"App.TaskSubj", nullptr, GetString(11201), FALSE, FALSE);
    app.prvTextBold.Init(s, TRUE, id, u"App.PrvTextBold", L(1602), 0, TRUE);
    app.prvHdrBold.Init(s, TRUE, id, u"App.PrvHdrBold", L(1606), 0, TRUE);
    app.confirmOnDelete.Init(s, TRUE, id, u"App.ConfirmOnDelete", L(1954), 1, TRUE);
    app.ppcNavBar.Init(s, TRUE, id, u"App.PPCNavBar", L(1953), device->IsSmartphone() ? 0 : 1, TRUE);
    // Larger preview text on the 128 and 131 dpi screens.
    const DWORD previewSize = sources.screenDpi == 128 || sources.screenDpi == 131 ? 11 : 9;
    app.previewSize.InitRange(s, TRUE, id, u"App.PreviewSize", L(1952), 8, 12, previewSize, TRUE);
    app.imgNoItems.Init(s, TRUE, id, u"App.ImgNoItems", L(3600), PictureFileDefault(u"noitems"), FALSE, TRUE);
    app.imgApptPrv.Init(s, TRUE, id, u"App.ImgApptPrv", L(1951), PictureFileDefault(u"apptbkg"), FALSE, TRUE);
    app.imgTaskPrv.Init(s, TRUE, id, u"App.ImgTaskPrv", L(1950), PictureFileDefault(u"taskbkg"), FALSE, TRUE);
    app.inputModePref.Init(s, TRUE, id, u"App.InputModePref", L(3720), 9, kInputModes, 7, TRUE);
    app.inputModeLast.Init(s, TRUE, id, u"App.InputModeLast", nullptr, 9, kInputModes, 1, TRUE);
    app.iconSet.Init(s, TRUE, id, u"App.IconSet", nullptr, nullptr, FALSE, FALSE);
    app.theme.Init(s, TRUE, id, u"App.Theme", nullptr, nullptr, FALSE, FALSE);
    app.palette.Init(s, TRUE, id, u"App.Palette", nullptr, nullptr, FALSE, FALSE);
    app.userTips.InitRange(s, TRUE, id, u"App.UserTips", nullptr, 0, 0xFFFFFFFFu, 0, TRUE);
    app.legacyAddins.Init(s, TRUE, id, u"App.LegacyAddins", nullptr, 0, FALSE);
    app.ppcKeyMod.Init(s, TRUE, id, u"App.PPCKeyMod", nullptr, 0, FALSE);
}

void CAppOptions::RegisterViews() {
    COptionSet* s = this;
    const int id = OPTID_DEFAULT;
    const int size = OPTID_SIZE;
    TextChoices sizes = TextSizes(*this, 6, 12);
    const COptionChoice* sizeRows = sizes.Rows();
    const int sizeCount = sizes.Count();
    TextChoices monthSizes = TextSizes(*this, 6, 9);
    TextChoices morning = Hours(0, 11);
    TextChoices evening = Hours(12, 24);
    CeString orderLabel;
    orderLabel.Format(u"  %s", GetString(726));
    const bool monthFirst = IsMonthBeforeDay(FALSE) != FALSE;

    week.contentSize.Init(s, TRUE, size, u"Week.ContentSize", L(441), sizeCount, sizeRows, 7, TRUE);
    week.dateSize.Init(s, TRUE, size, u"Week.DateSize", L(1601), sizeCount, sizeRows, 7, TRUE);
    week.textBold.Init(s, TRUE, id, u"Week.TextBold", L(1602), 0, TRUE);
    week.dateBold.Init(s, TRUE, id, u"Week.DateBold", L(1603), 1, TRUE);
    week.compressed.Init(s, TRUE, id, u"Week.Compressed", L(4114), 0, TRUE);
    week.timeline.Init(s, TRUE, size, u"Week.Timeline", L(4119), 4, kWeekTimelines, 3, FALSE);
    week.wkNumbers.Init(s, TRUE, id, u"Week.WkNumbers", L(4120), 1, TRUE);
    week.tasks.Init(s, TRUE, id, u"Week.Tasks", L(4121), 1, TRUE);
    week.completedTasks.Init(s, TRUE, id, u"Week.CompletedTasks", L(4122), 1, TRUE);
    week.overdueTasks.Init(s, TRUE, id, u"Week.OverdueTasks", L(3722), 1, TRUE);
    week.undatedTasks.Init(s, TRUE, id, u"Week.UndatedTasks", L(3723), 1, TRUE);
    week.todayAtTop.Init(s, TRUE, id, u"Week.TodayAtTop", L(4123), 1, TRUE);
    week.topDown.Init(s, TRUE, id, u"Week.TopDown", L(4124), 0, TRUE);
    week.titleDate.Init(s, TRUE, id, u"Week.TitleDate", nullptr, DatePictureDefault(DATEPIC_STYLE_MONTH_YEAR), FALSE,
                        TRUE);
    week.boxDate.Init(s, TRUE, id, u"Week.BoxDate", nullptr,
                      DatePictureDefault(monthFirst ? DATEPIC_STYLE_WEEKDAY_MONTHDAY : DATEPIC_STYLE_WEEKDAY_DAYMONTH),
                      FALSE, TRUE);
    week.navByWeek.Init(s, TRUE, id, u"Week.NavByWeek", L(4125), 0, TRUE);
    week.datePos.Init(s, TRUE, id, u"Week.DatePos", L(4402), 2, kWeekDatePositions, 0, TRUE);
    week.categories.Init(s, TRUE, id, u"Week.Categories", nullptr, nullptr, FALSE, FALSE);
    week.noCategories.Init(s, TRUE, id, u"Week.NoCategories", nullptr, 0, TRUE);

    agenda.days.InitRange(s, TRUE, id, u"Agenda.Days", L(3721), 1, 7, 5, TRUE);
    agenda.textSize.Init(s, TRUE, size, u"Agenda.TextSize", L(441), sizeCount, sizeRows, 8, TRUE);
    agenda.dateSize.Init(s, TRUE, size, u"Agenda.DateSize", L(1601), sizeCount, sizeRows, 8, TRUE);
    agenda.textBold.Init(s, TRUE, id, u"Agenda.TextBold", L(1602), 0, TRUE);
    agenda.dateBold.Init(s, TRUE, id, u"Agenda.DateBold", L(1603), 1, TRUE);
    agenda.compressed.Init(s, TRUE, id, u"Agenda.Compressed", L(4114), 0, TRUE);
    agenda.timeline.Init(s, TRUE, size, u"Agenda.Timeline", L(4119), 1, TRUE);
    agenda.tasks.Init(s, TRUE, id, u"Agenda.Tasks", L(4121), 1, TRUE);
    agenda.completedTasks.Init(s, TRUE, id, u"Agenda.CompletedTasks", L(4122), 1, TRUE);
    agenda.overdueTasks.Init(s, TRUE, id, u"Agenda.OverdueTasks", L(3722), 1, TRUE);
    agenda.undatedTasks.Init(s, TRUE, id, u"Agenda.UndatedTasks", L(3723), 1, TRUE);
    agenda.wrapAppts.Init(s, TRUE, id, u"Agenda.WrapAppts", L(3724), 1, TRUE);
    agenda.wrapTasks.Init(s, TRUE, id, u"Agenda.WrapTasks", L(3725), 1, TRUE);
    agenda.date.Init(
        s, TRUE, id, u"Agenda.Date", nullptr,
        DatePictureDefault(monthFirst ? DATEPIC_STYLE_FULLWEEKDAY_MONTH_DAY : DATEPIC_STYLE_FULLWEEKDAY_DAY_MONTH),
        FALSE, TRUE);
    agenda.categories.Init(s, TRUE, id, u"Agenda.Categories", nullptr, nullptr, FALSE, FALSE);
    agenda.noCategories.Init(s, TRUE, id, u"Agenda.NoCategories", nullptr, 0, TRUE);

    tasks.textSize.Init(s, TRUE, size, u"Tasks.TextSize", L(441), sizeCount, sizeRows, 8, TRUE);
    tasks.headerSize.Init(s, TRUE, size, u"Tasks.HeaderSize", L(1607), sizeCount, sizeRows, 8, TRUE);
    tasks.textBold.Init(s, TRUE, id, u"Tasks.TextBold", L(1602), 0, TRUE);
    tasks.headerBold.Init(s, TRUE, id, u"Tasks.HeaderBold", L(1606), 1, TRUE);
    tasks.wrap.Init(s, TRUE, id, u"Tasks.Wrap", L(3732), 1, TRUE);
    tasks.compressed.Init(s, TRUE, id, u"Tasks.Compressed", L(4114), 0, TRUE);
    tasks.showDone.Init(s, TRUE, id, u"Tasks.ShowDone", L(3802), 1, TRUE);
    tasks.entryBar.Init(s, TRUE, id, u"Tasks.EntryBar", L(3801), 0, TRUE);
    tasks.grouping.Init(s, TRUE, OPTID_SORTFIELD, u"Tasks.Grouping", L(715), 9, kTaskGroupings, 11, TRUE);
    tasks.groupOrder.Init(s, TRUE, OPTID_SORTORDER, u"Tasks.GroupOrder", orderLabel, 2, kSortOrders, 0, TRUE);
    tasks.sort1.Init(s, TRUE, OPTID_SORTFIELD, u"Tasks.Sort1", L(718), 7, kSortFields, 4, TRUE);
    tasks.order1.Init(s, TRUE, OPTID_SORTORDER, u"Tasks.Order1", orderLabel, 2, kSortOrders, 0, TRUE);
    tasks.sort2.Init(s, TRUE, OPTID_SORTFIELD, u"Tasks.Sort2", L(719), 7, kSortFields, 2, TRUE);
    tasks.order2.Init(s, TRUE, OPTID_SORTORDER, u"Tasks.Order2", orderLabel, 2, kSortOrders, 1, TRUE);
    tasks.sort3.Init(s, TRUE, OPTID_SORTFIELD, u"Tasks.Sort3", L(719), 7, kSortFields, 1, TRUE);
    tasks.order3.Init(s, TRUE, OPTID_SORTORDER, u"Tasks.Order3", orderLabel, 2, kSortOrders, 1, TRUE);
    tasks.categories.Init(s, TRUE, id, u"Tasks.Categories", nullptr, nullptr, FALSE, FALSE);
    tasks.noCategories.Init(s, TRUE, id, u"Tasks.NoCategories", nullptr, 0, TRUE);
    tasks.categoriesExp.Init(s, TRUE, id, u"Tasks.CategoriesExp", nullptr, nullptr, FALSE, FALSE);
    tasks.groupExp.InitRange(s, TRUE, id, u"Tasks.GroupExp", nullptr, 0, 0xFFFFFFFFu, 0, TRUE);

    // The preview's place by the device and its screen.
    CDeviceInfo ownDevice;
    CDeviceInfo* device = sources.deviceInfo ? sources.deviceInfo : &ownDevice;
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    const bool small = width < 240 || height < 240;
    const COptionChoice* positions = kPreviewPositions;
    int positionCount = 4;
    DWORD position = 0;
    if (device->IsSmartphone() && height < width) {
        positions = kPreviewPositions + 2;  // left and right
        positionCount = 2;
        position = 3;
    } else if (small) {
        positionCount = 2;  // above and below
    } else if (!device->IsSmartphone() && width == 320 && height == 320) {
        position = 3;
    }
    month.preview.Init(s, TRUE, id, u"Month.Preview", L(13011), 1, TRUE);
    month.textSize.Init(s, TRUE, size, u"Month.TextSize", L(13012), monthSizes.Count(), monthSizes.Rows(), 7, TRUE);
    month.days.InitRange(s, TRUE, id, u"Month.Days", nullptr, 0, 255, 0, TRUE);
    month.firstDayOfWeek.Init(s, TRUE, OPTID_DAYOFWEEK, u"Month.1stDayOfWeek", L(515), kFirstDayMask, 0, FALSE, TRUE);
    month.display.Init(s, TRUE, id, u"Month.Display", L(13007), 7, kMonthDisplays, 2, TRUE);
    month.tasks.Init(s, TRUE, id, u"Month.Tasks", L(4121), 1, TRUE);
    month.completedTasks.Init(s, TRUE, id, u"Month.CompletedTasks", L(4122), 1, TRUE);
    month.overdueTasks.Init(s, TRUE, id, u"Month.OverdueTasks", L(3722), 1, TRUE);
    month.undatedTasks.Init(s, TRUE, id, u"Month.UndatedTasks", L(3723), 1, TRUE);
    month.goToView.InitRange(s, TRUE, id, u"Month.GoToView", L(13008), 0, 9999, 2, TRUE);
    month.prevPosn.Init(s, TRUE, id, u"Month.PrevPosn", L(13009), positionCount, positions, position, TRUE);
    month.prevIcons.Init(s, TRUE, id, u"Month.PrevIcons", L(3726), 1, TRUE);
    month.titleDate.Init(s, TRUE, id, u"Month.TitleDate", nullptr, DatePictureDefault(DATEPIC_STYLE_MONTH_YEAR), FALSE,
                         TRUE);
    month.wkNumbers.Init(s, TRUE, id, u"Month.WkNumbers", L(528), 0, TRUE);
    month.smtwrfs.InitRange(s, TRUE, id, u"Month.SMTWRFS", nullptr, 0, 3, 0, TRUE);
    month.categories.Init(s, TRUE, id, u"Month.Categories", nullptr, nullptr, FALSE, FALSE);
    month.noCategories.Init(s, TRUE, id, u"Month.NoCategories", nullptr, 0, TRUE);

    today.textSize.Init(s, TRUE, size, u"Today.TextSize", L(441), sizeCount, sizeRows, 8, TRUE);
    today.textBold.Init(s, TRUE, id, u"Today.TextBold", L(1602), 0, TRUE);
    today.timeline.Init(s, TRUE, size, u"Today.Timeline", L(3727), 1, TRUE);
    today.compressed.Init(s, TRUE, id, u"Today.Compressed", L(4114), 0, TRUE);
    today.tasks.Init(s, TRUE, id, u"Today.Tasks", L(4121), 1, TRUE);
    today.completedTasks.Init(s, TRUE, id, u"Today.CompletedTasks", L(4122), 1, TRUE);
    today.overdueTasks.Init(s, TRUE, id, u"Today.OverdueTasks", L(3722), 1, TRUE);
    today.undatedTasks.Init(s, TRUE, id, u"Today.UndatedTasks", L(3723), 1, TRUE);
    today.wrapAppts.Init(s, TRUE, id, u"Today.WrapAppts", L(3724), 1, TRUE);
    today.wrapTasks.Init(s, TRUE, id, u"Today.WrapTasks", L(3725), 1, TRUE);
    today.categories.Init(s, TRUE, id, u"Today.Categories", nullptr, nullptr, FALSE, FALSE);
    today.noCategories.Init(s, TRUE, id, u"Today.NoCategories", nullptr, 0, TRUE);

    hourlyDay.begin.Init(s, TRUE, id, u"HourlyDay.Begin", L(2120), morning.Count(), morning.Rows(), 0, TRUE);
    hourlyDay.end.Init(s, TRUE, id, u"HourlyDay.End", L(2121), evening.Count(), evening.Rows(), 24, TRUE);
    hourlyDay.workBegin.Init(s, TRUE, id, u"HourlyDay.WorkBegin", L(2122), morning.Count(), morning.Rows(), 6, TRUE);
    hourlyDay.workEnd.Init(s, TRUE, id, u"HourlyDay.WorkEnd", L(2123), evening.Count(), evening.Rows(), 18, TRUE);
    hourlyDay.limit.Init(s, TRUE, id, u"HourlyDay.Limit", L(3728), 1, TRUE);
    hourlyDay.resolution.Init(s, TRUE, id, u"HourlyDay.Resolution", L(3729), 6, kResolutions, 30, TRUE);
    hourlyDay.altTimeZoneOn.Init(s, TRUE, id, u"HourlyDay.AltTimeZoneOn", L(3730), 0, TRUE);
    hourlyDay.altTimeZone.InitRange(s, TRUE, id, u"HourlyDay.AltTimeZone", L(3731), 0, 99999, 0, FALSE);
    hourlyDay.categories.Init(s, TRUE, id, u"HourlyDay.Categories", nullptr, nullptr, FALSE, FALSE);
    hourlyDay.noCategories.Init(s, TRUE, id, u"HourlyDay.NoCategories", nullptr, 0, TRUE);

    contacts.textSize.Init(s, TRUE, size, u"Contacts.TextSize", L(441), sizeCount, sizeRows, 9, TRUE);
    contacts.textBold.Init(s, TRUE, id, u"Contacts.TextBold", L(1602), 1, TRUE);
    contacts.pictureBar.Init(s, TRUE, id, u"Contacts.PictureBar", L(3800), 1, TRUE);
    contacts.categories.Init(s, TRUE, id, u"Contacts.Categories", nullptr, nullptr, FALSE, FALSE);
    contacts.noCategories.Init(s, TRUE, id, u"Contacts.NoCategories", nullptr, 0, TRUE);
    contacts.smartSearch.Init(s, TRUE, id, u"Contacts.SmartSearch", L(14110), 0, TRUE);
    contacts.exSrch1.Init(s, TRUE, id, u"Contacts.ExSrch1", L(14109), 10, kContactSearchFields, 1, TRUE);
    contacts.exSrch2.Init(s, TRUE, id, u"Contacts.ExSrch2", L(14109), 10, kContactSearchFields, 3, TRUE);
    contacts.exSrch3.Init(s, TRUE, id, u"Contacts.ExSrch3", L(14109), 10, kContactSearchFields, 0, TRUE);
    contacts.oneTouchDial.Init(s, TRUE, id, u"Contacts.OneTouchDial", L(14600), device->HasPhone() ? 1 : 0, TRUE);
    contacts.compressed.Init(s, TRUE, id, u"Contacts.Compressed", L(4114), 0, TRUE);

    search.textSize.Init(s, TRUE, size, u"Search.TextSize", L(441), sizeCount, sizeRows, 9, TRUE);
    search.textBold.Init(s, TRUE, id, u"Search.TextBold", L(1602), 1, TRUE);
    search.type.Init(s, TRUE, id, u"Search.Type", L(14502), 2, kSearchTypes, 0, TRUE);
    search.items.InitRange(s, TRUE, id, u"Search.Items", nullptr, 1, 7, 7, TRUE);
}

DWORD CAppOptions::GetExtraSearchField(int which) const {
    const COptionDword* field = nullptr;
    switch (which) {
        case 0: field = &contacts.exSrch1; break;
        case 1: field = &contacts.exSrch2; break;
        case 2: field = &contacts.exSrch3; break;
        default: return 0;
    }
    const DWORD choice = field->GetCurrent();
    return choice < 10 ? kExtraSearchProperties[choice] : 0;
}

BOOL CAppOptions::IsExtraSearchField(DWORD propertyId) const {
    for (int which = 0; which < 3; ++which)
        if (GetExtraSearchField(which) == propertyId) return TRUE;
    return FALSE;
}

DWORD CAppOptions::SetTipShown(DWORD bits) {
    const DWORD old = app.userTips.GetCurrent();
    app.userTips.SetCurrent(old | bits);
    return old;
}

BOOL CAppOptions::IsTipShown(DWORD bits) const { return (app.userTips.GetCurrent() & bits) != 0; }

CAppOptions::InputModeSettings CAppOptions::GetInputModeSettings() const {
    DWORD preference = app.inputModePref.GetCurrent();
    if (preference > 8) preference = 0;
    const bool lastPredictive = app.inputModeLast.GetCurrent() == 3;
    InputModeSettings settings{};
    // Rows of three: multi-press, predictive, the last used; within each
    // none, the first letter and every word's first letter in capitals.
    const DWORD row = preference / 3;
    const DWORD capitals = preference % 3;
    settings.inputMode = row == 0 ? 0 : row == 1 ? 1 : (lastPredictive ? 1 : 0);
    settings.upcase = capitals >= 1 ? 1 : 0;
    settings.upcaseWords = capitals == 2 ? 1 : 0;
    return settings;
}

void CAppOptions::RememberInputMode(DWORD inputMode) { app.inputModeLast.SetCurrent(LOWORD(inputMode) == 1 ? 3 : 0); }
