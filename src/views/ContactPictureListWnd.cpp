/*
 * Shows contact pictures as a strip of tiles and lets the user scroll, select and open them with
 * keys or taps. Entries arrive through SetPicture, which takes ownership of the image lists;
 * LayoutTiles turns the client size into tile rectangles, and painting and hit testing both read
 * those. Tile i shows entry firstVisible + i, so changes to the entries, the selection or the
 * window size must keep firstVisible, visibleCount and selected consistent. Actions go to the
 * owner window as WM_COMMAND; the strip opens nothing itself.
 */
#include "views/ContactPictureListWnd.h"

#include <algorithm>

#include "options/ColorScheme.h"
#include "utilities/ScopedHandle.h"
#include "utilities/ScreenScale.h"
#include "views/ViewServices.h"

namespace {

void Grow(RECT* rect, int dx, int dy) {
    rect->left -= dx;
    rect->top -= dy;
    rect->right += dx;
    rect->bottom += dy;
}

// Right and bottom edges are outside, so two tiles that touch (a gap of 0) never both claim a
// point.
bool Contains(const RECT& rect, POINT at) {
    return at.x >= rect.left && at.x < rect.right && at.y >= rect.top && at.y < rect.bottom;
}

COLORREF Background() {
    const CColorScheme* colors = ViewServices().colors;
    return colors ? colors->contactsPicListBkgd.GetCurrent() : RGB(255, 255, 255);
}

void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
    const ScopedBrush brush(CreateSolidBrush(colour));
    FillRect(dc, &rect, brush.Get());
}

// The rectangle is passed by value, so the caller's tile keeps its size. FrameRect draws a border
// one unit wide, so thicker frames are built from several calls with growing distances.
void Frame(HDC dc, RECT rect, int grow, COLORREF colour) {
    Grow(&rect, grow, grow);
    const ScopedBrush brush(CreateSolidBrush(colour));
    FrameRect(dc, &rect, brush.Get());
}

// Keys the strip takes without doing anything with them.
bool Swallowed(UINT key) {
    // The ranges leave out the keys OnKeyDown needs: the arrows (37 to 40), the letters and
    // digits, and the number pad's digits (96 to 105). A key added here no longer reaches the
    // list.
    return key == 8 || key == 9 || key == 12 || (key >= 16 && key <= 25) || (key >= 27 && key <= 29) ||
           (key >= 106 && key <= 135) || key == 144 || key == 145 || (key >= 160 && key <= 165) ||
           (key >= 186 && key <= 192) || (key >= 219 && key <= 221) || key == 223 || key == 226;
}

// The character a key types into the list's search: letters and digits.
WCHAR TypedCharacter(UINT key) {
    // Letters come out in lower case whatever the shift state, as only the key code is looked at.
    // For example, 0x63 on the number pad gives '3'. A result of 0 means the key types nothing and
    // only moves the focus.
    if (key >= 'A' && key <= 'Z') return static_cast<WCHAR>(key - 'A' + 'a');
    if (key >= '0' && key <= '9') return static_cast<WCHAR>(key);
    if (key >= 0x60 && key <= 0x69) return static_cast<WCHAR>('0' + (key - 0x60));  // the number pad
    return 0;
}

}  // namespace

CContactPictureListWnd::~CContactPictureListWnd() { FreePictures(); }

int CContactPictureListWnd::PictureSizeFor(int dpi) {
    if (dpi == 128 || dpi == 131) return 44;
    return dpi < 132 ? 32 : 64;
}

int CContactPictureListWnd::LayoutTileRects(int length, int thickness, int size, int onePixel, int orientation,
                                            RECT* tiles) {
    // A strip shorter than one tile (sized while hidden, or not yet) shows
    // none; a long one shows at most kMaxTiles.
    if (size <= 0 || length < size) return 0;
    int count = length / size;
    // An exact fit would leave no room for gaps, so one tile is given up: 320 / 32 is 10, reduced
    // to 9, and the gap becomes (320 - 288) / 10 = 3. A strip exactly one tile long therefore
    // shows none.
    if (length % size == 0) --count;
    count = std::clamp(count, 0, kMaxTiles);
    if (count == 0) return 0;
    // The rest is shared among the gaps before, between and after the tiles. With length 240 and
    // size 32, 7 tiles leave 16 pixels for 8 gaps, 2 each. Division rounds down, so a small rest
    // gives a gap of 0 and the spare pixels stay at the far end.
    const int gap = (length - size * count) / (count + 1);
    // The pixel taken off is the edge line's share. At GetThickness's 39 (32 + 1 + 6) this gives
    // (39 - 32 - 1) / 2 = 3 pixels in front of the tile.
    const int across = std::max(0, (thickness - size - onePixel) / 2);
    for (int i = 0; i < count; ++i) {
        const int along = gap + i * (size + gap);
        tiles[i] = orientation == 0 ? RECT{along, across, along + size, across + size}
                                    : RECT{across, along, across + size, along + size};
    }
    return count;
}

BOOL CContactPictureListWnd::CreateStrip(HWND parent, HWND ownerWindow) {
    owner = ownerWindow;
    // The metrics must be set before Create, because OnCreate already lays out tiles with
    // pictureSize. At the initial 10 by 10 pixels no tile fits, so the strip stays empty until it
    // is given its real size.
    UpdateMetrics();
    return Create(u"ContactFaces", u"", WS_CHILD, 0, 0, 0, 10, 10, parent,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStripId)), nullptr, nullptr, nullptr);
}

void CContactPictureListWnd::UpdateMetrics() {
    // 96 dpi remains when no device context can be had, which gives 32-pixel pictures and unscaled
    // margins.
    int dpi = 96;
    {
        const ScopedMemoryDc screen(CreateCompatibleDC(nullptr));
        if (screen) dpi = GetDeviceCaps(screen.Get(), LOGPIXELSX);
    }
    pictureSize = PictureSizeFor(dpi);
    onePixel = std::max(1, ScaleMulDiv(1, dpi, 96));
    twoPixels = std::max(1, ScaleMulDiv(2, dpi, 96));
}

void CContactPictureListWnd::SetOrientation(int value) {
    orientation = value ? 1 : 0;
    LayoutTiles();
}

// Three margins are counted: across the strip the tile gets about one and a half on either side,
// enough for the focus frame at twoPixels + 1.
int CContactPictureListWnd::GetThickness() const { return pictureSize + onePixel + 3 * twoPixels; }

void CContactPictureListWnd::SetPicture(CEOID oid, HIMAGELIST images) {
    if (oid == 0) {
        // The caller has given the list away in every case, so it is destroyed here even though no
        // entry takes it.
        if (images) ImageList_Destroy(images);
        return;
    }
    auto found = std::find_if(entries.begin(), entries.end(), [oid](const Entry& e) { return e.oid == oid; });
    if (!images) {
        if (found == entries.end()) return;
        if (found->images) ImageList_Destroy(found->images);
        entries.erase(found);
        // Moves the window of shown entries back by one to go with the shorter array; LayoutTiles
        // below then limits it to the new count.
        if (firstVisible > 0) --firstVisible;
        // The selection is an index, so it passes to whichever entry now has that place, or to the
        // last one: with 3 entries and selected 2, a removal gives 1. The inner max keeps the
        // clamp's range valid when the strip becomes empty.
        selected = std::clamp(selected, 0, std::max(0, GetCount() - 1));
    } else if (found != entries.end()) {
        // The same handle may be handed in again; destroying it then would leave the entry with a
        // dead image list.
        if (found->images && found->images != images) ImageList_Destroy(found->images);
        found->images = images;
    } else {
        entries.push_back(Entry{oid, images});
    }
    LayoutTiles();
    if (GetHandle()) InvalidateRect(GetHandle(), nullptr, FALSE);
}

void CContactPictureListWnd::FreePictures() {
    for (Entry& entry : entries)
        if (entry.images) ImageList_Destroy(entry.images);
    entries.clear();
    entries.shrink_to_fit();
    selected = 0;
    firstVisible = 0;
}

CEOID CContactPictureListWnd::GetSelectedOid() const {
    const Entry* entry = GetEntry(-1);
    return entry ? entry->oid : 0;
}

// Returns null for an empty strip, also for -1, because selected is then 0 and not below the
// count. The pointer goes into the vector, so don't keep it across SetPicture or FreePictures.
const CContactPictureListWnd::Entry* CContactPictureListWnd::GetEntry(int index) const {
    if (index == -1) index = selected;
    if (index < 0 || index >= GetCount()) return nullptr;
    return &entries[static_cast<size_t>(index)];
}

void CContactPictureListWnd::Select(int index) {
    if (GetCount() == 0) return;
    selected = std::clamp(index, 0, GetCount() - 1);
    // Scrolls only as far as needed to bring the selection into view. With 7 tiles and
    // firstVisible 0, selecting entry 7 makes firstVisible 1. While nothing is laid out
    // (visibleCount 0) the second test is skipped.
    if (selected < firstVisible) firstVisible = selected;
    if (visibleCount > 0 && selected >= firstVisible + visibleCount) firstVisible = selected - visibleCount + 1;
    if (GetHandle()) InvalidateRect(GetHandle(), nullptr, FALSE);
}

void CContactPictureListWnd::LayoutTiles() {
    RECT client{};
    // Without a window the client stays empty, so the count becomes 0 and pictures can be added
    // before the strip is created.
    if (GetHandle()) GetClientRect(GetHandle(), &client);
    const int length = orientation == 0 ? client.right : client.bottom;
    const int thickness = orientation == 0 ? client.bottom : client.right;
    visibleCount = LayoutTileRects(length, thickness, pictureSize, onePixel, orientation, tiles);
    // Keeps the last tiles filled after the strip grows or entries go: 9 entries in 7 tiles allow
    // at most 2. With fewer entries than tiles, it goes back to 0.
    firstVisible = std::clamp(firstVisible, 0, std::max(0, GetCount() - visibleCount));
}

BOOL CContactPictureListWnd::GetTileRect(int index, RECT* out) const {
    const int tile = index - firstVisible;
    if (!out || tile < 0 || tile >= visibleCount || index >= GetCount()) return FALSE;
    *out = tiles[tile];
    return TRUE;
}

void CContactPictureListWnd::OnCreate(const CWindowCreateRecord&) { LayoutTiles(); }

void CContactPictureListWnd::OnSize(UINT, int, int) {
    LayoutTiles();
    SetHandled(0);
}

void CContactPictureListWnd::OnMove(int, int, POINT) { LayoutTiles(); }

// Reports the background as erased, since Paint fills the whole client area; a separate erase
// would flicker.
void CContactPictureListWnd::OnEraseBkgnd(HDC) { SetHandled(1); }

void CContactPictureListWnd::OnPaint(CDCState& dc, const PAINTSTRUCT&) {
    RECT client{};
    GetClientRect(GetHandle(), &client);
    if (client.right <= 0 || client.bottom <= 0) {
        SetHandled(0);
        return;
    }
    // Drawn off-screen, then copied: no flicker while pictures arrive.
    const ScopedMemoryDc memory(CreateCompatibleDC(dc));
    const ScopedBitmap bitmap(CreateCompatibleBitmap(dc, client.right, client.bottom));
    if (memory && bitmap) {
        const HGDIOBJ previous = SelectObject(memory.Get(), bitmap.Get());
        Paint(memory.Get(), client);
        BitBlt(dc, 0, 0, client.right, client.bottom, memory.Get(), 0, 0, SRCCOPY);
        // The bitmap must be out of the device context before its scoped handle deletes it.
        SelectObject(memory.Get(), previous);
    } else {
        // Without memory for the off-screen copy, the strip is drawn directly, so it still
        // appears.
        Paint(dc, client);
    }
    SetHandled(0);
}

void CContactPictureListWnd::Paint(HDC dc, const RECT& client) {
    const COLORREF background = Background();
    FillSolid(dc, client, background);
    // The edge towards the list.
    const int line = onePixel > 1 ? 2 : 1;
    const RECT edge = orientation == 0 ? RECT{0, client.bottom - line, client.right, client.bottom}
                                       : RECT{client.right - line, 0, client.right, client.bottom};
    FillSolid(dc, edge, RGB(0, 0, 0));
    LayoutTiles();
    const BOOL focused = GetFocus() == GetHandle();
    for (int i = 0; i < visibleCount; ++i) {
        const int index = firstVisible + i;
        // There may be more places than entries; the rest stay background.
        if (index >= GetCount()) break;
        const RECT& tile = tiles[i];
        const Entry& entry = entries[static_cast<size_t>(index)];
        // The selection is marked only while the strip has the focus; otherwise its tile looks
        // like the others. The order matters: the black square comes first, and the white frame at
        // distance 1 is drawn over it. With twoPixels at 2, that leaves white next to the picture
        // and black at distances 2 and 3.
        if (index == selected && focused) {
            RECT square = tile;
            Grow(&square, twoPixels, twoPixels);
            FillSolid(dc, square, RGB(0, 0, 0));
            Frame(dc, tile, 1, RGB(255, 255, 255));
            Frame(dc, tile, twoPixels + 1, RGB(0, 0, 0));
            if (onePixel > 1) Frame(dc, tile, twoPixels + 2, RGB(0, 0, 0));
        } else {
            Frame(dc, tile, 1, background);
            Frame(dc, tile, 2, background);
            // The shadow: dark outside, light inside, along the bottom and right.
            const int half = std::max(1, twoPixels / 2);
            FillSolid(dc, RECT{tile.left + twoPixels, tile.bottom, tile.right + twoPixels, tile.bottom + twoPixels},
                      RGB(0x80, 0x80, 0x80));
            FillSolid(dc, RECT{tile.right, tile.top + twoPixels, tile.right + twoPixels, tile.bottom + twoPixels},
                      RGB(0x80, 0x80, 0x80));
            // Drawn over the dark strips, covering their inner half: of a 2-pixel shadow, 1 pixel
            // becomes light.
            FillSolid(dc, RECT{tile.left + twoPixels, tile.bottom, tile.right + half, tile.bottom + half},
                      RGB(0xC0, 0xC0, 0xC0));
            FillSolid(dc, RECT{tile.right, tile.top + twoPixels, tile.right + half, tile.bottom + half},
                      RGB(0xC0, 0xC0, 0xC0));
        }
        if (entry.images) {
            int cx = 0, cy = 0;
            ImageList_GetIconSize(entry.images, &cx, &cy);
            const int x = tile.left + (tile.right - tile.left - cx) / 2;
            const int y = tile.top + (tile.bottom - tile.top - cy) / 2;
            ImageList_Draw(entry.images, 0, dc, x, y, ILD_NORMAL);
        }
        if (index == selected && focused) {
            // The corner tab at the bottom right.
            const int tab = ScaleMulDiv(7, pictureSize, 32);
            const POINT corner{tile.right, tile.bottom};
            // Comes after the picture so that it covers its corner. A white triangle with a black
            // outline is drawn first, then a smaller black one in the same corner, leaving a white
            // diagonal between them. For a 32-pixel picture the sides are 7 and 6.
            POINT outer[3] = {{corner.x - tab, corner.y}, {corner.x, corner.y - tab}, corner};
            const ScopedBrush white(CreateSolidBrush(RGB(255, 255, 255)));
            const HGDIOBJ oldBrush = SelectObject(dc, white.Get());
            const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
            Polygon(dc, outer, 3);
            const int inner = tab - std::max(1, tab / 7);
            POINT dark[3] = {{corner.x - inner, corner.y}, {corner.x, corner.y - inner}, corner};
            SelectObject(dc, GetStockObject(BLACK_BRUSH));
            Polygon(dc, dark, 3);
            SelectObject(dc, oldBrush);
            SelectObject(dc, oldPen);
        }
    }
}

void CContactPictureListWnd::OnGetDlgCode(LPARAM) {
    SetHandled(DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTCHARS);
}

void CContactPictureListWnd::Notify(int code) {
    // Posted, so the owner acts after the key or tap handler here has returned.
    if (owner) PostMessage(owner, WM_COMMAND, MAKEWPARAM(kStripId, code), reinterpret_cast<LPARAM>(GetHandle()));
}

// Select clamps the index, so a step past either end stays on the end tile.
void CContactPictureListWnd::Step(int delta) { Select(selected + delta); }

void CContactPictureListWnd::OnKeyDown(UINT key, LPARAM) {
    SetHandled(0);
    // Enter does nothing on the way down; OnKeyUp opens the contact.
    if (Swallowed(key) || key == VK_RETURN) return;
    const bool row = orientation == 0;
    switch (key) {
        case VK_LEFT:
            if (row) Step(-1);
            return;
        case VK_RIGHT:
            if (row)
                Step(1);
            else
                Notify(kFocusList);
            return;
        case VK_UP:
            if (!row) Step(-1);
            return;
        case VK_DOWN:
            if (!row)
                Step(1);
            else
                Notify(kFocusList);
            return;
        default: break;
    }
    // Any other key goes to the list, a letter or digit as the first
    // character of a search.
    if (owner) SendMessage(owner, WM_COMMAND, MAKEWPARAM(kStripId, kFocusList), reinterpret_cast<LPARAM>(GetHandle()));
    // The focus command above is sent, not posted, so the owner has dealt with it before GetFocus
    // is read here. Posting it would let the character go to the window that still had the focus,
    // the strip.
    if (const WCHAR typed = TypedCharacter(key))
        if (HWND focus = GetFocus()) PostMessage(focus, WM_CHAR, typed, 0);
}

void CContactPictureListWnd::OnKeyUp(UINT key, LPARAM) {
    if (key == VK_RETURN) Notify(kOpenContact);
    SetHandled(0);
}

void CContactPictureListWnd::OnLButtonDown(UINT, int x, int y, POINT) {
    const POINT at{x, y};
    downOn = -1;
    for (int i = 0; i < visibleCount; ++i) {
        if (Contains(tiles[i], at)) {
            // A tap on an empty place after the last entry picks the last entry: with 3 entries, a
            // tap on tile 5 gives 2. In an empty strip the result is -1, no entry.
            downOn = std::min(firstVisible + i, GetCount() - 1);
            break;
        }
    }
    // Must be worked out before Select and SetFocus, which would both make it true and let a first
    // tap open the contact.
    downWasSelected = downOn >= 0 && downOn == selected && GetFocus() == GetHandle();
    if (downOn >= 0) Select(downOn);
    SetFocus(GetHandle());
    SetHandled(0);
}

void CContactPictureListWnd::OnLButtonUp(UINT, int x, int y, POINT) {
    const POINT at{x, y};
    if (downOn >= 0 && downWasSelected) {
        RECT tile{};
        // The stylus must come up on the tile it went down on; sliding off cancels the opening.
        if (GetTileRect(downOn, &tile) && Contains(tile, at)) Notify(kOpenContact);
    }
    downOn = -1;
    SetHandled(0);
}

// The selected tile's marking depends on the focus, so gaining or losing it needs a repaint.
void CContactPictureListWnd::OnSetFocus(HWND) { InvalidateRect(GetHandle(), nullptr, FALSE); }

void CContactPictureListWnd::OnKillFocus(HWND) { InvalidateRect(GetHandle(), nullptr, FALSE); }
