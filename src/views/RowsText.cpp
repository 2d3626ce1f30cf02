#include "views/RowsText.h"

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
    WCHAR text[128];
    CeString title;
    for (const CViewNode* row = rows.GetFirst(); row != nullptr; row = row->next) {
        title.Release();
        if (const COutlookMobileAppointment* appointment = row->GetAppointment()) {
            CItemRowPainter::FormatTimeText(*appointment, row->date, FALSE, text, 128);
            out.Append(text);
            out.Append(u" ");
            appointment->GetTitle(title);
            out.Append(title);
            if (!appointment->location.IsEmpty()) {
                out.Append(u" (");
                out.Append(appointment->location);
                out.Append(u")");
            }
        } else if (const COutlookMobileTask* task = row->GetTask()) {
            out.Append(task->HasFlag(ITEMFLAG_COMPLETE) ? u"[x] " : u"[ ] ");
            task->GetTitle(title);
            out.Append(title);
        } else if (const COutlookMobileContact* contact = row->GetContact()) {
            SYSTEMTIME day{};
            DateToSystemTime(row->date, day);
            contact->FormatEventCaption(TRUE, day, title, 4, ViewText(IDS_BIRTHDAY_YEARS),
                                        ViewText(IDS_ANNIVERSARY_YEARS));
            out.Append(title);
        } else if (const CTaskList_GroupNode* group = row->GetGroup()) {
            out.Append(group->GetCaption());
            out.Append(u" ");
            out.Append(group->GetCountCaption());
        } else if (row->IsHeader()) {
            FormatShortDate(row->date, text, 128);
            out.Append(text);
        }
        out.Append(u"\n");
    }
}
