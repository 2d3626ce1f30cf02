/*
 * Finds line breaks by letting a hidden EDIT wrap the text. SetFont and SetSize set the
 * conditions, SetText stores the text and counts its lines, and GetLine reads a line's place back.
 * The count is kept from SetText, so a later change of font or size needs the text set again.
 */
#include "views/TextLines.h"

namespace {

// A child, multi-line, read-only EDIT that scrolls by itself and is never
// shown.
constexpr DWORD kHiddenEditStyle = WS_CHILD | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY;

}  // namespace

CTextLines::CTextLines(HWND parent, HINSTANCE instance) {
    edit = CreateWindowEx(0, u"EDIT", u"", kHiddenEditStyle, 0, 0, 10, 10, parent, nullptr, instance, nullptr);
    if (edit == nullptr) return;
    SendMessage(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    // Soft breaks: the lines are told apart by where the EDIT wrapped them.
    SendMessage(edit, EM_FMTLINES, TRUE, 0);
}

CTextLines::~CTextLines() {
    if (edit != nullptr) DestroyWindow(edit);
}

void CTextLines::SetFont(HFONT newFont) {
    if (edit == nullptr || newFont == font) return;
    font = newFont;
    SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

void CTextLines::SetSize(int newWidth, int newHeight) {
    if (edit == nullptr || (newWidth == width && newHeight == height)) return;
    width = newWidth;
    height = newHeight;
    SetWindowPos(edit, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

int CTextLines::SetText(const WCHAR* text) {
    // Without an EDIT the text counts as one line, but GetLine still returns FALSE for it.
    lines = 1;
    if (edit == nullptr) return lines;
    SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : u""));
    const LRESULT count = SendMessage(edit, EM_GETLINECOUNT, 0, 0);
    lines = count > 0 ? static_cast<int>(count) : 1;
    return lines;
}

BOOL CTextLines::GetLine(int index, int* start, int* length) const {
    if (edit == nullptr || index < 0 || index >= lines) return FALSE;
    // EM_LINELENGTH wants a character position, not a line number, so the line's first character
    // is looked up first.
    const LRESULT first = SendMessage(edit, EM_LINEINDEX, static_cast<WPARAM>(index), 0);
    if (first < 0) return FALSE;
    *start = static_cast<int>(first);
    *length = static_cast<int>(SendMessage(edit, EM_LINELENGTH, static_cast<WPARAM>(first), 0));
    return TRUE;
}
