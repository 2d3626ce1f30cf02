/*
 * Declares the program's options, giving each its key, label, permitted values and default, and
 * then has the stored values loaded. RegisterKeys drives this by calling the three Register
 * methods in turn; they draw on the sources member, which must be filled beforehand, for views,
 * fonts, the picture folder, the screen and the device. Choice lists are either constant tables or
 * lists built on the spot from formatted texts. The remaining methods interpret a few stored
 * numbers for callers: extra contact search fields, tips already shown and the text input mode.
 * The set is saved when the object is destroyed.
 */
#include "options/AppOptions.h"

#include <memory>
#include <vector>

#include "platform/crt.h"
#include "platform/kernel.h"
#include "platform/locale.h"
#include "platform/user.h"
#include "utilities/DateText.h"
#include "utilities/DeviceInfo.h"
#include "utilities/ResourceIds.h"

namespace {

// Labels are language-module strings; "no label" is null.
const WCHAR* L(UINT stringId) { return OptionString(stringId); }

// Each row holds the stored value, the number of its label string and a ready-made text, null
// here. Init takes the row count as a separate argument, so a row added to one of these tables
// also needs the count changed where the table is registered. Defaults are given as values, not
// positions: Tasks.Grouping has nine rows and the default 11.
constexpr COptionChoice kWeekRules[] = {{0, IDS_WEEK_RULE_ISO, nullptr},
                                        {1, IDS_WEEK_RULE_JANUARY_1, nullptr},
                                        {2, IDS_WEEK_RULE_FOUR_DAYS, nullptr},
                                        {3, IDS_WEEK_RULE_FULL_WEEK, nullptr}};
constexpr COptionChoice kPastAppointments[] = {{0, IDS_HIDE, nullptr}, {1, IDS_SHOW, nullptr}};
// Sort fields of the task lists (the sort keys of the task wrapper).
constexpr COptionChoice kSortFields[] = {{0, IDS_NONE, nullptr},
                                         {4, IDS_FIELD_COMPLETION, nullptr},
                                         {1, IDS_FIELD_SUBJECT, nullptr},
                                         {2, IDS_FIELD_DUE_DATE, nullptr},
                                         {3, IDS_FIELD_START_DATE, nullptr},
                                         {5, IDS_FIELD_PRIORITY, nullptr},
                                         {6, IDS_FIELD_SENSITIVITY, nullptr}};
// Ascending is 1 and descending 0, although ascending is listed first; the defaults of the order
// options use these values.
constexpr COptionChoice kSortOrders[] = {{1, IDS_SORT_ASCENDING, nullptr}, {0, IDS_SORT_DESCENDING, nullptr}};
// Values 1 to 6 name the same fields as in kSortFields. 7, 10 and 11 exist only here, and there is
// no row for 0, so the two tables can't stand in for each other.
constexpr COptionChoice kTaskGroupings[] = {
    {11, IDS_ALL_TASKS, nullptr},           {10, IDS_FIELD_CATEGORY, nullptr},   {4, IDS_FIELD_COMPLETION, nullptr},
    {5, IDS_FIELD_PRIORITY, nullptr},       {2, IDS_FIELD_DUE_DATE, nullptr},    {3, IDS_FIELD_START_DATE, nullptr},
    {7, IDS_FIELD_DATE_COMPLETED, nullptr}, {6, IDS_FIELD_SENSITIVITY, nullptr}, {1, IDS_FIELD_SUBJECT, nullptr}};
// The values are laid out in threes, and GetInputModeSettings takes them apart by dividing by 3:
// the quotient picks multi-press, predictive or last used, the remainder the capitals. 5 is
// predictive (5 / 3 = 1) with word capitals (5 % 3 = 2). Renumbering a row breaks that arithmetic.
constexpr COptionChoice kInputModes[] = {
    {0, IDS_INPUT_MULTIPRESS_LOWER, nullptr},         {1, IDS_INPUT_MULTIPRESS_FIRST_CAPITAL, nullptr},
    {2, IDS_INPUT_MULTIPRESS_WORD_CAPITALS, nullptr}, {3, IDS_INPUT_PREDICTIVE_LOWER, nullptr},
    {4, IDS_INPUT_PREDICTIVE_FIRST_CAPITAL, nullptr}, {5, IDS_INPUT_PREDICTIVE_WORD_CAPITALS, nullptr},
    {6, IDS_INPUT_LAST_USED_LOWER, nullptr},          {7, IDS_INPUT_LAST_USED_FIRST_CAPITAL, nullptr},
    {8, IDS_INPUT_LAST_USED_WORD_CAPITALS, nullptr}};
// The value is an index into kExtraSearchProperties, while the row order is only the order in the
// list. A row may be moved, but changing its value would pair the label with another contact
// property.
constexpr COptionChoice kContactSearchFields[] = {{0, IDS_NONE, nullptr},
                                                  {1, IDS_SEARCH_COMPANY, nullptr},
                                                  {8, IDS_SEARCH_ACCOUNT, nullptr},
                                                  {9, IDS_SEARCH_CUSTOMER_ID, nullptr},
                                                  {3, IDS_SEARCH_WORK_CITY, nullptr},
                                                  {7, IDS_SEARCH_WORK_STATE, nullptr},
                                                  {5, IDS_SEARCH_WORK_ZIP, nullptr},
                                                  {2, IDS_SEARCH_HOME_CITY, nullptr},
                                                  {6, IDS_SEARCH_HOME_STATE, nullptr},
                                                  {4, IDS_SEARCH_HOME_ZIP, nullptr}};
constexpr COptionChoice kUpdates[] = {
    {0, IDS_OFF, nullptr}, {1, IDS_UPDATES_WEEKLY, nullptr}, {2, IDS_UPDATES_MONTHLY, nullptr}};
// 1 and 2 mean the same here and in kIndicatorColors; 0 is the standard colours here and off
// there.
constexpr COptionChoice kTextColors[] = {
    {0, IDS_COLORS_STANDARD, nullptr}, {1, IDS_COLORS_BY_BUSY_STATUS, nullptr}, {2, IDS_COLORS_BY_CATEGORY, nullptr}};
constexpr COptionChoice kIndicatorColors[] = {
    {0, IDS_OFF, nullptr}, {1, IDS_COLORS_BY_BUSY_STATUS, nullptr}, {2, IDS_COLORS_BY_CATEGORY, nullptr}};
constexpr COptionChoice kWeekTimelines[] = {{0, IDS_BUSY_BAR_NONE, nullptr},
                                            {3, IDS_BUSY_BAR_EACH_DAY, nullptr},
                                            {1, IDS_BUSY_BAR_TOP, nullptr},
                                            {2, IDS_BUSY_BAR_BOTTOM, nullptr}};
constexpr COptionChoice kWeekDatePositions[] = {{0, IDS_DATE_POSITION_TOP_LEFT, nullptr},
                                                {1, IDS_DATE_POSITION_BOTTOM_RIGHT, nullptr}};
// The stored values don't follow the row order, so a new row needs an unused value, 7 being the
// next, wherever it is placed.
constexpr COptionChoice kMonthDisplays[] = {
    {6, IDS_DAY_CONTENTS_TEXT, nullptr},           {1, IDS_DAY_CONTENTS_BUSY_BAR, nullptr},
    {5, IDS_DAY_CONTENTS_ITEM_ICONS, nullptr},     {2, IDS_DAY_CONTENTS_ITEM_COUNTS, nullptr},
    {3, IDS_DAY_CONTENTS_CATEGORY_ICONS, nullptr}, {4, IDS_DAY_CONTENTS_ALL_CATEGORY_ICONS, nullptr},
    {0, IDS_DAY_CONTENTS_NOTHING, nullptr}};
// The value is the length of the slot in minutes.
constexpr COptionChoice kResolutions[] = {
    {5, IDS_TIME_SLOT_5_MINUTES, nullptr},   {6, IDS_TIME_SLOT_6_MINUTES, nullptr},
    {10, IDS_TIME_SLOT_10_MINUTES, nullptr}, {15, IDS_TIME_SLOT_15_MINUTES, nullptr},
    {30, IDS_TIME_SLOT_30_MINUTES, nullptr}, {60, IDS_TIME_SLOT_1_HOUR, nullptr}};
constexpr COptionChoice kSearchTypes[] = {{0, IDS_MATCH_ANYWHERE, nullptr}, {1, IDS_MATCH_AT_START, nullptr}};
// Where the Month view puts its preview: 0 below, 1 above, 2 left, 3 right.
constexpr COptionChoice kPreviewPositions[] = {{1, IDS_PREVIEW_ABOVE, nullptr},
                                               {0, IDS_PREVIEW_BELOW, nullptr},
                                               {2, IDS_PREVIEW_LEFT, nullptr},
                                               {3, IDS_PREVIEW_RIGHT, nullptr}};

// Contact record properties of the extra search fields, by choice value.
constexpr DWORD kExtraSearchProperties[10] = {0,          0x008A001F, 0x00D2001F, 0x00C2001F, 0x00D4001F,
                                              0x00C4001F, 0x00D3001F, 0x00C3001F, 0x00AB001F, 0x00A9001F};

// Days of the week offered as the first day: Sunday, Monday and Saturday.
constexpr DWORD kFirstDayMask = 0x43;
// In minutes: 31 * 24 * 60 = 44640. It is passed for the appointment and all-day reminders; the
// task reminder is registered without it.
constexpr DWORD kDurationMaximum = 44640;  // 31 days

// A choice table whose rows own their texts.
struct TextChoices {
    // The two vectors run in parallel, one entry each per Add, so that rows[i] always belongs to
    // texts[i].
    std::vector<CeString> texts;
    std::vector<COptionChoice> rows;
    // The row's text stays null for now: a later push_back may move the strings in memory, and a
    // pointer taken here could dangle.
    void Add(DWORD value, const CeString& text) {
        texts.push_back(text);
        rows.push_back(COptionChoice{value, 0, nullptr});
    }
    // The rows point at the texts once every text is in place.
    const COptionChoice* Rows() {
        // Sets all pointers afresh on each call, so calling it twice does no harm, but an Add
        // after it can leave the earlier pointers dangling until Rows is called again. The rows
        // last only as long as this object.
        for (size_t i = 0; i < rows.size(); ++i) rows[i].text = texts[i].c_str();
        return rows.data();
    }
    int Count() const { return static_cast<int>(rows.size()); }
};

// Text sizes `first` to `last` points, each as IDS_POINT_SIZE_FORMAT formats it.
TextChoices TextSizes(const COptionSet& set, int first, int last) {
    // Both ends are included: 6 to 12 gives seven rows. The size in points is the stored value as
    // well as the number in the label.
    TextChoices choices;
    for (int size = first; size <= last; ++size) {
        CeString text;
        text.Format(set.GetString(IDS_POINT_SIZE_FORMAT), size);
        choices.Add(static_cast<DWORD>(size), text);
    }
    return choices;
}

// Hours as the user locale shows an hour alone ("9 AM"); 24 as midnight.
TextChoices Hours(int first, int last) {
    // Both ends are included, so Hours(12, 24) gives 13 rows with the values 12 to 24.
    TextChoices choices;
    for (int hour = first; hour <= last; ++hour) {
        SYSTEMTIME t{};
        t.wYear = 2000;
        t.wMonth = 1;
        t.wDay = 1;
        // SYSTEMTIME knows hours 0 to 23 only, so 24 is formatted as hour 0, while the row keeps
        // the value 24 and stays distinct from the start of the day.
        t.wHour = static_cast<WORD>(hour % 24);
        WCHAR text[12];
        // GetTimeFormatW returns 0 when it fails, also when the text does not fit in 12
        // characters. The row is then kept with an empty label, so no hour drops out of the list.
        if (GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOMINUTESORSECONDS, &t, nullptr, text, 12) == 0) text[0] = 0;
        choices.Add(static_cast<DWORD>(hour), text);
    }
    return choices;
}

}  // namespace

// The body runs before the option members are destroyed, so their values can still be read for
// saving.
CAppOptions::~CAppOptions() { Save(); }

// Looks at the disk at the moment of the call and returns an empty string when none of the three
// files exists.
CeString CAppOptions::PictureFileDefault(const WCHAR* name) const {
    // The first of name.bmp, name.jpg, name.gif in the Images folder.
    for (const WCHAR* extension : {u"bmp", u"jpg", u"gif"}) {
        CeString path;
        // No separator is added between folder and name, which is why imagesFolder must end with a
        // backslash.
        path.Format(u"%s%s.%s", sources.imagesFolder.c_str(), name, extension);
        if (GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES) return path;
    }
    return CeString();
}

// If the picture can't be built the default is an empty text rather than whatever the
// uninitialised buffer held.
CeString CAppOptions::DatePictureDefault(int style) const {
    WCHAR picture[256];
    if (!BuildDatePicture(style, picture, 256, FALSE, FALSE)) picture[0] = 0;
    return CeString(picture);
}

// Needs sources filled first, because the Register methods read them right away. Load goes last,
// when the keys have their defaults and limits, and its result is what the caller gets.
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
    // Start hours come from 0 to 11 and end hours from 12 to 24, so whichever rows are picked the
    // end lies after the start; the closest pair is 11 and 12. Four options share the two lists.
    // Both are locals, whose rows and texts are gone when this method returns.
    TextChoices morning = Hours(0, 11);
    TextChoices evening = Hours(12, 24);
    const COptionChoice* morningRows = morning.Rows();
    const COptionChoice* eveningRows = evening.Rows();

    // The 4 is the number of rows in kWeekRules, and the 1 after the table is the default value.
    cal.weekOne.Init(s, TRUE, id, u"Cal.WeekOne", L(IDS_OPT_WEEK_NUMBERING), 4, kWeekRules, 1, TRUE);
    cal.firstDayOfWeek.Init(s, TRUE, OPTID_DAYOFWEEK, u"Cal.1stDayOfWeek", L(IDS_OPT_FIRST_DAY_OF_WEEK), kFirstDayMask,
                            0, FALSE, TRUE);
    // The defaults are hours of the 24-hour clock: the day runs from 6 to 20 and work from 8 to
    // 17, so working time starts out inside the day. The choices alone don't force that, since
    // work may be set to start at 5 while the day starts at 6.
    cal.hrStatBegin.Init(s, TRUE, id, u"Cal.HrStatBegin", L(IDS_OPT_DAY_STARTS_AT), morning.Count(), morningRows, 6,
                         TRUE);
    cal.hrStatEnd.Init(s, TRUE, id, u"Cal.HrStatEnd", L(IDS_OPT_DAY_ENDS_AT), evening.Count(), eveningRows, 20, TRUE);
    cal.hrStatWorkBegin.Init(s, TRUE, id, u"Cal.HrStatWorkBegin", L(IDS_OPT_WORK_STARTS_AT), morning.Count(),
                             morningRows, 8, TRUE);
    cal.hrStatWorkEnd.Init(s, TRUE, id, u"Cal.HrStatWorkEnd", L(IDS_OPT_WORK_ENDS_AT), evening.Count(), eveningRows, 17,
                           TRUE);
    cal.hrStatDivisions.Init(s, TRUE, id, u"Cal.HrStatDivisions", L(IDS_OPT_BUSY_BAR_HOUR_LINES), 1, TRUE);
    cal.pastAppts.Init(s, TRUE, id, u"Cal.PastAppts", L(IDS_OPT_EARLIER_APPOINTMENTS), 2, kPastAppointments, 1, TRUE);
    cal.showEvents.Init(s, TRUE, id, u"Cal.ShowEvents", L(IDS_OPT_BIRTHDAYS), 0, TRUE);

    icon.reminder.Init(s, TRUE, id, u"Icon.Reminder", L(IDS_OPT_REMINDER_ICON), 1, TRUE);
    icon.recurring.Init(s, TRUE, id, u"Icon.Recurring", L(IDS_OPT_RECURRENCE_ICON), 1, TRUE);
    icon.attendees.Init(s, TRUE, id, u"Icon.Attendees", L(IDS_OPT_ATTENDEES_ICON), 1, TRUE);
    icon.note.Init(s, TRUE, id, u"Icon.Note", L(IDS_OPT_NOTES_ICON), 1, TRUE);
    icon.conflict.Init(s, TRUE, id, u"Icon.Conflict", L(IDS_OPT_CONFLICT_ICON), 1, TRUE);
    icon.sensitivity.Init(s, TRUE, id, u"Icon.Sensitivity", L(IDS_OPT_PRIVATE_ICON), 1, TRUE);
    icon.priority.Init(s, TRUE, id, u"Icon.Priority", L(IDS_OPT_PRIORITY_ICON), 1, TRUE);
    icon.teamTask.Init(s, TRUE, id, u"Icon.TeamTask", L(IDS_OPT_ASSIGNED_TASK_ICON), 1, TRUE);
    icon.hyperlink.Init(s, TRUE, id, u"Icon.Hyperlink", L(IDS_OPT_LINK_ICON), 1, TRUE);

    CeString orderLabel;
    // The two leading spaces indent the order's label under that of the sort field it belongs to.
    orderLabel.Format(u"  %s", GetString(IDS_OPT_SORT_ORDER));
    // The default order is completion descending, then due date ascending, then subject ascending.
    // The Tasks view registers the same three defaults under its own keys.
    calTask.sort1.Init(s, TRUE, OPTID_SORTFIELD, u"CalTask.Sort1", L(IDS_OPT_SORT_BY), 7, kSortFields, 4, TRUE);
    calTask.order1.Init(s, TRUE, OPTID_SORTORDER, u"CalTask.Order1", orderLabel, 2, kSortOrders, 0, TRUE);
    calTask.sort2.Init(s, TRUE, OPTID_SORTFIELD, u"CalTask.Sort2", L(IDS_OPT_THEN_BY), 7, kSortFields, 2, TRUE);
    calTask.order2.Init(s, TRUE, OPTID_SORTORDER, u"CalTask.Order2", orderLabel, 2, kSortOrders, 1, TRUE);
    calTask.sort3.Init(s, TRUE, OPTID_SORTFIELD, u"CalTask.Sort3", L(IDS_OPT_THEN_BY), 7, kSortFields, 1, TRUE);
    calTask.order3.Init(s, TRUE, OPTID_SORTORDER, u"CalTask.Order3", orderLabel, 2, kSortOrders, 1, TRUE);

    // Reminders go in pairs, an unlabelled on switch and a labelled duration in minutes. The
    // default durations are 480 (8 hours) for tasks, 15 for appointments and 1080 (18 hours) for
    // all-day events.
    rmd.taskOn.Init(s, TRUE, OPTID_REMINDER_ON, u"Rmd.TaskOn", nullptr, 1, FALSE);
    rmd.task.Init(s, TRUE, id, u"Rmd.Task", L(IDS_TASKS), 480, L(IDS_NONE), TRUE, L(IDS_OPT_TASK_REMINDER));
    rmd.apptOn.Init(s, TRUE, OPTID_REMINDER_ON, u"Rmd.ApptOn", nullptr, 1, TRUE);
    // This option also lends its texts to the appointment preview, which formats the reminder's
    // duration through rmd.appt.
    rmd.appt.Init(s, TRUE, id, u"Rmd.Appt", IDS_APPOINTMENTS, 15, L(IDS_NONE), TRUE, L(IDS_OPT_APPOINTMENT_REMINDER),
                  kDurationMaximum);
    rmd.eventOn.Init(s, TRUE, OPTID_REMINDER_ON, u"Rmd.EventOn", nullptr, 1, TRUE);
    rmd.event.Init(s, TRUE, id, u"Rmd.Event", IDS_ALL_DAY_EVENTS, 1080, L(IDS_NONE), TRUE, L(IDS_OPT_ALL_DAY_REMINDER),
                   kDurationMaximum);
}

void CAppOptions::RegisterApplication() {
    COptionSet* s = this;
    const int id = OPTID_DEFAULT;
    // A device object is made only when the application supplied none. The unique_ptr keeps it
    // alive to the end of the method, as the default of the navigation bar asks it later on.
    std::unique_ptr<CDeviceInfo> ownDevice;
    CDeviceInfo* device = sources.deviceInfo;
    if (!device) {
        ownDevice = std::make_unique<CDeviceInfo>();
        device = ownDevice.get();
    }

    // An array of borrowed pointers for Init; sources.fontFamilies must not change while it is in
    // use.
    std::vector<const WCHAR*> families;
    for (const CeString& family : sources.fontFamilies) families.push_back(family.c_str());
    app.font.Init(s, TRUE, OPTID_FONT, u"App.Font", L(IDS_OPT_FONT), families.data(), static_cast<int>(families.size()),
                  sources.fontFace, TRUE);
    // InitRange takes the lowest value, the highest and then the default: here 0 to 5000, starting
    // at 1500.
    app.splashDelay.InitRange(s, TRUE, id, u"App.SplashDelay", nullptr, 0, 5000, 1500, TRUE);
    app.updates.Init(s, TRUE, id, u"App.Updates", L(IDS_OPT_CHECK_FOR_UPDATES), 3, kUpdates, 0, TRUE);
    app.cleartype.Init(s, TRUE, id, u"App.Cleartype", L(IDS_OPT_CLEARTYPE), 1, TRUE);
    // The range starts at 1, which leaves 0 free to mean the last view used in App.ViewStartup.
    // The default 3 is Week in the default order table.
    app.viewLast.InitRange(s, TRUE, id, u"App.ViewLast", nullptr, 1, 9999, 3, TRUE);
    app.viewMenu.Init(s, TRUE, OPTID_VIEWMENU, u"App.ViewMenu", L(IDS_OPT_VIEWS_MENU_ON_LEFT), 1, TRUE);

    // 0 (the last view shown), then every view of the order table by name.
    TextChoices startup;
    startup.Add(0, GetString(IDS_LAST_VIEW_USED));
    // A view's own name wins; the string number serves only when that name is empty.
    for (const CAppViewChoice& view : sources.views)
        startup.Add(static_cast<DWORD>(view.viewId),
                    view.name.IsEmpty() ? CeString(GetString(view.nameStringId)) : view.name);
    // Rows is called only now, after the last Add, since adding could move the texts it points at.
    app.viewStartup.Init(s, TRUE, id, u"App.ViewStartup", L(IDS_OPT_STARTUP_VIEW), startup.Count(), startup.Rows(), 0,
                         TRUE);
    // The default is the text form of the table that filled the startup list, so sources.views and
    // sources.viewOrderText must describe the same order.
    app.viewOrder.Init(s, TRUE, id, u"App.ViewOrder", nullptr, sources.viewOrderText, FALSE, FALSE);
    app.asDefCalendar.Init(s, TRUE, id, u"App.AsDefCalendar", L(IDS_OPT_DEFAULT_CALENDAR), 0, TRUE);
    app.asDefContacts.Init(s, TRUE, id, u"App.AsDefContacts", L(IDS_OPT_DEFAULT_CONTACTS), 0, TRUE);
    app.asDefTasks.Init(s, TRUE, id, u"App.AsDefTasks", L(IDS_OPT_DEFAULT_TASKS), 0, TRUE);
    app.textColors.Init(s, TRUE, id, u"App.TextColors", L(IDS_OPT_APPOINTMENT_TEXT_COLOR), 3, kTextColors, 0, TRUE);
    app.indicatorColors.Init(s, TRUE, id, u"App.IndicatorColors", L(IDS_OPT_INDICATOR_BAR), 3, kIndicatorColors, 0,
                             TRUE);
    app.datePickFocus.Init(s, TRUE, id, u"App.DatePickFocus", nullptr, 1, TRUE);
    app.applyFilterOnNew.Init(s, TRUE, id, u"App.ApplyFilterOnNew", L(IDS_OPT_FILTER_NEW_ITEMS), 0, TRUE);
    app.autoSaveText.Init(s, TRUE, id, u"App.AutoSaveText", L(IDS_OPT_AUTO_SAVE_TEXT), 0, TRUE);
    // The default subjects and locations are strings looked up by number, like the labels, so they
    // follow the program's language.
    app.apptSubj.Init(s, TRUE, id, u"App.ApptSubj", nullptr, GetString(IDS_DEFAULT_APPOINTMENT_SUBJECTS), FALSE, FALSE);
    app.apptLocn.Init(s, TRUE, id, u"App.ApptLocn", nullptr, GetString(IDS_DEFAULT_APPOINTMENT_LOCATIONS), FALSE,
                      FALSE);
    app.taskSubj.Init(s, TRUE, id, u"App.TaskSubj", nullptr, GetString(IDS_DEFAULT_TASK_SUBJECTS), FALSE, FALSE);
    app.prvTextBold.Init(s, TRUE, id, u"App.PrvTextBold", L(IDS_OPT_BOLD_TEXT), 0, TRUE);
    app.prvHdrBold.Init(s, TRUE, id, u"App.PrvHdrBold", L(IDS_OPT_BOLD_HEADINGS), 0, TRUE);
    app.confirmOnDelete.Init(s, TRUE, id, u"App.ConfirmOnDelete", L(IDS_OPT_CONFIRM_DELETE), 1, TRUE);
    // Off by default on a smartphone, on for other devices.
    app.ppcNavBar.Init(s, TRUE, id, u"App.PPCNavBar", L(IDS_OPT_NAVIGATION_BAR), device->IsSmartphone() ? 0 : 1, TRUE);
    // Larger preview text on the 128 and 131 dpi screens.
    const DWORD previewSize = sources.screenDpi == 128 || sources.screenDpi == 131 ? 11 : 9;
    // Both possible defaults, 9 and 11, lie within 8 to 12. The test above is for exactly 128 or
    // 131 dpi, so a denser screen of 192 dpi still starts at 9.
    app.previewSize.InitRange(s, TRUE, id, u"App.PreviewSize", L(IDS_OPT_PREVIEW_TEXT_SIZE), 8, 12, previewSize, TRUE);
    // The three picture options default to the path of a file found in the Images folder, or to an
    // empty text when there is none.
    app.imgNoItems.Init(s, TRUE, id, u"App.ImgNoItems", L(IDS_OPT_EMPTY_LIST_PICTURE), PictureFileDefault(u"noitems"),
                        FALSE, TRUE);
    app.imgApptPrv.Init(s, TRUE, id, u"App.ImgApptPrv", L(IDS_OPT_APPOINTMENT_PREVIEW_PICTURE),
                        PictureFileDefault(u"apptbkg"), FALSE, TRUE);
    app.imgTaskPrv.Init(s, TRUE, id, u"App.ImgTaskPrv", L(IDS_OPT_TASK_PREVIEW_PICTURE), PictureFileDefault(u"taskbkg"),
                        FALSE, TRUE);
    // The two defaults work together: 7 means last used with a first capital, and a last mode of 1
    // does not count as predictive, so the program starts out in multi-press with the first letter
    // in capitals.
    app.inputModePref.Init(s, TRUE, id, u"App.InputModePref", L(IDS_OPT_INPUT_MODE), 9, kInputModes, 7, TRUE);
    app.inputModeLast.Init(s, TRUE, id, u"App.InputModeLast", nullptr, 9, kInputModes, 1, TRUE);
    app.iconSet.Init(s, TRUE, id, u"App.IconSet", nullptr, nullptr, FALSE, FALSE);
    app.theme.Init(s, TRUE, id, u"App.Theme", nullptr, nullptr, FALSE, FALSE);
    app.palette.Init(s, TRUE, id, u"App.Palette", nullptr, nullptr, FALSE, FALSE);
    // The full 32-bit range is allowed because the number is a set of flags that SetTipShown adds
    // to; the default 0 means no tip has been shown.
    app.userTips.InitRange(s, TRUE, id, u"App.UserTips", nullptr, 0, 0xFFFFFFFFu, 0, TRUE);
    app.legacyAddins.Init(s, TRUE, id, u"App.LegacyAddins", nullptr, 0, FALSE);
    app.ppcKeyMod.Init(s, TRUE, id, u"App.PPCKeyMod", nullptr, 0, FALSE);
}

void CAppOptions::RegisterViews() {
    COptionSet* s = this;
    const int id = OPTID_DEFAULT;
    const int size = OPTID_SIZE;
    // Sizes 6 to 12 are shared by Week, Agenda, Tasks, Today, Contacts and Search, while Month
    // gets a shorter list of its own, 6 to 9. These lists, like the hours, exist only while this
    // method runs.
    TextChoices sizes = TextSizes(*this, 6, 12);
    const COptionChoice* sizeRows = sizes.Rows();
    const int sizeCount = sizes.Count();
    TextChoices monthSizes = TextSizes(*this, 6, 9);
    TextChoices morning = Hours(0, 11);
    TextChoices evening = Hours(12, 24);
    CeString orderLabel;
    orderLabel.Format(u"  %s", GetString(IDS_OPT_SORT_ORDER));
    // Read once, so that Week and Agenda agree on whether the month or the day goes first in their
    // default date pictures.
    const bool monthFirst = IsMonthBeforeDay(FALSE) != FALSE;

    week.contentSize.Init(s, TRUE, size, u"Week.ContentSize", L(IDS_OPT_TEXT_SIZE), sizeCount, sizeRows, 7, TRUE);
    week.dateSize.Init(s, TRUE, size, u"Week.DateSize", L(IDS_OPT_DATE_SIZE), sizeCount, sizeRows, 7, TRUE);
    week.textBold.Init(s, TRUE, id, u"Week.TextBold", L(IDS_OPT_BOLD_TEXT), 0, TRUE);
    week.dateBold.Init(s, TRUE, id, u"Week.DateBold", L(IDS_OPT_BOLD_DATES), 1, TRUE);
    week.compressed.Init(s, TRUE, id, u"Week.Compressed", L(IDS_OPT_COMPACT_ROWS), 0, TRUE);
    // The busy bar has four settings here, the default 3 being the one for each day; in Agenda and
    // Today the Timeline key is a plain switch.
    week.timeline.Init(s, TRUE, size, u"Week.Timeline", L(IDS_OPT_BUSY_BAR), 4, kWeekTimelines, 3, FALSE);
    week.wkNumbers.Init(s, TRUE, id, u"Week.WkNumbers", L(IDS_OPT_SHOW_WEEK_NUMBERS), 1, TRUE);
    week.tasks.Init(s, TRUE, id, u"Week.Tasks", L(IDS_OPT_SHOW_TASKS), 1, TRUE);
    week.completedTasks.Init(s, TRUE, id, u"Week.CompletedTasks", L(IDS_OPT_COMPLETED_TASKS), 1, TRUE);
    week.overdueTasks.Init(s, TRUE, id, u"Week.OverdueTasks", L(IDS_OPT_OVERDUE_TASKS), 1, TRUE);
    week.undatedTasks.Init(s, TRUE, id, u"Week.UndatedTasks", L(IDS_OPT_UNDATED_TASKS), 1, TRUE);
    week.todayAtTop.Init(s, TRUE, id, u"Week.TodayAtTop", L(IDS_OPT_TODAY_FIRST), 1, TRUE);
    week.topDown.Init(s, TRUE, id, u"Week.TopDown", L(IDS_OPT_FILL_COLUMNS_FIRST), 0, TRUE);
    // The default is a format picture, not a formatted date, and Month.TitleDate starts with the
    // same style.
    week.titleDate.Init(s, TRUE, id, u"Week.TitleDate", nullptr, DatePictureDefault(DATEPIC_STYLE_MONTH_YEAR), FALSE,
                        TRUE);
    week.boxDate.Init(s, TRUE, id, u"Week.BoxDate", nullptr,
                      DatePictureDefault(monthFirst ? DATEPIC_STYLE_WEEKDAY_MONTHDAY : DATEPIC_STYLE_WEEKDAY_DAYMONTH),
                      FALSE, TRUE);
    week.navByWeek.Init(s, TRUE, id, u"Week.NavByWeek", L(IDS_OPT_MOVE_BY_WEEKS), 0, TRUE);
    week.datePos.Init(s, TRUE, id, u"Week.DatePos", L(IDS_OPT_DATE_POSITION), 2, kWeekDatePositions, 0, TRUE);
    week.categories.Init(s, TRUE, id, u"Week.Categories", nullptr, nullptr, FALSE, FALSE);
    week.noCategories.Init(s, TRUE, id, u"Week.NoCategories", nullptr, 0, TRUE);

    // One to seven days may be chosen, with five as the default.
    agenda.days.InitRange(s, TRUE, id, u"Agenda.Days", L(IDS_OPT_DAYS_SHOWN), 1, 7, 5, TRUE);
    agenda.textSize.Init(s, TRUE, size, u"Agenda.TextSize", L(IDS_OPT_TEXT_SIZE), sizeCount, sizeRows, 8, TRUE);
    agenda.dateSize.Init(s, TRUE, size, u"Agenda.DateSize", L(IDS_OPT_DATE_SIZE), sizeCount, sizeRows, 8, TRUE);
    agenda.textBold.Init(s, TRUE, id, u"Agenda.TextBold", L(IDS_OPT_BOLD_TEXT), 0, TRUE);
    agenda.dateBold.Init(s, TRUE, id, u"Agenda.DateBold", L(IDS_OPT_BOLD_DATES), 1, TRUE);
    agenda.compressed.Init(s, TRUE, id, u"Agenda.Compressed", L(IDS_OPT_COMPACT_ROWS), 0, TRUE);
    agenda.timeline.Init(s, TRUE, size, u"Agenda.Timeline", L(IDS_OPT_BUSY_BAR), 1, TRUE);
    agenda.tasks.Init(s, TRUE, id, u"Agenda.Tasks", L(IDS_OPT_SHOW_TASKS), 1, TRUE);
    agenda.completedTasks.Init(s, TRUE, id, u"Agenda.CompletedTasks", L(IDS_OPT_COMPLETED_TASKS), 1, TRUE);
    agenda.overdueTasks.Init(s, TRUE, id, u"Agenda.OverdueTasks", L(IDS_OPT_OVERDUE_TASKS), 1, TRUE);
    agenda.undatedTasks.Init(s, TRUE, id, u"Agenda.UndatedTasks", L(IDS_OPT_UNDATED_TASKS), 1, TRUE);
    agenda.wrapAppts.Init(s, TRUE, id, u"Agenda.WrapAppts", L(IDS_OPT_WRAP_APPOINTMENTS), 1, TRUE);
    agenda.wrapTasks.Init(s, TRUE, id, u"Agenda.WrapTasks", L(IDS_OPT_WRAP_TASKS), 1, TRUE);
    agenda.date.Init(
        s, TRUE, id, u"Agenda.Date", nullptr,
        DatePictureDefault(monthFirst ? DATEPIC_STYLE_FULLWEEKDAY_MONTH_DAY : DATEPIC_STYLE_FULLWEEKDAY_DAY_MONTH),
        FALSE, TRUE);
    agenda.categories.Init(s, TRUE, id, u"Agenda.Categories", nullptr, nullptr, FALSE, FALSE);
    agenda.noCategories.Init(s, TRUE, id, u"Agenda.NoCategories", nullptr, 0, TRUE);

    tasks.textSize.Init(s, TRUE, size, u"Tasks.TextSize", L(IDS_OPT_TEXT_SIZE), sizeCount, sizeRows, 8, TRUE);
    tasks.headerSize.Init(s, TRUE, size, u"Tasks.HeaderSize", L(IDS_OPT_HEADING_SIZE), sizeCount, sizeRows, 8, TRUE);
    tasks.textBold.Init(s, TRUE, id, u"Tasks.TextBold", L(IDS_OPT_BOLD_TEXT), 0, TRUE);
    tasks.headerBold.Init(s, TRUE, id, u"Tasks.HeaderBold", L(IDS_OPT_BOLD_HEADINGS), 1, TRUE);
    tasks.wrap.Init(s, TRUE, id, u"Tasks.Wrap", L(IDS_OPT_WRAP_TEXT), 1, TRUE);
    tasks.compressed.Init(s, TRUE, id, u"Tasks.Compressed", L(IDS_OPT_COMPACT_ROWS), 0, TRUE);
    tasks.showDone.Init(s, TRUE, id, u"Tasks.ShowDone", L(IDS_OPT_SHOW_COMPLETED_TASKS), 1, TRUE);
    tasks.entryBar.Init(s, TRUE, id, u"Tasks.EntryBar", L(IDS_OPT_QUICK_ENTRY_BAR), 0, TRUE);
    // The default 11 is the row for all tasks, so no field groups the list at first.
    // Tasks.GroupOrder starts at 0, descending, as Tasks.Order1 does.
    tasks.grouping.Init(s, TRUE, OPTID_SORTFIELD, u"Tasks.Grouping", L(IDS_OPT_GROUP_BY), 9, kTaskGroupings, 11, TRUE);
    tasks.groupOrder.Init(s, TRUE, OPTID_SORTORDER, u"Tasks.GroupOrder", orderLabel, 2, kSortOrders, 0, TRUE);
    tasks.sort1.Init(s, TRUE, OPTID_SORTFIELD, u"Tasks.Sort1", L(IDS_OPT_SORT_BY), 7, kSortFields, 4, TRUE);
    tasks.order1.Init(s, TRUE, OPTID_SORTORDER, u"Tasks.Order1", orderLabel, 2, kSortOrders, 0, TRUE);
    tasks.sort2.Init(s, TRUE, OPTID_SORTFIELD, u"Tasks.Sort2", L(IDS_OPT_THEN_BY), 7, kSortFields, 2, TRUE);
    tasks.order2.Init(s, TRUE, OPTID_SORTORDER, u"Tasks.Order2", orderLabel, 2, kSortOrders, 1, TRUE);
    tasks.sort3.Init(s, TRUE, OPTID_SORTFIELD, u"Tasks.Sort3", L(IDS_OPT_THEN_BY), 7, kSortFields, 1, TRUE);
    tasks.order3.Init(s, TRUE, OPTID_SORTORDER, u"Tasks.Order3", orderLabel, 2, kSortOrders, 1, TRUE);
    tasks.categories.Init(s, TRUE, id, u"Tasks.Categories", nullptr, nullptr, FALSE, FALSE);
    tasks.noCategories.Init(s, TRUE, id, u"Tasks.NoCategories", nullptr, 0, TRUE);
    tasks.categoriesExp.Init(s, TRUE, id, u"Tasks.CategoriesExp", nullptr, nullptr, FALSE, FALSE);
    // As with App.UserTips the range spans all 32 bits, so no value is refused as too large.
    tasks.groupExp.InitRange(s, TRUE, id, u"Tasks.GroupExp", nullptr, 0, 0xFFFFFFFFu, 0, TRUE);

    // The preview's place by the device and its screen.
    CDeviceInfo ownDevice;
    // The local object stands in when the application gives no device. It must outlive the last
    // use of device, which is the default of Contacts.OneTouchDial near the end.
    CDeviceInfo* device = sources.deviceInfo ? sources.deviceInfo : &ownDevice;
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    // Either side is enough: 176 by 220 counts as small, 240 by 320 does not.
    const bool small = width < 240 || height < 240;
    // All four places are offered and the default is 0, below, unless a case beneath narrows the
    // list or moves the default. Whatever changes here, the default must remain one of the rows
    // offered.
    const COptionChoice* positions = kPreviewPositions;
    int positionCount = 4;
    DWORD position = 0;
    // A smartphone with a wide screen, say 320 by 240, gets left and right only, with right as the
    // default. This test comes first, so a wide smartphone of 220 by 176 lands here and not in the
    // small case. The offset relies on left and right being the last two rows of
    // kPreviewPositions.
    if (device->IsSmartphone() && height < width) {
        positions = kPreviewPositions + 2;  // left and right
        positionCount = 2;
        position = 3;
    } else if (small) {
        // Only the first two rows are kept, and the default stays 0, below, which is among them.
        positionCount = 2;  // above and below
    } else if (!device->IsSmartphone() && width == 320 && height == 320) {
        // A device of another kind with a 320 by 320 screen keeps all four places and merely
        // starts with the preview on the right. A smartphone with that square screen matches no
        // case and starts with it below.
        position = 3;
    }
    month.preview.Init(s, TRUE, id, u"Month.Preview", L(IDS_OPT_PREVIEW), 1, TRUE);
    month.textSize.Init(s, TRUE, size, u"Month.TextSize", L(IDS_OPT_MONTH_TEXT_SIZE), monthSizes.Count(),
                        monthSizes.Rows(), 7, TRUE);
    month.days.InitRange(s, TRUE, id, u"Month.Days", nullptr, 0, 255, 0, TRUE);
    month.firstDayOfWeek.Init(s, TRUE, OPTID_DAYOFWEEK, u"Month.1stDayOfWeek", L(IDS_OPT_FIRST_DAY_OF_WEEK),
                              kFirstDayMask, 0, FALSE, TRUE);
    month.display.Init(s, TRUE, id, u"Month.Display", L(IDS_OPT_DAY_CONTENTS), 7, kMonthDisplays, 2, TRUE);
    month.tasks.Init(s, TRUE, id, u"Month.Tasks", L(IDS_OPT_SHOW_TASKS), 1, TRUE);
    month.completedTasks.Init(s, TRUE, id, u"Month.CompletedTasks", L(IDS_OPT_COMPLETED_TASKS), 1, TRUE);
    month.overdueTasks.Init(s, TRUE, id, u"Month.OverdueTasks", L(IDS_OPT_OVERDUE_TASKS), 1, TRUE);
    month.undatedTasks.Init(s, TRUE, id, u"Month.UndatedTasks", L(IDS_OPT_UNDATED_TASKS), 1, TRUE);
    // The default 2 is Today in the default order table. Unlike App.ViewLast, this range also
    // admits 0.
    month.goToView.InitRange(s, TRUE, id, u"Month.GoToView", L(IDS_OPT_TAPPED_DAY_OPENS), 0, 9999, 2, TRUE);
    month.prevPosn.Init(s, TRUE, id, u"Month.PrevPosn", L(IDS_OPT_PREVIEW_POSITION), positionCount, positions, position,
                        TRUE);
    month.prevIcons.Init(s, TRUE, id, u"Month.PrevIcons", L(IDS_OPT_PREVIEW_ICONS), 1, TRUE);
    month.titleDate.Init(s, TRUE, id, u"Month.TitleDate", nullptr, DatePictureDefault(DATEPIC_STYLE_MONTH_YEAR), FALSE,
                         TRUE);
    month.wkNumbers.Init(s, TRUE, id, u"Month.WkNumbers", L(IDS_OPT_WEEK_NUMBERS), 0, TRUE);
    month.smtwrfs.InitRange(s, TRUE, id, u"Month.SMTWRFS", nullptr, 0, 3, 0, TRUE);
    month.categories.Init(s, TRUE, id, u"Month.Categories", nullptr, nullptr, FALSE, FALSE);
    month.noCategories.Init(s, TRUE, id, u"Month.NoCategories", nullptr, 0, TRUE);

    today.textSize.Init(s, TRUE, size, u"Today.TextSize", L(IDS_OPT_TEXT_SIZE), sizeCount, sizeRows, 8, TRUE);
    today.textBold.Init(s, TRUE, id, u"Today.TextBold", L(IDS_OPT_BOLD_TEXT), 0, TRUE);
    today.timeline.Init(s, TRUE, size, u"Today.Timeline", L(IDS_OPT_TIMELINE), 1, TRUE);
    today.compressed.Init(s, TRUE, id, u"Today.Compressed", L(IDS_OPT_COMPACT_ROWS), 0, TRUE);
    today.tasks.Init(s, TRUE, id, u"Today.Tasks", L(IDS_OPT_SHOW_TASKS), 1, TRUE);
    today.completedTasks.Init(s, TRUE, id, u"Today.CompletedTasks", L(IDS_OPT_COMPLETED_TASKS), 1, TRUE);
    today.overdueTasks.Init(s, TRUE, id, u"Today.OverdueTasks", L(IDS_OPT_OVERDUE_TASKS), 1, TRUE);
    today.undatedTasks.Init(s, TRUE, id, u"Today.UndatedTasks", L(IDS_OPT_UNDATED_TASKS), 1, TRUE);
    today.wrapAppts.Init(s, TRUE, id, u"Today.WrapAppts", L(IDS_OPT_WRAP_APPOINTMENTS), 1, TRUE);
    today.wrapTasks.Init(s, TRUE, id, u"Today.WrapTasks", L(IDS_OPT_WRAP_TASKS), 1, TRUE);
    today.categories.Init(s, TRUE, id, u"Today.Categories", nullptr, nullptr, FALSE, FALSE);
    today.noCategories.Init(s, TRUE, id, u"Today.NoCategories", nullptr, 0, TRUE);

    // These hours are separate from the Cal ones. By default the view covers the whole day, 0 to
    // 24, where 24 is the last evening row, shown as midnight, and work runs from 6 to 18.
    hourlyDay.begin.Init(s, TRUE, id, u"HourlyDay.Begin", L(IDS_OPT_DAY_STARTS_AT), morning.Count(), morning.Rows(), 0,
                         TRUE);
    hourlyDay.end.Init(s, TRUE, id, u"HourlyDay.End", L(IDS_OPT_DAY_ENDS_AT), evening.Count(), evening.Rows(), 24,
                       TRUE);
    hourlyDay.workBegin.Init(s, TRUE, id, u"HourlyDay.WorkBegin", L(IDS_OPT_WORK_STARTS_AT), morning.Count(),
                             morning.Rows(), 6, TRUE);
    hourlyDay.workEnd.Init(s, TRUE, id, u"HourlyDay.WorkEnd", L(IDS_OPT_WORK_ENDS_AT), evening.Count(), evening.Rows(),
                           18, TRUE);
    hourlyDay.limit.Init(s, TRUE, id, u"HourlyDay.Limit", L(IDS_OPT_DAY_HOURS_ONLY), 1, TRUE);
    // Six is the row count of kResolutions, and the default 30 is one of its values, a slot of
    // half an hour.
    hourlyDay.resolution.Init(s, TRUE, id, u"HourlyDay.Resolution", L(IDS_OPT_TIME_SLOTS), 6, kResolutions, 30, TRUE);
    hourlyDay.altTimeZoneOn.Init(s, TRUE, id, u"HourlyDay.AltTimeZoneOn", L(IDS_OPT_SECOND_TIME_ZONE), 0, TRUE);
    hourlyDay.altTimeZone.InitRange(s, TRUE, id, u"HourlyDay.AltTimeZone", L(IDS_OPT_TIME_ZONE), 0, 99999, 0, FALSE);
    hourlyDay.categories.Init(s, TRUE, id, u"HourlyDay.Categories", nullptr, nullptr, FALSE, FALSE);
    hourlyDay.noCategories.Init(s, TRUE, id, u"HourlyDay.NoCategories", nullptr, 0, TRUE);

    contacts.textSize.Init(s, TRUE, size, u"Contacts.TextSize", L(IDS_OPT_TEXT_SIZE), sizeCount, sizeRows, 9, TRUE);
    contacts.textBold.Init(s, TRUE, id, u"Contacts.TextBold", L(IDS_OPT_BOLD_TEXT), 1, TRUE);
    contacts.pictureBar.Init(s, TRUE, id, u"Contacts.PictureBar", L(IDS_OPT_PICTURE_BAR), 1, TRUE);
    contacts.categories.Init(s, TRUE, id, u"Contacts.Categories", nullptr, nullptr, FALSE, FALSE);
    contacts.noCategories.Init(s, TRUE, id, u"Contacts.NoCategories", nullptr, 0, TRUE);
    contacts.smartSearch.Init(s, TRUE, id, u"Contacts.SmartSearch", L(IDS_OPT_SEARCH_MORE_FIELDS), 0, TRUE);
    // The defaults are company (1), work city (3) and none (0), which GetExtraSearchField turns
    // into 0x008A001F, 0x00C2001F and 0.
    contacts.exSrch1.Init(s, TRUE, id, u"Contacts.ExSrch1", L(IDS_OPT_ALSO_SEARCH), 10, kContactSearchFields, 1, TRUE);
    contacts.exSrch2.Init(s, TRUE, id, u"Contacts.ExSrch2", L(IDS_OPT_ALSO_SEARCH), 10, kContactSearchFields, 3, TRUE);
    contacts.exSrch3.Init(s, TRUE, id, u"Contacts.ExSrch3", L(IDS_OPT_ALSO_SEARCH), 10, kContactSearchFields, 0, TRUE);
    // On by default only where the device has a phone.
    contacts.oneTouchDial.Init(s, TRUE, id, u"Contacts.OneTouchDial", L(IDS_OPT_TALK_KEY_CALLS_CONTACT),
                               device->HasPhone() ? 1 : 0, TRUE);
    contacts.compressed.Init(s, TRUE, id, u"Contacts.Compressed", L(IDS_OPT_COMPACT_ROWS), 0, TRUE);

    search.textSize.Init(s, TRUE, size, u"Search.TextSize", L(IDS_OPT_TEXT_SIZE), sizeCount, sizeRows, 9, TRUE);
    search.textBold.Init(s, TRUE, id, u"Search.TextBold", L(IDS_OPT_BOLD_TEXT), 1, TRUE);
    search.type.Init(s, TRUE, id, u"Search.Type", L(IDS_OPT_MATCH), 2, kSearchTypes, 0, TRUE);
    // The range starts at 1, so 0 is no accepted value, and the default is the highest one, 7.
    search.items.InitRange(s, TRUE, id, u"Search.Items", nullptr, 1, 7, 7, TRUE);
}

// The argument runs from 0 to 2, for Contacts.ExSrch1 to Contacts.ExSrch3. Any other number gives
// 0, the same answer as a field set to none.
DWORD CAppOptions::GetExtraSearchField(int which) const {
    const COptionDword* field = nullptr;
    switch (which) {
        case 0: field = &contacts.exSrch1; break;
        case 1: field = &contacts.exSrch2; break;
        case 2: field = &contacts.exSrch3; break;
        default: return 0;
    }
    const DWORD choice = field->GetCurrent();
    // The table has ten entries; the check keeps a stored choice of 10 or more from reading past
    // its end.
    return choice < 10 ? kExtraSearchProperties[choice] : 0;
}

// Asks the three fields in turn. Pass a real property: with 0 the answer is TRUE as soon as one
// field is set to none, as the third is by default.
BOOL CAppOptions::IsExtraSearchField(DWORD propertyId) const {
    for (int which = 0; which < 3; ++which)
        if (GetExtraSearchField(which) == propertyId) return TRUE;
    return FALSE;
}

// Bits are only added, never cleared. The old value is returned so that the caller can tell what
// had been shown before: with 1 stored, adding 4 stores 5 and returns 1.
DWORD CAppOptions::SetTipShown(DWORD bits) {
    const DWORD old = app.userTips.GetCurrent();
    app.userTips.SetCurrent(old | bits);
    return old;
}

// One common bit is enough: for a mask of several bits the answer is TRUE even if just one of them
// is set, and for 0 it is FALSE.
BOOL CAppOptions::IsTipShown(DWORD bits) const { return (app.userTips.GetCurrent() & bits) != 0; }

CAppOptions::InputModeSettings CAppOptions::GetInputModeSettings() const {
    DWORD preference = app.inputModePref.GetCurrent();
    // Anything past the nine known choices falls back to 0, multi-press in lower case, so the row
    // computed below never exceeds 2.
    if (preference > 8) preference = 0;
    // 3 is the one value RememberInputMode stores for predictive; any other value, the default 1
    // included, counts as multi-press.
    const bool lastPredictive = app.inputModeLast.GetCurrent() == 3;
    InputModeSettings settings{};
    // Rows of three: multi-press, predictive, the last used; within each
    // none, the first letter and every word's first letter in capitals.
    const DWORD row = preference / 3;
    const DWORD capitals = preference % 3;
    // Only row 2 looks at lastPredictive. A preference of 7 gives row 2 and capitals 1: the mode
    // follows the last one used and just the first letter is raised. A preference of 4 gives row 1
    // and capitals 1: predictive, whatever was used last.
    settings.inputMode = row == 0 ? 0 : row == 1 ? 1 : (lastPredictive ? 1 : 0);
    // upcase is set for both kinds of capitals and upcaseWords only for the second, so upcaseWords
    // never comes without upcase.
    settings.upcase = capitals >= 1 ? 1 : 0;
    settings.upcaseWords = capitals == 2 ? 1 : 0;
    return settings;
}

// Only the low word counts, and 1 in it means predictive, the same numbering as
// InputModeSettings.inputMode. The capitals are not stored, because they come from the preference.
// GetInputModeSettings compares with the same 3, so the two must change together.
void CAppOptions::RememberInputMode(DWORD inputMode) { app.inputModeLast.SetCurrent(LOWORD(inputMode) == 1 ? 3 : 0); }
