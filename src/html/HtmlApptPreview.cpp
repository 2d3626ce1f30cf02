/*
 * Builds the page of one appointment from its info and shows it in the viewer's control. Init sets
 * the style; BuildPage then clears the old page, writes the sheet and the head, and appends the
 * item's top, the label rows and the notes. The steps share the base class's page text, and some
 * leave tags open that a later one closes, so their order is fixed.
 */
#include "html/HtmlApptPreview.h"

CHtmlApptPreview::CHtmlApptPreview(PhoneLinks phones) : CHtmlPreviewDialog(phones) { SetNotesBackground(nullptr); }

CHtmlApptPreview::~CHtmlApptPreview() = default;

BOOL CHtmlApptPreview::Init(int size, const WCHAR* face, BOOL headerBold, BOOL textBold, BOOL subjectNormal,
                            const WCHAR* backgroundPath, BOOL tile, const WCHAR* notesPath, COLORREF background,
                            COLORREF header, COLORREF text, COLORREF link) {
    SetStyle(size, face, headerBold, textBold, subjectNormal, backgroundPath, tile, background, header, text, link);
    // FALSE says only that no notes path was given: the style is set by then, and a refused
    // background picture is not reported.
    return SetNotesBackground(notesPath);
}

BOOL CHtmlApptPreview::Show(const CApptPreviewInfo* info) {
    EnableShrink(TRUE);
    EnableContextMenu(TRUE);
    const BOOL shown = BuildPage(info) && ShowPage();
    ShowWindow(GetControl(), SW_SHOWNORMAL);
    return shown;
}

BOOL CHtmlApptPreview::BuildPage(const CApptPreviewInfo* info) {
    // Tested before ClearPage, so a null info leaves the page built last as it was.
    if (!info) return FALSE;
    ClearPage();
    BuildStyleSheet(BodyRule::WithBackground);
    AddPageHead();
    AddItemTop(info->subject, info->location, info->time, info->icons, CApptPreviewInfo::kIconCount);
    if (Present(info->reminder)) AddLabelRow(info->reminderLabel, EscapeHtml(info->reminder));
    if (Present(info->categories)) AddLabelRow(info->categoriesLabel, EscapeHtml(info->categories));
    AddAttendeesRow(*info);
    if (Present(info->status)) AddLabelRow(info->statusLabel, EscapeHtml(info->status));
    AddRecurrenceRow(info->recurrenceLabel, info->recurrence);
    AddLabelTableEnd(info->notes);
    return TRUE;
}

// The cell opens with the first attendee that has a name, so one without a
// name never leaves it unopened; one without an address is plain text.
void CHtmlApptPreview::AddAttendeesRow(const CApptPreviewInfo& info) {
    if (info.attendees.empty()) return;
    std::u16string cell;
    bool first = true;
    for (const CAttendeeText& attendee : info.attendees) {
        // Ann with an address, a nameless attendee, then Bob without an address give Ann as a
        // link, one comma, and Bob as plain text.
        if (!Present(attendee.name)) continue;
        if (!first) cell.append(u", ");
        first = false;
        if (Present(attendee.email)) {
            cell.append(u"<a href=\"contact:").append(EscapeAttribute(attendee.email)).append(u"\">");
            cell.append(EscapeHtml(attendee.name)).append(u"</a>");
        } else {
            cell.append(EscapeHtml(attendee.name));
        }
    }
    AddLabelRow(info.attendeesLabel, cell);
}
