// The colours items are drawn in, by their state and the user's colour
// choices ("App.TextColors", "App.IndicatorColors"), the appointment
// indicator bar, and the busy bar's style. Any thread.
#pragma once

#include <optional>

#include "pim/BusyBarStyle.h"
#include "platform/gdi.h"
#include "utilities/DateTime.h"

class COutlookMobilePIMItem;
class COutlookMobileAppointment;
class COutlookMobileTask;

// `reference` is now for the appointment colours and the shown day for the
// task colours; DATE_NONE stands for the current time.
COLORREF GetAppointmentTextColor(const COutlookMobileAppointment& appointment, DATE reference);
COLORREF GetAppointmentSecondaryColor(const COutlookMobileAppointment& appointment, DATE reference);
COLORREF GetTaskTextColor(const COutlookMobileTask& task, DATE reference);
COLORREF GetTaskSecondaryColor(const COutlookMobileTask& task);
// BUSY_*; "Appt" for another status.
COLORREF GetBusyStatusColor(int status);
// The colour of the item's first category that has one; an item without
// categories takes the no-categories pseudo-category's. None when neither
// gives a colour.
std::optional<COLORREF> GetCategoryColor(const COutlookMobilePIMItem& item);
// The bar colour by "App.IndicatorColors": none (0), the busy status (1),
// the category (2), black (any other value).
std::optional<COLORREF> GetIndicatorColor(const COutlookMobileAppointment& appointment);
// The room the indicator bar takes at a row's left edge (bar and gap); 0
// when "App.IndicatorColors" is 0.
int GetIndicatorWidth();
// Draws the bar (when it has a width and a colour) at the row's left edge
// and moves the edge right by the indicator width.
void DrawIndicatorBar(const COutlookMobileAppointment& appointment, HDC dc, RECT& row);
// The busy bar's style from the "Cal.HrStat*" options and the colours.
void LoadBusyBarStyle(CBusyBarStyle& style);
