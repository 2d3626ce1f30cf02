#include "html/HtmlCallLogPreview.h"

#include <string>

#include "options/Option.h"
#include "ui/ImageCache.h"
#include "ui/UiServices.h"
#include "utilities/ResourceIds.h"
#include "utilities/ScreenScale.h"

namespace {

std::u16string Number(long long value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

std::u16string_view LangText(UINT id) {
    const WCHAR* text = LoadModuleString(UiServices().languageModule, id);
    return text ? std::u16string_view(text) : std::u16string_view();
}

}  // namespace

int GetInlineIconSize() { return GetScreenDpiX() <= 96 ? 16 : 22; }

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

void CHtmlCallLogPreview::AddPicture(int resourceId) {
    const std::u16string size = Number(GetInlineIconSize());
    AddText(u"<tr><td align=\"center\"><img border=\"0\" src=\"res:" + Number(resourceId) + u"\" width=\"" + size +
            u"\" height=\"" + size + u"\" align=\"middle\" alt=\"!\"></td>");
}

BOOL CHtmlCallLogPreview::BuildPage(const CCallLogSummary* summary, const std::vector<CCallLogEntry>& entries) {
    if (!summary) return FALSE;
    Clear();
    AddStyle(BodyRule::WithBackground);
    AddPageHead();
    if (!backgroundPath.empty()) {
        AddText(u"</head><body background=\"file://" + EscapeAttribute(backgroundPath) + u"\">");
    } else {
        AddText(u"</head><body>");
    }
    AddText(u"<table border=\"0\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">");
    const std::u16string name = EscapeHtml(summary->contactName);
    AddText(u"<tr><td colspan=\"2\" align=\"center\" bgcolor=\"#C0C0C0\">");
    if (summary->contactOid != 0) {
        AddText(u"<a href=\"" + std::u16string(kContactIdTarget) + Number(summary->contactOid) + u"\"><b>" + name +
                u"</b></a>");
    } else {
        AddText(u"<b>" + name + u"</b>");
    }
    AddText(u"</td></tr>");
    AddText(u"<tr><td>" + std::u16string(LangText(IDS_CALLLOG_CALLS)) + u":</td><td align=\"right\">" +
            Number(summary->calls) + u"</td></tr>");
    AddText(u"<tr><td>" + std::u16string(LangText(IDS_CALLLOG_INCOMING)) + u":</td><td align=\"right\">" +
            EscapeHtml(summary->incomingTotal) + u"</td></tr>");
    AddText(u"<tr><td>" + std::u16string(LangText(IDS_CALLLOG_OUTGOING)) + u":</td><td align=\"right\">" +
            EscapeHtml(summary->outgoingTotal) + u"</td></tr>");
    for (const CCallLogEntry& entry : entries) {
        std::u16string number = EscapeHtml(entry.number);
        LinkedSpans spans;
        LinkPhoneNumbers(number, TRUE, nullptr, spans);
        AddText(u"<tr><td colspan=\"2\"><hr size=\"1\" />");
        AddPicture(entry.callIcon);
        AddText(u"<td align=\"left\" valign=\"middle\">" + EscapeHtml(entry.dateTime) + u"<br/>" + number +
                u"</td></tr>");
        if (entry.connected) {
            AddPicture(static_cast<int>(CImageCache::GetStripBitmapId(STRIPKIND_DURATION, GetInlineIconSize())));
            AddText(u"<td align=\"left\" valign=\"middle\">" + EscapeHtml(entry.duration) + u"</td></tr>");
        } else {
            AddPicture(entry.statusIcon);
            AddText(u"<td align=\"left\" valign=\"middle\">" + EscapeHtml(entry.status) + u"</td></tr>");
        }
    }
    AddText(u"</table></body></html>");
    return TRUE;
}
