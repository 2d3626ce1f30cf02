/*
 * Writes a list's rows as text by walking their next pointers and asking each row what it holds:
 * an appointment, a task, a contact, a group or, last, a plain heading. The pieces are gathered in
 * one string, which is copied to the caller's at the end. It takes no lock itself, so the caller
 * must keep the list and its items unchanged during the walk.
 */
#include "views/RowsText.h"

#include <string>

#include "pim/OutlookMobileAppointment.h"
#include "pim/OutlookMobileContact.h"
#include "pim/OutlookMobileTask.h"
#include "pim/PimDefs.h"
#include "pim/TaskGroupNode.h"
#include "utilities/DateText.h"
#include "utilities/DateTime.h"
#include "utilities/ResourceIds.h"
#include "views/ItemRowPainter.h"
#include "views/ViewNodeList.h"
#include "views/ViewServices.h"

void DescribeRows(const CViewNodeList& rows, const WCHAR* emptyText, CeString& out) {
    out.Release();
    if (rows.IsEmpty()) {
        out = emptyText != nullptr ? emptyText : u"";
        return;
    }
    // Gathered in one growing buffer: a list of thousands of tasks would
    // copy the whole text again for every piece appended to a CeString.
    std::u16string text;
    // `line` is reused by the branches that need it, each appending it before the next row
    // overwrites it.
    WCHAR line[128];
    CeString title;
    for (const CViewNode* row = rows.GetFirst(); row != nullptr; row = row->next) {
        title.Release();
        // A row of no day (a search result) shows its item's own day, as painted.
        const BOOL dayless = row->date == DATE_NONE;
        if (const COutlookMobileAppointment* appointment = row->GetAppointment()) {
            CItemRowPainter::FormatTimeText(*appointment, row->date, dayless, line, 128);
            text += line;
            text += u" ";
            appointment->GetTitle(title);
            text += title.c_str();
            // An empty location leaves out the parentheses too.
            if (!appointment->location.IsEmpty()) {
                text += u" (";
                text += appointment->location.c_str();
                text += u")";
            }
        } else if (const COutlookMobileTask* task = row->GetTask()) {
            text += task->HasFlag(ITEMFLAG_COMPLETE) ? u"[x] " : u"[ ] ";
            task->GetTitle(title);
            text += title.c_str();
        } else if (const COutlookMobileContact* contact = row->GetContact(); contact != nullptr && dayless) {
            // Without a day there is no event to name, so the contact's own title stands for it.
            contact->GetTitle(title);
            text += title.c_str();
        } else if (const COutlookMobileContact* contact = row->GetContact()) {
            SYSTEMTIME day{};
            DateToSystemTime(row->date, day);
            contact->FormatEventCaption(TRUE, day, title, 4, ViewText(IDS_BIRTHDAY_YEARS),
                                        ViewText(IDS_ANNIVERSARY_YEARS));
            text += title.c_str();
        } else if (const CTaskList_GroupNode* group = row->GetGroup()) {
            text += group->GetCaption().c_str();
            text += u" ";
            text += group->GetCountCaption().c_str();
        } else if (row->IsHeader()) {
            FormatShortDate(row->date, line, 128);
            text += line;
        }
        // Added even when no branch matched, so that line n of the text is row n of the list.
        text += u"\n";
    }
    out.Init(text.c_str(), static_cast<int>(text.size()));
}
