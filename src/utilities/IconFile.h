// CIconFile: reads Windows icon files (.ico) itself, picks one image by
// height and colour depth, and makes an HICON of it. The image cache, the
// category icons and the icon picker read the icon sets' files with it.
//
// Icon files come from outside the program (icon sets, themes), so every
// count, size and offset is checked before it is used: the directory must
// lie inside the data, and an image is looked at only when its header,
// palette, colour rows and mask rows all lie inside it and its header is
// sound (a width and height of 1 to 256, a bit count of 1, 4, 8, 16, 24 or
// 32, at most 2^bits palette entries). Images that fail, and PNG-compressed
// images, are skipped as if the file did not hold them.
#pragma once

#include <cstddef>

#include "platform/gdi.h"

// Results of the loads.
constexpr int ICONLOAD_OK = 0;
constexpr int ICONLOAD_FILE_ERROR = 1;  // the file cannot be opened or read, is empty or too large
constexpr int ICONLOAD_NO_MEMORY = 2;   // also: no usable image, and some image was damaged
constexpr int ICONLOAD_NO_MATCH = 3;
constexpr int ICONLOAD_BAD_ARGS = 4;
constexpr int ICONLOAD_NOT_ICON = 5;  // the reserved or type field is wrong
constexpr int ICONLOAD_EMPTY = 6;     // the directory holds no image
constexpr int ICONLOAD_GDI_ERROR = 7;

class CIconFile {
public:
    static constexpr int kMaxImages = 20;
    // Icon files larger than this are refused unread.
    static constexpr DWORD kMaxFileBytes = 1024 * 1024;

    struct ImageRecord {
        int height;    // pixels: the image header's height halved
        int bitCount;  // 1, 4, 8, 16, 24 or 32
    };

    CIconFile();

    // Picks the first image of `height` pixels and `bitCount` bits (any depth
    // when 0); without such an image and with `nearest`, the deepest image of
    // that height. On success the icon is kept here and given out: the
    // caller owns it and destroys it.
    int LoadFromData(const BYTE* data, size_t size, int height, int bitCount, BOOL nearest, HICON* icon);
    // Reads the whole file (at most kMaxFileBytes) and hands it to
    // LoadFromData. ICONLOAD_BAD_ARGS for a missing path, a path shorter than
    // 5 characters or a missing out.
    int LoadFromFile(const WCHAR* path, int height, int bitCount, BOOL nearest, HICON* icon);

    HICON GetIcon() const { return icon; }
    // The usable images of the last load, in file order.
    int GetImageCount() const { return imageCount; }
    const ImageRecord& GetImage(int index) const { return images[index]; }

private:
    void Clear();

    HICON icon;  // the last icon made; owned by whoever it was given to
    int imageCount;
    ImageRecord images[kMaxImages];
};
