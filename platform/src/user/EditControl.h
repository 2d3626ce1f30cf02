// The "EDIT" window class: single-line and multi-line edit controls, and
// "CAPEDIT", the same control making a capital of the first letter typed.
//
// One EditControl per window, made at WM_CREATE and freed at WM_NCDESTROY,
// kept in the window's first data slot; only the window's own thread (its
// procedure) touches it, so it has no lock. The text it holds is also kept
// as the window's text, so that other threads read it (GetWindowText)
// without asking the owner.
//
// What holds between messages:
//   - text_'s lines match the text, the font and the wrap width unless
//     layoutDirty_ is set (they are laid out again on the next use);
//   - anchor_ and caret_ lie within the text; the selection is between them;
//   - topLine_ lies within the lines; the vertical scroll bar, when the
//     window has one, shows topLine_ of the lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/user.h"
#include "user/EditInputMode.h"
#include "user/EditText.h"

namespace pal {

class EditControl {
public:
    // Registers the class "EDIT" in the process (the window manager calls it
    // the first time the name is asked for).
    static bool RegisterEditClass();
    // Registers "CAPEDIT" (InitCommonControlsEx and SHInitExtraControls do).
    static bool RegisterCapEditClass();

    EditControl(const EditControl&) = delete;
    EditControl& operator=(const EditControl&) = delete;

private:
    EditControl(HWND window, EditInputMode::Capitals capitals)
        : window_(window), capEdit_(capitals == EditInputMode::Capitals::FirstLetter), input_(capitals) {}
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK CapEditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam, EditInputMode::Capitals capitals);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    DWORD Style() const;
    bool MultiLine() const { return (Style() & ES_MULTILINE) != 0; }
    bool Wraps() const;
    bool ReadOnly() const { return (Style() & ES_READONLY) != 0; }
    HFONT Font() const;
    void FontChanged();
    RECT FormatRect() const;  // the client area less the margins
    int VisibleLines() const;
    void Layout();
    void TextChanged();  // after the program or the user changed the text
    // After a change of text, font, size or margins: a shown control lays
    // out, scrolls and repaints at once; a hidden one when next asked.
    void Refresh();

    int SelectionStart() const { return std::min(anchor_, caret_); }
    int SelectionEnd() const { return std::max(anchor_, caret_); }
    // Replaces the selection, as typing, pasting or EM_REPLACESEL does; the
    // caret follows the new text. Text beyond the limit is dropped
    // (EN_MAXTEXT); false when nothing could be put in.
    bool ReplaceSelection(std::u16string_view with);
    int PreviousStop(int index) const;  // one character back (CR LF is one)
    int NextStop(int index) const;
    void MoveCaret(int index, bool extend);

    // Pixels from the line's start to the index, and the index nearest to a
    // pixel offset; both within one line.
    int XInLine(int line, int index) const;
    int IndexAtX(int line, int x) const;
    int LineOffset(int line) const;  // ES_CENTER / ES_RIGHT alignment
    POINT PositionOf(int index);     // client coordinates of the caret before `index`
    int IndexAt(POINT client);

    void ScrollToLine(int line);
    void EnsureCaretVisible();
    void UpdateScrollBar();
    void Redraw();
    void Notify(WORD code);
    void Paint();

    LRESULT GetLine(WPARAM line, LPARAM buffer);
    LRESULT LineLength(WPARAM index);
    LRESULT OnKeyDown(UINT key);
    LRESULT OnChar(WCHAR character);
    LRESULT OnVScroll(WORD code);
    // The Back key: each press deletes a character; held with
    // ES_EX_CLEARONBACKPRESSHOLD, it empties the control.
    void BackPressed();
    void BackReleased();
    void BackHeld();

    const HWND window_;
    HFONT font_ = nullptr;  // WM_SETFONT; null: the system font
    int lineHeight_ = 0;    // of Font()
    int averageWidth_ = 0;
    int leftMargin_ = 0;  // pixels
    int rightMargin_ = 0;
    bool softBreaks_ = false;  // EM_FMTLINES
    EditText text_;
    bool layoutDirty_ = true;
    int anchor_ = 0;  // the selection's fixed end
    int caret_ = 0;   // its moving end, where the caret is
    int topLine_ = 0;
    int scrollX_ = 0;  // pixels scrolled left, for lines that do not wrap
    bool modified_ = false;
    static constexpr int kDefaultLimit = 32767;
    int limit_ = kDefaultLimit;  // characters typing and pasting may bring the text to
    bool selecting_ = false;     // the stylus is down and selects
    const bool capEdit_;         // the window is a "CAPEDIT"
    EditInputMode input_;
    DWORD extendedStyle_ = 0;  // ES_EX_*
    bool backDown_ = false;    // between the Back key's press and its release
};

}  // namespace pal
