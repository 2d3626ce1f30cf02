// Common controls.
#pragma once

#include "platform/gdi.h"
#include "platform/types.h"

// ---------------------------------------------------------------------------
// Registering the control classes
// ---------------------------------------------------------------------------
constexpr DWORD ICC_LISTVIEW_CLASSES = 0x00000001;  // "SysListView32"
constexpr DWORD ICC_TREEVIEW_CLASSES = 0x00000002;
constexpr DWORD ICC_BAR_CLASSES = 0x00000004;
constexpr DWORD ICC_TAB_CLASSES = 0x00000008;
constexpr DWORD ICC_UPDOWN_CLASS = 0x00000010;
constexpr DWORD ICC_PROGRESS_CLASS = 0x00000020;
constexpr DWORD ICC_DATE_CLASSES = 0x00000100;
constexpr DWORD ICC_CAPEDIT_CLASS = 0x00002000;  // "CAPEDIT"

struct INITCOMMONCONTROLSEX {
    DWORD dwSize;  // sizeof(INITCOMMONCONTROLSEX)
    DWORD dwICC;   // ICC_* bits
};
typedef INITCOMMONCONTROLSEX* LPINITCOMMONCONTROLSEX;

// Registers the window classes of the groups in dwICC that the device has
// (again after an UnregisterClass); groups it does not have are passed over.
// FALSE (ERROR_INVALID_PARAMETER) for a null record or a wrong dwSize.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);

// ---------------------------------------------------------------------------
// Image lists
// ---------------------------------------------------------------------------
// An image list holds images of one size, each with a mask when the list has
// ILC_MASK. Lists may be drawn from several threads at once; destroying a
// list that another thread is drawing takes effect when that drawing ends.
constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR = 0x0000;
constexpr UINT ILC_COLORDDB = 0x00FE;
constexpr UINT ILC_COLOR4 = 0x0004;
constexpr UINT ILC_COLOR8 = 0x0008;
constexpr UINT ILC_COLOR16 = 0x0010;
constexpr UINT ILC_COLOR24 = 0x0018;
// Only a 32-bit list keeps the images' alpha channel.
constexpr UINT ILC_COLOR32 = 0x0020;

constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;
constexpr UINT ILD_MASK = 0x0010;
constexpr UINT ILD_IMAGE = 0x0020;

constexpr COLORREF CLR_NONE = 0xFFFFFFFFu;
constexpr COLORREF CLR_DEFAULT = 0xFF000000u;

HIMAGELIST ImageList_Create(int width, int height, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
// A bitmap wider than the list's images adds one image per image width. The
// mask, when given, has 1 where the image is transparent (the list keeps
// black there). Returns the index of the first new image, or -1.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// The mask is made from the pixels of colour `maskColor`, which become black
// in the stored image.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColor);
// Index -1 appends. The icon is drawn at the list's image size.
int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon);
inline int ImageList_AddIcon(HIMAGELIST list, HICON icon) { return ImageList_ReplaceIcon(list, -1, icon); }
// Index -1 removes every image.
BOOL ImageList_Remove(HIMAGELIST list, int index);
inline BOOL ImageList_RemoveAll(HIMAGELIST list) { return ImageList_Remove(list, -1); }
BOOL ImageList_GetIconSize(HIMAGELIST list, int* width, int* height);
int ImageList_GetImageCount(HIMAGELIST list);
// The colour under the masked pixels for ILD_NORMAL; CLR_NONE (the default)
// draws them transparent.
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color);
COLORREF ImageList_GetBkColor(HIMAGELIST list);
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
// `width` and `height` (0: the image's) draw only that much of the image,
// from its top-left corner. `background` is CLR_DEFAULT (the list's colour),
// CLR_NONE or a colour; `foreground` is accepted and not used.
BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int width, int height, COLORREF background,
                      COLORREF foreground, UINT style);
HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT flags);
