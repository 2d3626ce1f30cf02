/*
 * Builds the page of one contact's calls and hands it to the viewer's control. BuildPage starts
 * with the base class's sheet and head but writes the body itself: one two-column table with the
 * contact's name, the call count, the incoming and outgoing totals, and then a separator and two
 * picture rows for each entry. Fragments are appended in page order, and AddPicture leaves its row
 * open for the caller to finish.
 */
#include "html/HtmlCallLogPreview.h"

#include <string>

#include "options/Option.h"
#include "ui/ImageCache.h"
#include "ui/UiServices.h"
#include "utilities/ResourceIds.h"

namespace {

// The digits and the minus sign are ASCII, so widening them one by one is enough.
std::u16string Number(long long value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// A missing string becomes an empty view, since a view must not be made from a null pointer. The
// view does not own the text; the callers here copy it at once.
std::u16string_view LangText(UINT id) {
    const WCHAR* text = LoadModuleString(UiServices().languageModule, id);
    return text ? std::u16string_view(text) : std::u16string_view();
}

}  // namespace

// Call-log numbers are linked on every device: the page only shows them, and
// the viewer swallows a tap on one where no call can be placed.
CHtmlCallLogPreview::CHtmlCallLogPreview() : CHtmlPreviewDialog(PhoneLinks::Yes) { SetNotesBackground(nullptr); }

CHtmlCallLogPreview::~CHtmlCallLogPreview() = default;

BOOL CHtmlCallLogPreview::Init(int size, const WCHAR* face, BOOL headerBold, BOOL textBold, BOOL subjectNormal,
                               const WCHAR* backgroundPath, BOOL tile, const WCHAR* notesPath, COLORREF background,
                               COLORREF header, COLORREF text, COLORREF link) {
    SetStyle(size, face, headerBold, textBold, subjectNormal, backgroundPath, tile, background, header, text, link);
    return SetNotesBackground(notesPath);
}

// Opens a table row and writes its first cell only: the caller must append the second cell and the
// row's end. One size serves as width and height, so the picture's box is square.
void CHtmlCallLogPreview::AddPicture(int resourceId) {
    const std::u16string size = Number(GetInlineIconSize());
    AppendPage(u"<tr><td align=\"center\"><img border=\"0\" src=\"res:" + Number(resourceId) + u"\" width=\"" + size +
               u"\" height=\"" + size + u"\" align=\"middle\" alt=\"!\"></td>");
}

BOOL CHtmlCallLogPreview::Show(const CCallLogSummary* summary, const std::vector<CCallLogEntry>& entries) {
    EnableShrink(TRUE);
    EnableContextMenu(TRUE);
    return BuildPage(summary, entries) && ShowPage();
}

BOOL CHtmlCallLogPreview::BuildPage(const CCallLogSummary* summary, const std::vector<CCallLogEntry>& entries) {
    if (!summary) return FALSE;
    ClearPage();
    BuildStyleSheet(BodyRule::WithBackground);
    AddPageHead();
    if (!backgroundPath.empty()) {
        AppendPage(u"</head><body background=\"file://" + EscapeAttribute(backgroundPath) + u"\">");
    } else {
        AppendPage(u"</head><body>");
    }
    AppendPage(u"<table border=\"0\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">");
    const std::u16string name = EscapeHtml(summary->contactName);
    AppendPage(u"<tr><td colspan=\"2\" align=\"center\" bgcolor=\"#C0C0C0\">");
    // An id of 0 gives the name in bold without a link; an id of 42 gives a link to
    // contact:oid:42.
    if (summary->contactOid != 0) {
        AppendPage(u"<a href=\"" + std::u16string(kContactIdTarget) + Number(summary->contactOid) + u"\"><b>" + name +
                   u"</b></a>");
    } else {
        AppendPage(u"<b>" + name + u"</b>");
    }
    AppendPage(u"</td></tr>");
    AppendPage(u"<tr><td>" + std::u16string(LangText(IDS_CALLLOG_CALLS)) + u":</td><td align=\"right\">" +
               Number(summary->calls) + u"</td></tr>");
    AppendPage(u"<tr><td>" + std::u16string(LangText(IDS_CALLLOG_INCOMING)) + u":</td><td align=\"right\">" +
               EscapeHtml(summary->incomingTotal) + u"</td></tr>");
    AppendPage(u"<tr><td>" + std::u16string(LangText(IDS_CALLLOG_OUTGOING)) + u":</td><td align=\"right\">" +
               EscapeHtml(summary->outgoingTotal) + u"</td></tr>");
    for (const CCallLogEntry& entry : entries) {
        std::u16string number = EscapeHtml(entry.number);
        // Spans are positions within one text, so each number gets a fresh, empty list.
        LinkedSpans spans;
        // Works on the escaped number in place. "555 1234" has 7 digits in 8 characters and is
        // linked; "12345" is under six characters and stays plain.
        LinkPhoneNumbers(number, TRUE, nullptr, spans);
        AppendPage(u"<tr><td colspan=\"2\"><hr size=\"1\" />");
        AddPicture(entry.callIcon);
        AppendPage(u"<td align=\"left\" valign=\"middle\">" + EscapeHtml(entry.dateTime) + u"<br/>" + number +
                   u"</td></tr>");
        // The second row shows the duration of a connected call, and otherwise the status with its
        // own icon.
        if (entry.connected) {
            AddPicture(static_cast<int>(CImageCache::GetStripBitmapId(STRIPKIND_DURATION, GetInlineIconSize())));
            AppendPage(u"<td align=\"left\" valign=\"middle\">" + EscapeHtml(entry.duration) + u"</td></tr>");
        } else {
            AddPicture(entry.statusIcon);
            AppendPage(u"<td align=\"left\" valign=\"middle\">" + EscapeHtml(entry.status) + u"</td></tr>");
        }
    }
    AppendPage(u"</table></body></html>");
    return TRUE;
}
