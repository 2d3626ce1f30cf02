// Image lists.
#include <mutex>
#include <shared_mutex>

#include "gdi/DcAccess.h"
#include "gdi/Icon.h"
#include "gdi/ImageList.h"
#include "gdi/Painter.h"
#include "platform/commctrl.h"
#include "platform/kernel.h"
#include "runtime/Result.h"

using namespace pal::gdi;

namespace {

// Largest image accepted, in pixels.
constexpr long long kMaxImagePixels = 16LL << 20;

// Holds the bitmap's pixel lock just for the copy. Later work runs on that copy, so a caller can
// read an image and its mask one after the other, even from the same bitmap, without holding two
// pixel locks at once.
ImagePixels ReadLocked(const std::shared_ptr<Bitmap>& bitmap) {
    std::lock_guard<std::mutex> guard(bitmap->PixelLock());
    return ReadBitmapPixels(*bitmap);
}

// Splits a strip into images of the list's size and appends them; the index
// of the first, or -1.
int Append(ImageList& list, ImagePixels strip, const ImagePixels* mask) {
    // The flag and the top bytes go together: ImagePixels expects a zero alpha byte wherever
    // hasAlpha is false.
    if (!list.KeepsAlpha()) {
        strip.hasAlpha = false;
        for (uint32_t& c : strip.color) c &= 0xFFFFFF;
    }
    if (mask) {
        for (size_t i = 0; i < strip.mask.size(); ++i) {
            int x = static_cast<int>(i % strip.width), y = static_cast<int>(i / strip.width);
            // Strip pixels beyond the edge of a smaller mask bitmap count as opaque. Inside it,
            // any colour other than black marks the pixel transparent, not just white.
            bool inside = x < mask->width && y < mask->height;
            strip.mask[i] = inside && (mask->color[static_cast<size_t>(y) * mask->width + x] & 0xFFFFFF) != 0;
            // The list keeps black under its mask, so masked pixels draw transparent.
            if (strip.mask[i] && !strip.hasAlpha) strip.color[i] = 0;
        }
    }
    // The division drops a leftover at the right: a strip 50 wide in a list of 16-pixel images
    // gives 3 images and leaves 2 columns unused. Rows below the list's height are cropped away as
    // well.
    int count = strip.width / list.Width();
    if (count <= 0 || strip.height < list.Height()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    // Taken after the per-pixel work, so drawing threads wait just for the crops and appends. The
    // size is read under the same lock, which keeps the new images contiguous from the returned
    // index when two threads add at once.
    std::unique_lock<std::shared_mutex> guard(list.Lock());
    int first = static_cast<int>(list.Images().size());
    for (int i = 0; i < count; ++i)
        list.Images().push_back(strip.Crop({i * list.Width(), 0, (i + 1) * list.Width(), list.Height()}));
    return first;
}

}  // namespace

// The product is computed in 64 bits, so large sizes cannot overflow before the check: 4096 x 4096
// is exactly the limit and passes, 4097 x 4096 fails. The last two parameters are ignored, as the
// vector grows on demand.
HIMAGELIST ImageList_Create(int width, int height, UINT flags, int, int) {
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxImagePixels) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return static_cast<HIMAGELIST>(ObjectTable::Insert(std::make_shared<ImageList>(width, height, flags)));
}

// Remove is given the expected kind as well as the handle. Calls already running keep the list
// alive through the shared_ptr they got from ObjectTable::Get.
BOOL ImageList_Destroy(HIMAGELIST list) {
    if (pal::Status removed = ObjectTable::Remove(list, ObjectKind::ImageList); !removed)
        return pal::FailWith(removed, FALSE);
    return TRUE;
}

int ImageList_Add(HIMAGELIST handle, HBITMAP image, HBITMAP maskHandle) {
    auto list = ObjectTable::Get<ImageList>(handle);
    auto bitmap = ObjectTable::Get<Bitmap>(image);
    if (!list || !bitmap) return -1;
    std::shared_ptr<Bitmap> maskBitmap;
    // A list without ILC_MASK ignores the mask handle without looking it up. In a masked list a
    // bad mask handle fails the whole call instead of adding the images as opaque.
    if (maskHandle && list->Masked() && !(maskBitmap = ObjectTable::Get<Bitmap>(maskHandle))) return -1;
    ImagePixels strip = ReadLocked(bitmap);
    if (maskBitmap) {
        ImagePixels mask = ReadLocked(maskBitmap);
        return Append(*list, std::move(strip), &mask);
    }
    return Append(*list, std::move(strip), nullptr);
}

// Builds the mask from a key colour before the strip is split, so Append gets no separate mask and
// keeps the one already in the strip. In a list without a mask the key is ignored and the pixels
// are added as they are.
int ImageList_AddMasked(HIMAGELIST handle, HBITMAP image, COLORREF maskColor) {
    auto list = ObjectTable::Get<ImageList>(handle);
    auto bitmap = ObjectTable::Get<Bitmap>(image);
    if (!list || !bitmap) return -1;
    ImagePixels strip = ReadLocked(bitmap);
    if (list->Masked()) {
        uint32_t key = ToRgb(maskColor);
        for (size_t i = 0; i < strip.color.size(); ++i) {
            // The alpha byte is left out of the comparison, so a key pixel matches whatever its
            // alpha.
            if ((strip.color[i] & 0xFFFFFF) == key) {
                strip.mask[i] = 1;
                strip.color[i] = 0;  // black under the mask, so the image draws clean
            }
        }
    }
    return Append(*list, std::move(strip), nullptr);
}

// Index -1 appends; any other index must name an existing image, which is replaced. Scaling and
// alpha conversion come before the lock, so painters are not held up by them.
int ImageList_ReplaceIcon(HIMAGELIST handle, int index, HICON iconHandle) {
    auto list = ObjectTable::Get<ImageList>(handle);
    auto icon = ObjectTable::Get<Icon>(iconHandle);
    if (!list || !icon) return -1;
    ImagePixels image = icon->Pixels().Scaled(list->Width(), list->Height());
    if (!image.Valid()) return -1;
    // A list that cannot keep alpha gets a hard mask instead, replacing the icon's own: alpha 127
    // becomes transparent and 128 opaque. Masked pixels turn black, so the XOR in DrawImage leaves
    // the destination unchanged.
    if (!list->KeepsAlpha() && image.hasAlpha) {
        image.hasAlpha = false;
        for (size_t i = 0; i < image.color.size(); ++i) {
            image.mask[i] = (image.color[i] >> 24) < 128;
            image.color[i] = image.mask[i] ? 0 : image.color[i] & 0xFFFFFF;
        }
    }
    std::unique_lock<std::shared_mutex> guard(list->Lock());
    auto& images = list->Images();
    if (index == -1) {
        images.push_back(std::move(image));
        return static_cast<int>(images.size()) - 1;
    }
    if (index < 0 || index >= static_cast<int>(images.size())) {
        SetLastError(ERROR_INVALID_INDEX);
        return -1;
    }
    images[index] = std::move(image);
    return index;
}

// Index -1 empties the list and succeeds even when it is already empty.
BOOL ImageList_Remove(HIMAGELIST handle, int index) {
    auto list = ObjectTable::Get<ImageList>(handle);
    if (!list) return FALSE;
    std::unique_lock<std::shared_mutex> guard(list->Lock());
    auto& images = list->Images();
    if (index == -1) {
        images.clear();
        return TRUE;
    }
    if (index < 0 || index >= static_cast<int>(images.size())) return FALSE;
    // Later images move down by one, so indexes a caller has stored above this one no longer fit:
    // after removing 1, the former image 2 is image 1.
    images.erase(images.begin() + index);
    return TRUE;
}

// Needs no lock, because the list's size is const from construction.
BOOL ImageList_GetIconSize(HIMAGELIST handle, int* width, int* height) {
    auto list = ObjectTable::Get<ImageList>(handle);
    if (!list || !width || !height) return FALSE;
    *width = list->Width();
    *height = list->Height();
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST handle) {
    auto list = ObjectTable::Get<ImageList>(handle);
    if (!list) return 0;
    std::shared_lock<std::shared_mutex> guard(list->Lock());
    return static_cast<int>(list->Images().size());
}

COLORREF ImageList_SetBkColor(HIMAGELIST handle, COLORREF color) {
    auto list = ObjectTable::Get<ImageList>(handle);
    if (!list) return CLR_NONE;
    std::unique_lock<std::shared_mutex> guard(list->Lock());
    COLORREF previous = list->Background();
    // CLR_NONE has all bits set and must be stored whole; masking it to 24 bits would turn "no
    // background" into white.
    list->Background() = color == CLR_NONE ? CLR_NONE : color & 0xFFFFFF;
    return previous;
}

COLORREF ImageList_GetBkColor(HIMAGELIST handle) {
    auto list = ObjectTable::Get<ImageList>(handle);
    if (!list) return CLR_NONE;
    std::shared_lock<std::shared_mutex> guard(list->Lock());
    return list->Background();
}

BOOL ImageList_DrawEx(HIMAGELIST handle, int index, HDC dcHandle, int x, int y, int width, int height,
                      COLORREF background, COLORREF, UINT style) {
    auto list = ObjectTable::Get<ImageList>(handle);
    if (!list) return FALSE;
    // The DC's lock first, as every drawing call takes it.
    LockedDc dc(dcHandle);
    if (!dc) return FALSE;
    // Held until the drawing is done, because `image` below refers into the vector, and an add or
    // remove could move or destroy its elements.
    std::shared_lock<std::shared_mutex> guard(list->Lock());
    auto& images = list->Images();
    if (index < 0 || index >= static_cast<int>(images.size())) {
        SetLastError(ERROR_INVALID_INDEX);
        return FALSE;
    }
    const ImagePixels& image = images[index];
    // Zero, negative or oversized values mean the full image size, which is how ImageList_Draw
    // asks for it.
    if (width <= 0 || width > list->Width()) width = list->Width();
    if (height <= 0 || height > list->Height()) height = list->Height();

    ImageDrawMode mode = ImageDrawMode::Normal;
    std::optional<uint32_t> under;
    // ILD_MASK wins over ILD_IMAGE. An image with neither mask nor alpha has no transparent parts,
    // so it is drawn as plain colour and the background is not consulted.
    if (style & ILD_MASK) {
        mode = ImageDrawMode::MaskOnly;
    } else if ((style & ILD_IMAGE) || (!list->Masked() && !image.hasAlpha)) {
        mode = ImageDrawMode::ImageOnly;
    } else if (!(style & ILD_TRANSPARENT)) {
        // ILD_NORMAL: the background colour under the transparent parts.
        COLORREF bk = background == CLR_DEFAULT ? list->Background() : background;
        // With CLR_NONE `under` stays empty, and DrawImage uses the destination's own pixels, as
        // it does for ILD_TRANSPARENT.
        if (bk != CLR_NONE) under = ToRgb(bk);
    }
    // Just the origin goes through the DC's mapping; width and height are taken as device pixels,
    // so the mapping does not resize the image.
    POINT d = ToDevice(dc.State(), x, y);
    IntRect area{d.x, d.y, d.x + width, d.y + height};
    Painter p(*dc, area);
    if (!p.Ok()) return FALSE;
    // A partial width or height shows that much of the image, unscaled.
    const ImagePixels* shown = &image;
    ImagePixels part;
    if (width != image.width || height != image.height) {
        part = image.Crop({0, 0, width, height});
        shown = &part;
    }
    // The offset moves the box from device coordinates to those of the painter's surface, which
    // DrawImage expects.
    DrawImage(p, area.Offset(p.X(0), p.Y(0)), *shown, mode, under);
    return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
    return ImageList_DrawEx(list, index, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

HICON ImageList_GetIcon(HIMAGELIST handle, int index, UINT) {
    auto list = ObjectTable::Get<ImageList>(handle);
    if (!list) return nullptr;
    std::shared_lock<std::shared_mutex> guard(list->Lock());
    auto& images = list->Images();
    if (index < 0 || index >= static_cast<int>(images.size())) {
        SetLastError(ERROR_INVALID_INDEX);
        return nullptr;
    }
    return InsertIcon(images[index]);
}
