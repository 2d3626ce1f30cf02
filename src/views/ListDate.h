// Dates of list headings and titles in the program's extended date picture
// (a "W" for the weekday's initial, a "K" for the week), with the week
// label text and the week rule and first weekday the user chose.
#pragma once

#include "platform/types.h"

void FormatListDate(DATE date, const WCHAR* picture, WCHAR* out, int size);
