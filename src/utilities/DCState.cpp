/*
 * Binds a helper to a device context, records what the context holds and selects it again on
 * letting go. Painting goes straight to the bound DC or into the off-screen buffer, which is
 * itself a bound state on a memory DC and reaches the target through BlitBuffer. Changes of the
 * binding or the buffer pass through CheckEntry, so they must come from the creating thread. The
 * measuring and drawing members select a font or pen through a guard for one call, so the caller's
 * selection is back when they return.
 */
#include "utilities/DCState.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/crt.h"
#include "platform/kernel.h"
#include "utilities/Check.h"

namespace {

bool IsHighSurrogate(WCHAR c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(WCHAR c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

CDCState::CDCState(HDC target) : ownerThread(GetCurrentThreadId()) { Attach(target); }

CDCState::~CDCState() { Detach(); }

void CDCState::CheckEntry() const {
    PV_CHECK(GetCurrentThreadId() == ownerThread, "a DC state is bound and buffered on the thread that made it");
    PV_CHECK(!attached || dc, "a bound DC state holds its DC");
    PV_CHECK(!buffer || attached, "a buffer exists only while bound");
}

// A null target returns before the old binding is touched, so a refused call changes nothing.
// Rebinding, even to the same DC, goes through Detach and so drops the buffer as well.
BOOL CDCState::Attach(HDC target) {
    CheckEntry();
    if (!target) return FALSE;
    if (attached) Detach();
    attached = TRUE;
    dc = target;
    savedPen = GetCurrentObject(dc, OBJ_PEN);
    savedBrush = GetCurrentObject(dc, OBJ_BRUSH);
    savedPalette = GetCurrentObject(dc, OBJ_PAL);
    savedFont = GetCurrentObject(dc, OBJ_FONT);
    savedBitmap = GetCurrentObject(dc, OBJ_BITMAP);
    savedBkColor = GetBkColor(dc);
    savedBkMode = GetBkMode(dc);
    return TRUE;
}

void CDCState::Detach() {
    CheckEntry();
    if (attached && dc) {
        // The buffer goes while `attached` is still TRUE, because ReleaseBuffer checks that a
        // buffer implies a binding.
        ReleaseBuffer();
        for (HGDIOBJ saved : {savedPen, savedBrush, savedPalette, savedFont, savedBitmap})
            if (saved) SelectObject(dc, saved);
        // CLR_INVALID and 0 are what GetBkColor and GetBkMode return on failure, so a value that
        // could not be recorded is not written back.
        if (savedBkColor != CLR_INVALID) SetBkColor(dc, savedBkColor);
        if (savedBkMode != 0) SetBkMode(dc, savedBkMode);
    }
    attached = FALSE;
    dc = nullptr;
    savedPen = savedBrush = savedPalette = savedFont = savedBitmap = nullptr;
    savedBkColor = CLR_INVALID;
    savedBkMode = 0;
}

CDCState* CDCState::CreateBuffer(int width, int height) {
    ReleaseBuffer();
    if (!attached || !dc) return nullptr;
    // The bitmap is made and selected before the buffer's state binds, so
    // that a failure leaves nothing behind: a buffer without its bitmap
    // would copy whatever the memory DC's default bitmap holds.
    ScopedMemoryDc memory(CreateCompatibleDC(dc));
    if (!memory) return nullptr;
    // Made compatible with the bound DC and not with `memory`: a new memory DC holds a monochrome
    // bitmap, and one compatible with it would be monochrome too.
    ScopedBitmap bitmap(CreateCompatibleBitmap(dc, width, height));
    if (!bitmap) return nullptr;
    bufferSelection.emplace(memory.Get(), bitmap.Get());
    if (!bufferSelection->Selected()) {
        bufferSelection.reset();
        return nullptr;
    }
    // The buffer's state records the DC with its bitmap already selected, so
    // detaching it leaves the bitmap in place for the selection to swap out.
    buffer = std::make_unique<CDCState>(memory.Get());
    // The moves pass on ownership while the handles keep their values, so the selection and the
    // buffer's state, made from the raw handles above, stay valid.
    bufferDc = std::move(memory);
    bufferBitmap = std::move(bitmap);
    bufferWidth = width;
    bufferHeight = height;
    return buffer.get();
}

void CDCState::ReleaseBuffer() {
    CheckEntry();
    if (!buffer) return;
    // In the reverse of the order they were made.
    buffer.reset();
    // The buffer's state has let go while its DC and bitmap were alive. The bitmap is swapped out
    // next, since GDI needs it deselected before it is deleted.
    bufferSelection.reset();
    bufferBitmap.Reset();
    bufferDc.Reset();
    bufferWidth = 0;
    bufferHeight = 0;
}

BOOL CDCState::BlitBuffer(int x, int y) {
    if (!buffer || !attached) return FALSE;
    return BitBlt(dc, x, y, bufferWidth, bufferHeight, buffer->GetDC(), 0, 0, SRCCOPY);
}

int CDCState::GetLineHeight(HFONT font) {
    TEXTMETRICW metrics{};
    CSelectGuard select(dc, font);
    if (!GetTextMetricsW(dc, &metrics)) return 0;
    return metrics.tmHeight + metrics.tmExternalLeading;
}

int CDCState::GetPaddedLineHeight(int padding, HFONT font) {
    TEXTMETRICW metrics{};
    CSelectGuard select(dc, font);
    if (!GetTextMetricsW(dc, &metrics)) return 0;
    // A tmHeight of 16, a tmExternalLeading of 1 and a padding of 2 give 16 + 2 x (2 + 1) = 22.
    return metrics.tmHeight + 2 * (padding + metrics.tmExternalLeading);
}

BOOL CDCState::GetTextExtent(const WCHAR* text, SIZE* size, HFONT font, int length) {
    CSelectGuard select(dc, font);
    return GetSelectedTextExtent(text, length, size);
}

BOOL CDCState::GetSelectedTextExtent(const WCHAR* text, int length, SIZE* size) {
    if (!text || !size) return FALSE;
    if (length < 0) length = static_cast<int>(wcslen(text));
    return GetTextExtentPoint32W(dc, text, length, size);
}

int CDCState::TruncateToWidth(WCHAR* text, int width) {
    if (!text) return 0;
    int length = static_cast<int>(wcslen(text));
    SIZE size{};
    while (length > 0 && GetSelectedTextExtent(text, length, &size) && size.cx > width) {
        --length;
        // `text[length]` is now the unit being dropped. With "AB" and one surrogate pair, length 4
        // becomes 3, text[3] is a low half after a high one, and length becomes 2.
        if (length > 0 && IsLowSurrogate(text[length]) && IsHighSurrogate(text[length - 1])) --length;
        text[length] = 0;
    }
    return length;
}

void CDCState::DrawLine(int x1, int y1, int x2, int y2, HPEN pen) {
    const POINT points[2] = {{x1, y1}, {x2, y2}};
    CSelectGuard select(dc, pen);
    Polyline(dc, points, 2);
}

void CDCState::DrawLineWithPen(int x1, int y1, int x2, int y2, int penStyle, int width, COLORREF color) {
    ScopedPen pen(CreatePen(penStyle, width, color));
    if (!pen) return;
    // DrawLine has put the old pen back by the time it returns, so the new pen is no longer
    // selected when ScopedPen deletes it.
    DrawLine(x1, y1, x2, y2, pen.Get());
}

void CDCState::FillRectInclusive(const RECT& rect, HBRUSH brush) {
    // FillRect leaves out the right and bottom edges: (0, 0, 9, 9) grows to (0, 0, 10, 10) and
    // paints 10 x 10 pixels.
    RECT grown = rect;
    ++grown.right;
    ++grown.bottom;
    FillRect(dc, &grown, brush);
}

void CDCState::FrameRectWithPen(const RECT& rect, COLORREF color, int penStyle) {
    ScopedPen pen(CreatePen(penStyle, 1, color));
    if (!pen) return;
    const POINT points[5] = {{rect.left, rect.top},
                             {rect.right, rect.top},
                             {rect.right, rect.bottom},
                             {rect.left, rect.bottom},
                             {rect.left, rect.top}};
    // Deselected before the pen goes (the guard is made after it).
    CSelectGuard select(dc, pen.Get());
    Polyline(dc, points, 5);
}

int DrawStyledText(CDCState& state, const WCHAR* text, int length, RECT* rect, UINT format, HFONT font,
                   COLORREF textColor, COLORREF bkColor, int bkMode, BOOL restore, SIZE* size) {
    HDC dc = state.GetDC();
    if (!dc || !text) return 0;
    CSelectGuard selectFont(dc, font);
    // CLR_INVALID stands both for "not changed" and for a failed SetTextColor; in either case
    // nothing is put back below.
    const COLORREF oldText = textColor != CLR_INVALID ? SetTextColor(dc, textColor) : CLR_INVALID;
    const COLORREF oldBk = bkColor != CLR_INVALID ? SetBkColor(dc, bkColor) : CLR_INVALID;
    const int oldMode = bkMode != 0 ? SetBkMode(dc, bkMode) : 0;

    int result = 0;
    if (size) {
        RECT measure = {0, 0, 4, 4};
        // DT_CALCRECT draws nothing and only adjusts `measure`; a right of 40 and a bottom of 16
        // give a size of 41 x 17.
        result = DrawTextW(dc, text, length, &measure, format | DT_CALCRECT);
        size->cx = measure.right + 1;
        size->cy = measure.bottom + 1;
        // Callers that only measure go on drawing with what is selected now.
        if (!rect) {
            selectFont.Keep();
            return result;
        }
    }
    if (rect) result = DrawTextW(dc, text, length, rect, format);
    if (!restore) {
        // The caller's state puts the font back when it lets go.
        selectFont.Keep();
    } else {
        if (oldText != CLR_INVALID) SetTextColor(dc, oldText);
        if (oldBk != CLR_INVALID) SetBkColor(dc, oldBk);
        if (oldMode != 0) SetBkMode(dc, oldMode);
    }
    return result;
}

int FitTextWithSuffix(CDCState& state, const WCHAR* text, const WCHAR* suffix, int width, WCHAR* output,
                      int outputSize) {
    if (!output || outputSize <= 0) return 0;
    output[0] = 0;
    if (!text || !suffix) return 0;
    constexpr int kMaxTextChars = 128;
    const int textLength = static_cast<int>(wcslen(text));
    const int n = std::min(textLength, kMaxTextChars);

    // Copies a candidate into the output; one the output cannot hold whole is
    // cut, and the cut is marked with "..".
    auto copyOut = [&](const std::u16string& candidate) {
        const int room = outputSize - 1;
        int length = static_cast<int>(candidate.size());
        if (length <= room) {
            std::copy(candidate.begin(), candidate.end(), output);
        } else {
            length = room;
            // With an `outputSize` of 6, room is 5 and keep is 3: "abcdefg" becomes "abc..". When
            // a split pair costs one more unit, a third dot fills its place, so the length is
            // still `room`.
            int keep = std::max(0, room - 2);
            if (keep > 0 && IsHighSurrogate(candidate[keep - 1])) --keep;
            std::copy(candidate.begin(), candidate.begin() + keep, output);
            for (int i = keep; i < room; ++i) output[i] = u'.';
        }
        output[length] = 0;
        return length;
    };

    std::u16string candidate;
    // Longest first, so the first fit wins: "Meeting" with "9:00" is tried as "Meeting 9:00", then
    // "Meetin.. 9:00", down to "M.. 9:00". An empty text skips the loop.
    for (int i = n; i >= 1; --i) {
        // Never split a surrogate pair.
        if (i < textLength && IsLowSurrogate(text[i]) && IsHighSurrogate(text[i - 1])) continue;
        // Any characters left out, past the 128 looked at included, are
        // marked.
        const bool whole = i == textLength;
        candidate.assign(text, static_cast<size_t>(i));
        candidate += whole ? u" " : u".. ";
        candidate += suffix;
        SIZE size{};
        if (state.GetSelectedTextExtent(candidate.c_str(), static_cast<int>(candidate.size()), &size) &&
            size.cx <= width)
            return copyOut(candidate);
    }
    candidate.assign(text);
    candidate += u" ";
    candidate += suffix;
    return copyOut(candidate);
}

BOOL DrawIconAdvance(HICON icon, int width, HDC dc, POINT& position, int height, BOOL centre) {
    if (!icon) return FALSE;
    int y = position.y;
    if (centre) {
        // `width` also serves as the icon's height here: a height of 24 and a width of 16 move it
        // down by 4.
        const int offset = (height - width) / 2;
        if (offset >= 0) y += offset;
    }
    DrawIconEx(dc, position.x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
    position.x += width;
    return TRUE;
}
