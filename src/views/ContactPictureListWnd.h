// CContactPictureListWnd: the strip of contact pictures above the Contacts
// view's list (beside it in landscape), window class "ContactFaces". It
// shows a row (or column) of tiles, one picture each, scrolls a tile at a
// time with the arrows, and hands the selected contact to its owner:
// WM_COMMAND with the strip's id and code kOpenContact (Enter, a second tap)
// or kFocusList (a key across the strip, any other key, which then reaches
// the list as a character).
//
// Threads: the UI thread only. The loader hands its pictures over through
// the view, which adds them here on the UI thread, so the array is never
// changed on two threads.
#pragma once

#include <vector>

#include "pim/PimDefs.h"
#include "platform/commctrl.h"
#include "ui/Window.h"

class CContactPictureListWnd : public CWindow {
public:
    static constexpr int kStripId = 1100;
    static constexpr int kOpenContact = 3001;
    static constexpr int kFocusList = 3000;
    // At most this many tiles are shown, however long the strip.
    static constexpr int kMaxTiles = 10;

    struct Entry {
        CEOID oid = 0;
        HIMAGELIST images = nullptr;  // owned
    };

    CContactPictureListWnd() = default;
    ~CContactPictureListWnd() override;

    // The picture side for the screen's horizontal dpi: 44 pixels at 128 or
    // 131 dpi, 32 below 132 otherwise, 64 from 132 on.
    static int PictureSizeFor(int dpi);
    // Lays `count` tiles of `size` along a strip `length` long and `thickness`
    // across; `tiles` gets up to kMaxTiles rectangles. The number that fit:
    // none when the strip is shorter than a tile (or not laid out yet).
    static int LayoutTileRects(int length, int thickness, int size, int onePixel, int orientation, RECT* tiles);

    BOOL CreateStrip(HWND parent, HWND owner);
    // 0: a row of tiles (portrait), 1: a column (landscape).
    void SetOrientation(int value);
    int GetOrientation() const { return orientation; }
    // The strip's height (row) or width (column).
    int GetThickness() const;
    int GetPictureSize() const { return pictureSize; }
    // Scales the picture size and margins for the screen again.
    void UpdateMetrics();

    // Takes the image list over: a new contact is appended, a known one's
    // picture replaced; null removes the contact's entry; OID 0 does nothing.
    void SetPicture(CEOID oid, HIMAGELIST images);
    void FreePictures();
    int GetCount() const { return static_cast<int>(entries.size()); }
    CEOID GetSelectedOid() const;
    const Entry* GetEntry(int index) const;  // -1: the selected one
    int GetSelectedIndex() const { return selected; }
    int GetFirstVisible() const { return firstVisible; }
    int GetVisibleCount() const { return visibleCount; }
    void Select(int index);
    void LayoutTiles();
    // The tile's rectangle (client pixels) of entry `index` when it is shown.
    BOOL GetTileRect(int index, RECT* out) const;

protected:
    void OnCreate(const CWindowCreateRecord& record) override;
    void OnSize(UINT type, int width, int height) override;
    void OnMove(int x, int y, POINT screen) override;
    void OnPaint(CDCState& dc, const PAINTSTRUCT& paint) override;
    void OnEraseBkgnd(HDC dc) override;
    void OnGetDlgCode(LPARAM lParam) override;
    void OnKeyDown(UINT virtualKey, LPARAM lParam) override;
    void OnKeyUp(UINT virtualKey, LPARAM lParam) override;
    void OnLButtonDown(UINT keys, int x, int y, POINT screen) override;
    void OnLButtonUp(UINT keys, int x, int y, POINT screen) override;
    void OnSetFocus(HWND losing) override;
    void OnKillFocus(HWND receiving) override;

private:
    void Notify(int code);
    void Paint(HDC dc, const RECT& client);
    void Step(int delta);

    std::vector<Entry> entries;
    HWND owner = nullptr;
    int selected = 0;
    int firstVisible = 0;
    int visibleCount = 0;
    int pictureSize = 32;
    int onePixel = 1;
    int twoPixels = 2;
    int orientation = 0;
    RECT tiles[kMaxTiles] = {};
    int downOn = -1;  // the tile tapped, for the second tap
    BOOL downWasSelected = FALSE;
};
