// The imaging library: pictures in BMP, JPEG, GIF (its first frame) and PNG
// files or streams, their facts, scaled copies of them, and drawing them into
// a DC. CoCreateInstance(CLSID_ImagingFactory, null, CLSCTX_INPROC_SERVER,
// IID_IImagingFactory, ...) gives the factory.
//
// Pictures come from outside the program, so their size is checked before
// any pixel is decoded: data larger than 32 MB, a side above 16384 pixels or
// more than 24 million pixels is refused with E_OUTOFMEMORY, and data that is
// none of the four formats with E_FAIL. Images may be used from several
// threads at once.
#pragma once

#include "platform/gdi.h"
#include "platform/ole.h"

inline constexpr CLSID CLSID_ImagingFactory = pal::GuidLiteral("{327ABDA8-072B-11D3-9D7B-0000F81EF32E}");
inline constexpr IID IID_IImagingFactory = pal::GuidLiteral("{327ABDA7-072B-11D3-9D7B-0000F81EF32E}");
inline constexpr IID IID_IImage = pal::GuidLiteral("{327ABDA9-072B-11D3-9D7B-0000F81EF32E}");

// ImageInfo::RawDataFormat: the file format the picture came from.
inline constexpr GUID ImageFormatUndefined = pal::GuidLiteral("{B96B3CA9-0728-11D3-9D7B-0000F81EF32E}");
inline constexpr GUID ImageFormatBMP = pal::GuidLiteral("{B96B3CAB-0728-11D3-9D7B-0000F81EF32E}");
inline constexpr GUID ImageFormatJPEG = pal::GuidLiteral("{B96B3CAE-0728-11D3-9D7B-0000F81EF32E}");
inline constexpr GUID ImageFormatPNG = pal::GuidLiteral("{B96B3CAF-0728-11D3-9D7B-0000F81EF32E}");
inline constexpr GUID ImageFormatGIF = pal::GuidLiteral("{B96B3CB0-0728-11D3-9D7B-0000F81EF32E}");

typedef INT PixelFormatID;
// GIF and PNG pictures (which may be transparent) report 32 bits with alpha,
// the others 24 bits.
constexpr PixelFormatID PixelFormat24bppRGB = 0x00021808;
constexpr PixelFormatID PixelFormat32bppARGB = 0x0026200A;

// ImageInfo::Flags.
constexpr UINT ImageFlagsHasAlpha = 0x0002;
constexpr UINT ImageFlagsColorSpaceRGB = 0x0010;
constexpr UINT ImageFlagsHasRealPixelSize = 0x2000;
constexpr UINT ImageFlagsReadOnly = 0x00010000;

struct ImageInfo {
    GUID RawDataFormat;  // ImageFormat*
    PixelFormatID PixelFormat;
    UINT Width;  // pixels
    UINT Height;
    UINT TileWidth;  // the whole picture is one tile
    UINT TileHeight;
    double Xdpi;  // the screen's: pictures are drawn pixel for pixel
    double Ydpi;
    UINT Flags;  // ImageFlags*
};

struct IImage : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetImageInfo(ImageInfo* info) = 0;
    // Draws the whole picture stretched into `destination` (logical
    // coordinates of the DC), transparent parts showing what is under them.
    // `source` must be null: drawing part of a picture is not supported
    // (E_NOTIMPL). E_INVALIDARG for a missing or empty destination, E_FAIL
    // when the DC cannot be drawn on or the picture turns out damaged.
    virtual HRESULT STDMETHODCALLTYPE Draw(HDC dc, const RECT* destination, const RECT* source) = 0;
    // A new image of exactly width x height pixels (the caller keeps the
    // aspect ratio it wants), decoded afresh from the picture at that size.
    virtual HRESULT STDMETHODCALLTYPE GetThumbnail(UINT width, UINT height, IImage** thumbnail) = 0;

protected:
    ~IImage() = default;
};

struct IImagingFactory : IUnknown {
    // Reads the stream from its position to its end.
    virtual HRESULT STDMETHODCALLTYPE CreateImageFromStream(IStream* stream, IImage** image) = 0;
    // A device path. Errors of opening the file come back as
    // HRESULT_FROM_WIN32 of the file call's error.
    virtual HRESULT STDMETHODCALLTYPE CreateImageFromFile(LPCWSTR path, IImage** image) = 0;

protected:
    ~IImagingFactory() = default;
};

// ---------------------------------------------------------------------------
// The shell's picture loaders (declared here beside the decoder they use)
// ---------------------------------------------------------------------------
// A .bmp file as a DIB section of its own format; null when the file cannot
// be read or is no sound .bmp file.
HBITMAP SHLoadDIBitmap(LPCWSTR path);
// A BMP, JPEG, GIF or PNG file as a 24-bit DIB section of the picture's own
// size, transparent parts on white; null when the file cannot be read, is
// none of those formats, is damaged or exceeds the limits above.
HBITMAP SHLoadImageFile(LPCWSTR path);
