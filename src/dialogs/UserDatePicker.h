// The date dialog as the dialogs open it for a date row: it follows the
// user's calendar options (where the program's options are there: tests may
// run without) and draws in the system font.
#pragma once

#include "platform/types.h"

// RunDatePickerDialog over `owner` on the full-screen template, titled
// `title`; `date` and the result as there.
int RunUserDatePicker(HWND owner, const WCHAR* title, SYSTEMTIME* date, BOOL allowNone);
