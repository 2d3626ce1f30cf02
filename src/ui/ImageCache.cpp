/*
 * Loads bitmaps and icon resources on demand, under one mutex, and keeps the results for later
 * paints. GetImage turns a bitmap from LoadImageBitmap into an image list, while GetIcon passes
 * the request to that icon's slot, which does its own storing by size. DrawIcon builds on GetIcon
 * and draws after the lock is released. SetSources belongs before the first request, because what
 * is already loaded stays as it is when the sources change.
 */
#include "ui/ImageCache.h"

#include <utility>

#include "options/OptionText.h"
#include "platform/imaging.h"
#include "utilities/ResourceIds.h"

namespace {

// The named icons' resources, by icon index.
constexpr UINT kIconResources[CImageCache::kIconCount] = {
    IDI_PRIORITY_NORMAL,    // NAMEDICON_NORMALPRIORITY
    IDI_TASK_DONE,          // NAMEDICON_TASK1
    IDI_TASK_OPEN,          // NAMEDICON_TASK0
    IDI_TASK_LOW,           // NAMEDICON_TASKLOW
    IDI_TASK_HIGH,          // NAMEDICON_TASKHI
    IDI_REMINDER,           // NAMEDICON_REMINDER
    IDI_REMINDER2,          // NAMEDICON_REMINDER2
    IDI_PRIVATE,            // NAMEDICON_PRIVATE
    IDI_PERSONAL,           // NAMEDICON_PERSONAL
    IDI_CONFIDENTIAL,       // NAMEDICON_CONFIDENTIAL
    IDI_RECURRING,          // NAMEDICON_RECUR
    IDI_RECURRING_CHANGED,  // NAMEDICON_RECUREND
    IDI_NOTE,               // NAMEDICON_NOTE
    IDI_CONFLICT,           // NAMEDICON_CONFLICT
    IDI_ATTENDEES,          // NAMEDICON_ATTENDEES
    IDI_LINK,               // NAMEDICON_LINK
    IDI_EVENT,              // NAMEDICON_EVENT
    IDI_PHONE,              // NAMEDICON_PHONE
    IDI_WEB,                // NAMEDICON_WEB
    IDI_MAIL,               // NAMEDICON_MAIL
    IDI_TASK_OPEN,          // NAMEDICON_CHECKBOX
    IDI_TASK_DONE,          // NAMEDICON_CHECKBOXX
    IDI_MULTIDAY_FIRST,     // NAMEDICON_MDAY1
    IDI_MULTIDAY_MIDDLE,    // NAMEDICON_MDAY2
    IDI_MULTIDAY_LAST,      // NAMEDICON_MDAY3
    IDI_CHECK,              // NAMEDICON_CHECK
    IDI_FILTER,             // NAMEDICON_FILTER
    IDI_NODE_EXPANDED,      // NAMEDICON_NODE1
    IDI_NODE_COLLAPSED,     // NAMEDICON_NODE0
    IDI_ALL_DAY,            // NAMEDICON_ALLDAY
    IDI_MORNING,            // NAMEDICON_MORNING
    IDI_EVENING,            // NAMEDICON_EVENING
    IDI_TASK,               // NAMEDICON_TASK
    IDI_CALENDAR,           // NAMEDICON_CALENDAR
    IDI_APPOINTMENT,        // NAMEDICON_APPOINTMENT
    IDI_ARROW_LEFT,         // NAMEDICON_ARROWLEFT
    IDI_ARROW_RIGHT,        // NAMEDICON_ARROWRIGHT
    IDI_ARROW_UP,           // NAMEDICON_ARROWUP
    IDI_ARROW_DOWN,         // NAMEDICON_ARROWDOWN
    IDI_GO_TO_TODAY,        // NAMEDICON_GOTOTODAY
    IDI_CLOCK,              // NAMEDICON_CLOCK
};

// ImageList_AddMasked makes the pixels of exactly this colour transparent.
constexpr COLORREF kGreen = RGB(0, 255, 0);

}  // namespace

// The entries stand in the order of the IMGCACHE_* indexes. The last has no bitmap resource, so
// its picture can come only from the option's file.
CImageCache::CImageCache()
    : images{{IDB_SPLASH_TILE, kNoMask, nullptr, 0, 0},
             {IDB_SPLASH, kGreen, nullptr, 0, 0},
             {IDB_ABOUT_PICTURE, kGreen, nullptr, 0, 0},
             {IDB_ABOUT_LOGO, kGreen, nullptr, 0, 0},
             {0, kNoMask, nullptr, 0, 0}} {}

CImageCache::~CImageCache() { ReleaseAll(); }

// Keeps the option's pointer, not its text, so the option must outlive its use here. A new path
// takes effect once the picture is released and loaded again.
void CImageCache::SetSources(HINSTANCE newModule, const COptionText* newNoItemsPicture) {
    std::lock_guard<std::mutex> guard(lock);
    module = newModule;
    noItemsPicture = newNoItemsPicture;
}

// Takes no lock itself; GetImage calls it with the lock held and owns the returned bitmap. For the
// no-items picture an empty path or a file that cannot be loaded gives null, as its resource id is
// 0.
HBITMAP CImageCache::LoadImageBitmap(int index) const {
    HBITMAP bitmap = nullptr;
    if (index == IMGCACHE_NOITEMS && noItemsPicture) {
        const CeString path = noItemsPicture->GetText();
        if (!path.IsEmpty()) bitmap = SHLoadImageFile(path);
    }
    const UINT id = images[index].bitmapId;
    if (!bitmap && id) bitmap = static_cast<HBITMAP>(LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, 0));
    return bitmap;
}

HIMAGELIST CImageCache::GetImage(int index, SIZE* size, int* imageIndex) {
    if (index < 0 || index >= kImageCount) return nullptr;
    std::lock_guard<std::mutex> guard(lock);
    ImageSlot& slot = images[index];
    if (!slot.list) {
        // The list copies the bitmap: the bitmap goes when this block ends.
        const ScopedBitmap bitmap(LoadImageBitmap(index));
        if (!bitmap) return nullptr;
        BITMAP info{};
        if (GetObjectW(bitmap.Get(), sizeof info, &info) && info.bmWidth > 0 && info.bmHeight > 0) {
            const bool masked = slot.mask != kNoMask;
            ScopedImageList list(ImageList_Create(info.bmWidth, info.bmHeight, masked ? ILC_MASK : ILC_COLOR32, 1, 0));
            const int added = !list    ? -1
                              : masked ? ImageList_AddMasked(list.Get(), bitmap.Get(), slot.mask)
                                       : ImageList_Add(list.Get(), bitmap.Get(), nullptr);
            // The list moves into the slot only once it holds the picture; otherwise it is
            // destroyed here, the slot stays empty and the next call tries again.
            if (added >= 0) {
                slot.list = std::move(list);
                ImageList_GetIconSize(slot.list.Get(), &slot.width, &slot.height);
            }
        }
        if (!slot.list) return nullptr;
    }
    if (size) *size = {slot.width, slot.height};
    if (imageIndex) *imageIndex = 0;
    return slot.list.Get();
}

void CImageCache::ReleaseImage(int index) {
    if (index < 0 || index >= kImageCount) return;
    std::lock_guard<std::mutex> guard(lock);
    ImageSlot& slot = images[index];
    slot.list.Reset();
    slot.width = slot.height = 0;
}

void CImageCache::ReleaseAll() {
    for (int i = 0; i < kImageCount; ++i) ReleaseImage(i);
    // ReleaseImage takes the lock itself and std::mutex is not recursive, so the lock may be taken
    // here only after the loop.
    std::lock_guard<std::mutex> guard(lock);
    for (CIconSlot& slot : icons) slot.Clear();
}

HICON CImageCache::GetIcon(int icon, int size, int* actualSize) {
    if (icon < 0 || icon >= kIconCount) return nullptr;
    std::lock_guard<std::mutex> guard(lock);
    // The null path makes the slot load from the module's resources. The slot has no lock of its
    // own, so this call has to stay under the guard.
    return icons[icon].GetIcon(nullptr, module, kIconResources[icon], size, actualSize);
}

BOOL CImageCache::DrawIcon(int icon, int size, HDC dc, POINT* position, int height, BOOL centre) {
    if (!position) return FALSE;
    int actual = 0;
    HICON handle = GetIcon(icon, size, &actual);
    if (!handle) return FALSE;
    int y = position->y;
    // Uses the size GetIcon reported, which may differ from the one asked for. With a height of 20
    // and a 16-pixel icon, y moves down by 2; an icon taller than height stays at position->y.
    if (centre && height - actual >= 0) y += (height - actual) / 2;
    DrawIconEx(dc, position->x, y, handle, 0, 0, 0, nullptr, DI_NORMAL);
    position->x += actual;
    return TRUE;
}

UINT CImageCache::GetStripBitmapId(int kind, int size) {
    // Size 16 gives column 0, 22 gives 1 and 23 gives 2, so the column is in range for every size.
    // Kind 3 passes the check below and gets 0 from its empty row.
    const int sizeClass = size <= 16 ? 0 : size < 23 ? 1 : 2;
    // By kind and size class: 16, 22 and 32 pixels.
    static constexpr UINT kIds[5][3] = {
        {IDB_CALL_INCOMING_16, IDB_CALL_INCOMING_22, IDB_CALL_INCOMING_32},
        {IDB_CALL_OUTGOING_16, IDB_CALL_OUTGOING_22, IDB_CALL_OUTGOING_32},
        {IDB_CALL_DURATION_16, IDB_CALL_DURATION_22, IDB_CALL_DURATION_32},
        {0, 0, 0},
        {IDB_CALL_MISSED_16, IDB_CALL_MISSED_22, IDB_CALL_MISSED_32},
    };
    if (kind < 0 || kind > 4) return 0;
    return kIds[kind][sizeClass];
}
