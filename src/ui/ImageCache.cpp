#include "ui/ImageCache.h"

#include <utility>

#include "options/OptionText.h"
#include "platform/imaging.h"

namespace {

// The named icons' resources, by icon index.
constexpr UINT kIconResources[CImageCache::kIconCount] = {
    272, 232, 231, 247, 246, 240, 241, 236, 237, 238,  //  0 ..  9
    235, 244, 230, 243, 242, 245, 248, 239, 234, 233,  // 10 .. 19
    231, 232, 250, 252, 251, 253, 271, 286, 287, 254,  // 20 .. 29
    255, 256, 275, 214, 276, 282, 281, 283, 284, 285,  // 30 .. 39
    200,                                               // 40
};

constexpr COLORREF kGreen = RGB(0, 255, 0);

}  // namespace

CImageCache::CImageCache()
    : images{{300, kNoMask, nullptr, 0, 0},
             {301, kGreen, nullptr, 0, 0},
             {303, kGreen, nullptr, 0, 0},
             {302, kGreen, nullptr, 0, 0},
             {0, kNoMask, nullptr, 0, 0}} {}

CImageCache::~CImageCache() { ReleaseAll(); }

void CImageCache::SetSources(HINSTANCE newModule, const COptionText* newNoItemsPicture) {
    std::lock_guard<std::mutex> guard(lock);
    module = newModule;
    noItemsPicture = newNoItemsPicture;
}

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
    std::lock_guard<std::mutex> guard(lock);
    for (CIconSlot& slot : icons) slot.Clear();
}

HICON CImageCache::GetIcon(int icon, int size, int* actualSize) {
    if (icon < 0 || icon >= kIconCount) return nullptr;
    std::lock_guard<std::mutex> guard(lock);
    return icons[icon].GetIcon(nullptr, module, kIconResources[icon], size, actualSize);
}

BOOL CImageCache::DrawIcon(int icon, int size, HDC dc, POINT* position, int height, BOOL centre) {
    if (!position) return FALSE;
    int actual = 0;
    HICON handle = GetIcon(icon, size, &actual);
    if (!handle) return FALSE;
    int y = position->y;
    if (centre && height - actual >= 0) y += (height - actual) / 2;
    DrawIconEx(dc, position->x, y, handle, 0, 0, 0, nullptr, DI_NORMAL);
    position->x += actual;
    return TRUE;
}

UINT CImageCache::GetStripBitmapId(int kind, int size) {
    const int sizeClass = size <= 16 ? 0 : size < 23 ? 1 : 2;
    static constexpr UINT kIds[5][3] = {{108, 107, 109}, {110, 111, 112}, {113, 114, 115}, {0, 0, 0}, {116, 117, 118}};
    if (kind < 0 || kind > 4) return 0;
    return kIds[kind][sizeClass];
}
