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
    BOOL BuildPage(const CApptPreviewInfo* info);

private:
    void AddAttendeesRow(const CApptPreviewInfo& info);
};
