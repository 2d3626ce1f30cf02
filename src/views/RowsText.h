// The rows of a list view as plain text, one line per row, for the view
// window's automation property kRowsProperty: the view draws its rows
// itself, and tools that read windows (the device's automation, tests)
// learn from it what the view shows. The window keeps its own name.
#pragma once

#include "utilities/CeString.h"

class CViewNodeList;

// The name of the automation property (SetWindowAutomationProperty) that
// holds a view's rows as DescribeRows writes them.
inline constexpr const WCHAR* kRowsProperty = u"rows";

// A day heading: its short date. A task group's heading: its caption and
// count. An appointment: its time text, its subject
// and its location in parentheses. A task: "[x]" (completed) or "[ ]" and its
// subject. A contact's event: its caption. Lines end with a line feed, the
// last one too; an empty list gives `emptyText` alone.
void DescribeRows(const CViewNodeList& rows, const WCHAR* emptyText, CeString& out);
