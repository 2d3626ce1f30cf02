// Feeds the DIB reader what a .bmp file or a bitmap resource may hold: an
// input that starts "BM" is read as a .bmp file, any other as a packed DIB.
// Each bitmap made is copied into a small 32-bit bitmap, so that its rows
// are read through its colour table or masks, and deleted. No device is
// needed.
#include <cstddef>
#include <cstdint>

#include "gdi/IcoReader.h"
#include "platform/gdi.h"

namespace {

constexpr int kCanvas = 32;

HDC canvas = nullptr;
HDC source = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    canvas = CreateCompatibleDC(nullptr);
    source = CreateCompatibleDC(nullptr);
    SelectObject(canvas, CreateCompatibleBitmap(canvas, kCanvas, kCanvas));
    return canvas && source ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const bool bmpFile = size >= 2 && data[0] == 'B' && data[1] == 'M';
    HBITMAP bitmap =
        bmpFile ? pal::gdi::CreateBitmapFromBmpFile(data, size) : pal::gdi::CreateBitmapFromPackedDib(data, size);
    if (!bitmap) return 0;
    BITMAP facts{};
    GetObjectW(bitmap, sizeof(facts), &facts);
    HGDIOBJ old = SelectObject(source, bitmap);
    StretchBlt(canvas, 0, 0, kCanvas, kCanvas, source, 0, 0, facts.bmWidth, facts.bmHeight, SRCCOPY);
    SelectObject(source, old);
    DeleteObject(bitmap);
    return 0;
}
