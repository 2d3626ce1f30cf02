/*
 * Builds the set of colour options for the user interface, fills it from the colour file and saves
 * it again when the set is destroyed. RegisterKeys has to run first: it hands over the language
 * module, gives each colour its key, label and default, completes the weekend labels and then
 * loads. Reload repeats only the load. Both end by pushing the contact-event colour to its
 * handler, while the other colours just wait in their members to be read.
 */
#include "options/ColorScheme.h"

#include "utilities/DateText.h"
#include "utilities/ResourceIds.h"

namespace {

// Label prefixes: the colour's group as the settings show it.
constexpr UINT kStatus = IDS_COLOR_GROUP_STATUS;
constexpr UINT kBusyBar = IDS_COLOR_GROUP_BUSY_BAR;
constexpr UINT kWeek = IDS_VIEW_WEEK;
constexpr UINT kLists = IDS_COLOR_GROUP_LISTS;
constexpr UINT kMonth = IDS_VIEW_MONTH;
constexpr UINT kPreview = IDS_COLOR_GROUP_PREVIEW;
constexpr UINT kContacts = IDS_VIEW_CONTACTS;
// Shared by 49 of the 54 colours, so an id cannot tell those apart; the key does.
constexpr int kId = 9999;

}  // namespace

// Saving has to happen in this body: the colour members are still alive here, but by the time the
// base class destructor runs they are gone.
CColorScheme::~CColorScheme() { Save(); }

BOOL CColorScheme::RegisterKeys(HINSTANCE module, const WCHAR*, const WCHAR*) {
    COptionSet* s = this;
    // Comes before the first Init because an option turns label ids into text through its owner,
    // which is this set.
    SetSource(module, nullptr, nullptr);
    SetFlags(OPTSET_SAVE_DEFAULTS);

    // The key ties a colour to its line in the file, so a renamed key no longer matches values
    // saved under the old one. The default is a COLORREF, with red in the low byte: RGB(37, 79,
    // 129) is 0x00814F25, while the file form puts red first, 00254F81. A final 0 means no group
    // prefix.
    appt.Init(s, TRUE, kId, u"Appt", IDS_APPOINTMENTS, RGB(37, 79, 129), 0);
    apptBusy.Init(s, TRUE, COLORID_APPT_BUSY, u"Appt.Busy", IDS_STATUS_BUSY, RGB(255, 110, 110), kStatus);
    apptFree.Init(s, TRUE, COLORID_APPT_FREE, u"Appt.Free", IDS_STATUS_FREE, RGB(255, 150, 0), kStatus);
    apptTentative.Init(s, TRUE, COLORID_APPT_TENTATIVE, u"Appt.Tentative", IDS_STATUS_TENTATIVE, RGB(84, 112, 255),
                       kStatus);
    apptOutOfOffice.Init(s, TRUE, COLORID_APPT_OUTOFOFFICE, u"Appt.OutOfOffice", IDS_STATUS_OUT_OF_OFFICE,
                         RGB(228, 102, 255), kStatus);
    apptTodayPast.Init(s, TRUE, COLORID_APPT_TODAYPAST, u"Appt.TodayPast", IDS_STATUS_EARLIER_TODAY, RGB(188, 188, 188),
                       kStatus);
    taskNormal.Init(s, TRUE, kId, u"Task.Normal", IDS_TASKS_NORMAL, RGB(37, 79, 129), 0);
    taskOverdue.Init(s, TRUE, kId, u"Task.Overdue", IDS_TASKS_OVERDUE, RGB(255, 110, 110), 0);
    taskUndated.Init(s, TRUE, kId, u"Task.Undated", IDS_TASKS_UNDATED, RGB(255, 150, 0), 0);
    taskFuture.Init(s, TRUE, kId, u"Task.Future", IDS_TASKS_FUTURE, RGB(228, 102, 255), 0);
    taskComplete.Init(s, TRUE, kId, u"Task.Complete", IDS_TASKS_COMPLETED, RGB(100, 220, 111), 0);
    contactEvent.Init(s, TRUE, kId, u"Contact.Event", IDS_CATEGORY_EVENT, RGB(37, 79, 129), 0);
    optTitleBar1.Init(s, TRUE, kId, u"Opt.TitleBar1", IDS_COLOR_TITLE_BAR_LEFT, RGB(255, 150, 0), 0);
    optTitleBar2.Init(s, TRUE, kId, u"Opt.TitleBar2", IDS_COLOR_TITLE_BAR_RIGHT, RGB(255, 228, 198), 0);
    optTitleBarTxt.Init(s, TRUE, kId, u"Opt.TitleBarTxt", IDS_COLOR_TITLE_BAR_TEXT, RGB(129, 76, 0), 0);
    // IDS_COLOR_BORDER also labels Week.Border and Month.Border; only the group prefix keeps the
    // three apart in the settings.
    timeStatBorder.Init(s, TRUE, kId, u"TimeStat.Border", IDS_COLOR_BORDER, RGB(0, 0, 0), kBusyBar);
    timeStatBkgd.Init(s, TRUE, kId, u"TimeStat.Bkgd", IDS_COLOR_BACKGROUND, RGB(255, 255, 255), kBusyBar);
    timeStatWorkHours.Init(s, TRUE, kId, u"TimeStat.WorkHours", IDS_COLOR_WORK_HOURS, RGB(255, 232, 163), kBusyBar);
    timeStatDivisions.Init(s, TRUE, kId, u"TimeStat.Divisions", IDS_COLOR_HOUR_LINES, RGB(37, 79, 129), kBusyBar);
    weekBkgdSel.Init(s, TRUE, kId, u"Week.BkgdSel", IDS_COLOR_SELECTION, RGB(255, 204, 163), kWeek);
    weekBkgdToday.Init(s, TRUE, kId, u"Week.BkgdToday", IDS_COLOR_TODAY, RGB(255, 232, 163), kWeek);
    weekBkgdWkDay.Init(s, TRUE, kId, u"Week.BkgdWkDay", IDS_COLOR_WEEKDAYS, RGB(240, 253, 255), kWeek);
    weekBkgdWkEnd.Init(s, TRUE, kId, u"Week.BkgdWkEnd", IDS_COLOR_WEEKEND, RGB(140, 203, 245), kWeek);
    weekBorder.Init(s, TRUE, kId, u"Week.Border", IDS_COLOR_BORDER, RGB(37, 79, 129), kWeek);
    weekDate.Init(s, TRUE, kId, u"Week.Date", IDS_COLOR_DATE_TEXT, RGB(240, 253, 255), kWeek);
    listBkgd.Init(s, TRUE, kId, u"List.Bkgd", IDS_COLOR_BACKGROUND, RGB(255, 252, 234), kLists);
    listHighlightBkgd.Init(s, TRUE, kId, u"List.HighlightBkgd", IDS_COLOR_SELECTION, RGB(255, 204, 163), kLists);
    listHighlightBox.Init(s, TRUE, kId, u"List.HighlightBox", IDS_COLOR_SELECTION_FRAME, RGB(164, 131, 105), kLists);
    listHeader.Init(s, TRUE, kId, u"List.Header", IDS_COLOR_HEADINGS, RGB(37, 79, 129), kLists);
    listHeaderHighlight.Init(s, TRUE, kId, u"List.HeaderHighlight", IDS_COLOR_SELECTED_HEADING, RGB(255, 204, 163),
                             kLists);
    listHeaderBox.Init(s, TRUE, kId, u"List.HeaderBox", IDS_COLOR_HEADING_FRAME, RGB(37, 79, 129), kLists);
    listDate.Init(s, TRUE, kId, u"List.Date", IDS_COLOR_HEADING_TEXT, RGB(240, 253, 255), kLists);
    listDateHighlight.Init(s, TRUE, kId, u"List.DateHighlight", IDS_COLOR_SELECTED_DATE_TEXT, RGB(164, 131, 105),
                           kLists);
    listSeparators.Init(s, TRUE, kId, u"List.Separators", IDS_COLOR_SEPARATOR_LINES, RGB(217, 217, 217), kLists);
    monthHeaderBkgd.Init(s, TRUE, kId, u"Month.HeaderBkgd", IDS_COLOR_HEADING_BACKGROUND, RGB(37, 79, 129), kMonth);
    monthBorder.Init(s, TRUE, kId, u"Month.Border", IDS_COLOR_BORDER, RGB(37, 79, 129), kMonth);
    monthBkgd.Init(s, TRUE, kId, u"Month.Bkgd", IDS_COLOR_BACKGROUND, RGB(240, 253, 255), kMonth);
    monthBkgdAlt.Init(s, TRUE, kId, u"Month.BkgdAlt", IDS_COLOR_ALTERNATE_BACKGROUND, RGB(140, 203, 245), kMonth);
    monthBkgdSel.Init(s, TRUE, kId, u"Month.BkgdSel", IDS_COLOR_SELECTION, RGB(255, 204, 163), kMonth);
    monthBkgdToday.Init(s, TRUE, kId, u"Month.BkgdToday", IDS_COLOR_TODAY, RGB(255, 232, 163), kMonth);
    monthDateWeek.Init(s, TRUE, kId, u"Month.DateWeek", IDS_COLOR_WEEKDAY_DATE_TEXT, RGB(37, 79, 129), kMonth);
    // Saturday and Sunday get the same label id here, and likewise in the two headers below, so
    // each pair reads alike until relabel adds the day.
    monthDateSat.Init(s, TRUE, kId, u"Month.DateSat", IDS_COLOR_DATE_TEXT, RGB(132, 45, 45), kMonth);
    monthDateSun.Init(s, TRUE, kId, u"Month.DateSun", IDS_COLOR_DATE_TEXT, RGB(132, 45, 45), kMonth);
    monthDateSel.Init(s, TRUE, kId, u"Month.DateSel", IDS_COLOR_SELECTED_DATE, RGB(129, 76, 0), kMonth);
    monthHeaderWeek.Init(s, TRUE, kId, u"Month.HeaderWeek", IDS_COLOR_WEEKDAY_HEADING_TEXT, RGB(240, 253, 255), kMonth);
    monthHeaderSat.Init(s, TRUE, kId, u"Month.HeaderSat", IDS_COLOR_HEADING_TEXT, RGB(255, 226, 125), kMonth);
    monthHeaderSun.Init(s, TRUE, kId, u"Month.HeaderSun", IDS_COLOR_HEADING_TEXT, RGB(255, 226, 125), kMonth);
    prvText.Init(s, TRUE, kId, u"Prv.Text", IDS_COLOR_TEXT, RGB(37, 79, 129), kPreview);
    prvHeaders.Init(s, TRUE, kId, u"Prv.Headers", IDS_COLOR_HEADING_TEXT, RGB(129, 37, 37), kPreview);
    prvLinks.Init(s, TRUE, kId, u"Prv.Links", IDS_COLOR_LINKS, RGB(129, 37, 37), kPreview);
    prvBkgd.Init(s, TRUE, kId, u"Prv.Bkgd", IDS_COLOR_BACKGROUND, RGB(255, 252, 234), kPreview);
    contactsName.Init(s, TRUE, kId, u"Contacts.Name", IDS_COLOR_NAMES, RGB(37, 79, 129), kContacts);
    contactsInfo.Init(s, TRUE, kId, u"Contacts.Info", IDS_COLOR_DETAILS, RGB(37, 79, 129), kContacts);
    contactsPicListBkgd.Init(s, TRUE, kId, u"Contacts.PicListBkgd", IDS_COLOR_PICTURE_BAR, RGB(37, 79, 129), kContacts);

    // The weekend colours name their day: "Date text (Saturday)".
    WCHAR saturday[64], sunday[64];
    // Days count from Sunday as 0, so Saturday is 6; 64 is the buffer size in characters.
    GetWeekdayName(6, saturday, 64);
    GetWeekdayName(0, sunday, 64);
    // SetLabel replaces the whole label, so the group has to be passed again or "Month: " would be
    // lost. For Saturday the description becomes "Date text (Saturday)" and the label the same
    // text behind the group name. The local text may go afterwards, since SetLabel keeps copies.
    const auto relabel = [&](COptionColor& color, UINT labelId, const WCHAR* day) {
        CeString text;
        text.Format(u"%s (%s)", GetString(labelId), day);
        color.SetLabel(text, OptionString(kMonth));
    };
    relabel(monthDateSat, IDS_COLOR_DATE_TEXT, saturday);
    relabel(monthDateSun, IDS_COLOR_DATE_TEXT, sunday);
    relabel(monthHeaderSat, IDS_COLOR_HEADING_TEXT, saturday);
    relabel(monthHeaderSun, IDS_COLOR_HEADING_TEXT, sunday);

    // Loading waits until all colours are registered, so that each key in the file can find its
    // option. The handler is called even when Load returns FALSE, and the caller still gets Load's
    // own result.
    const BOOL result = Load();
    HandOnContactEvent();
    return result;
}

// Relies on RegisterKeys having run. It registers nothing and leaves the labels alone, so it can
// be repeated for each theme change.
BOOL CColorScheme::Reload() {
    const BOOL result = Load();
    HandOnContactEvent();
    return result;
}

// Calling an empty std::function would throw, hence the test. Setting a handler does not call it,
// so one set after RegisterKeys gets its first colour at the next Reload.
void CColorScheme::HandOnContactEvent() {
    if (contactEventHandler) contactEventHandler(contactEvent.GetCurrent());
}
