// The page style and the page collection of CHtmlPreviewDialog; the linker
// is in HtmlPreviewDialogLinker.cpp.
#include "html/HtmlPreviewDialog.h"

#include <cstdio>

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/user.h"

namespace {

constexpr std::u16string_view kDefaultFace = u"Tahoma";
constexpr int kDefaultPointSize = 8;

// Four tabs and two blanks after a blank: the control reads the rules this way.
constexpr std::u16string_view kRuleSeparator = u" \t\t\t\t  ";

// Widens each char unchanged, which is right for ASCII text only.
std::u16string Ascii(const char* text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }

std::u16string Number(int value) { return Ascii(std::to_string(value).c_str()); }

// The limit counts a terminator, as a buffer size would: 128 keeps at most 127 characters. It must
// be at least 1, because 0 would wrap around and cut nothing.
std::u16string Limited(const WCHAR* text, size_t chars) {
    if (!text) return {};
    std::u16string_view view(text);
    return std::u16string(view.substr(0, chars - 1));
}

std::u16string_view Weight(bool bold) { return bold ? u"bold" : u"normal"; }

}  // namespace

// Gives the same colours, face and size as SetStyle does for its default arguments, so a page can
// be built before any style is set. The system colours are read here once and stay until SetStyle
// runs again.
CHtmlPreviewDialog::CHtmlPreviewDialog(PhoneLinks phones)
    : phones(phones),
      backgroundColor(GetSysColor(COLOR_WINDOW)),
      headerColor(kBlue),
      textColor(GetSysColor(COLOR_WINDOWTEXT)),
      linkColor(kBlue),
      face(kDefaultFace) {}

CHtmlPreviewDialog::~CHtmlPreviewDialog() = default;

BOOL CHtmlPreviewDialog::SetStyle(int size, const WCHAR* faceName, BOOL headerIsBold, BOOL textIsBold,
                                  BOOL subjectIsNormal, const WCHAR* background, BOOL tiled, COLORREF backColor,
                                  COLORREF header, COLORREF text, COLORREF link) {
    pointSize = size < 1 ? kDefaultPointSize : size;
    // Only a null face takes the default; an empty one is kept as an empty name.
    face = faceName ? Limited(faceName, kFaceChars) : std::u16string(kDefaultFace);
    headerBold = headerIsBold;
    textBold = textIsBold;
    subjectNormal = subjectIsNormal;
    // kDefaultColor has its high byte set, which no plain 0x00BBGGRR colour has, so white
    // (0x00FFFFFF) can still be chosen.
    backgroundColor = backColor == kDefaultColor ? GetSysColor(COLOR_WINDOW) : backColor;
    headerColor = header == kDefaultColor ? kBlue : header;
    textColor = text == kDefaultColor ? GetSysColor(COLOR_WINDOWTEXT) : text;
    linkColor = link == kDefaultColor ? kBlue : link;
    return SetBackgroundImage(background, tiled);
}

BOOL CHtmlPreviewDialog::SetBackgroundImage(const WCHAR* path, BOOL tiled) {
    // The file is looked for only now; the page later uses the stored path without asking again.
    if (Present(path) && GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES) {
        backgroundPath = Limited(path, kPathChars);
        tile = tiled;
        return TRUE;
    }
    // With the path empty, the page is written without a picture and the background colour
    // remains.
    backgroundPath.clear();
    return FALSE;
}

BOOL CHtmlPreviewDialog::SetNotesBackground(const WCHAR* path) {
    if (!Present(path)) {
        notesBackgroundPath.clear();
        return FALSE;
    }
    notesBackgroundPath = Limited(path, kPathChars);
    return TRUE;
}

// Reads the source once and writes to another string, so the "&" of an entity just written is not
// escaped again. Apply it once per text: a second pass would turn the entity's own "&" into
// another entity and show it literally.
std::u16string CHtmlPreviewDialog::EscapeHtml(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (const WCHAR c : text) {
        switch (c) {
            case u'&': out.append(u"&amp;"); break;
            case u'<': out.append(u"&lt;"); break;
            case u'>': out.append(u"&gt;"); break;
            default: out.push_back(c);
        }
    }
    return out;
}

std::u16string CHtmlPreviewDialog::EscapeAttribute(std::u16string_view text) {
    std::u16string out;
    // The quotes come after EscapeHtml; in the opposite order the "&" of the quote's entity would
    // be escaped too. Without this step a quote in a path or address would end the attribute
    // early.
    for (const WCHAR c : EscapeHtml(text)) {
        if (c == u'"') {
            out.append(u"&quot;");
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::u16string CHtmlPreviewDialog::Color(COLORREF color) {
    // Room for "#", six hex digits and the terminator.
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(ColorToHtml(color)));
    return Ascii(text);
}

// Empties both parts together, so that a new body is not paired with an old sheet.
void CHtmlPreviewDialog::ClearPage() {
    styleSheet.clear();
    page.clear();
}

BOOL CHtmlPreviewDialog::ShowPage() {
    Clear();
    AddStyle(styleSheet.c_str());
    // The page goes in as an argument of "%s" and not as the format, so a "%" in an item's text
    // stays a plain character. The length passed is that of the page itself.
    AddText(page.size(), u"%s", page.c_str());
    return Flush();
}

// Writes the sheet from the style fields as they are now; a later SetStyle changes nothing in it
// until the sheet is built again.
void CHtmlPreviewDialog::BuildStyleSheet(BodyRule rule) {
    const std::u16string size = Number(pointSize);
    std::u16string rules[9];
    if (rule == BodyRule::WithBackground) {
        // A tiled picture repeats at its own size; otherwise it is drawn once and stretched to the
        // full width. The background colour is given in both cases.
        rules[0] = u"body { background-repeat:" + std::u16string(tile ? u"repeat" : u"no-repeat") + u"; " +
                   std::u16string(tile ? u"" : u"background-size:100%;") + u" background-color:" +
                   Color(backgroundColor) + u"; color:" + Color(textColor) + u"; font-family:" + face +
                   u"; font-size:" + size + u"pt;}";
    } else {
        rules[0] = u"body { background-color:" + Color(backgroundColor) + u"; color:" + Color(textColor) +
                   u"; font-family:" + face + u"; font-size:" + size + u"pt;}";
    }
    rules[1] = u"td {font-family:" + face + u"; font-size:" + size + u"pt; font-weight:" +
               std::u16string(Weight(textBold)) + u";}";
    rules[2] = u"td.header {color:" + Color(headerColor) + u"; align:left; font-weight:" +
               std::u16string(Weight(headerBold)) + u";}";
    // The flag is the reverse of the other two: FALSE, the initial value, makes the subject bold.
    rules[3] = u"td.subject {color:" + Color(textColor) + u"; align:left; font-weight:" +
               std::u16string(Weight(!subjectNormal)) + u"; width:5;}";
    rules[4] = u"td.icon {align:right;}";
    rules[5] = u"a:font {font-family:" + face + u"; font-size:" + size + u"pt;}";
    rules[6] = u"a:link {color:" + Color(linkColor) + u";}";
    rules[7] = u"a:visited {color:" + Color(linkColor) + u";}";
    rules[8] = u"pre {font-family:" + face + u"; font-size:" + size + u"pt; color:" + Color(textColor) +
               u"; font-weight:" + std::u16string(Weight(textBold)) + u";}";
    styleSheet.clear();
    for (size_t i = 0; i < std::size(rules); ++i) {
        // The separator stands between rules, not after the last: nine rules take eight of them,
        // 56 characters of the sheet's room.
        if (i > 0) styleSheet.append(kRuleSeparator);
        styleSheet.append(rules[i]);
    }
    // The sheet has a fixed room; only a very long face name reaches it.
    if (styleSheet.size() > kStyleSheetChars - 1) styleSheet.resize(kStyleSheetChars - 1);
}

// Leaves the head element open; the code that writes the body tag has to close it first, as
// AddItemTop does.
void CHtmlPreviewDialog::AddPageHead() {
    AppendPage(
        u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><html><head><meta "
        u"http-equiv=\"Content-Type\" content=\"text/html; charset=unicode\"><title></title>");
}

void CHtmlPreviewDialog::AddLabelRow(const WCHAR* label, std::u16string_view html) {
    AppendPage(u"<tr valign=\"top\"><td class=\"header\">");
    // The label is plain text and is escaped here, while the cell's text is appended as given and
    // must be escaped by the caller. A null label leaves just the colon.
    AppendPage(EscapeHtml(label ? label : u""));
    AppendPage(u":</td><td>");
    AppendPage(html);
    AppendPage(u"</td></tr>");
}

std::u16string CHtmlPreviewDialog::LinkedText(const WCHAR* text) const {
    std::u16string html = Present(text) ? std::u16string(text) : std::u16string();
    // The conversion works in place, so after a failure the copy may be half changed. The fallback
    // starts again from the original text and only escapes it, giving up links and breaks. An
    // empty text also makes TextToHtml return FALSE, hence the test before it.
    if (!html.empty() && !TextToHtml(html, nullptr, phones)) return EscapeHtml(text);
    return html;
}

// Expects the head still open and leaves three elements open at its end: the centred block, the
// left-aligned block and the label table. Label rows may follow directly, and AddLabelTableEnd
// closes all three.
void CHtmlPreviewDialog::AddItemTop(const WCHAR* subject, const WCHAR* location, const WCHAR* time,
                                    const WCHAR* const* icons, int iconCount) {
    AppendPage(u"</head><body");
    if (!backgroundPath.empty()) {
        AppendPage(u" background=\"file://");
        AppendPage(EscapeAttribute(backgroundPath));
        AppendPage(u"\"");
    }
    AppendPage(
        u"><div align=\"center\"><table border=\"0\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr "
        u"valign=\"top\">");
    AppendPage(
        u"<td><table border=\"0\" summary=\"\" align=\"left\" cellspacing=\"0\" cellpadding=\"4\"  "
        u"width=\"100%\">");
    if (Present(subject)) {
        AppendPage(u"<tr valign=\"top\"><td class=\"subject\">");
        AppendPage(LinkedText(subject));
        AppendPage(u"</td></tr>");
    }
    if (Present(location)) {
        AppendPage(u"<tr valign=\"top\"><td>");
        AppendPage(LinkedText(location));
        AppendPage(u"</td></tr>");
    }
    if (Present(time)) {
        // Unlike subject and location, the time skips the linker, so its digits are not taken for
        // a phone number. Escaping comes before the breaks, or the break tags themselves would be
        // escaped.
        std::u16string lines = EscapeHtml(time);
        NewlinesToBreaks(lines);
        AppendPage(u"<tr valign=\"top\"><td>");
        AppendPage(lines);
        AppendPage(u"</td></tr>");
    }
    AppendPage(u"</table></td>");
    // The count is tested first, so no slot is read from an empty list. Without a first icon the
    // whole column is left out.
    if (iconCount > 0 && Present(icons[0])) {
        AppendPage(u"<td><table border=\"0\" align=\"right\">");
        // Icons must fill the slots from the front, as the first absent one ends the list: with
        // slots 0, 1 and 3 filled, only 0 and 1 are shown.
        for (int i = 0; i < iconCount && Present(icons[i]); ++i) {
            AppendPage(u"<tr><td class=\"icon\"><img alt=\"icon\" src=\"file://");
            AppendPage(EscapeAttribute(icons[i]));
            AppendPage(u"\" align=\"right\"/></td></tr>");
        }
        AppendPage(u"</table></td>");
    }
    AppendPage(u"</tr></table>");
    AppendPage(u"<hr size=\"1\" color=\"" + Color(textColor) + u"\" />");
    AppendPage(u"<div align=\"left\"><table border=\"0\" alignment=\"left\" cellpadding=\"4\" cellspacing=\"0\">");
}

void CHtmlPreviewDialog::AddRecurrenceRow(const WCHAR* label, const WCHAR* recurrence) {
    if (!Present(recurrence)) return;
    std::u16string lines = EscapeHtml(recurrence);
    // The conversion also succeeds for a text without line ends, so a one-line recurrence gets its
    // row; only running out of memory drops it.
    if (NewlinesToBreaks(lines)) AddLabelRow(label, lines);
}

// Must end each page begun with AddItemTop, with or without notes, because it closes the label
// table, both blocks and the document.
void CHtmlPreviewDialog::AddLabelTableEnd(const WCHAR* notes) {
    AppendPage(u"</table>");
    AppendPage(u"</div>");
    if (Present(notes)) {
        // Line ends have become breaks by now, so the preformatted cell below does not show them
        // twice; it still keeps runs of blanks and tabs.
        const std::u16string html = LinkedText(notes);
        // The notes stand apart from the rows above by their picture or, when there is none, by a
        // rule in the text colour.
        if (!notesBackgroundPath.empty()) {
            AppendPage(u"<table background=\"file://");
            AppendPage(EscapeAttribute(notesBackgroundPath));
            AppendPage(u"\" alignment=\"center\" border=\"0\" width=\"98%\" cellpadding=\"4\">");
        } else {
            AppendPage(u"<hr size=\"1\" color=\"" + Color(textColor) +
                       u"\" /><table alignment=\"center\" border=\"0\" width=\"98%\" cellpadding=\"4\">");
        }
        AppendPage(u"<tr valign=\"top\"><td><pre>");
        AppendPage(html);
        AppendPage(u"</pre></td></tr>");
        AppendPage(u"</table>");
    }
    AppendPage(u"</div></body></html>");
}
