// CAppOptions: the application's 174 options, held by value in groups named
// after their key prefixes, registered in a fixed order (the order of the
// option file's lines) and kept in "palvero.dat" in the program folder.
//
// Life cycle: built empty with the application object; the application sets
// the file, the sources (AppOptionSources.h) and calls RegisterKeys, which
// registers every option and loads the file; the settings pages, the
// save-settings message and shut-down save it (the destructor saves first).
// Values change on the UI thread; the views' worker threads read them.
#pragma once

#include "options/AppOptionSources.h"
#include "options/OptionDayOfWeek.h"
#include "options/OptionDuration.h"
#include "options/OptionDword.h"
#include "options/OptionFontPick.h"
#include "options/OptionSet.h"
#include "options/OptionText.h"
#include "options/OptionTime.h"
#include "options/OptionYesNo.h"

// Option ids shared by several options (the rest have 9999).
constexpr int OPTID_DEFAULT = 9999;
constexpr int OPTID_VIEWMENU = 9998;
constexpr int OPTID_FONT = 1000;
constexpr int OPTID_DAYOFWEEK = 1100;
constexpr int OPTID_SIZE = 1200;
constexpr int OPTID_REMINDER_ON = 1301;
constexpr int OPTID_SORTFIELD = 3849;
constexpr int OPTID_SORTORDER = 3850;

class CAppOptions : public COptionSet {
public:
    CAppOptions() = default;
    // Saves, then the options go.
    ~CAppOptions() override;

    void SetSources(const CAppOptionSources& from) { sources = from; }
    // Registers the 174 options (with every option written to the file),
    // then loads the file; the result is Load's (FALSE on a first run).
    BOOL RegisterKeys(HINSTANCE module, const WCHAR* productName, const WCHAR* versionText);

    // The contact record property chosen by Contacts.ExSrch1..3 (which 0 to
    // 2); 0 for none.
    DWORD GetExtraSearchField(int which) const;
    BOOL IsExtraSearchField(DWORD propertyId) const;
    // Marks tips as shown (App.UserTips); the old mask.
    DWORD SetTipShown(DWORD bits);
    BOOL IsTipShown(DWORD bits) const;

    // The input mode a Smartphone edit control gets from App.InputModePref
    // (and App.InputModeLast for the "last used" choices): the mode, and the
    // wParam of the CAPEDIT messages 0x402 and 0x401. Sending them waits for
    // the window manager's SendMessageW.
    struct InputModeSettings {
        DWORD inputMode;
        WPARAM upcase;       // 0x402
        WPARAM upcaseWords;  // 0x401
    };
    InputModeSettings GetInputModeSettings() const;
    // App.InputModeLast from an edit control's input mode (its low word).
    void RememberInputMode(DWORD inputMode);

    struct {
        COptionDword weekOne;
        COptionDayOfWeek firstDayOfWeek;
        COptionDword hrStatBegin;
        COptionDword hrStatEnd;
        COptionDword hrStatWorkBegin;
        COptionDword hrStatWorkEnd;
        COptionYesNo hrStatDivisions;
        COptionDword pastAppts;
        COptionYesNo showEvents;
    } cal;
    struct {
        COptionYesNo reminder;
        COptionYesNo recurring;
        COptionYesNo attendees;
        COptionYesNo note;
        COptionYesNo conflict;
        COptionYesNo sensitivity;
        COptionYesNo priority;
        COptionYesNo teamTask;
        COptionYesNo hyperlink;
    } icon;
    struct {
        COptionDword sort1;
        COptionDword order1;
        COptionDword sort2;
        COptionDword order2;
        COptionDword sort3;
        COptionDword order3;
    } calTask;
    struct {
        COptionYesNo taskOn;
        COptionTime task;
        COptionYesNo apptOn;
        COptionDuration appt;
        COptionYesNo eventOn;
        COptionDuration event;
    } rmd;
    struct {
        COptionFontPick font;
        COptionDword splashDelay;  // milliseconds, 0 to 5000
        COptionDword updates;
        COptionYesNo cleartype;
        COptionDword viewLast;  // a view id, 1 to 9999
        COptionYesNo viewMenu;
        COptionDword viewStartup;  // 0: the last view shown
        COptionText viewOrder;
        COptionYesNo asDefCalendar;
        COptionYesNo asDefContacts;
        COptionYesNo asDefTasks;
        COptionDword textColors;
        COptionDword indicatorColors;
        COptionYesNo datePickFocus;
        COptionYesNo applyFilterOnNew;
        COptionYesNo autoSaveText;
        COptionText apptSubj;
        COptionText apptLocn;
        COptionText taskSubj;
        COptionYesNo prvTextBold;
        COptionYesNo prvHdrBold;
        COptionYesNo confirmOnDelete;
        COptionYesNo ppcNavBar;
        COptionDword previewSize;  // points, 8 to 12
        COptionText imgNoItems;
        COptionText imgApptPrv;
        COptionText imgTaskPrv;
        COptionDword inputModePref;
        COptionDword inputModeLast;
        COptionText iconSet;
        COptionText theme;
        COptionText palette;
        COptionDword userTips;  // one bit per tip shown
        COptionYesNo legacyAddins;
        COptionYesNo ppcKeyMod;
    } app;
    struct {
        COptionDword contentSize;
        COptionDword dateSize;
        COptionYesNo textBold;
        COptionYesNo dateBold;
        COptionYesNo compressed;
        COptionDword timeline;
        COptionYesNo wkNumbers;
        COptionYesNo tasks;
        COptionYesNo completedTasks;
        COptionYesNo overdueTasks;
        COptionYesNo undatedTasks;
        COptionYesNo todayAtTop;
        COptionYesNo topDown;
        COptionText titleDate;
        COptionText boxDate;
        COptionYesNo navByWeek;
        COptionDword datePos;
        COptionText categories;
        COptionYesNo noCategories;
    } week;
    struct {
        COptionDword days;  // 1 to 7
        COptionDword textSize;
        COptionDword dateSize;
        COptionYesNo textBold;
        COptionYesNo dateBold;
        COptionYesNo compressed;
        COptionYesNo timeline;
        COptionYesNo tasks;
        COptionYesNo completedTasks;
        COptionYesNo overdueTasks;
        COptionYesNo undatedTasks;
        COptionYesNo wrapAppts;
        COptionYesNo wrapTasks;
        COptionText date;
        COptionText categories;
        COptionYesNo noCategories;
    } agenda;
    struct {
        COptionDword textSize;
        COptionDword headerSize;
        COptionYesNo textBold;
        COptionYesNo headerBold;
        COptionYesNo wrap;
        COptionYesNo compressed;
        COptionYesNo showDone;
        COptionYesNo entryBar;
        COptionDword grouping;
        COptionDword groupOrder;
        COptionDword sort1;
        COptionDword order1;
        COptionDword sort2;
        COptionDword order2;
        COptionDword sort3;
        COptionDword order3;
        COptionText categories;
        COptionYesNo noCategories;
        COptionText categoriesExp;
        COptionDword groupExp;  // one bit per expanded group
    } tasks;
    struct {
        COptionYesNo preview;
        COptionDword textSize;
        COptionDword days;  // 0 to 255
        COptionDayOfWeek firstDayOfWeek;
        COptionDword display;
        COptionYesNo tasks;
        COptionYesNo completedTasks;
        COptionYesNo overdueTasks;
        COptionYesNo undatedTasks;
        COptionDword goToView;  // a view id, 0 to 9999
        COptionDword prevPosn;
        COptionYesNo prevIcons;
        COptionText titleDate;
        COptionYesNo wkNumbers;
        COptionDword smtwrfs;  // 0 to 3
        COptionText categories;
        COptionYesNo noCategories;
    } month;
    struct {
        COptionDword textSize;
        COptionYesNo textBold;
        COptionYesNo timeline;
        COptionYesNo compressed;
        COptionYesNo tasks;
        COptionYesNo completedTasks;
        COptionYesNo overdueTasks;
        COptionYesNo undatedTasks;
        COptionYesNo wrapAppts;
        COptionYesNo wrapTasks;
        COptionText categories;
        COptionYesNo noCategories;
    } today;
    struct {
        COptionDword begin;
        COptionDword end;
        COptionDword workBegin;
        COptionDword workEnd;
        COptionYesNo limit;
        COptionDword resolution;
        COptionYesNo altTimeZoneOn;
        COptionDword altTimeZone;  // 0 to 99999
        COptionText categories;
        COptionYesNo noCategories;
    } hourlyDay;
    struct {
        COptionDword textSize;
        COptionYesNo textBold;
        COptionYesNo pictureBar;
        COptionText categories;
        COptionYesNo noCategories;
        COptionYesNo smartSearch;
        COptionDword exSrch1;
        COptionDword exSrch2;
        COptionDword exSrch3;
        COptionYesNo oneTouchDial;
        COptionYesNo compressed;
    } contacts;
    struct {
        COptionDword textSize;
        COptionYesNo textBold;
        COptionDword type;
        COptionDword items;  // bits: 1 appointments, 2 tasks, 4 contacts
    } search;

private:
    void RegisterCalendar();
    void RegisterApplication();
    void RegisterViews();
    CeString PictureFileDefault(const WCHAR* name) const;
    CeString DatePictureDefault(int style) const;

    CAppOptionSources sources;
};
