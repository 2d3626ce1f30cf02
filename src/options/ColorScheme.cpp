#include "options/ColorScheme.h"

#include "utilities/DateText.h"

namespace {

// Label prefixes: the colour's group as the settings show it.
constexpr UINT kStatus = 1000;
constexpr UINT kBusyBar = 2301;
constexpr UINT kWeek = 1301;
constexpr UINT kLists = 750;
constexpr UINT kMonth = 1302;
constexpr UINT kPreview = 4209;
constexpr UINT kContacts = 1307;
constexpr int kId = 9999;

}  // namespace

CColorScheme::~CColorScheme() { Save(); }

BOOL CColorScheme::RegisterKeys(HINSTANCE module, const WCHAR*, const WCHAR*) {
    COptionSet* s = this;
    SetSource(module, nullptr, nullptr);
    SetFlags(OPTSET_SAVE_DEFAULTS);

    appt.Init(s, TRUE, kId, u"Appt", 668, RGB(37, 79, 129), 0);
    apptBusy.Init(s, TRUE, COLORID_APPT_BUSY, u"Appt.Busy", 444, RGB(255, 110, 110), kStatus);
    apptFree.Init(s, TRUE, COLORID_APPT_FREE, u"Appt.Free", 445, RGB(255, 150, 0), kStatus);
    apptTentative.Init(s, TRUE, COLORID_APPT_TENTATIVE, u"Appt.Tentative", 447, RGB(84, 112, 255), kStatus);
    apptOutOfOffice.Init(s, TRUE, COLORID_APPT_OUTOFOFFICE, u"Appt.OutOfOffice", 446, RGB(228, 102, 255), kStatus);
    apptTodayPast.Init(s, TRUE, COLORID_APPT_TODAYPAST, u"Appt.TodayPast", 535, RGB(188, 188, 188), kStatus);
    taskNormal.Init(s, TRUE, kId, u"Task.Normal", 472, RGB(37, 79, 129), 0);
    taskOverdue.Init(s, TRUE, kId, u"Task.Overdue", 469, RGB(255, 110, 110), 0);
    taskUndated.Init(s, TRUE, kId, u"Task.Undated", 470, RGB(255, 150, 0), 0);
    taskFuture.Init(s, TRUE, kId, u"Task.Future", 471, RGB(228, 102, 255), 0);
    taskComplete.Init(s, TRUE, kId, u"Task.Complete", 476, RGB(100, 220, 111), 0);
    contactEvent.Init(s, TRUE, kId, u"Contact.Event", 852, RGB(37, 79, 129), 0);
    optTitleBar1.Init(s, TRUE, kId, u"Opt.TitleBar1", 464, RGB(255, 150, 0), 0);
    optTitleBar2.Init(s, TRUE, kId, u"Opt.TitleBar2", 465, RGB(255, 228, 198), 0);
    optTitleBarTxt.Init(s, TRUE, kId, u"Opt.TitleBarTxt", 466, RGB(129, 76, 0), 0);
    timeStatBorder.Init(s, TRUE, kId, u"TimeStat.Border", 2200, RGB(0, 0, 0), kBusyBar);
    timeStatBkgd.Init(s, TRUE, kId, u"TimeStat.Bkgd", 453, RGB(255, 255, 255), kBusyBar);
    timeStatWorkHours.Init(s, TRUE, kId, u"TimeStat.WorkHours", 2202, RGB(255, 232, 163), kBusyBar);
    timeStatDivisions.Init(s, TRUE, kId, u"TimeStat.Divisions", 2201, RGB(37, 79, 129), kBusyBar);
    weekBkgdSel.Init(s, TRUE, kId, u"Week.BkgdSel", 4200, RGB(255, 204, 163), kWeek);
    weekBkgdToday.Init(s, TRUE, kId, u"Week.BkgdToday", 4201, RGB(255, 232, 163), kWeek);
    weekBkgdWkDay.Init(s, TRUE, kId, u"Week.BkgdWkDay", 4202, RGB(240, 253, 255), kWeek);
    weekBkgdWkEnd.Init(s, TRUE, kId, u"Week.BkgdWkEnd", 4203, RGB(140, 203, 245), kWeek);
    weekBorder.Init(s, TRUE, kId, u"Week.Border", 2200, RGB(37, 79, 129), kWeek);
    weekDate.Init(s, TRUE, kId, u"Week.Date", 4205, RGB(240, 253, 255), kWeek);
    listBkgd.Init(s, TRUE, kId, u"List.Bkgd", 453, RGB(255, 252, 234), kLists);
    listHighlightBkgd.Init(s, TRUE, kId, u"List.HighlightBkgd", 4200, RGB(255, 204, 163), kLists);
    listHighlightBox.Init(s, TRUE, kId, u"List.HighlightBox", 4212, RGB(164, 131, 105), kLists);
    listHeader.Init(s, TRUE, kId, u"List.Header", 4219, RGB(37, 79, 129), kLists);
    listHeaderHighlight.Init(s, TRUE, kId, u"List.HeaderHighlight", 4218, RGB(255, 204, 163), kLists);
    listHeaderBox.Init(s, TRUE, kId, u"List.HeaderBox", 4220, RGB(37, 79, 129), kLists);
    listDate.Init(s, TRUE, kId, u"List.Date", 4207, RGB(240, 253, 255), kLists);
    listDateHighlight.Init(s, TRUE, kId, u"List.DateHighlight", 4221, RGB(164, 131, 105), kLists);
    listSeparators.Init(s, TRUE, kId, u"List.Separators", 4213, RGB(217, 217, 217), kLists);
    monthHeaderBkgd.Init(s, TRUE, kId, u"Month.HeaderBkgd", 4223, RGB(37, 79, 129), kMonth);
    monthBorder.Init(s, TRUE, kId, u"Month.Border", 2200, RGB(37, 79, 129), kMonth);
    monthBkgd.Init(s, TRUE, kId, u"Month.Bkgd", 453, RGB(240, 253, 255), kMonth);
    monthBkgdAlt.Init(s, TRUE, kId, u"Month.BkgdAlt", 2204, RGB(140, 203, 245), kMonth);
    monthBkgdSel.Init(s, TRUE, kId, u"Month.BkgdSel", 4200, RGB(255, 204, 163), kMonth);
    monthBkgdToday.Init(s, TRUE, kId, u"Month.BkgdToday", 4201, RGB(255, 232, 163), kMonth);
    monthDateWeek.Init(s, TRUE, kId, u"Month.DateWeek", 4222, RGB(37, 79, 129), kMonth);
    monthDateSat.Init(s, TRUE, kId, u"Month.DateSat", 4205, RGB(132, 45, 45), kMonth);
    monthDateSun.Init(s, TRUE, kId, u"Month.DateSun", 4205, RGB(132, 45, 45), kMonth);
    monthDateSel.Init(s, TRUE, kId, u"Month.DateSel", 4215, RGB(129, 76, 0), kMonth);
    monthHeaderWeek.Init(s, TRUE, kId, u"Month.HeaderWeek", 4224, RGB(240, 253, 255), kMonth);
    monthHeaderSat.Init(s, TRUE, kId, u"Month.HeaderSat", 4207, RGB(255, 226, 125), kMonth);
    monthHeaderSun.Init(s, TRUE, kId, u"Month.HeaderSun", 4207, RGB(255, 226, 125), kMonth);
    prvText.Init(s, TRUE, kId, u"Prv.Text", 4206, RGB(37, 79, 129), kPreview);
    prvHeaders.Init(s, TRUE, kId, u"Prv.Headers", 4207, RGB(129, 37, 37), kPreview);
    prvLinks.Init(s, TRUE, kId, u"Prv.Links", 4208, RGB(129, 37, 37), kPreview);
    prvBkgd.Init(s, TRUE, kId, u"Prv.Bkgd", 453, RGB(255, 252, 234), kPreview);
    contactsName.Init(s, TRUE, kId, u"Contacts.Name", 13100, RGB(37, 79, 129), kContacts);
    contactsInfo.Init(s, TRUE, kId, u"Contacts.Info", 13101, RGB(37, 79, 129), kContacts);
    contactsPicListBkgd.Init(s, TRUE, kId, u"Contacts.PicListBkgd", 13102, RGB(37, 79, 129), kContacts);

    // The weekend colours name their day: "Date text (Saturday)".
    WCHAR saturday[64], sunday[64];
    GetWeekdayName(6, saturday, 64);
    GetWeekdayName(0, sunday, 64);
    const auto relabel = [&](COptionColor& color, UINT labelId, const WCHAR* day) {
        CeString text;
        text.Format(u"%s (%s)", GetString(labelId), day);
        color.SetLabel(text, OptionString(kMonth));
    };
    relabel(monthDateSat, 4205, saturday);
    relabel(monthDateSun, 4205, sunday);
    relabel(monthHeaderSat, 4207, saturday);
    relabel(monthHeaderSun, 4207, sunday);

    const BOOL result = Load();
    HandOnContactEvent();
    return result;
}

BOOL CColorScheme::Reload() {
    const BOOL result = Load();
    HandOnContactEvent();
    return result;
}

void CColorScheme::HandOnContactEvent() {
    if (contactEventHandler) contactEventHandler(contactEvent.GetCurrent());
}
