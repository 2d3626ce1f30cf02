// Graphics: device contexts, pens, brushes, fonts, regions, palettes,
// bitmaps and DIB sections, drawing, text, icons and the system colours.
//
// The platform's pixel rules hold throughout: a RECT's right and bottom edges
// lie outside it, FillRect fills exactly the rectangle, lines drawn with a
// one-pixel pen are crisp and leave out their last point, and a COLORREF is
// 0x00BBGGRR.
//
// Objects are reference-counted and may be used from several threads at once,
// each thread drawing through DCs of its own. Deleting an object that a DC
// still has selected takes effect when the DC lets go of it (selecting
// another object, restoring a saved state, or deleting the DC), so a thread
// never draws with a freed font, brush, bitmap or icon. Stock objects are
// never deleted.
#pragma once

#include "platform/types.h"

// ---------------------------------------------------------------------------
// Colours and common values
// ---------------------------------------------------------------------------
constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;
constexpr DWORD GDI_ERROR = 0xFFFFFFFFu;
#define HGDI_ERROR (reinterpret_cast<HGDIOBJ>(static_cast<LONG_PTR>(-1)))
#define PALETTERGB(r, g, b) (0x02000000u | RGB(r, g, b))

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Stock objects (GetStockObject).
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_PALETTE = 15;
constexpr int DEFAULT_GUI_FONT = 17;

// Object types (GetObjectType, GetCurrentObject).
constexpr UINT OBJ_PEN = 1;
constexpr UINT OBJ_BRUSH = 2;
constexpr UINT OBJ_DC = 3;
constexpr UINT OBJ_PAL = 5;
constexpr UINT OBJ_FONT = 6;
constexpr UINT OBJ_BITMAP = 7;
constexpr UINT OBJ_REGION = 8;
constexpr UINT OBJ_MEMDC = 10;

// ---------------------------------------------------------------------------
// Device contexts
// ---------------------------------------------------------------------------
// A memory DC starts with a 1x1 monochrome bitmap, the black pen, the white
// brush, the system font, black text on an opaque white background.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// GetDC(NULL) is a DC of the whole screen, usable for measuring from before
// `main` on. Window DCs come from the window manager through the same calls.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

// A positive level restores that saved state (and drops the later ones); a
// negative one counts back from the latest.
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int savedState);

// Returns the previous object of the kind, or null on failure. A bitmap is
// selected into one memory DC at a time; a window DC keeps the screen (its
// default bitmap may be put back harmlessly). For a region the result is the
// region's complexity, as SelectClipRgn returns it. A palette behaves as
// SelectPalette(dc, palette, FALSE).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
HGDIOBJ GetStockObject(int object);
BOOL DeleteObject(HGDIOBJ object);
DWORD GetObjectType(HGDIOBJ object);
// Fills LOGPEN, LOGBRUSH, LOGFONTW, BITMAP (DIBSECTION for a DIB section when
// the buffer is large enough), or the palette's entry count (a WORD). A null
// buffer asks for the size.
int GetObjectW(HGDIOBJ object, int size, LPVOID buffer);
inline constexpr auto& GetObject = GetObjectW;

COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);

// Logical coordinates are device coordinates moved by the viewport origin.
BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous);
BOOL GetViewportOrgEx(HDC dc, LPPOINT origin);

// GetDeviceCaps indexes.
constexpr int DRIVERVERSION = 0;
constexpr int TECHNOLOGY = 2;
constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMBRUSHES = 16;
constexpr int NUMPENS = 18;
constexpr int NUMFONTS = 22;
constexpr int NUMCOLORS = 24;
constexpr int RASTERCAPS = 38;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int SIZEPALETTE = 104;
constexpr int NUMRESERVED = 106;
constexpr int COLORRES = 108;
constexpr int DT_RASDISPLAY = 1;
constexpr int RC_BITBLT = 0x1;
constexpr int RC_BITMAP64 = 0x8;
constexpr int RC_DI_BITMAP = 0x80;
constexpr int RC_PALETTE = 0x100;
constexpr int RC_DIBTODEV = 0x200;
constexpr int RC_STRETCHBLT = 0x800;
constexpr int RC_STRETCHDIB = 0x2000;
// The emulated screen's facts, from the device profile, for any DC and for
// a null one (the screen); 0 for a DC that does not exist.
int GetDeviceCaps(HDC dc, int index);

// ---------------------------------------------------------------------------
// System colours (the device's colour table)
// ---------------------------------------------------------------------------
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_DESKTOP = COLOR_BACKGROUND;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_3DFACE = COLOR_BTNFACE;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_3DSHADOW = COLOR_BTNSHADOW;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
constexpr int COLOR_STATIC = 25;
constexpr int COLOR_STATICTEXT = 26;
constexpr int COLOR_GRADIENTACTIVECAPTION = 27;
constexpr int COLOR_GRADIENTINACTIVECAPTION = 28;
// The device accepts colour indexes with this flag set as well.
constexpr int SYS_COLOR_INDEX_FLAG = 0x40000000;

// Zero for an index the table does not have.
DWORD GetSysColor(int index);
// A brush of the system colour, owned by the system (never deleted).
HBRUSH GetSysColorBrush(int index);

// ---------------------------------------------------------------------------
// Pens and brushes
// ---------------------------------------------------------------------------
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;  // 18 pixels on, 6 off
constexpr int PS_DOT = 2;   // 3 pixels on, 3 off
constexpr int PS_NULL = 5;

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;  // only x is used; 0 and 1 both mean one pixel
    COLORREF lopnColor;
};
typedef LOGPEN* LPLOGPEN;

constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    ULONG_PTR lbHatch;
};
typedef LOGBRUSH* LPLOGBRUSH;

// Dashed and dotted pens are one pixel wide; their gaps take the background
// colour when the background mode is OPAQUE.
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
HBRUSH CreateSolidBrush(COLORREF color);

// ---------------------------------------------------------------------------
// Regions
// ---------------------------------------------------------------------------
constexpr int RGN_ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
// The destination may be one of the sources.
int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode);
int OffsetRgn(HRGN region, int dx, int dy);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL RectInRegion(HRGN region, const RECT* rect);
int GetRgnBox(HRGN region, LPRECT box);
BOOL EqualRgn(HRGN a, HRGN b);

// ---------------------------------------------------------------------------
// Clipping (the DC's clip region is kept in device coordinates)
// ---------------------------------------------------------------------------
// A null region removes the clip region; the region is copied.
int SelectClipRgn(HDC dc, HRGN region);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
// The bounds of what the DC may draw on, in logical coordinates.
int GetClipBox(HDC dc, LPRECT rect);
// 1 and the clip region copied into `region`, 0 when the DC has none, -1 on error.
int GetClipRgn(HDC dc, HRGN region);

// ---------------------------------------------------------------------------
// Palettes (the screen has no hardware palette: palettes keep their state)
// ---------------------------------------------------------------------------
struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};
typedef PALETTEENTRY* LPPALETTEENTRY;
struct LOGPALETTE {
    WORD palVersion;  // 0x300
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
};
typedef LOGPALETTE* LPLOGPALETTE;

HPALETTE CreatePalette(const LOGPALETTE* palette);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
UINT RealizePalette(HDC dc);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, LPPALETTEENTRY entries);
// Zero: the screen has no hardware palette (RASTERCAPS lacks RC_PALETTE).
UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, LPPALETTEENTRY entries);

// ---------------------------------------------------------------------------
// Shapes and fills
// ---------------------------------------------------------------------------
// A brush argument may also be a system colour index plus one.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC dc, const RECT* rect);
// The dotted focus frame, drawn by inverting, so drawing it twice removes it.
BOOL DrawFocusRect(HDC dc, const RECT* rect);

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous);
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* points, int count);
BOOL Polygon(HDC dc, const POINT* points, int count);
// Outlined with the pen and filled with the brush; with the null pen the
// filled figure is one pixel narrower and shorter.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);

typedef USHORT COLOR16;
// Channels are 16 bits: the 8-bit value in the high byte.
struct TRIVERTEX {
    LONG x;
    LONG y;
    COLOR16 Red;
    COLOR16 Green;
    COLOR16 Blue;
    COLOR16 Alpha;
};
typedef TRIVERTEX* PTRIVERTEX;
struct GRADIENT_RECT {
    ULONG UpperLeft;
    ULONG LowerRight;
};
typedef GRADIENT_RECT* PGRADIENT_RECT;
constexpr ULONG GRADIENT_FILL_RECT_H = 0;
constexpr ULONG GRADIENT_FILL_RECT_V = 1;
// Rectangle gradients only. Each rectangle spans from its upper-left vertex
// (included) to its lower-right vertex (excluded).
BOOL GradientFill(HDC dc, PTRIVERTEX vertices, ULONG vertexCount, PVOID meshes, ULONG meshCount, ULONG mode);

// ---------------------------------------------------------------------------
// Raster operations and bitmaps
// ---------------------------------------------------------------------------
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;
constexpr int STRETCH_ANDSCANS = BLACKONWHITE;
constexpr int STRETCH_ORSCANS = WHITEONBLACK;
constexpr int STRETCH_DELETESCANS = COLORONCOLOR;
constexpr int STRETCH_HALFTONE = HALFTONE;

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;  // a DIB section's pixels, else null
};
typedef BITMAP* LPBITMAP;
typedef BITMAP* PBITMAP;

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
typedef RGBQUAD* LPRGBQUAD;

constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_BITFIELDS = 3;

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;  // negative: the rows run top-down
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
typedef BITMAPINFOHEADER* LPBITMAPINFOHEADER;
typedef BITMAPINFOHEADER* PBITMAPINFOHEADER;

// The colour table (or, for BI_BITFIELDS, the red, green and blue masks)
// follows the header.
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
typedef BITMAPINFO* LPBITMAPINFO;
typedef BITMAPINFO* PBITMAPINFO;

#pragma pack(push, 2)
struct BITMAPFILEHEADER {
    WORD bfType;  // "BM"
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
#pragma pack(pop)
typedef BITMAPFILEHEADER* LPBITMAPFILEHEADER;

struct DIBSECTION {
    BITMAP dsBm;
    BITMAPINFOHEADER dsBmih;
    DWORD dsBitfields[3];
    HANDLE dshSection;
    DWORD dsOffset;
};
typedef DIBSECTION* LPDIBSECTION;

constexpr UINT DIB_RGB_COLORS = 0;
constexpr UINT DIB_PAL_COLORS = 1;

// Width or height 0 gives a 1x1 monochrome bitmap. A bitmap compatible with a
// memory DC has the format of the bitmap selected into it.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// One plane; 1 bit per pixel makes a monochrome bitmap, 16 (5-6-5), 24 and 32
// a colour one. `bits` rows are padded to 16 bits.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// BI_RGB at 1, 2, 4, 8 (with a colour table), 16 (5-5-5), 24 and 32 bits, and
// BI_BITFIELDS at 16 and 32 bits; bottom-up or top-down. The caller may read
// and write the pixels at *bits at any time between drawing calls: they are
// always in the declared format. `section` must be null.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop);
// Widths or heights of opposite signs mirror. A negative width runs
// leftwards from x with x included (a mirror image of width w is drawn at
// x + w - 1 with width -w); likewise a negative height.
BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
// Copies the source, stretched to the destination, except its pixels of the
// colour `transparent`.
BOOL TransparentImage(HDC destination, int x, int y, int width, int height, HANDLE source, int sourceX, int sourceY,
                      int sourceWidth, int sourceHeight, COLORREF transparent);
BOOL TransparentBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                    int sourceWidth, int sourceHeight, UINT transparent);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);

// ---------------------------------------------------------------------------
// Fonts and text
// ---------------------------------------------------------------------------
constexpr int LF_FACESIZE = 32;
constexpr int LF_FULLFACESIZE = 64;

constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_THIN = 100;
constexpr LONG FW_LIGHT = 300;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_MEDIUM = 500;
constexpr LONG FW_SEMIBOLD = 600;
constexpr LONG FW_BOLD = 700;
constexpr LONG FW_HEAVY = 900;

constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SYMBOL_CHARSET = 2;
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DRAFT_QUALITY = 1;
constexpr BYTE PROOF_QUALITY = 2;
constexpr BYTE NONANTIALIASED_QUALITY = 3;
constexpr BYTE ANTIALIASED_QUALITY = 4;
constexpr BYTE CLEARTYPE_QUALITY = 5;
constexpr BYTE CLEARTYPE_COMPAT_QUALITY = 6;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;

struct LOGFONTW {
    LONG lfHeight;  // < 0: character height; > 0: cell height; 0: the default size
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[LF_FACESIZE];
};
typedef LOGFONTW LOGFONT;
typedef LOGFONTW* LPLOGFONTW;
typedef LOGFONTW* LPLOGFONT;
typedef LOGFONTW* PLOGFONTW;

// TMPF_FIXED_PITCH set means a variable-pitch font, as the platform defines it.
constexpr BYTE TMPF_FIXED_PITCH = 0x01;
constexpr BYTE TMPF_VECTOR = 0x02;
constexpr BYTE TMPF_TRUETYPE = 0x04;

struct TEXTMETRICW {
    LONG tmHeight;  // tmAscent + tmDescent: the height of one line
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    WCHAR tmFirstChar;
    WCHAR tmLastChar;
    WCHAR tmDefaultChar;
    WCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
typedef TEXTMETRICW TEXTMETRIC;
typedef TEXTMETRICW* LPTEXTMETRICW;
typedef TEXTMETRICW* LPTEXTMETRIC;

struct NEWTEXTMETRICW {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    WCHAR tmFirstChar;
    WCHAR tmLastChar;
    WCHAR tmDefaultChar;
    WCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    DWORD ntmFlags;
    UINT ntmSizeEM;
    UINT ntmCellHeight;
    UINT ntmAvgWidth;
};
struct FONTSIGNATURE {
    DWORD fsUsb[4];
    DWORD fsCsb[2];
};
struct NEWTEXTMETRICEXW {
    NEWTEXTMETRICW ntmTm;
    FONTSIGNATURE ntmFontSig;
};

// The enumeration hands each callback an ENUMLOGFONTEXW (whose first member
// is the LOGFONTW) and a NEWTEXTMETRICEXW. elfFullName holds the family name,
// which CreateFontIndirect accepts.
struct ENUMLOGFONTEXW {
    LOGFONTW elfLogFont;
    WCHAR elfFullName[LF_FULLFACESIZE];
    WCHAR elfStyle[LF_FACESIZE];
    WCHAR elfScript[LF_FACESIZE];
};
typedef ENUMLOGFONTEXW ENUMLOGFONTEX;
typedef ENUMLOGFONTEXW* LPENUMLOGFONTEXW;
struct ENUMLOGFONTW {
    LOGFONTW elfLogFont;
    WCHAR elfFullName[LF_FULLFACESIZE];
    WCHAR elfStyle[LF_FACESIZE];
};
typedef ENUMLOGFONTW ENUMLOGFONT;

constexpr DWORD RASTER_FONTTYPE = 0x1;
constexpr DWORD DEVICE_FONTTYPE = 0x2;
constexpr DWORD TRUETYPE_FONTTYPE = 0x4;

typedef int(CALLBACK* FONTENUMPROCW)(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD fontType, LPARAM param);
typedef FONTENUMPROCW FONTENUMPROC;

// Face names are mapped to the device's installed families: "Tahoma",
// "MS Shell Dlg", "Segoe UI", "Arial" and an unknown face to the sans face,
// "Courier New" to the monospaced one.
HFONT CreateFontIndirectW(const LOGFONTW* font);
inline constexpr auto& CreateFontIndirect = CreateFontIndirectW;

// With an empty face name, one call per family; with a name, one per style of
// that family. Returns the last callback result (0 stops the enumeration).
int EnumFontFamiliesExW(HDC dc, LPLOGFONTW font, FONTENUMPROCW proc, LPARAM param, DWORD flags);
int EnumFontFamiliesW(HDC dc, LPCWSTR family, FONTENUMPROCW proc, LPARAM param);
inline constexpr auto& EnumFontFamiliesEx = EnumFontFamiliesExW;
inline constexpr auto& EnumFontFamilies = EnumFontFamiliesW;

BOOL GetTextMetricsW(HDC dc, LPTEXTMETRICW metrics);
inline constexpr auto& GetTextMetrics = GetTextMetricsW;
// The family actually used for the selected font.
int GetTextFaceW(HDC dc, int count, LPWSTR face);
inline constexpr auto& GetTextFace = GetTextFaceW;

// One line, no prefix processing: the advance width and tmHeight.
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int length, LPSIZE size);
inline constexpr auto& GetTextExtentPoint32 = GetTextExtentPoint32W;
// How many characters fit in maxExtent (when `fit` is given), and in
// `extents` the width of the text up to and including each character.
BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int length, int maxExtent, LPINT fit, LPINT extents, LPSIZE size);
inline constexpr auto& GetTextExtentExPoint = GetTextExtentExPointW;

constexpr UINT DT_TOP = 0x0;
constexpr UINT DT_LEFT = 0x0;
constexpr UINT DT_CENTER = 0x1;
constexpr UINT DT_RIGHT = 0x2;
constexpr UINT DT_VCENTER = 0x4;  // only with DT_SINGLELINE
constexpr UINT DT_BOTTOM = 0x8;   // only with DT_SINGLELINE
constexpr UINT DT_WORDBREAK = 0x10;
constexpr UINT DT_SINGLELINE = 0x20;
constexpr UINT DT_EXPANDTABS = 0x40;
constexpr UINT DT_NOCLIP = 0x100;
constexpr UINT DT_EXTERNALLEADING = 0x200;
constexpr UINT DT_CALCRECT = 0x400;
constexpr UINT DT_NOPREFIX = 0x800;
constexpr UINT DT_EDITCONTROL = 0x2000;
constexpr UINT DT_PATH_ELLIPSIS = 0x4000;
constexpr UINT DT_END_ELLIPSIS = 0x8000;
constexpr UINT DT_WORD_ELLIPSIS = 0x40000;

// Without DT_NOPREFIX an "&" underlines the character after it and "&&"
// shows one "&". DT_WORDBREAK breaks lines between words at the rectangle's
// width, and inside a word only when the word alone is too wide. With
// DT_CALCRECT nothing is drawn: the rectangle's right and bottom are set to
// bound the text. Returns the text's height, or with DT_VCENTER or DT_BOTTOM
// the offset from the rectangle's top to the text's bottom; 0 on failure.
int DrawTextW(HDC dc, LPCWSTR text, int length, LPRECT rect, UINT format);
inline constexpr auto& DrawText = DrawTextW;

constexpr UINT ETO_OPAQUE = 0x2;
constexpr UINT ETO_CLIPPED = 0x4;
// The text's cell has its top-left corner at (x, y). `advances`, when given,
// holds the distance from each character's origin to the next one's.
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT length, const int* advances);
BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int length);
inline constexpr auto& ExtTextOut = ExtTextOutW;
inline constexpr auto& TextOut = TextOutW;

// ---------------------------------------------------------------------------
// Icons
// ---------------------------------------------------------------------------
// Icons are AND/XOR pairs: where the mask is 1 the screen is kept (then
// inverted by the colour's set bits), where it is 0 the colour is drawn. A
// 32-bit colour bitmap with any non-zero alpha is drawn blended by its alpha
// instead. A colour bitmap is accepted as the mask (black is opaque); without
// a colour bitmap the mask has twice the height, AND above XOR.
struct ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
};
typedef ICONINFO* PICONINFO;

constexpr UINT DI_MASK = 0x1;
constexpr UINT DI_IMAGE = 0x2;
constexpr UINT DI_NORMAL = DI_MASK | DI_IMAGE;

// The bitmaps are copied; the caller keeps and deletes its own.
HICON CreateIconIndirect(PICONINFO info);
// New bitmaps the caller deletes: a monochrome mask and a 32-bit DIB section
// (with the icon's alpha) for the colour.
BOOL GetIconInfo(HICON icon, PICONINFO info);
BOOL DestroyIcon(HICON icon);
// Width or height 0 draws at the icon's own size; DI_MASK or DI_IMAGE alone
// copies that part; `flickerFreeBrush` fills the area first.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flickerFreeBrush,
                UINT flags);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

// ---------------------------------------------------------------------------
// Pictures from a module's resources
// ---------------------------------------------------------------------------
constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT IMAGE_ICON = 1;
constexpr UINT IMAGE_CURSOR = 2;  // the device has no cursor resources: always fails

constexpr UINT LR_DEFAULTCOLOR = 0x0000;
// Width or height 0 means the system's icon size (SM_CXICON, SM_CYICON)
// instead of the size of the resource's first image.
constexpr UINT LR_DEFAULTSIZE = 0x0040;
// Bitmaps are always DIB sections on this device; accepted and not needed.
constexpr UINT LR_CREATEDIBSECTION = 0x2000;

// A bitmap resource (RT_BITMAP) as a DIB section of its own format, or an
// icon resource (RT_GROUP_ICON) made from its image that suits width x height
// best (that size exactly, else the smallest larger one, else the largest;
// the deepest colour among equals), scaled to width x height when it has
// another size. A null module is the program. Null, with
// ERROR_RESOURCE_NAME_NOT_FOUND or ERROR_RESOURCE_DATA_NOT_FOUND, when the
// resource is missing or damaged. The caller deletes what it gets
// (DeleteObject, DestroyIcon).
HANDLE LoadImageW(HINSTANCE module, LPCWSTR name, UINT type, int width, int height, UINT flags);
inline constexpr auto& LoadImage = LoadImageW;
// The icon at the system's icon size (SM_CXICON).
HICON LoadIconW(HINSTANCE module, LPCWSTR name);
inline constexpr auto& LoadIcon = LoadIconW;
HBITMAP LoadBitmapW(HINSTANCE module, LPCWSTR name);
inline constexpr auto& LoadBitmap = LoadBitmapW;
