// Pictures decoded into bitmaps of a wanted size through the platform's
// imaging library, and the sizes they are fitted to.
//
// Everything runs on the calling thread; the imaging library needs no COM
// initialisation of its own for its in-process classes.
#pragma once

#include "platform/gdi.h"
#include "platform/imaging.h"

// Fits width x height into maxWidth x maxHeight keeping the aspect ratio:
// scaled to the maximum height when the width then fits, else to the
// maximum width (rounded as MulDiv rounds). A smaller picture is enlarged.
void FitSizeKeepAspect(int maxWidth, int maxHeight, int* width, int* height);

// The picture of `path` as a bitmap. In: the wanted size (0 x 0: the
// picture's own size). When the picture already fits the wanted size in
// both directions: S_OK and *bitmap null (the caller uses the file as it
// is). Otherwise the picture fitted into the wanted size (or at its own
// size) on white, and its size in *width and *height. E_FAIL when it cannot
// be had; pictures the imaging library refuses as too large fail too.
HRESULT LoadBitmapFromFile(const WCHAR* path, HBITMAP* bitmap, int* width, int* height);
// The same from a stream, except that a picture smaller than the wanted
// size is enlarged to fit it.
HRESULT LoadBitmapFromStream(IStream* stream, HBITMAP* bitmap, int* width, int* height);

// The picture of a stream fitted into width x height keeping its aspect
// ratio (enlarged when smaller); null when it cannot be decoded. The
// contact pictures' decoder.
HBITMAP DecodeStreamPicture(IStream* stream, int width, int height);

// The stream's size (seeking to its end), with the position put back at its
// start.
HRESULT GetStreamSize(IStream* stream, DWORD* size);

// A bitmap of the image's size at the screen's depth (at least 16 bits)
// filled with `background` with the image drawn on it; null when drawing
// fails.
HBITMAP RenderImageToBitmap(IImage* image, COLORREF background);
