/*
 * Builds the HTML page of one task and shows it in the control. Init stores the look first; Show
 * then has BuildPage collect the style sheet and the text in the base class, and the finished page
 * goes to the control.
 */
#include "html/HtmlTaskPreview.h"

CHtmlTaskPreview::CHtmlTaskPreview(PhoneLinks phones) : CHtmlPreviewDialog(phones) { SetNotesBackground(nullptr); }

CHtmlTaskPreview::~CHtmlTaskPreview() = default;

BOOL CHtmlTaskPreview::Init(int size, const WCHAR* face, BOOL headerBold, BOOL textBold, BOOL subjectNormal,
                            const WCHAR* backgroundPath, BOOL tile, const WCHAR* notesPath, COLORREF background,
                            COLORREF header, COLORREF text, COLORREF link) {
    SetStyle(size, face, headerBold, textBold, subjectNormal, backgroundPath, tile, background, header, text, link);
    return SetNotesBackground(notesPath);
}

// As the appointment's page without location, time and attendees; the body
// rule has no background placement.
BOOL CHtmlTaskPreview::Show(const CTaskPreviewInfo* info) {
    EnableShrink(TRUE);
    EnableContextMenu(TRUE);
    // The && keeps ShowPage from running when BuildPage refused a null info, so no page is handed
    // over in that case.
    const BOOL shown = BuildPage(info) && ShowPage();
    ShowWindow(GetControl(), SW_SHOWNORMAL);
    return shown;
}

BOOL CHtmlTaskPreview::BuildPage(const CTaskPreviewInfo* info) {
    if (!info) return FALSE;
    ClearPage();
    BuildStyleSheet(BodyRule::Plain);
    AddPageHead();
    AddItemTop(info->subject, nullptr, nullptr, info->icons, CTaskPreviewInfo::kIconCount);
    const struct {
        const WCHAR* label;
        const WCHAR* text;
    } rows[] = {
        {info->completedLabel, info->completed},   {info->startLabel, info->start},       {info->dueLabel, info->due},
        {info->categoriesLabel, info->categories}, {info->reminderLabel, info->reminder},
    };
    // A row without text is dropped together with its label. The text is escaped because it goes
    // into markup, where a category such as "A&B" would otherwise be read as HTML.
    for (const auto& row : rows) {
        if (Present(row.text)) AddLabelRow(row.label, EscapeHtml(row.text));
    }
    AddRecurrenceRow(info->recurrenceLabel, info->recurrence);
    AddLabelTableEnd(info->notes);
    return TRUE;
}
