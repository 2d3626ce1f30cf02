// CTextLines: breaks a text into lines at a width the way the platform's
// multi-line EDIT control does, through a hidden read-only EDIT of its own
// (both margins 0, soft line breaks on), so that the item list's measuring
// and its painting break every text at the same places.
//
// The EDIT belongs to the thread that makes the object (the loader, the
// painter or the UI thread); the object is used on that thread only and
// destroys the EDIT when it goes.
#pragma once

#include "platform/user.h"

class CTextLines {
public:
    CTextLines(HWND parent, HINSTANCE instance);
    ~CTextLines();
    CTextLines(const CTextLines&) = delete;
    CTextLines& operator=(const CTextLines&) = delete;

    // FALSE when the EDIT could not be made; then every text is one line.
    BOOL IsValid() const { return edit != nullptr; }
    // The font and the room: `width` pixels for the text, `height` enough
    // for a line.
    void SetFont(HFONT font);
    void SetSize(int width, int height);
    // The number of lines the text breaks into (at least 1).
    int SetText(const WCHAR* text);
    // Line `index` of the text last set: its first character and length.
    // FALSE outside the lines.
    BOOL GetLine(int index, int* start, int* length) const;

private:
    HWND edit = nullptr;
    HFONT font = nullptr;
    int width = 0;
    int height = 0;
    int lines = 1;
};
