// The rows of a list view as plain text, one line per row, for the view
// window's text: tools that read window texts (accessibility aids, the
// device's automation) learn from it what the view shows.
#pragma once

#include "utilities/CeString.h"

class CViewNodeList;

// A day heading: its short date. An appointment: its time text, its subject
// and its location in parentheses. A task: "[x]" (completed) or "[ ]" and its
// subject. A contact's event: its caption. Lines end with a line feed, the
// last one too; an empty list gives `emptyText` alone.
void DescribeRows(const CViewNodeList& rows, const WCHAR* emptyText, CeString& out);
