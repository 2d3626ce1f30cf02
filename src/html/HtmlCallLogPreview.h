// CHtmlCallLogPreview: the page of one contact's calls, a header with the
// contact and the totals, then one block per call.
#pragma once

#include <vector>

#include "html/CallLogPreviewInfo.h"
#include "html/HtmlPreviewDialog.h"

class CHtmlCallLogPreview : public CHtmlPreviewDialog {
public:
    // The header's link target for a contact's item id; the viewer opens the
    // contact it names instead of looking the text up as an address.
    static constexpr std::u16string_view kContactIdTarget = u"contact:oid:";

    CHtmlCallLogPreview();
    ~CHtmlCallLogPreview() override;

    // SetStyle, then the notes picture, whose result is returned.
    BOOL Init(int size, const WCHAR* face, BOOL headerBold, BOOL textBold, BOOL subjectNormal,
              const WCHAR* backgroundPath, BOOL tile, const WCHAR* notesPath, COLORREF background, COLORREF header,
              COLORREF text, COLORREF link);
    // The entries shown are those the sequence holds, whatever the summary
    // counted: a call counted but not appended must not be read.
    BOOL BuildPage(const CCallLogSummary* summary, const std::vector<CCallLogEntry>& entries);
    // Builds the page and hands it to the control; FALSE when the page was
    // not built or there is no control.
    BOOL Show(const CCallLogSummary* summary, const std::vector<CCallLogEntry>& entries);

private:
    void AddPicture(int resourceId);
};
