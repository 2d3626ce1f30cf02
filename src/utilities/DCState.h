// CDCState: the device-context helper every painter uses. Bound to a DC it
// records the DC's pen, brush, palette, font and bitmap, its background
// colour and mode, and puts them all back when it lets go, so a painter may
// select whatever it likes. It can own one off-screen buffer: a memory DC
// compatible with the bound DC with a bitmap of the asked size, itself bound
// to a CDCState, to draw into and then copy to the bound DC at once.
//
// States: unbound (no DC) -> bound (Attach) -> unbound (Detach, destructor).
// A buffer exists only while bound; Detach releases it first. Bound, the DC
// is not null. (Checked at each change of the binding or the buffer.)
//
// The helper never releases or deletes the DC it is bound to: whoever got
// the DC gives it back, after the helper has let go. Each CDCState belongs to
// the thread that made it (the views' painter threads make their own); its
// binding and its buffer are changed on that thread only (checked).
//
// One selection for a scope, put back at the scope's end whatever the DC's
// state, is a CSelectGuard's job (SelectGuard.h); this helper restores what
// the DC held when it was bound.
#pragma once

#include <memory>
#include <optional>

#include "platform/gdi.h"
#include "utilities/ScopedHandle.h"
#include "utilities/SelectGuard.h"

class CDCState {
public:
    explicit CDCState(HDC dc = nullptr);
    ~CDCState();
    CDCState(const CDCState&) = delete;
    CDCState& operator=(const CDCState&) = delete;

    // FALSE for a null DC. A state bound to another DC lets go of it first.
    BOOL Attach(HDC dc);
    // Releases the buffer, puts back the recorded objects, background colour
    // and mode; nothing when not bound (so detaching twice restores once).
    void Detach();
    BOOL IsAttached() const { return attached; }
    HDC GetDC() const { return dc; }
    operator HDC() const { return dc; }  // NOLINT(google-explicit-constructor): used where a DC is

    // A buffer of width x height compatible with the bound DC, with its own
    // state; an older buffer is released first. Null when not bound or when
    // the memory DC or its bitmap cannot be made (nothing is left behind).
    CDCState* CreateBuffer(int width, int height);
    void ReleaseBuffer();
    CDCState* GetBuffer() const { return buffer.get(); }
    int GetBufferWidth() const { return bufferWidth; }
    int GetBufferHeight() const { return bufferHeight; }
    // Copies the whole buffer to the bound DC at (x, y); FALSE without one.
    BOOL BlitBuffer(int x, int y);

    // tmHeight + tmExternalLeading of `font` (selected for the measurement),
    // or of the selected font when null.
    int GetLineHeight(HFONT font = nullptr);
    // tmHeight + 2 x (padding + tmExternalLeading).
    int GetPaddedLineHeight(int padding, HFONT font = nullptr);
    // The extent of `length` characters (-1: the whole text) with `font`
    // selected for the measurement (null: the selected font).
    BOOL GetTextExtent(const WCHAR* text, SIZE* size, HFONT font = nullptr, int length = -1);
    BOOL GetSelectedTextExtent(const WCHAR* text, int length, SIZE* size);
    // Drops characters from the end of `text`, in place, until it fits
    // `width` or is empty (a surrogate pair goes whole); the new length.
    int TruncateToWidth(WCHAR* text, int width);

    // A two-point line with `pen` selected for the call (null: the selected
    // pen). Like every line of the platform it leaves out its last point.
    void DrawLine(int x1, int y1, int x2, int y2, HPEN pen = nullptr);
    void DrawLineWithPen(int x1, int y1, int x2, int y2, int penStyle, int width, COLORREF color);
    // Fills the rectangle grown by one pixel to the right and to the bottom.
    void FillRectInclusive(const RECT& rect, HBRUSH brush);
    // A one-pixel frame whose right and bottom edges lie on the rectangle's
    // right and bottom coordinates.
    void FrameRectWithPen(const RECT& rect, COLORREF color, int penStyle);

private:
    // The threading rule and the states' invariants (above).
    void CheckEntry() const;

    DWORD ownerThread;  // the thread that made the helper
    BOOL attached = FALSE;
    HDC dc = nullptr;  // not owned
    HGDIOBJ savedPen = nullptr;
    HGDIOBJ savedBrush = nullptr;
    HGDIOBJ savedPalette = nullptr;
    HGDIOBJ savedFont = nullptr;
    HGDIOBJ savedBitmap = nullptr;
    COLORREF savedBkColor = CLR_INVALID;  // CLR_INVALID (-1) until recorded
    int savedBkMode = 0;

    // The off-screen buffer; all set while `buffer` is. Declared in the
    // order they are made, so they go in the reverse: the buffer's state,
    // the bitmap's selection, the bitmap, the memory DC.
    ScopedMemoryDc bufferDc;
    ScopedBitmap bufferBitmap;
    std::optional<CSelectGuard> bufferSelection;  // the bitmap, in the buffer's DC
    std::unique_ptr<CDCState> buffer;
    int bufferWidth = 0;
    int bufferHeight = 0;
};

// Draws `text` into `rect` with DrawText and the given flags after selecting
// `font` (0: keep the selected one), the text colour, background colour
// (CLR_INVALID: keep) and background mode (0: keep). With `size`, the text is
// first measured with DT_CALCRECT on (0, 0, 4, 4), and the size is right + 1 by
// bottom + 1; without `rect` it stops there, leaving the font and colours
// selected for the caller. With `restore` the previous font, colours and mode
// are put back after drawing. The DrawText result.
int DrawStyledText(CDCState& state, const WCHAR* text, int length, RECT* rect, UINT format, HFONT font,
                   COLORREF textColor, COLORREF bkColor, int bkMode, BOOL restore, SIZE* size);

// The longest start of `text` (at most 128 characters of it) followed by its
// marker and `suffix` that fits `width` with the selected font: the whole text
// with a blank, or a shortened one with ".. ". When none fits, the whole text,
// a blank and the suffix. Written to `output` (`outputSize` characters with
// the terminator), cut with ".." when it does not fit there; the length
// written, 0 when the text or the suffix is null.
int FitTextWithSuffix(CDCState& state, const WCHAR* text, const WCHAR* suffix, int width, WCHAR* output,
                      int outputSize);

// Draws `icon` at its own size at `position`, moved down by (height - width) / 2
// when `centre` is set and that is not negative, then moves the position
// right by `width`. FALSE for a null icon.
BOOL DrawIconAdvance(HICON icon, int width, HDC dc, POINT& position, int height, BOOL centre);
