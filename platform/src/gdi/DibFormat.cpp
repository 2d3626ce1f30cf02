/*
 * Parses bitmap headers into one description of the pixel layout and converts single pixels to and
 * from it. FromInfo reads a caller's structure and FromBytes a buffer of known size; both fill the
 * same fields and end in Finish, which refuses unsupported layouts and derives the masks, shifts
 * and stride. ReadPixel and WritePixel rely on those derived values, so they need a finished
 * format, a pointer to the start of the right row, and an x inside it.
 */
#include "gdi/DibFormat.h"

#include <bit>
#include <cstring>

#include "platform/kernel.h"

namespace pal::gdi {

namespace {

// The top byte is made unsigned before the shift: as a promoted int, a byte of 0x80 or more would
// be shifted into the sign bit.
uint32_t ReadLe32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24); }
uint16_t ReadLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// A channel of `bits` bits widened to 8 by repeating its high bits, so that
// full scale stays full scale (5-bit 31 becomes 255).
uint32_t Widen(uint32_t value, int bits) {
    // A wide channel keeps its top 8 bits: 10-bit 1023 becomes 255.
    if (bits >= 8) return (value >> (bits - 8)) & 0xFF;
    uint32_t out = 0;
    int filled = 0;
    // 5-bit 16 is doubled to the 10-bit 528, and dropping the 2 surplus bits gives 132. A 1-bit
    // channel goes round eight times and ends as 0 or 255.
    while (filled < 8) {
        out = (out << bits) | value;
        filled += bits;
    }
    return (out >> (filled - 8)) & 0xFF;
}

// Drops low bits without rounding: 200 becomes 25 in 5 bits. Channels wider than 8 bits get zeros
// below, so 200 becomes 800 in 10 bits.
uint32_t Narrow(uint32_t value8, int bits) {
    if (bits >= 8) return value8 << (bits - 8);
    return value8 >> (8 - bits);
}

bool ValidMask(DWORD mask, int bitCount) {
    if (mask == 0) return false;
    // A 32-bit mask skips this test because shifting a 32-bit value by 32 is undefined.
    if (bitCount < 32 && (mask >> bitCount) != 0) return false;
    // 0x07E0 moves down to 0x3F, and 0x3F & 0x40 is 0, so it passes. 0x0500 moves down to 5, and 5
    // & 6 is 4, so the gap is refused.
    DWORD shifted = mask >> std::countr_zero(mask);
    return (shifted & (shifted + 1)) == 0;  // one run of set bits
}

}  // namespace

Result<DibFormat> DibFormat::FromInfo(const BITMAPINFO* info, UINT usage) {
    const Status invalid = Status::Error(ERROR_INVALID_PARAMETER);
    if (!info || usage != DIB_RGB_COLORS) return invalid;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER)) return invalid;
    // The caller's own memory: the colour table is as long as the header says.
    const auto* bytes = reinterpret_cast<const uint8_t*>(info);
    DibFormat f;
    f.width_ = h.biWidth;
    f.height_ = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    f.topDown_ = h.biHeight < 0;
    f.bitCount_ = h.biBitCount;
    f.compression_ = h.biCompression;
    f.xPelsPerMeter_ = h.biXPelsPerMeter;
    f.yPelsPerMeter_ = h.biYPelsPerMeter;
    if (h.biPlanes != 1 || h.biHeight == INT32_MIN) return invalid;
    const uint8_t* table = bytes + h.biSize;
    if (f.compression_ == BI_BITFIELDS) {
        // Headers of 52 bytes or more hold the masks themselves, at offset 40. After a shorter one
        // the masks follow the header and push the colour table back by 12 bytes.
        const uint8_t* m = h.biSize >= 52 ? bytes + 40 : table;
        for (int i = 0; i < 3; ++i) f.masks_[i] = ReadLe32(m + 4 * i);
        if (h.biSize < 52) table += 12;
    }
    if (f.bitCount_ <= 8 && f.bitCount_ > 0) {
        size_t n = size_t{1} << f.bitCount_;
        // Zero or an oversized count means a full table: at 8 bits, both 0 and 300 read 256
        // entries.
        if (h.biClrUsed != 0 && h.biClrUsed < n) n = h.biClrUsed;
        for (size_t i = 0; i < n; ++i) {
            const uint8_t* q = table + 4 * i;
            f.palette_.push_back((uint32_t{q[2]} << 16) | (q[1] << 8) | q[0]);
        }
    }
    // The status is passed on as it is, so the caller can tell an oversized image from a bad
    // header.
    if (Status finished = f.Finish(); !finished) return finished;
    return f;
}

std::optional<DibFormat> DibFormat::FromBytes(const uint8_t* data, size_t size, size_t* tableEnd) {
    if (!data || size < 40) return std::nullopt;
    DWORD headerSize = ReadLe32(data);
    // From here on the offset never exceeds size, so the subtractions size - offset below cannot
    // wrap round.
    if (headerSize < 40 || headerSize > size) return std::nullopt;
    DibFormat f;
    LONG width = static_cast<LONG>(ReadLe32(data + 4));
    LONG height = static_cast<LONG>(ReadLe32(data + 8));
    if (ReadLe16(data + 12) != 1 || height == INT32_MIN) return std::nullopt;
    f.width_ = width;
    f.height_ = height < 0 ? -height : height;
    f.topDown_ = height < 0;
    f.bitCount_ = ReadLe16(data + 14);
    f.compression_ = ReadLe32(data + 16);
    f.xPelsPerMeter_ = static_cast<LONG>(ReadLe32(data + 24));
    f.yPelsPerMeter_ = static_cast<LONG>(ReadLe32(data + 28));
    DWORD clrUsed = ReadLe32(data + 32);
    size_t offset = headerSize;
    if (f.compression_ == BI_BITFIELDS) {
        const uint8_t* m;
        if (headerSize >= 52) {
            m = data + 40;
        } else {
            if (size - offset < 12) return std::nullopt;
            m = data + offset;
            offset += 12;
        }
        for (int i = 0; i < 3; ++i) f.masks_[i] = ReadLe32(m + 4 * i);
    }
    size_t entries = 0;
    if (f.bitCount_ <= 8 && f.bitCount_ > 0) {
        entries = size_t{1} << f.bitCount_;
        if (clrUsed != 0 && clrUsed < entries) entries = clrUsed;
    } else if (clrUsed <= 256) {
        entries = clrUsed;  // an optional table for palette devices: skipped
    } else {
        return std::nullopt;
    }
    // Compared in entries rather than bytes, and before the loop reads any of them.
    if ((size - offset) / 4 < entries) return std::nullopt;
    if (f.bitCount_ <= 8) {
        for (size_t i = 0; i < entries; ++i) {
            const uint8_t* q = data + offset + 4 * i;
            f.palette_.push_back((uint32_t{q[2]} << 16) | (q[1] << 8) | q[0]);
        }
    }
    // A skipped table counts too: a 40-byte header at 24 bits with 2 colours puts the end at 48.
    offset += 4 * entries;
    if (!f.Finish()) return std::nullopt;
    *tableEnd = offset;
    return f;
}

// Only the size and the stride that follows from it change; palette, masks, shifts and row order
// are copied.
DibFormat DibFormat::Resized(int width, int height) const {
    DibFormat f = *this;
    f.width_ = width;
    f.height_ = height;
    f.stride_ = ((static_cast<size_t>(width) * bitCount_ + 31) / 32) * 4;
    return f;
}

Status DibFormat::Finish() {
    const Status invalid = Status::Error(ERROR_INVALID_PARAMETER);
    if (width_ <= 0 || height_ <= 0 || width_ > kMaxDimension || height_ > kMaxDimension) return invalid;
    switch (bitCount_) {
        case 1:
        case 2:
        case 4:
        case 8:
        case 24:
            if (compression_ != BI_RGB) return invalid;
            break;
        case 16:
        case 32:
            if (compression_ == BI_RGB) {
                // Without explicit masks, 16-bit pixels are 5-5-5 with the top bit unused, and
                // 32-bit pixels are 8-8-8 with the top byte unused.
                masks_ = bitCount_ == 16 ? std::array<DWORD, 3>{0x7C00, 0x03E0, 0x001F}
                                         : std::array<DWORD, 3>{0xFF0000, 0x00FF00, 0x0000FF};
            } else if (compression_ == BI_BITFIELDS) {
                for (DWORD m : masks_)
                    if (!ValidMask(m, bitCount_)) return invalid;
                // With shared bits, writing one channel would alter another.
                if ((masks_[0] & masks_[1]) || (masks_[0] & masks_[2]) || (masks_[1] & masks_[2])) return invalid;
            } else {
                return invalid;
            }
            // The masks are known to be nonzero here, so each shift stays below 32. 0x03E0 gives
            // shift 5 and width 5.
            for (int i = 0; i < 3; ++i) {
                shift_[i] = std::countr_zero(masks_[i]);
                bits_[i] = std::popcount(masks_[i]);
            }
            break;
        default: return invalid;
    }
    if (bitCount_ <= 8 && palette_.empty()) return invalid;
    // Rows are padded to whole 4-byte units: 10 pixels at 24 bits take 240 bits, or 30 bytes, and
    // the stride is 32.
    stride_ = ((static_cast<size_t>(width_) * bitCount_ + 31) / 32) * 4;
    // Dividing the limit avoids a product that could overflow a 32-bit size_t. At 32767 rows the
    // limit is 8192 bytes a row.
    if (stride_ > kMaxImageBytes / static_cast<size_t>(height_)) return Status::Error(ERROR_NOT_ENOUGH_MEMORY);
    return Status::Ok();
}

BITMAPINFOHEADER DibFormat::Header() const {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = width_;
    // The stored height is positive, so the sign that marks top-down rows is put back.
    h.biHeight = topDown_ ? -height_ : height_;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bitCount_);
    h.biCompression = compression_;
    h.biSizeImage = static_cast<DWORD>(ImageSize());
    h.biXPelsPerMeter = xPelsPerMeter_;
    h.biYPelsPerMeter = yPelsPerMeter_;
    h.biClrUsed = static_cast<DWORD>(palette_.size());
    return h;
}

uint32_t DibFormat::ReadPixel(const uint8_t* row, int x) const {
    // A table may be shorter than the bit count allows, so an index past its end reads as black.
    auto fromPalette = [&](uint32_t index) { return index < palette_.size() ? palette_[index] : 0u; };
    switch (bitCount_) {
        // The leftmost pixel sits in the highest bits: at 1 bit, x = 10 is bit 5 of byte 1. The
        // 2-bit and 4-bit cases follow the same order.
        case 1: return fromPalette((row[x >> 3] >> (7 - (x & 7))) & 1);
        case 2: return fromPalette((row[x >> 2] >> (6 - 2 * (x & 3))) & 3);
        case 4: return fromPalette((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15);
        case 8: return fromPalette(row[x]);
        case 24: {
            const uint8_t* p = row + 3 * x;
            return (uint32_t{p[2]} << 16) | (p[1] << 8) | p[0];
        }
        case 16:
        case 32: {
            uint32_t v = bitCount_ == 16 ? ReadLe16(row + 2 * x) : ReadLe32(row + 4 * x);
            uint32_t r = Widen((v & masks_[0]) >> shift_[0], bits_[0]);
            uint32_t g = Widen((v & masks_[1]) >> shift_[1], bits_[1]);
            uint32_t b = Widen((v & masks_[2]) >> shift_[2], bits_[2]);
            return (r << 16) | (g << 8) | b;
        }
        default: return 0;
    }
}

void DibFormat::ReadRow(const uint8_t* row, int x, int count, uint32_t* out) const {
    // The default masks are whole bytes already in 0x00RRGGBB order, so clearing the top byte
    // gives what ReadPixel would return.
    if (bitCount_ == 32 && compression_ == BI_RGB) {
        for (int i = 0; i < count; ++i) out[i] = ReadLe32(row + 4 * (x + i)) & 0xFFFFFF;
        return;
    }
    for (int i = 0; i < count; ++i) out[i] = ReadPixel(row, x + i);
}

int DibFormat::NearestIndex(uint32_t rgb) const {
    int best = 0;
    // -1 means nothing compared yet, so the first entry is taken whatever its distance. On a tie
    // the lower index stays.
    long bestDistance = -1;
    int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    for (size_t i = 0; i < palette_.size(); ++i) {
        uint32_t c = palette_[i];
        long dr = r - static_cast<int>((c >> 16) & 0xFF);
        long dg = g - static_cast<int>((c >> 8) & 0xFF);
        long db = b - static_cast<int>(c & 0xFF);
        long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
            if (d == 0) break;
        }
    }
    return best;
}

void DibFormat::WritePixel(uint8_t* row, int x, uint32_t rgb) const {
    rgb &= 0xFFFFFF;
    switch (bitCount_) {
        case 1: {
            uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
            // A 1-bit table has at most two entries, so the index is itself the bit.
            if (NearestIndex(rgb))
                row[x >> 3] |= bit;
            else
                row[x >> 3] &= static_cast<uint8_t>(~bit);
            return;
        }
        case 2: {
            // The neighbours sharing the byte are kept: x = 5 lies in byte 1 at shift 4, and only
            // bits 4 and 5 are replaced.
            int s = 6 - 2 * (x & 3);
            row[x >> 2] = static_cast<uint8_t>((row[x >> 2] & ~(3 << s)) | (NearestIndex(rgb) << s));
            return;
        }
        case 4: {
            int s = (x & 1) ? 0 : 4;
            row[x >> 1] = static_cast<uint8_t>((row[x >> 1] & ~(15 << s)) | (NearestIndex(rgb) << s));
            return;
        }
        case 8: row[x] = static_cast<uint8_t>(NearestIndex(rgb)); return;
        case 24: {
            uint8_t* p = row + 3 * x;
            p[0] = rgb & 0xFF;
            p[1] = (rgb >> 8) & 0xFF;
            p[2] = (rgb >> 16) & 0xFF;
            return;
        }
        case 16:
        case 32: {
            uint32_t channels[3] = {(rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF};
            uint32_t v = 0;
            for (int i = 0; i < 3; ++i) v |= (Narrow(channels[i], bits_[i]) << shift_[i]) & masks_[i];
            uint8_t* p = row + (bitCount_ / 8) * x;
            p[0] = v & 0xFF;
            p[1] = (v >> 8) & 0xFF;
            if (bitCount_ == 32) {
                // Drawing leaves the bits outside the masks (the alpha byte) 0.
                p[2] = (v >> 16) & 0xFF;
                p[3] = (v >> 24) & 0xFF;
            }
            return;
        }
        default: return;
    }
}

// Writes and reads back one pixel, so it matches real drawing exactly: 0x808080 in 5-5-5 returns
// 0x848484. Four bytes hold a pixel of the widest format.
uint32_t DibFormat::Quantize(uint32_t rgb) const {
    uint8_t scratch[4] = {0, 0, 0, 0};
    WritePixel(scratch, 0, rgb);
    return ReadPixel(scratch, 0);
}

}  // namespace pal::gdi
