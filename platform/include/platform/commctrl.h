// Common controls.
#pragma once

#include "platform/gdi.h"
#include "platform/types.h"
#include "platform/user.h"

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

// "CAPEDIT" is the edit control ("EDIT", with all its messages) that makes
// the first letter typed at the start of the text a capital. Its own
// messages: CEM_ENABLEUPCASE (wParam TRUE or FALSE, on at first) and
// CEM_UPCASEALLWORDS (wParam TRUE: every word's first letter, off at first).
constexpr UINT CEM_UPCASEALLWORDS = WM_USER + 1;
constexpr UINT CEM_ENABLEUPCASE = WM_USER + 2;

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

// ---------------------------------------------------------------------------
// The list view: the window class "SysListView32" (ICC_LISTVIEW_CLASSES), in
// report view. Rows are items; each column after the first shows a sub-item
// of the row. The control belongs to the thread that made it and tells its
// parent what happens by WM_NOTIFY, sent (the parent's answer counts).
// ---------------------------------------------------------------------------
inline constexpr LPCWSTR WC_LISTVIEWW = u"SysListView32";
inline constexpr LPCWSTR WC_LISTVIEW = WC_LISTVIEWW;

constexpr DWORD LVS_ICON = 0x0000;
constexpr DWORD LVS_REPORT = 0x0001;
constexpr DWORD LVS_SMALLICON = 0x0002;
constexpr DWORD LVS_LIST = 0x0003;
constexpr DWORD LVS_TYPEMASK = 0x0003;
constexpr DWORD LVS_SINGLESEL = 0x0004;
// The selection is drawn while the control has no focus too.
constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
constexpr DWORD LVS_SORTASCENDING = 0x0010;
constexpr DWORD LVS_SORTDESCENDING = 0x0020;
constexpr DWORD LVS_SHAREIMAGELISTS = 0x0040;
constexpr DWORD LVS_NOLABELWRAP = 0x0080;
constexpr DWORD LVS_AUTOARRANGE = 0x0100;
constexpr DWORD LVS_EDITLABELS = 0x0200;
constexpr DWORD LVS_OWNERDATA = 0x1000;
constexpr DWORD LVS_NOSCROLL = 0x2000;
constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
constexpr DWORD LVS_NOSORTHEADER = 0x8000;

// Extended styles (LVM_SETEXTENDEDLISTVIEWSTYLE). Bits the control does not
// know are kept and reported back.
constexpr DWORD LVS_EX_GRIDLINES = 0x00000001;
constexpr DWORD LVS_EX_CHECKBOXES = 0x00000004;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x00000020;
// One tap on an item activates it (LVN_ITEMACTIVATE).
constexpr DWORD LVS_EX_ONECLICKACTIVATE = 0x00000040;
// No horizontal scroll bar, however wide the columns (the control never
// shows one; the bit is kept for the programs that set it).
constexpr DWORD LVS_EX_NOHSCROLL = 0x10000000;

constexpr UINT LVM_FIRST = 0x1000;
constexpr UINT LVM_GETBKCOLOR = LVM_FIRST + 0;
constexpr UINT LVM_SETBKCOLOR = LVM_FIRST + 1;
constexpr UINT LVM_GETIMAGELIST = LVM_FIRST + 2;
constexpr UINT LVM_SETIMAGELIST = LVM_FIRST + 3;  // wParam LVSIL_*, lParam HIMAGELIST -> the previous list
constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;
constexpr UINT LVM_DELETEITEM = LVM_FIRST + 8;
constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 9;
constexpr UINT LVM_GETNEXTITEM = LVM_FIRST + 12;  // wParam the item to start after (-1: from the first), lParam LVNI_*
constexpr UINT LVM_GETITEMRECT = LVM_FIRST + 14;  // wParam item, lParam RECT* with left = LVIR_*
constexpr UINT LVM_HITTEST = LVM_FIRST + 18;      // lParam LVHITTESTINFO* -> item or -1
constexpr UINT LVM_ENSUREVISIBLE = LVM_FIRST + 19;
constexpr UINT LVM_SCROLL = LVM_FIRST + 20;       // wParam dx, lParam dy (pixels)
constexpr UINT LVM_REDRAWITEMS = LVM_FIRST + 21;  // wParam first, lParam last
constexpr UINT LVM_DELETECOLUMN = LVM_FIRST + 28;
constexpr UINT LVM_GETCOLUMNWIDTH = LVM_FIRST + 29;
constexpr UINT LVM_SETCOLUMNWIDTH = LVM_FIRST + 30;  // wParam column, lParam pixels (or LVSCW_*)
constexpr UINT LVM_GETTEXTCOLOR = LVM_FIRST + 35;
constexpr UINT LVM_SETTEXTCOLOR = LVM_FIRST + 36;
constexpr UINT LVM_GETTEXTBKCOLOR = LVM_FIRST + 37;
constexpr UINT LVM_SETTEXTBKCOLOR = LVM_FIRST + 38;
constexpr UINT LVM_GETTOPINDEX = LVM_FIRST + 39;
constexpr UINT LVM_GETCOUNTPERPAGE = LVM_FIRST + 40;  // rows wholly shown
constexpr UINT LVM_SETITEMSTATE = LVM_FIRST + 43;     // wParam item (-1: every item), lParam LVITEMW*
constexpr UINT LVM_GETITEMSTATE = LVM_FIRST + 44;     // wParam item, lParam mask
constexpr UINT LVM_SETITEMCOUNT = LVM_FIRST + 47;     // LVS_OWNERDATA: the number of items
constexpr UINT LVM_GETSELECTEDCOUNT = LVM_FIRST + 50;
constexpr UINT LVM_FINDITEMW =
    LVM_FIRST + 83;  // wParam the item to start after (-1: from the first), lParam LVFINDINFOW*
constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54;  // wParam mask (0: every bit), lParam styles
constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55;
constexpr UINT LVM_GETSUBITEMRECT = LVM_FIRST + 56;  // wParam item, lParam RECT* with top = sub-item, left = LVIR_*
constexpr UINT LVM_SUBITEMHITTEST = LVM_FIRST + 57;  // lParam LVHITTESTINFO* -> item or -1
constexpr UINT LVM_GETITEMW = LVM_FIRST + 75;
constexpr UINT LVM_SETITEMW = LVM_FIRST + 76;
constexpr UINT LVM_INSERTITEMW = LVM_FIRST + 77;  // -> the new item's index, or -1
constexpr UINT LVM_GETCOLUMNW = LVM_FIRST + 95;
constexpr UINT LVM_SETCOLUMNW = LVM_FIRST + 96;
constexpr UINT LVM_INSERTCOLUMNW = LVM_FIRST + 97;  // wParam where, lParam LVCOLUMNW* -> its index, or -1
constexpr UINT LVM_GETITEMTEXTW = LVM_FIRST + 115;  // wParam item, lParam LVITEMW* -> characters copied
constexpr UINT LVM_SETITEMTEXTW = LVM_FIRST + 116;  // wParam item, lParam LVITEMW*
constexpr UINT LVM_FINDITEM = LVM_FINDITEMW;
constexpr UINT LVM_GETITEM = LVM_GETITEMW;
constexpr UINT LVM_SETITEM = LVM_SETITEMW;
constexpr UINT LVM_INSERTITEM = LVM_INSERTITEMW;
constexpr UINT LVM_GETCOLUMN = LVM_GETCOLUMNW;
constexpr UINT LVM_SETCOLUMN = LVM_SETCOLUMNW;
constexpr UINT LVM_INSERTCOLUMN = LVM_INSERTCOLUMNW;
constexpr UINT LVM_GETITEMTEXT = LVM_GETITEMTEXTW;
constexpr UINT LVM_SETITEMTEXT = LVM_SETITEMTEXTW;

constexpr int LVSIL_NORMAL = 0;
constexpr int LVSIL_SMALL = 1;  // the images of report view; their height sets the row height
constexpr int LVSIL_STATE = 2;

constexpr int LVSCW_AUTOSIZE = -1;
constexpr int LVSCW_AUTOSIZE_USEHEADER = -2;

constexpr UINT LVIF_TEXT = 0x0001;
constexpr UINT LVIF_IMAGE = 0x0002;
constexpr UINT LVIF_PARAM = 0x0004;
constexpr UINT LVIF_STATE = 0x0008;
constexpr UINT LVIF_INDENT = 0x0010;
constexpr UINT LVIF_NORECOMPUTE = 0x0800;

constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr UINT LVIS_CUT = 0x0004;
constexpr UINT LVIS_DROPHILITED = 0x0008;
constexpr UINT LVIS_OVERLAYMASK = 0x0F00;
constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;

constexpr UINT LVNI_ALL = 0x0000;
constexpr UINT LVNI_FOCUSED = 0x0001;
constexpr UINT LVNI_SELECTED = 0x0002;
constexpr UINT LVNI_ABOVE = 0x0100;
constexpr UINT LVNI_BELOW = 0x0200;

constexpr int LVIR_BOUNDS = 0;
constexpr int LVIR_ICON = 1;
constexpr int LVIR_LABEL = 2;
constexpr int LVIR_SELECTBOUNDS = 3;

constexpr UINT LVHT_NOWHERE = 0x0001;
constexpr UINT LVHT_ONITEMICON = 0x0002;
constexpr UINT LVHT_ONITEMLABEL = 0x0004;
constexpr UINT LVHT_ONITEMSTATEICON = 0x0008;
constexpr UINT LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON;
constexpr UINT LVHT_ABOVE = 0x0008;
constexpr UINT LVHT_BELOW = 0x0010;
constexpr UINT LVHT_TORIGHT = 0x0020;
constexpr UINT LVHT_TOLEFT = 0x0040;

constexpr UINT LVCF_FMT = 0x0001;
constexpr UINT LVCF_WIDTH = 0x0002;
constexpr UINT LVCF_TEXT = 0x0004;
constexpr UINT LVCF_SUBITEM = 0x0008;
constexpr int LVCFMT_LEFT = 0x0000;
constexpr int LVCFMT_RIGHT = 0x0001;
constexpr int LVCFMT_CENTER = 0x0002;

// pszText of LVITEMW: the parent gives the text when it is drawn
// (LVN_GETDISPINFOW).
inline const LPWSTR LPSTR_TEXTCALLBACKW = reinterpret_cast<LPWSTR>(static_cast<INT_PTR>(-1));
inline const LPWSTR LPSTR_TEXTCALLBACK = LPSTR_TEXTCALLBACKW;
constexpr int I_IMAGECALLBACK = -1;
// iImage: the item has no image.
constexpr int I_IMAGENONE = -2;

struct LVCOLUMNW {
    UINT mask;  // LVCF_*
    int fmt;    // LVCFMT_*
    int cx;     // pixels
    LPWSTR pszText;
    int cchTextMax;
    int iSubItem;
    int iImage;
    int iOrder;
};
typedef LVCOLUMNW LVCOLUMN;
typedef LVCOLUMNW* LPLVCOLUMNW;

struct LVITEMW {
    UINT mask;  // LVIF_*
    int iItem;
    int iSubItem;  // 0: the item itself
    UINT state;    // LVIS_*
    UINT stateMask;
    LPWSTR pszText;
    int cchTextMax;  // characters pszText holds, its terminator included
    int iImage;
    LPARAM lParam;  // the program's value kept with the item
    int iIndent;
};
typedef LVITEMW LVITEM;
typedef LVITEMW* LPLVITEMW;

struct LVHITTESTINFO {
    POINT pt;    // client coordinates
    UINT flags;  // LVHT_*
    int iItem;   // -1 when not on an item
    int iSubItem;
};
typedef LVHITTESTINFO* LPLVHITTESTINFO;

// ---------------------------------------------------------------------------
// Notifications (NMHDR::code of WM_NOTIFY)
// ---------------------------------------------------------------------------
constexpr UINT NM_FIRST = 0u;
constexpr UINT NM_CLICK = NM_FIRST - 2;  // NMITEMACTIVATE
constexpr UINT NM_DBLCLK = NM_FIRST - 3;
constexpr UINT NM_RETURN = NM_FIRST - 4;
constexpr UINT NM_SETFOCUS = NM_FIRST - 7;
constexpr UINT NM_KILLFOCUS = NM_FIRST - 8;
constexpr UINT NM_CUSTOMDRAW = NM_FIRST - 12;  // NMLVCUSTOMDRAW from a list view
// NMRGINFO (shell.h) with ptAction in the control's client coordinates and
// dwItemSpec the item under the stylus (-1: none), sent when the stylus
// goes down on a list view: the parent answers TRUE when it wants no
// tap-and-hold there. Otherwise a hold is recognised (SHRecognizeGesture):
// the parent gets GN_CONTEXTMENU from the list (ptAction on the screen,
// dwItemSpec the item) and, when it answers 0, WM_CONTEXTMENU; the hold's
// release never reaches the list, so it neither clicks nor activates.
constexpr UINT NM_RECOGNIZEGESTURE = NM_FIRST - 50;

constexpr UINT LVN_FIRST = 0u - 100u;
// NMLISTVIEW, before an item's state changes: TRUE refuses the change.
constexpr UINT LVN_ITEMCHANGING = LVN_FIRST - 0;
constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1;
constexpr UINT LVN_INSERTITEM = LVN_FIRST - 2;
constexpr UINT LVN_DELETEITEM = LVN_FIRST - 3;
constexpr UINT LVN_DELETEALLITEMS = LVN_FIRST - 4;
// NMITEMACTIVATE: Enter on the focused item (ptAction -1, -1) or, with
// LVS_EX_ONECLICKACTIVATE, a tap on an item.
constexpr UINT LVN_ITEMACTIVATE = LVN_FIRST - 14;
constexpr UINT LVN_KEYDOWN = LVN_FIRST - 55;       // NMLVKEYDOWN, before the control acts on the key
constexpr UINT LVN_GETDISPINFOW = LVN_FIRST - 77;  // NMLVDISPINFOW
constexpr UINT LVN_ODFINDITEMW = LVN_FIRST - 79;
constexpr UINT LVN_GETDISPINFO = LVN_GETDISPINFOW;
constexpr UINT LVN_ODFINDITEM = LVN_ODFINDITEMW;

struct NMLISTVIEW {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;  // LVIF_*
    POINT ptAction;
    LPARAM lParam;  // the item's
};
typedef NMLISTVIEW* LPNMLISTVIEW;

struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;  // client coordinates of the tap; -1, -1 from the keyboard
    LPARAM lParam;
    UINT uKeyFlags;
};
typedef NMITEMACTIVATE* LPNMITEMACTIVATE;

struct NMLVKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
};
typedef NMLVKEYDOWN* LPNMLVKEYDOWN;

struct NMLVDISPINFOW {
    NMHDR hdr;
    LVITEMW item;
};
typedef NMLVDISPINFOW NMLVDISPINFO;

// Finding an item by its text: LVM_FINDITEMW, and in an owner-data list
// LVN_ODFINDITEMW, which asks the parent (the answer is the item's index, or
// -1). A typed character sends LVN_ODFINDITEMW with LVFI_STRING|LVFI_PARTIAL
// and the characters typed so far; the item found becomes the selection.
constexpr UINT LVFI_PARAM = 0x0001;
constexpr UINT LVFI_STRING = 0x0002;
constexpr UINT LVFI_PARTIAL = 0x0008;  // the text begins with psz
constexpr UINT LVFI_WRAP = 0x0020;     // go on from the first item after the last

struct LVFINDINFOW {
    UINT flags;  // LVFI_*
    LPCWSTR psz;
    LPARAM lParam;
    POINT pt;
    UINT vkDirection;
};
typedef LVFINDINFOW LVFINDINFO;

struct NMLVFINDITEMW {
    NMHDR hdr;
    int iStart;  // the item to start from
    LVFINDINFOW lvfi;
};
typedef NMLVFINDITEMW NMLVFINDITEM;

// ---------------------------------------------------------------------------
// Custom draw: NM_CUSTOMDRAW at each stage of a paint. The answer to
// CDDS_PREPAINT says which later stages the parent wants; an item's answer
// may skip the control's own drawing of it, ask for its sub-items' stages,
// and change the colours (clrText, clrTextBk) and the DC's font (with
// CDRF_NEWFONT) the control then draws with.
// ---------------------------------------------------------------------------
constexpr DWORD CDDS_PREPAINT = 0x00000001;
constexpr DWORD CDDS_POSTPAINT = 0x00000002;
constexpr DWORD CDDS_PREERASE = 0x00000003;
constexpr DWORD CDDS_POSTERASE = 0x00000004;
constexpr DWORD CDDS_ITEM = 0x00010000;
constexpr DWORD CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT;
constexpr DWORD CDDS_ITEMPOSTPAINT = CDDS_ITEM | CDDS_POSTPAINT;
constexpr DWORD CDDS_SUBITEM = 0x00020000;

constexpr LRESULT CDRF_DODEFAULT = 0x00;
constexpr LRESULT CDRF_NEWFONT = 0x02;
constexpr LRESULT CDRF_SKIPDEFAULT = 0x04;
constexpr LRESULT CDRF_NOTIFYPOSTPAINT = 0x10;
constexpr LRESULT CDRF_NOTIFYITEMDRAW = 0x20;
constexpr LRESULT CDRF_NOTIFYSUBITEMDRAW = 0x20;  // the same bit, answered at CDDS_ITEMPREPAINT
constexpr LRESULT CDRF_NOTIFYPOSTERASE = 0x40;

constexpr UINT CDIS_SELECTED = 0x0001;
constexpr UINT CDIS_GRAYED = 0x0002;
constexpr UINT CDIS_DISABLED = 0x0004;
constexpr UINT CDIS_CHECKED = 0x0008;
constexpr UINT CDIS_FOCUS = 0x0010;
constexpr UINT CDIS_DEFAULT = 0x0020;
constexpr UINT CDIS_HOT = 0x0040;

struct NMCUSTOMDRAW {
    NMHDR hdr;
    DWORD dwDrawStage;  // CDDS_*
    HDC hdc;
    RECT rc;               // the whole client area, the item's row or the sub-item's cell
    DWORD_PTR dwItemSpec;  // the item's index
    UINT uItemState;       // CDIS_*
    LPARAM lItemlParam;    // the item's lParam
};
typedef NMCUSTOMDRAW* LPNMCUSTOMDRAW;

struct NMLVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText;
    COLORREF clrTextBk;
    int iSubItem;
};
typedef NMLVCUSTOMDRAW* LPNMLVCUSTOMDRAW;
