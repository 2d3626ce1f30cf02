// Basic types, handles, structures and constants of the device platform.
//
// Text is UTF-16: WCHAR is char16_t and literals are written u"...". Integer
// types keep the platform's widths (LONG and DWORD are 32 bits), while the
// message parameters, results and window-long slots are pointer-sized.
#pragma once

#include <cstddef>
#include <cstdint>

#define WINAPI
#define CALLBACK
#define APIENTRY
#define STDMETHODCALLTYPE
// Expands to the bare return type, with no linkage or calling convention added, so a function that
// needs C linkage has to say so itself.
#define STDAPI HRESULT
#define STDAPI_(type) type

// ---------------------------------------------------------------------------
// Scalar types
// ---------------------------------------------------------------------------
typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned char UCHAR;
typedef char CHAR;
// char16_t is a type of its own: L"..." literals and the wchar_t functions of the C library do not
// accept it, even where wchar_t has 16 bits too.
typedef char16_t WCHAR;
typedef WCHAR TCHAR;
typedef std::int16_t SHORT;
typedef std::uint16_t USHORT;
typedef std::uint16_t WORD;
typedef std::int32_t INT;
typedef std::uint32_t UINT;
// Fixed at 32 bits and not the same as the language's long, which has 64 bits on many 64-bit
// systems; a pointer to one does not convert to a pointer to the other.
typedef std::int32_t LONG;
typedef std::uint32_t ULONG;
typedef std::uint32_t DWORD;
typedef std::int64_t LONGLONG;
typedef std::uint64_t ULONGLONG;
typedef std::uint64_t DWORDLONG;
typedef std::int64_t INT64;
typedef std::uint64_t UINT64;
typedef std::int32_t INT32;
typedef std::uint32_t UINT32;
typedef float FLOAT;
typedef double DOUBLE;
typedef std::intptr_t INT_PTR;
typedef std::uintptr_t UINT_PTR;
typedef std::intptr_t LONG_PTR;
typedef std::uintptr_t ULONG_PTR;
typedef std::uintptr_t DWORD_PTR;
typedef std::size_t SIZE_T;
typedef std::ptrdiff_t SSIZE_T;
// Unsigned, while LPARAM and LRESULT are signed. A negative 32-bit number widened into any of them
// keeps its bits, but reads back as a huge value from a WPARAM unless it is first cut to 32 bits.
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef LONG HRESULT;
typedef DWORD COLORREF;
typedef WORD LANGID;
typedef DWORD LCID;
typedef DWORD LCTYPE;
typedef WORD ATOM;
typedef DWORD CEOID;
typedef DWORD CEPROPID;
typedef double DATE;

typedef void VOID;
typedef void* PVOID;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef BOOL* LPBOOL;
typedef BOOL* PBOOL;
typedef BYTE* LPBYTE;
typedef BYTE* PBYTE;
typedef const BYTE* LPCBYTE;
typedef WORD* LPWORD;
typedef DWORD* LPDWORD;
typedef DWORD* PDWORD;
typedef LONG* LPLONG;
typedef LONG* PLONG;
typedef UINT* LPUINT;
typedef INT* LPINT;
typedef CHAR* LPSTR;
typedef const CHAR* LPCSTR;
typedef WCHAR* LPWSTR;
typedef WCHAR* PWSTR;
typedef const WCHAR* LPCWSTR;
typedef const WCHAR* PCWSTR;
typedef WCHAR* LPTSTR;
typedef const WCHAR* LPCTSTR;
// The same type as LPWSTR, so the compiler cannot tell a BSTR from an ordinary string pointer;
// callers must keep track of which allocator a string belongs to.
typedef WCHAR* BSTR;
typedef COLORREF* LPCOLORREF;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// The argument of ## is not expanded first, so s has to be the literal itself: with a macro NAME,
// TEXT(NAME) becomes the identifier uNAME and not the text NAME stands for.
#define TEXT(s) u##s
#define _T(s) u##s
#define _TEXT(s) u##s

// Counts the terminator, so a buffer of this size holds a path of up to 259 characters.
#define MAX_PATH 260

// ---------------------------------------------------------------------------
// Handles. HANDLE names a kernel object; the other handle kinds are distinct
// types so that one kind cannot be passed where another is expected.
// ---------------------------------------------------------------------------
typedef void* HANDLE;
typedef HANDLE* LPHANDLE;
// Each use makes a separate struct, such as HWND__, and a pointer to it. Pointers to different
// structs do not convert to one another, which gives the type check; all convert silently to
// HANDLE (void*), and the way back needs a cast. The last line has no semicolon because the user
// of the macro writes it.
#define PALVERO_DECLARE_HANDLE(name) \
    struct name##__ {                \
        int unused;                  \
    };                               \
    typedef struct name##__* name

PALVERO_DECLARE_HANDLE(HWND);
PALVERO_DECLARE_HANDLE(HINSTANCE);
PALVERO_DECLARE_HANDLE(HKEY);
PALVERO_DECLARE_HANDLE(HMENU);
PALVERO_DECLARE_HANDLE(HICON);
PALVERO_DECLARE_HANDLE(HDC);
PALVERO_DECLARE_HANDLE(HBITMAP);
PALVERO_DECLARE_HANDLE(HFONT);
PALVERO_DECLARE_HANDLE(HBRUSH);
PALVERO_DECLARE_HANDLE(HPEN);
PALVERO_DECLARE_HANDLE(HRGN);
PALVERO_DECLARE_HANDLE(HPALETTE);
PALVERO_DECLARE_HANDLE(HRSRC);
PALVERO_DECLARE_HANDLE(HACCEL);
PALVERO_DECLARE_HANDLE(HIMAGELIST);
PALVERO_DECLARE_HANDLE(HTREEITEM);
// An alias and not a new handle kind, so functions cannot be overloaded on HMODULE and HINSTANCE.
// The same holds for HCURSOR and HICON.
typedef HINSTANCE HMODULE;
typedef HICON HCURSOR;
// As a void pointer it takes an HFONT, HBRUSH or HBITMAP without a cast, but a value returned as
// HGDIOBJ has to be cast back to its kind, and nothing checks that the kind is right.
typedef HANDLE HGDIOBJ;
typedef HANDLE HLOCAL;
typedef HANDLE HGLOBAL;
typedef HKEY* PHKEY;

// All bits set and therefore not null: a null test does not catch it. The reinterpret_cast also
// keeps it out of constant expressions.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)))

// A placeholder signature without parameters; cast the pointer to the function's real type before
// calling it.
typedef INT_PTR(CALLBACK* FARPROC)();

// ---------------------------------------------------------------------------
// Structures
// ---------------------------------------------------------------------------
struct POINT {
    LONG x;
    LONG y;
};
typedef POINT* LPPOINT;
typedef POINT* PPOINT;

struct POINTS {
    SHORT x;
    SHORT y;
};

struct SIZE {
    LONG cx;
    LONG cy;
};
typedef SIZE* LPSIZE;

// Right and bottom are outside the rectangle.
struct RECT {
    LONG left;
    LONG top;
    // Width is right - left with nothing added: left 10 and right 30 cover the 20 columns 10 to
    // 29. A rectangle with right equal to left is empty.
    LONG right;
    LONG bottom;
};
typedef RECT* LPRECT;
typedef RECT* PRECT;
typedef const RECT* LPCRECT;

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;      // 1..12
    WORD wDayOfWeek;  // 0 = Sunday
    WORD wDay;        // 1..31
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
typedef SYSTEMTIME* LPSYSTEMTIME;
typedef SYSTEMTIME* PSYSTEMTIME;

// 100-nanosecond intervals since 1 January 1601 (UTC unless said otherwise).
struct FILETIME {
    // The low half comes first and wraps about every 429 seconds (2^32 / 10,000,000), so neither
    // half can be compared or subtracted alone. Join both in a ULARGE_INTEGER; the struct is
    // aligned only for a DWORD, so a pointer to it should not be cast to ULONGLONG*.
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
typedef FILETIME* LPFILETIME;
typedef FILETIME* PFILETIME;

// The halves line up with QuadPart only on a little-endian machine, as LowPart comes first. Only
// HighPart carries the sign: a QuadPart of -1 reads as LowPart 0xFFFFFFFF and HighPart -1.
union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
};
union ULARGE_INTEGER {
    struct {
        DWORD LowPart;
        DWORD HighPart;
    } u;
    ULONGLONG QuadPart;
};
typedef LARGE_INTEGER* PLARGE_INTEGER;
typedef ULARGE_INTEGER* PULARGE_INTEGER;

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
// IID and CLSID are the same type as GUID, so passing a class id where an interface id is expected
// compiles without complaint.
typedef GUID IID;
typedef GUID CLSID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;

// The three IsEqual functions below rest on this comparison. The eight bytes of Data4 are looked
// at only when the first three fields agree.
inline bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i]) return false;
    return true;
}
inline bool IsEqualGUID(REFGUID a, REFGUID b) { return a == b; }
inline bool IsEqualIID(REFIID a, REFIID b) { return a == b; }
inline bool IsEqualCLSID(REFCLSID a, REFCLSID b) { return a == b; }

// ---------------------------------------------------------------------------
// Macros of the platform's headers
// ---------------------------------------------------------------------------
#define LOWORD(l) (static_cast<WORD>(static_cast<DWORD_PTR>(l) & 0xffff))
// The mask drops everything above bit 31 of a pointer-sized argument: HIWORD(0x00120034) is
// 0x0012. The static_cast accepts integers but not pointers, which need a reinterpret_cast first.
#define HIWORD(l) (static_cast<WORD>((static_cast<DWORD_PTR>(l) >> 16) & 0xffff))
#define LOBYTE(w) (static_cast<BYTE>(static_cast<DWORD_PTR>(w) & 0xff))
#define HIBYTE(w) (static_cast<BYTE>((static_cast<DWORD_PTR>(w) >> 8) & 0xff))
#define MAKEWORD(a, b) (static_cast<WORD>((static_cast<BYTE>(a)) | (static_cast<WORD>(static_cast<BYTE>(b)) << 8)))
// The first argument is the low half. Cutting it to a WORD keeps a negative value's sign bits out
// of the high half: MAKELONG(-5, 3) is 0x0003FFFB. The high half is widened to DWORD before the
// shift, since a WORD would be promoted to a signed int.
#define MAKELONG(a, b) (static_cast<LONG>((static_cast<WORD>(a)) | (static_cast<DWORD>(static_cast<WORD>(b)) << 16)))
// This and the next two macros pass through DWORD so that the upper half of a 64-bit result is
// zero. Without that step the negative LONG from MAKELONG(0, 0x8000) would be sign-extended.
#define MAKEWPARAM(l, h) (static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
#define MAKELPARAM(l, h) (static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
#define MAKELRESULT(l, h) (static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(l, h))))
// The cast to short restores the sign of a coordinate left of or above the origin: a low word of
// 0xFFFB gives -5, where LOWORD alone gives 65531.
#define GET_X_LPARAM(lp) (static_cast<int>(static_cast<short>(LOWORD(lp))))
#define GET_Y_LPARAM(lp) (static_cast<int>(static_cast<short>(HIWORD(lp))))

// True for a value below 65536, which includes a null pointer; test for null first where the two
// must differ.
#define IS_INTRESOURCE(p) ((reinterpret_cast<ULONG_PTR>(p) >> 16) == 0)
// The result is a number in a pointer's clothing and must not be dereferenced. Ids are cut to 16
// bits, so IS_INTRESOURCE recognises each one.
#define MAKEINTRESOURCEW(i) (reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define MAKEINTRESOURCE(i) MAKEINTRESOURCEW(i)

// Red is the lowest byte: RGB(0x12, 0x34, 0x56) is 0x00563412. Channels are cut to 8 bits and not
// clamped, so 256 becomes 0.
#define RGB(r, g, b)                                                                                 \
    (static_cast<COLORREF>((static_cast<BYTE>(r) | (static_cast<WORD>(static_cast<BYTE>(g)) << 8)) | \
                           ((static_cast<DWORD>(static_cast<BYTE>(b))) << 16)))
#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE((static_cast<WORD>(rgb)) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))

// The low 10 bits hold p and the bits above them s: MAKELANGID(0x09, 0x01) is 0x0409. p is not
// masked, so a value above 0x3FF would run into s.
#define MAKELANGID(p, s) ((static_cast<WORD>(s) << 10) | static_cast<WORD>(p))
#define PRIMARYLANGID(lgid) (static_cast<WORD>(lgid) & 0x3ff)
#define SUBLANGID(lgid) (static_cast<WORD>(lgid) >> 10)
#define MAKELCID(lgid, srtid)                                                  \
    (static_cast<DWORD>((static_cast<DWORD>(static_cast<WORD>(srtid)) << 16) | \
                        static_cast<DWORD>(static_cast<WORD>(lgid))))
// The cast keeps the low 16 bits and so drops the sort id that MAKELCID put above them.
#define LANGIDFROMLCID(lcid) (static_cast<WORD>(lcid))

// ---------------------------------------------------------------------------
// HRESULT
// ---------------------------------------------------------------------------
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
// Only the sign counts, so S_FALSE is a success; compare with S_OK to tell the two apart. The cast
// lets a code held in a DWORD be tested correctly.
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)
// MAKE_HRESULT(1, 7, 5) gives 0x80070005, which is E_ACCESSDENIED. The parts are not masked: a
// code above 0xFFFF would alter the facility.
#define MAKE_HRESULT(sev, fac, code) \
    (static_cast<HRESULT>((static_cast<DWORD>(sev) << 31) | (static_cast<DWORD>(fac) << 16) | static_cast<DWORD>(code)))
#define FACILITY_WIN32 7
#define HRESULT_CODE(hr) ((hr)&0xFFFF)
// The mask also removes the copies of the sign bit that shifting a negative HRESULT brings in:
// 0x80070005 yields 7.
#define HRESULT_FACILITY(hr) (((hr) >> 16) & 0x1fff)
inline HRESULT HRESULT_FROM_WIN32(DWORD x) {
    // Zero stays S_OK, and a value with the top bit set is taken as an HRESULT already and passes
    // unchanged, so converting twice does no harm. Other codes keep their low 16 bits:
    // ERROR_FILE_NOT_FOUND (2) becomes 0x80070002.
    return static_cast<HRESULT>(x) <= 0 ? static_cast<HRESULT>(x)
                                        : static_cast<HRESULT>((x & 0x0000FFFF) | (FACILITY_WIN32 << 16) | 0x80000000u);
}

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);
constexpr HRESULT E_HANDLE = static_cast<HRESULT>(0x80070006u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
// The Win32 form of ERROR_INVALID_PARAMETER: 0x57 is 87, so HRESULT_FROM_WIN32 of that code
// compares equal to this constant.
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);

// ---------------------------------------------------------------------------
// Error codes (GetLastError)
// ---------------------------------------------------------------------------
constexpr DWORD ERROR_SUCCESS = 0;
// Equal to ERROR_SUCCESS, so a switch cannot have a case for both.
constexpr DWORD NO_ERROR = 0;
constexpr DWORD ERROR_INVALID_FUNCTION = 1;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_INVALID_DATA = 13;
// Differs from ERROR_NOT_ENOUGH_MEMORY (8), and E_OUTOFMEMORY (0x8007000E) corresponds to this
// one; a test for lack of memory may need both.
constexpr DWORD ERROR_OUTOFMEMORY = 14;
constexpr DWORD ERROR_NO_MORE_FILES = 18;
constexpr DWORD ERROR_NOT_READY = 21;
constexpr DWORD ERROR_BAD_LENGTH = 24;
constexpr DWORD ERROR_WRITE_FAULT = 29;
constexpr DWORD ERROR_READ_FAULT = 30;
constexpr DWORD ERROR_GEN_FAILURE = 31;
constexpr DWORD ERROR_SHARING_VIOLATION = 32;
constexpr DWORD ERROR_LOCK_VIOLATION = 33;
constexpr DWORD ERROR_HANDLE_EOF = 38;
constexpr DWORD ERROR_HANDLE_DISK_FULL = 39;
constexpr DWORD ERROR_NOT_SUPPORTED = 50;
constexpr DWORD ERROR_FILE_EXISTS = 80;
constexpr DWORD ERROR_CANNOT_MAKE = 82;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_BROKEN_PIPE = 109;
constexpr DWORD ERROR_DISK_FULL = 112;
constexpr DWORD ERROR_CALL_NOT_IMPLEMENTED = 120;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_INVALID_NAME = 123;
constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
constexpr DWORD ERROR_PROC_NOT_FOUND = 127;
constexpr DWORD ERROR_NEGATIVE_SEEK = 131;
constexpr DWORD ERROR_DIR_NOT_EMPTY = 145;
// The list is not strictly in numeric order, so search for a number before adding a code.
constexpr DWORD ERROR_DIRECTORY = 267;  // the path names a file where a folder is needed
constexpr DWORD ERROR_BAD_PATHNAME = 161;
constexpr DWORD ERROR_BUSY = 170;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;
constexpr DWORD ERROR_BAD_EXE_FORMAT = 193;
constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;
constexpr DWORD ERROR_BAD_FORMAT = 11;
constexpr DWORD ERROR_MORE_DATA = 234;
// Not the same number as ERROR_TIMEOUT (1460); a check for one does not match the other.
constexpr DWORD WAIT_TIMEOUT = 258;
// Marks the normal end of a registry enumeration; a loop should treat other nonzero results as
// failures.
constexpr DWORD ERROR_NO_MORE_ITEMS = 259;
constexpr DWORD ERROR_NOT_OWNER = 288;
constexpr DWORD ERROR_TOO_MANY_POSTS = 298;
constexpr DWORD ERROR_PARTIAL_COPY = 299;
constexpr DWORD ERROR_INVALID_ADDRESS = 487;
constexpr DWORD ERROR_ARITHMETIC_OVERFLOW = 534;
constexpr DWORD ERROR_OPERATION_ABORTED = 995;
constexpr DWORD ERROR_IO_PENDING = 997;
constexpr DWORD ERROR_NOACCESS = 998;
constexpr DWORD ERROR_CAN_NOT_COMPLETE = 1003;
constexpr DWORD ERROR_INVALID_FLAGS = 1004;
constexpr DWORD ERROR_BADDB = 1009;
constexpr DWORD ERROR_BADKEY = 1010;
constexpr DWORD ERROR_CANTOPEN = 1011;
constexpr DWORD ERROR_CANTREAD = 1012;
constexpr DWORD ERROR_CANTWRITE = 1013;
constexpr DWORD ERROR_KEY_DELETED = 1018;
constexpr DWORD ERROR_DLL_INIT_FAILED = 1114;
constexpr DWORD ERROR_NO_UNICODE_TRANSLATION = 1113;
constexpr DWORD ERROR_CANCELLED = 1223;
constexpr DWORD ERROR_NOT_FOUND = 1168;
constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr DWORD ERROR_INVALID_MENU_HANDLE = 1401;
constexpr DWORD ERROR_INVALID_CURSOR_HANDLE = 1402;
constexpr DWORD ERROR_INVALID_ACCEL_HANDLE = 1403;
constexpr DWORD ERROR_TLW_WITH_WSCHILD = 1406;
constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
constexpr DWORD ERROR_WINDOW_OF_OTHER_THREAD = 1408;
constexpr DWORD ERROR_HOTKEY_ALREADY_REGISTERED = 1409;
constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
constexpr DWORD ERROR_CLASS_DOES_NOT_EXIST = 1411;
constexpr DWORD ERROR_CLASS_HAS_WINDOWS = 1412;
constexpr DWORD ERROR_INVALID_INDEX = 1413;
constexpr DWORD ERROR_NO_SCROLLBARS = 1447;
constexpr DWORD ERROR_INVALID_ICON_HANDLE = 1414;
constexpr DWORD ERROR_HOTKEY_NOT_REGISTERED = 1419;
constexpr DWORD ERROR_INVALID_THREAD_ID = 1444;
constexpr DWORD ERROR_POPUP_ALREADY_ACTIVE = 1446;
constexpr DWORD ERROR_MENU_ITEM_NOT_FOUND = 1456;
constexpr DWORD ERROR_TIMEOUT = 1460;
constexpr DWORD ERROR_RESOURCE_DATA_NOT_FOUND = 1812;
constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;
constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;
constexpr DWORD ERROR_RESOURCE_LANG_NOT_FOUND = 1815;
constexpr DWORD ERROR_INVALID_HANDLE_STATE = 1609;
constexpr DWORD ERROR_DATABASE_FULL = 4314;
constexpr DWORD ERROR_DEVICE_NOT_AVAILABLE = 4319;

// ---------------------------------------------------------------------------
// Security attributes (accepted and ignored: the device has one user)
// ---------------------------------------------------------------------------
struct SECURITY_ATTRIBUTES {
    // Fill with sizeof and not a fixed number: the pointer below makes the structure 12 bytes on a
    // 32-bit build and, with padding, 24 on a 64-bit one.
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;
typedef SECURITY_ATTRIBUTES* PSECURITY_ATTRIBUTES;
