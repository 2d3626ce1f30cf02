// Bitmaps written as .bmp files, and pictures converted into them.
#pragma once

#include "platform/gdi.h"

// Writes a .bmp file: the 14-byte file header, then the packed DIB (its
// header, palette and pixels). Every write is checked: when one fails or
// comes up short (a full disk) the partial file is deleted and the result is
// FALSE, as it is when the file cannot be created or the DIB is not sound.
BOOL WriteBmpFile(const WCHAR* path, const BYTE* dib, DWORD dibSize);

// Writes the bitmap in the screen's format as `dc` reports it: above 8 bits
// at that depth without a palette (24 bits when that depth cannot back a DIB
// section), at 8 bits or fewer with the screen's palette, or the built-in
// 2- and 4-bit palettes on a screen without one.
BOOL SaveBitmapAsBmp(HDC dc, HBITMAP bitmap, const WCHAR* path);

// Decodes `source` fitted into *size (LoadBitmapFromFile) and saves it as
// `target` with the window's DC; *size becomes the saved picture's size.
// FALSE when the picture cannot be decoded, already fits (no file is made:
// the caller uses the picture where it is), or cannot be saved.
BOOL ConvertImageToBmp(HWND window, const WCHAR* source, const WCHAR* target, SIZE* size);

// The width and height of a .bmp file; FALSE when it does not load.
BOOL GetImageFileSize(const WCHAR* path, SIZE* size);
