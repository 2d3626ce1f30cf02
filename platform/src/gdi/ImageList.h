// An image list: images of one size, each with its colour and mask. Adding
// and removing take the list's lock exclusively, drawing shares it, so
// painter threads draw while the UI thread may add; a list destroyed while a
// thread draws it goes when that drawing ends.
#pragma once

#include <shared_mutex>
#include <vector>

#include "gdi/GdiObject.h"
#include "gdi/ImagePixels.h"
#include "platform/commctrl.h"

namespace pal::gdi {

class ImageList : public GdiObject {
public:
    static constexpr ObjectKind kKind = ObjectKind::ImageList;
    ImageList(int width, int height, UINT flags) : GdiObject(kKind), width_(width), height_(height), flags_(flags) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Masked() const { return (flags_ & ILC_MASK) != 0; }
    // Only a 32-bit list keeps alpha.
    bool KeepsAlpha() const { return (flags_ & 0xFE) == ILC_COLOR32; }

    std::shared_mutex& Lock() const { return lock_; }
    // With the lock held.
    std::vector<ImagePixels>& Images() { return images_; }
    COLORREF& Background() { return background_; }

private:
    const int width_;
    const int height_;
    const UINT flags_;
    mutable std::shared_mutex lock_;
    std::vector<ImagePixels> images_;
    COLORREF background_ = CLR_NONE;
};

}  // namespace pal::gdi
