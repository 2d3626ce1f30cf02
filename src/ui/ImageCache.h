// CImageCache: the program's pictures as image lists and its named icons at
// the sizes asked for, each loaded on first use and kept until released
// (WM_HIBERNATE releases everything, a settings reload the no-items picture).
// Views, list rows, previews, the splash and the about box draw through it.
//
// Threads: the views' painter threads ask for pictures and icons while the
// UI thread may release them. Loading, storing and releasing run under the
// cache's lock. The handles given out are used outside the lock: the
// platform keeps an icon or image list that a thread is drawing alive until
// that drawing ends, and a released handle is never reused, so drawing with
// one that was released meanwhile draws nothing instead of something else.
// Ask again for every paint rather than keeping handles across paints.
#pragma once

#include <mutex>

#include "platform/commctrl.h"
#include "platform/gdi.h"
#include "ui/IconSlot.h"
#include "utilities/ScopedHandle.h"

class COptionText;

// Pictures (GetImage).
constexpr int IMGCACHE_TILE = 0;          // the splash's and about box's tiled background
constexpr int IMGCACHE_SPLASH = 1;        // the splash, green transparent
constexpr int IMGCACHE_ABOUTPICTURE = 2;  // a picture of the about box, green transparent
constexpr int IMGCACHE_ABOUTLOGO = 3;     // the about box's logo, green transparent
constexpr int IMGCACHE_NOITEMS = 4;       // the picture file of "App.ImgNoItems"; none without one

// Named icons (GetIcon, DrawIcon).
constexpr int NAMEDICON_NORMALPRIORITY = 0;  // a task of normal importance
constexpr int NAMEDICON_TASK1 = 1;           // a completed task (ticked box)
constexpr int NAMEDICON_TASK0 = 2;           // an open task (empty box)
constexpr int NAMEDICON_TASKLOW = 3;
constexpr int NAMEDICON_TASKHI = 4;
constexpr int NAMEDICON_REMINDER = 5;
constexpr int NAMEDICON_REMINDER2 = 6;
constexpr int NAMEDICON_PRIVATE = 7;
constexpr int NAMEDICON_PERSONAL = 8;
constexpr int NAMEDICON_CONFIDENTIAL = 9;
constexpr int NAMEDICON_RECUR = 10;
constexpr int NAMEDICON_RECUREND = 11;  // a changed occurrence of a series
constexpr int NAMEDICON_NOTE = 12;
constexpr int NAMEDICON_CONFLICT = 13;
constexpr int NAMEDICON_ATTENDEES = 14;
constexpr int NAMEDICON_LINK = 15;
constexpr int NAMEDICON_EVENT = 16;  // a contact's birthday or anniversary
constexpr int NAMEDICON_PHONE = 17;
constexpr int NAMEDICON_WEB = 18;
constexpr int NAMEDICON_MAIL = 19;
constexpr int NAMEDICON_CHECKBOX = 20;
constexpr int NAMEDICON_CHECKBOXX = 21;
constexpr int NAMEDICON_MDAY1 = 22;  // first day of an item over several days
constexpr int NAMEDICON_MDAY2 = 23;  // a middle day
constexpr int NAMEDICON_MDAY3 = 24;  // the last day
constexpr int NAMEDICON_CHECK = 25;
constexpr int NAMEDICON_FILTER = 26;
constexpr int NAMEDICON_NODE1 = 27;  // an expanded group
constexpr int NAMEDICON_NODE0 = 28;  // a collapsed group
constexpr int NAMEDICON_ALLDAY = 29;
constexpr int NAMEDICON_MORNING = 30;
constexpr int NAMEDICON_EVENING = 31;
constexpr int NAMEDICON_TASK = 32;
constexpr int NAMEDICON_CALENDAR = 33;
constexpr int NAMEDICON_APPOINTMENT = 34;
constexpr int NAMEDICON_ARROWLEFT = 35;
constexpr int NAMEDICON_ARROWRIGHT = 36;
constexpr int NAMEDICON_ARROWUP = 37;
constexpr int NAMEDICON_ARROWDOWN = 38;
constexpr int NAMEDICON_GOTOTODAY = 39;
constexpr int NAMEDICON_CLOCK = 40;

// Kinds of the call-log bitmaps (GetStripBitmapId).
constexpr int STRIPKIND_INCOMING = 0;
constexpr int STRIPKIND_OUTGOING = 1;
constexpr int STRIPKIND_DURATION = 2;
constexpr int STRIPKIND_MISSED = 4;

class CImageCache {
public:
    static constexpr int kImageCount = 5;
    static constexpr int kIconCount = 41;

    CImageCache();
    ~CImageCache();
    CImageCache(const CImageCache&) = delete;
    CImageCache& operator=(const CImageCache&) = delete;

    // Where the pictures come from: the module holding the bitmaps and icons
    // (null: the program), and the option naming the no-items picture file
    // (null: none). The application sets them once at start.
    void SetSources(HINSTANCE module, const COptionText* noItemsPicture);

    // The picture's image list (one image, index 0), loaded on first use;
    // null for an index above 4 or a picture that cannot be had. `size`
    // receives the image's width and height, `imageIndex` 0 (both may be
    // null).
    HIMAGELIST GetImage(int index, SIZE* size, int* imageIndex);
    // Destroys the picture's list so that it is loaded again on next use.
    void ReleaseImage(int index);
    // Destroys every image list and every icon.
    void ReleaseAll();

    // The named icon at the size class of `size` pixels (SnapIconSize; 8 or
    // less gives a 7-pixel icon); `actualSize` receives its size. Null for
    // an index above 40 or an icon that cannot be had.
    HICON GetIcon(int icon, int size, int* actualSize);
    // Draws the named icon at its own size at `position`, moved down by
    // (height - its size) / 2 when `centre` and that is not negative, and
    // moves position->x past it. FALSE when the icon cannot be had.
    BOOL DrawIcon(int icon, int size, HDC dc, POINT* position, int height, BOOL centre);

    // The bitmap resource of a call-log picture (STRIPKIND_*) for an icon
    // size: the size class is 16 up to 16 pixels, 22 below 23, else 32. 0
    // for another kind.
    static UINT GetStripBitmapId(int kind, int size);

private:
    struct ImageSlot {
        UINT bitmapId;         // 0: none (the no-items picture)
        COLORREF mask;         // kNoMask: the list keeps the bitmap's colours as they are
        ScopedImageList list;  // empty until loaded
        int width;
        int height;
    };
    static constexpr COLORREF kNoMask = CLR_NONE;

    HBITMAP LoadImageBitmap(int index) const;

    std::mutex lock;  // guards every field below
    HINSTANCE module = nullptr;
    const COptionText* noItemsPicture = nullptr;
    ImageSlot images[kImageCount];
    CIconSlot icons[kIconCount];
};
