// The language-module texts of the PIM data layer. The application hands
// over its language module once at start-up (SetPimTextModule); the layer
// asks for texts by number from any thread. Until a module is set, and for a
// number the module lacks, a text is empty.
#pragma once

#include "platform/kernel.h"

void SetPimTextModule(HMODULE module);
HMODULE GetPimTextModule();
// The module's text (it lives as long as the module stays loaded), or "".
const WCHAR* PimText(UINT id);

// Language-module texts the layer uses.
constexpr UINT IDS_RECUR_EVERY = 10000;
constexpr UINT IDS_RECUR_DAYS = 10001;
constexpr UINT IDS_RECUR_EFFECTIVE = 10002;
constexpr UINT IDS_RECUR_FROM = 10003;
constexpr UINT IDS_RECUR_UNTIL = 10004;
constexpr UINT IDS_RECUR_WEEKS = 10005;
constexpr UINT IDS_RECUR_MONTHDAY = 10006;  // "Day" (of the month)
constexpr UINT IDS_RECUR_OF_EVERY = 10007;
constexpr UINT IDS_RECUR_MONTHS = 10008;
constexpr UINT IDS_RECUR_OF = 10009;
constexpr UINT IDS_RECUR_FIRST = 10010;  // 10010 to 10014: first .. last
constexpr UINT IDS_RECUR_WEEKEND_DAY = 10015;
constexpr UINT IDS_RECUR_WEEKDAY = 10016;
constexpr UINT IDS_RECUR_ON = 10017;
constexpr UINT IDS_RECUR_DAY = 10019;
