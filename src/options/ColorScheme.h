// CColorScheme: the 54 colours of the user interface, kept in
// "palverocolors.dat" (a theme's "colors.dat" has the same form: no header
// lines, every colour written as Key=00rrggbb). Readers take a colour as the
// current value (a COLORREF) of its option; worker threads may read them
// while the UI thread loads a theme.
#pragma once

#include <functional>

#include "options/OptionColor.h"
#include "options/OptionSet.h"

// Ids of the appointment status colours (the rest have 9999).
constexpr int COLORID_APPT_BUSY = 1000;
constexpr int COLORID_APPT_FREE = 1001;
constexpr int COLORID_APPT_TENTATIVE = 1002;
constexpr int COLORID_APPT_OUTOFOFFICE = 1003;
constexpr int COLORID_APPT_TODAYPAST = 1004;

class CColorScheme : public COptionSet {
public:
    static constexpr int kColorCount = 54;

    CColorScheme() = default;
    // Saves, then the colours go.
    ~CColorScheme() override;

    // Who takes the "Contact.Event" colour after each load (the category
    // table's contact-event pseudo-category). Waits for the category table:
    // the application sets it when it has one.
    void SetContactEventHandler(std::function<void(COLORREF)> handler) { contactEventHandler = std::move(handler); }

    // Registers the 54 colours, names the four weekend colours after the
    // locale's days, loads the file and hands on the contact-event colour.
    BOOL RegisterKeys(HINSTANCE module, const WCHAR* unusedName = nullptr, const WCHAR* unusedVersion = nullptr);
    // Loads the file again (every colour reset first) and hands on the
    // contact-event colour.
    BOOL Reload();

    COptionColor appt;
    COptionColor apptBusy;
    COptionColor apptFree;
    COptionColor apptTentative;
    COptionColor apptOutOfOffice;
    COptionColor apptTodayPast;
    COptionColor taskNormal;
    COptionColor taskOverdue;
    COptionColor taskUndated;
    COptionColor taskFuture;
    COptionColor taskComplete;
    COptionColor contactEvent;
    COptionColor optTitleBar1;
    COptionColor optTitleBar2;
    COptionColor optTitleBarTxt;
    COptionColor timeStatBorder;
    COptionColor timeStatBkgd;
    COptionColor timeStatWorkHours;
    COptionColor timeStatDivisions;
    COptionColor weekBkgdSel;
    COptionColor weekBkgdToday;
    COptionColor weekBkgdWkDay;
    COptionColor weekBkgdWkEnd;
    COptionColor weekBorder;
    COptionColor weekDate;
    COptionColor listBkgd;
    COptionColor listHighlightBkgd;
    COptionColor listHighlightBox;
    COptionColor listHeader;
    COptionColor listHeaderHighlight;
    COptionColor listHeaderBox;
    COptionColor listDate;
    COptionColor listDateHighlight;
    COptionColor listSeparators;
    COptionColor monthHeaderBkgd;
    COptionColor monthBorder;
    COptionColor monthBkgd;
    COptionColor monthBkgdAlt;
    COptionColor monthBkgdSel;
    COptionColor monthBkgdToday;
    COptionColor monthDateWeek;
    COptionColor monthDateSat;
    COptionColor monthDateSun;
    COptionColor monthDateSel;
    COptionColor monthHeaderWeek;
    COptionColor monthHeaderSat;
    COptionColor monthHeaderSun;
    COptionColor prvText;
    COptionColor prvHeaders;
    COptionColor prvLinks;
    COptionColor prvBkgd;
    COptionColor contactsName;
    COptionColor contactsInfo;
    COptionColor contactsPicListBkgd;

private:
    void HandOnContactEvent();

    std::function<void(COLORREF)> contactEventHandler;
};
