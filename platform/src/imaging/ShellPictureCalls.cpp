// SHLoadDIBitmap and SHLoadImageFile: picture files loaded whole into
// bitmaps, with the imaging library's checks.
#include <vector>

#include "gdi/IcoReader.h"
#include "imaging/PictureDecoder.h"
#include "imaging/PictureHeader.h"
#include "platform/imaging.h"
#include "platform/kernel.h"

namespace {

// The whole file, or nothing when it cannot be read or exceeds the limit.
bool ReadPictureFile(LPCWSTR path, std::vector<uint8_t>& bytes) {
    if (!path || !*path) return false;
    HANDLE file =
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD high = 0;
    const DWORD size = GetFileSize(file, &high);
    // GetFileSize returns the low 32 bits and puts the rest in `high`; without that test a file of
    // 4 GB plus 10 bytes would pass for one of 10 bytes. The limit is tested before the buffer is
    // allocated.
    bool ok = size != INVALID_FILE_SIZE && high == 0 && size > 0 && size <= pal::imaging::kMaxPictureBytes;
    if (ok) {
        bytes.resize(size);
        DWORD read = 0;
        // A short read counts as failure, so a buffer with an unfilled tail is not parsed.
        ok = ReadFile(file, bytes.data(), size, &read, nullptr) && read == size;
    }
    CloseHandle(file);
    return ok;
}

}  // namespace

HBITMAP SHLoadDIBitmap(LPCWSTR path) {
    std::vector<uint8_t> bytes;
    if (!ReadPictureFile(path, bytes)) return nullptr;
    auto header = pal::imaging::ReadPictureHeader(bytes.data(), bytes.size());
    // Format and size are settled from the header before the BMP reader gets the bytes. Other
    // formats are refused here, while SHLoadImageFile takes all four.
    if (!header || header->format != pal::imaging::PictureFormat::Bmp ||
        !pal::imaging::WithinPictureLimits(header->width, header->height))
        return nullptr;
    return pal::gdi::CreateBitmapFromBmpFile(bytes.data(), bytes.size());
}

HBITMAP SHLoadImageFile(LPCWSTR path) {
    std::vector<uint8_t> bytes;
    if (!ReadPictureFile(path, bytes)) return nullptr;
    auto header = pal::imaging::ReadPictureHeader(bytes.data(), bytes.size());
    if (!header || !pal::imaging::WithinPictureLimits(header->width, header->height)) return nullptr;
    // Passing the header's own size asks for the picture unscaled.
    auto pixels = pal::imaging::DecodePicture(bytes.data(), bytes.size(), *header, header->width, header->height);
    if (!pixels) return nullptr;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = pixels->width;
    info.bmiHeader.biHeight = -pixels->height;  // top-down, as the pixels are
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) {
        if (bitmap) DeleteObject(bitmap);
        return nullptr;
    }
    // DIB rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, and (15 + 3) / 4 *
    // 4 makes the stride 16.
    const size_t stride = ((static_cast<size_t>(pixels->width) * 3 + 3) / 4) * 4;
    auto* out = static_cast<uint8_t*>(bits);
    for (int y = 0; y < pixels->height; ++y) {
        uint8_t* row = out + stride * static_cast<size_t>(y);
        for (int x = 0; x < pixels->width; ++x) {
            const uint32_t c = pixels->color[static_cast<size_t>(y) * pixels->width + x];
            const uint32_t a = pixels->hasAlpha ? c >> 24 : 0xFF;
            // The 24-bit result has no alpha, so each channel is blended over white, with 127
            // added to round to the nearest value. With a = 255 v comes out unchanged, with a = 0
            // the result is 255, and v = 0 with a = 128 gives 32512 / 255 = 127.
            auto onWhite = [a](uint32_t v) { return static_cast<uint8_t>((v * a + 0xFF * (0xFF - a) + 127) / 255); };
            // A 24-bit DIB stores blue, green, red; blue is the low byte of the decoded pixel.
            row[3 * x] = onWhite(c & 0xFF);
            row[3 * x + 1] = onWhite((c >> 8) & 0xFF);
            row[3 * x + 2] = onWhite((c >> 16) & 0xFF);
        }
    }
    return bitmap;
}
