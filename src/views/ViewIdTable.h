// View ids and the view-id table: each id's command-line keyword and the
// numbers of its short-name and name texts. Only 1, 2, 3, 6, 8, 9 and 11 are
// views of this program; the others are words the command line accepts
// ("calendar" stands for the start-up calendar view).
#pragma once

#include "platform/types.h"

constexpr int VIEW_NONE = 0;
constexpr int VIEW_AGENDA = 1;
constexpr int VIEW_TODAY = 2;
constexpr int VIEW_WEEK = 3;
constexpr int VIEW_HRWEEK = 4;
constexpr int VIEW_HRDAY = 5;
constexpr int VIEW_MONTH = 6;
constexpr int VIEW_YEAR = 7;
constexpr int VIEW_TASKS = 8;
constexpr int VIEW_CONTACTS = 9;
constexpr int VIEW_NOTES = 10;
constexpr int VIEW_SEARCH = 11;
constexpr int VIEW_CALENDAR = 12;

// Case-insensitive, in table order; 0 for null or an unknown word.
int ViewIdFromKeyword(const WCHAR* keyword);
// The id's keyword; an empty text for an id not in the table.
const WCHAR* ViewIdToKeyword(int viewId);
// The id's short-name and name texts from the language module: an empty
// text when the module lacks it (and for the ids without one, "year" and
// "calendar"); "<>" for an id not in the table.
const WCHAR* GetViewShortNameById(int viewId);
const WCHAR* GetViewNameById(int viewId);
