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
    BOOL BuildPage(const CTaskPreviewInfo* info);
};
