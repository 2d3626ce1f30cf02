// CHtmlTaskPreview: the preview page of one task.
#pragma once

#include "html/HtmlPreviewDialog.h"
#include "html/PreviewInfo.h"

class CHtmlTaskPreview : public CHtmlPreviewDialog {
public:
    explicit CHtmlTaskPreview(PhoneLinks phones);
    ~CHtmlTaskPreview() override;

    // SetStyle, then the notes picture, whose result is returned.
    BOOL Init(int size, const WCHAR* face, BOOL headerBold, BOOL textBold, BOOL subjectNormal,
              const WCHAR* backgroundPath, BOOL tile, const WCHAR* notesPath, COLORREF background, COLORREF header,
              COLORREF text, COLORREF link);
    // Builds the page and hands it to the control, then shows the control
    // whatever the result; FALSE when the page was not built or there is no
    // control.
    BOOL Show(const CTaskPreviewInfo* info);
    // The page as text (StyleSheet, PageText), without showing it.
    BOOL BuildPage(const CTaskPreviewInfo* info);
};
