// CHtmlApptPreview: the preview page of one appointment, recurring or not.
#pragma once

#include "html/HtmlPreviewDialog.h"
#include "html/PreviewInfo.h"

class CHtmlApptPreview : public CHtmlPreviewDialog {
public:
    explicit CHtmlApptPreview(PhoneLinks phones);
    ~CHtmlApptPreview() override;

    // SetStyle, then the notes picture, whose result is returned.
    BOOL Init(int size, const WCHAR* face, BOOL headerBold, BOOL textBold, BOOL subjectNormal,
              const WCHAR* backgroundPath, BOOL tile, const WCHAR* notesPath, COLORREF background, COLORREF header,
              COLORREF text, COLORREF link);
    // Builds the page and hands it to the control, then shows the control
    // whatever the result; FALSE when the page was not built or there is no
    // control.
    BOOL Show(const CApptPreviewInfo* info);
    // The page as text (StyleSheet, PageText), without showing it.
    BOOL BuildPage(const CApptPreviewInfo* info);

private:
    void AddAttendeesRow(const CApptPreviewInfo& info);
};
