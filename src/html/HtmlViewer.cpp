#include "html/HtmlViewer.h"

#include <cstdarg>
#include <memory>
#include <string_view>

#include "pim/ComRef.h"
#include "platform/cedb.h"
#include "platform/crt.h"
#include "platform/gdi.h"
#include "platform/ole.h"
#include "platform/phone.h"
#include "platform/poom.h"
#include "utilities/AppMessages.h"
#include "utilities/DeviceInfo.h"
#include "utilities/LogFile.h"
#include "utilities/PhoneCall.h"
#include "utilities/ScreenScale.h"
#include "utilities/UrlLaunch.h"

namespace {

// The viewer the parent's procedure works for: the one created last.
CHtmlViewer* currentViewer = nullptr;
// InitHTMLControl is called once per process.
bool controlInitialised = false;

constexpr size_t kMailAddressChars = 255;

bool StartsWith(const WCHAR* text, std::u16string_view prefix) {
    return std::u16string_view(text).substr(0, prefix.size()) == prefix;
}

// The number after "res:" as wcstol reads it: leading blanks and a sign
// allowed, ending at the first non-digit.
UINT ResourceIdAfter(const WCHAR* marker) { return static_cast<UINT>(wcstol(marker + 4, nullptr, 10)); }

BOOL ComposeMailTo(const WCHAR* address) {
    WCHAR mail[kMailAddressChars + 1];
    _snwprintf(mail, std::size(mail), u"mailto:?to=%s", address);
    return ShellOpen(mail);
}

// COM for the calling thread for as long as the guard lives, when it could
// be had (a thread that already has it counts one more).
class ComForThread {
public:
    ComForThread() : initialised(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}
    ~ComForThread() {
        if (initialised) CoUninitialize();
    }
    ComForThread(const ComForThread&) = delete;
    ComForThread& operator=(const ComForThread&) = delete;
    bool Initialised() const { return initialised; }

private:
    bool initialised;
};

// The application object logged on, logged off and released when it goes.
class PimLogon {
public:
    PimLogon() {
        if (FAILED(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp2,
                                    application.OutVoid())))
            application.Reset();
        else
            application->Logon(0);
    }
    ~PimLogon() {
        // A failed log-on is logged off too, as the store expects.
        if (application) application->Logoff();
    }
    PimLogon(const PimLogon&) = delete;
    PimLogon& operator=(const PimLogon&) = delete;
    IPOutlookApp2* Application() const { return application.Get(); }

private:
    CComRef<IPOutlookApp2> application;
};

// The item id and the matched text of a contact FindMatchingContact found;
// whether that text is exactly `address`.
bool ReadMatch(IItem* contact, CEPROPID matched, const WCHAR* address, CEOID& oid) {
    const CEPROPID ids[2] = {PIMPR_OID, matched};
    CEPROPVAL* values = nullptr;
    ULONG size = 0;
    HRESULT hr = contact->GetProps(ids, 0, 2, &values, &size, nullptr);
    std::unique_ptr<ULONGLONG[]> buffer;
    if (hr == HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER)) {
        size += 32;
        buffer = std::make_unique<ULONGLONG[]>(size / sizeof(ULONGLONG) + 1);
        values = reinterpret_cast<CEPROPVAL*>(buffer.get());
        hr = contact->GetProps(ids, 0, 2, &values, &size, nullptr);
    }
    if (FAILED(hr) || !buffer) return false;
    const CEPROPVAL& id = values[0];
    const CEPROPVAL& text = values[1];
    if ((id.wFlags & CEDB_PROPNOTFOUND) || (text.wFlags & CEDB_PROPNOTFOUND) || !text.val.lpwstr) return false;
    // The store matches addresses ignoring case; a link names one exactly.
    if (wcscmp(text.val.lpwstr, address) != 0) return false;
    oid = id.val.ulVal;
    return true;
}

}  // namespace

COLORREF ColorToHtml(COLORREF color) { return ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu); }

int GetInlineIconSize() { return GetScreenDpiX() <= 96 ? 16 : 22; }

CHtmlViewer::CHtmlViewer() {
    CDeviceInfo device;
    phoneCapable = device.HasPhone() != FALSE;
}

CHtmlViewer::~CHtmlViewer() {
    Clear();
    // The dialog has usually gone by now; the calls on its handle then fail
    // harmlessly. A procedure installed over ours since stays in place.
    if (parent && previousParentProc &&
        reinterpret_cast<WNDPROC>(GetWindowLongW(parent, GWL_WNDPROC)) == &CHtmlViewer::ParentWndProc)
        SetWindowLongW(parent, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(previousParentProc));
    if (currentViewer == this) currentViewer = nullptr;
}

BOOL CHtmlViewer::Create(HWND parentWindow, HINSTANCE module) {
    if (control || !parentWindow || !module) return FALSE;
    parent = parentWindow;
    instance = module;
    if (!controlInitialised) {
        if (!InitHTMLControl(instance)) return FALSE;
        controlInitialised = true;
    }
    RECT rect = displayRect;
    if (rect.right == 0 && rect.bottom == 0) GetClientRect(parent, &rect);
    control = CreateWindowExW(0, DISPLAYCLASS, u"CX.HTMLPreview", style, rect.left, rect.top, rect.right - rect.left,
                              rect.bottom - rect.top, parent,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kControlId)), instance, nullptr);
    if (!control) return FALSE;
    currentViewer = this;
    previousParentProc = reinterpret_cast<WNDPROC>(
        SetWindowLongW(parent, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&CHtmlViewer::ParentWndProc)));
    SetFocus(control);
    return TRUE;
}

BOOL CHtmlViewer::AddStyle(const WCHAR* styleSheet) {
    if (!styleSheet || !control) return FALSE;
    SendMessageW(control, DTM_ADDSTYLE, 0, reinterpret_cast<LPARAM>(styleSheet));
    return TRUE;
}

BOOL CHtmlViewer::AddText(size_t extraLength, const WCHAR* format, ...) {
    if (!control || !format) return FALSE;
    const size_t capacity = extraLength == 0 ? kFragmentChars : extraLength + wcslen(format);
    std::u16string fragment(capacity, u'\0');
    va_list args;
    va_start(args, format);
    const int written = _vsnwprintf(fragment.data(), capacity, format, args);
    va_end(args);
    if (written > 0) page.append(fragment.data(), static_cast<size_t>(written));
    return TRUE;
}

BOOL CHtmlViewer::Flush() {
    if (!control) return FALSE;
    SendMessageW(control, DTM_ADDTEXTW, 0, reinterpret_cast<LPARAM>(page.c_str()));
    SendMessageW(control, DTM_ENDOFSOURCE, 0, 0);
    page.clear();
    SetFocus(control);
    return TRUE;
}

BOOL CHtmlViewer::Clear() {
    if (!control) return FALSE;
    SendMessageW(control, DTM_CLEAR, 0, 0);
    page.clear();
    return TRUE;
}

BOOL CHtmlViewer::EnableShrink(BOOL enable) {
    if (!control) return FALSE;
    SendMessageW(control, DTM_ENABLESHRINK, 0, enable);
    return TRUE;
}

BOOL CHtmlViewer::EnableContextMenu(BOOL enable) {
    if (!control) return FALSE;
    SendMessageW(control, DTM_ENABLECONTEXTMENU, 0, enable);
    return TRUE;
}

BOOL CHtmlViewer::OnHotspot(const WCHAR* target) {
    if (!target) return TRUE;
    if (StartsWith(target, u"tel:")) {
        if (!phoneCapable) return TRUE;
        const WCHAR* number = target + 4;
        if (!*number) return FALSE;
        PHONEMAKECALLINFO call{};
        call.cbSize = sizeof call;
        call.dwFlags = PMCF_PROMPTBEFORECALLING;
        call.pszDestAddress = number;
        return MakePhoneCall(&call);
    }
    // From here on every target is answered as handled, also when its action
    // is refused: left to the control, a link could take the page away from
    // the preview.
    if (StartsWith(target, u"mailto:")) {
        ComposeMailTo(target + 7);
    } else if (StartsWith(target, u"http:") || StartsWith(target, u"https:")) {
        ShellOpen(target);
    } else if (StartsWith(target, u"contact:oid:")) {
        OpenContactById(target + 12);
    } else if (StartsWith(target, u"contact:")) {
        OpenContact(target + 8);
    } else {
        LogPrintf(u"Link not followed: %s", target);
    }
    return TRUE;
}

// A link made from an address: the contact whose e-mail address it is
// exactly, else a mail to the address.
BOOL CHtmlViewer::OpenContact(const WCHAR* address) {
    bool found = false;
    CEOID oid = 0;
    {
        const ComForThread com;
        if (!com.Initialised()) return FALSE;
        const PimLogon logon;
        if (!logon.Application()) return FALSE;
        CComRef<IItem> contact;
        CEPROPID matched = 0;
        if (SUCCEEDED(FindMatchingContact(logon.Application(), address, FMCF_FINDEMAIL, contact.Out(), &matched)) &&
            contact)
            found = ReadMatch(contact.Get(), matched, address, oid);
    }
    if (found) return PostMessageW(parent, APPMSG_OPEN_CONTACT, 0, static_cast<LPARAM>(oid));
    return ComposeMailTo(address);
}

// The call-log page's link names the contact by its item id; the contact is
// opened when it still exists, and nothing happens otherwise.
BOOL CHtmlViewer::OpenContactById(const WCHAR* digits) {
    WCHAR* end = nullptr;
    const CEOID oid = wcstoul(digits, &end, 10);
    if (oid == 0 || end == digits || *end) return FALSE;
    bool exists = false;
    {
        const ComForThread com;
        if (!com.Initialised()) return FALSE;
        const PimLogon logon;
        if (!logon.Application()) return FALSE;
        CComRef<IItem> item;
        int kind = -1;
        exists = SUCCEEDED(logon.Application()->GetItemFromOidEx(oid, 0, item.Out())) && item &&
                 SUCCEEDED(item->get_DefaultItemType(&kind)) && kind == olContactItem;
    }
    return exists && PostMessageW(parent, APPMSG_OPEN_CONTACT, 0, static_cast<LPARAM>(oid));
}

const CHtmlViewer::CachedBitmap& CHtmlViewer::CachedResource(UINT resourceId) {
    for (const CachedBitmap& cached : bitmaps)
        if (cached.resourceId == resourceId) return cached;
    HANDLE loaded = LoadImageW(instance, MAKEINTRESOURCEW(resourceId & 0xFFFF), IMAGE_BITMAP, 0, 0, 0);
    bitmaps.push_back({resourceId, ScopedBitmap(static_cast<HBITMAP>(loaded))});
    return bitmaps.back();
}

BOOL CHtmlViewer::SetImage(const NM_HTMLVIEW* notification, UINT resourceId) {
    if (!control || !notification) return FALSE;
    const CachedBitmap& cached = CachedResource(resourceId);
    BITMAP facts{};
    if (cached.bitmap && GetObjectW(cached.bitmap.Get(), sizeof facts, &facts)) {
        INLINEIMAGEINFO image{};
        image.dwCookie = notification->dwCookie;
        image.iOrigHeight = facts.bmHeight;
        image.iOrigWidth = facts.bmWidth;
        image.hbm = cached.bitmap.Get();
        image.bOwnBitmap = FALSE;  // the cache keeps it for the next page and request
        SendMessageW(control, DTM_SETIMAGE, 0, reinterpret_cast<LPARAM>(&image));
        return TRUE;
    }
    SendMessageW(control, DTM_IMAGEFAIL, 0, static_cast<LPARAM>(notification->dwCookie));
    return FALSE;
}

BOOL CHtmlViewer::OnNotify(const NMHDR* header, LRESULT& result) {
    if (!header) return FALSE;
    const auto* note = reinterpret_cast<const NM_HTMLVIEW*>(header);
    if (header->code == NM_HOTSPOT) {
        result = OnHotspot(note->szTarget);
        return TRUE;
    }
    if (header->code == NM_INLINE_IMAGE && note->szTarget) {
        if (const WCHAR* marker = wcsstr(note->szTarget, u"res:")) {
            SetImage(note, ResourceIdAfter(marker));
            // Answered either way: a picture or its failure is final, and the
            // control must not try to load "res:" itself.
            result = TRUE;
            return TRUE;
        }
        LogPrintf(u"Graphic: %s", note->szTarget);
    }
    return FALSE;
}

LRESULT CALLBACK CHtmlViewer::ParentWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CHtmlViewer* viewer = currentViewer;
    if (!viewer || viewer->parent != window) return DefWindowProcW(window, message, wParam, lParam);
    // The previous procedure is read before anything can run: the viewer
    // may be gone when a handler returns.
    const WNDPROC previous = viewer->previousParentProc;
    if (message == WM_ACTIVATE && LOWORD(wParam) == WA_ACTIVE) SetFocus(viewer->control);
    if (message == WM_NOTIFY && wParam == kControlId) {
        LRESULT result = 0;
        if (viewer->OnNotify(reinterpret_cast<const NMHDR*>(lParam), result)) return result;
    }
    return previous ? CallWindowProcW(previous, window, message, wParam, lParam)
                    : DefWindowProcW(window, message, wParam, lParam);
}
