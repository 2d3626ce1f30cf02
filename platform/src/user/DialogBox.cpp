/*
 * Makes a dialog from a parsed template and runs its message loop on the calling thread. Both
 * DialogBox calls parse their template bytes and end in Run, which measures the font, creates the
 * window and its controls, and loops. EndDialog destroys nothing: it records a result in
 * OpenDialogs and posts a message, and Run notices the result and takes the dialog down.
 */
#include "user/DialogBox.h"

#include <memory>
#include <type_traits>

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "shell/Shell.h"
#include "user/ShellSeams.h"

namespace pal {

namespace {

// One per thread, so dialogs made at the same time on two threads do not see each other's
// procedure.
thread_local DLGPROC t_procedureBeingMade = nullptr;

// Sets the procedure DefDlgProcW stores while the dialog window is made.
class ProcedureBeingMadeScope {
public:
    // The earlier value is kept and put back, so a dialog made while another is still being
    // created does not lose the outer one's procedure.
    explicit ProcedureBeingMadeScope(DLGPROC procedure) : previous_(t_procedureBeingMade) {
        t_procedureBeingMade = procedure;
    }
    ~ProcedureBeingMadeScope() { t_procedureBeingMade = previous_; }
    ProcedureBeingMadeScope(const ProcedureBeingMadeScope&) = delete;
    ProcedureBeingMadeScope& operator=(const ProcedureBeingMadeScope&) = delete;

private:
    DLGPROC previous_;
};

struct FontDeleter {
    void operator()(std::remove_pointer_t<HFONT>* font) const { DeleteObject(font); }
};
using OwnedFont = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

// Null when the template names no font; Run then measures the system font and sends no WM_SETFONT.
OwnedFont MakeFont(const DialogTemplate& t) {
    if (!t.pointSize) return nullptr;
    LOGFONTW font{};
    HDC screen = GetDC(nullptr);
    // A negative height asks for the character height without internal leading. At 96 pixels per
    // inch, 9 points give 9 * 96 / 72 = 12, so -12.
    font.lfHeight = -MulDiv(*t.pointSize, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    font.lfWeight = FW_NORMAL;
    // The structure starts zeroed, so leaving the last unit untouched keeps the name terminated.
    const std::size_t length = std::min<std::size_t>(t.faceName.size(), LF_FACESIZE - 1);
    t.faceName.copy(font.lfFaceName, length);
    return OwnedFont(CreateFontIndirectW(&font));
}

LONG ToPixels(LONG units, int base, int perBase) { return MulDiv(units, base, perBase); }

// A horizontal unit is a quarter of the base width, a vertical one an eighth of the base height.
// With a base of 6 by 13, 40 by 16 units become 60 by 26 pixels.
RECT ToPixels(const RECT& units, const DialogUnits& base) {
    return {ToPixels(units.left, base.baseX, 4), ToPixels(units.top, base.baseY, 8),
            ToPixels(units.right, base.baseX, 4), ToPixels(units.bottom, base.baseY, 8)};
}

// Climbs from a child to the window that holds it, because that is the window Run disables and
// activates again. Null or a dead handle gives null.
HWND TopLevelOf(HWND window) {
    HWND top = IsWindow(window) ? window : nullptr;
    while (top && (GetWindowLongW(top, GWL_STYLE) & WS_CHILD)) top = GetParent(top);
    return top;
}

// Where the dialog's window goes (screen coordinates) for a client area of
// `client` pixels placed as the template says.
POINT Origin(const DialogTemplate& t, const RECT& pixels, HWND owner) {
    if (t.style & DS_CENTER) {
        const RECT area = ShellLayout::WorkArea();
        const LONG width = pixels.right - pixels.left;
        const LONG height = pixels.bottom - pixels.top;
        // The lower bound of 0 keeps the top left corner in the work area when the dialog is
        // larger: 300 pixels in an area of 240 would otherwise start at -30.
        return {area.left + std::max<LONG>(0, (area.right - area.left - width) / 2),
                area.top + std::max<LONG>(0, (area.bottom - area.top - height) / 2)};
    }
    POINT origin{pixels.left, pixels.top};
    // The template's position is relative to the owner's client area unless DS_ABSALIGN is set or
    // there is no owner.
    if (owner && !(t.style & DS_ABSALIGN)) ClientToScreen(owner, &origin);
    return origin;
}

// An ordinal without a predefined class gives an empty name, whatever the fallback; MakeControls
// treats an empty name as an error.
std::u16string ClassName(const TemplateName& name, const char16_t* fallback) {
    if (name.ordinal) {
        const char16_t* predefined = PredefinedControlClass(*name.ordinal);
        return predefined ? predefined : u"";
    }
    return name.text.empty() ? fallback : name.text;
}

// Makes the template's controls in order, each given the dialog's font;
// false when one could not be made.
bool MakeControls(HWND dialog, const DialogTemplate& t, const DialogUnits& units, HFONT font, HINSTANCE instance) {
    for (const DialogItemTemplate& item : t.items) {
        const std::u16string className = ClassName(item.windowClass, u"");
        if (className.empty()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return false;
        }
        const RECT r = ToPixels(item.units, units);
        // The creation parameter is a non-const pointer, so the control gets a copy and the
        // template stays unchanged. The copy lasts only for this pass of the loop.
        std::vector<unsigned char> creationData = item.creationData;
        HWND control = CreateWindowExW(item.exStyle, className.c_str(), item.text.text.c_str(), item.style | WS_CHILD,
                                       r.left, r.top, r.right - r.left, r.bottom - r.top, dialog,
                                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), instance,
                                       creationData.empty() ? nullptr : creationData.data());
        // The controls made so far are children of the dialog and go when Run destroys it.
        if (!control) return false;
        if (font) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    return true;
}

}  // namespace

DLGPROC DialogBox::ProcedureBeingMade() { return t_procedureBeingMade; }

DialogUnits DialogBox::UnitsOf(HFONT font) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    static constexpr char16_t kAlphabet[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE size{};
    // The width over 26 is twice the average letter, and adding 1 before halving rounds it: 340
    // pixels give 13, then 14 / 2 = 7. Both units are kept at 1 or more.
    GetTextExtentPoint32W(dc, kAlphabet, 52, &size);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // The font must be out of the DC before its owner deletes it.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // The average width is rounded as the platform rounds it.
    return {std::max(1, static_cast<int>((size.cx / 26 + 1) / 2)), std::max(1, static_cast<int>(metrics.tmHeight))};
}

INT_PTR DialogBox::Run(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC procedure, LPARAM initParam) {
    if (owner && !IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // The dialog may be the process's first window.
    Shell::Start();
    // Lives until Run returns, and so outlasts the dialog and the controls that draw with it.
    const OwnedFont font = MakeFont(t);
    const DialogUnits units = UnitsOf(font.get());
    const HWND top = TopLevelOf(owner);
    const RECT pixels = ToPixels(t.units, units);
    const POINT origin = Origin(t, pixels, top);
    const std::u16string className = ClassName(t.windowClass, u"Dialog");

    HWND dialog = nullptr;
    {
        // Ends as soon as the window exists, so that windows made later do not pick up this
        // procedure.
        ProcedureBeingMadeScope making(procedure);
        // Without WS_VISIBLE the dialog stays hidden while it is filled; without WS_CHILD it is a
        // top-level window owned by `top`.
        dialog = CreateWindowExW(t.exStyle, className.c_str(), t.title.c_str(), t.style & ~(WS_VISIBLE | WS_CHILD),
                                 origin.x, origin.y, pixels.right - pixels.left, pixels.bottom - pixels.top, top,
                                 nullptr, instance, nullptr);
    }
    // Nothing has been disabled or listed yet, so there is nothing to undo.
    if (!dialog) return -1;
    // The template gives the client area's size: the window takes its frame
    // on top of it.
    RECT window{};
    RECT client{};
    GetWindowRect(dialog, &window);
    GetClientRect(dialog, &client);
    // The client rectangle starts at 0, so its right edge is its width. A window of 200 with a
    // client width of 196 has a frame of 4 and grows to 204.
    const int frameWidth = (window.right - window.left) - client.right;
    const int frameHeight = (window.bottom - window.top) - client.bottom;
    if (frameWidth || frameHeight) {
        SetWindowPos(dialog, nullptr, 0, 0, (pixels.right - pixels.left) + frameWidth,
                     (pixels.bottom - pixels.top) + frameHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    const bool ownerWasEnabled = top && IsWindowEnabled(top);
    if (ownerWasEnabled) EnableWindow(top, FALSE);
    OpenDialogs::Add(dialog, units);

    // Remains -1 when a control cannot be made or the dialog is destroyed before WM_INITDIALOG.
    INT_PTR result = -1;
    if (font) SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
    // The window is tested again after each step because the messages sent there run program code
    // that may destroy it.
    if (IsWindow(dialog) && MakeControls(dialog, t, units, font.get(), instance) && IsWindow(dialog)) {
        const HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
        const LRESULT focusFirst = SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam);
        // When WM_INITDIALOG already ended the dialog, it is never shown and the loop below does
        // not run.
        if (IsWindow(dialog) && !OpenDialogs::EndResult(dialog)) {
            // The focus is placed before the dialog shows, so that no key
            // pressed once it is seen goes anywhere else.
            if (focusFirst) SetFocus(first ? first : dialog);
            ShowWindow(dialog, SW_SHOW);
            SetForegroundWindow(dialog);
        }
        MSG message;
        while (IsWindow(dialog) && !OpenDialogs::EndResult(dialog)) {
            // No window filter: the thread's other windows go on getting their messages while the
            // dialog is up.
            const BOOL got = GetMessageW(&message, nullptr, 0, 0);
            if (got == -1) break;
            if (got == 0) {
                // The thread is asked to quit: the dialog ends unanswered and
                // the request stays for the loop outside.
                PostQuitMessage(static_cast<int>(message.wParam));
                break;
            }
            if (!IsDialogMessageW(dialog, &message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        // Read before Remove unlists the dialog; without a recorded result, as after WM_QUIT, the
        // answer is 0.
        result = OpenDialogs::EndResult(dialog).value_or(0);
    }
    OpenDialogs::Remove(dialog);
    // Enabled before the dialog goes, so that the owner is the window the
    // activation passes back to.
    if (ownerWasEnabled && IsWindow(top)) EnableWindow(top, TRUE);
    if (IsWindow(dialog)) DestroyWindow(dialog);
    if (top && IsWindow(top) && IsWindowEnabled(top)) SetActiveWindow(top);
    return result;
}

}  // namespace pal

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner, DLGPROC procedure,
                                LPARAM initParam) {
    // A template in memory comes without a length, so no limit is given; the resource call below
    // passes the resource's size.
    const auto read = pal::DialogTemplate::Read(dialogTemplate, SIZE_MAX);
    if (!read) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    return pal::DialogBox::Run(instance, *read, owner, procedure, initParam);
}

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC procedure, LPARAM initParam) {
    // Each step runs only if the one before it worked, so the single test of `bytes` covers all
    // three.
    HRSRC found = FindResourceW(instance, templateName, RT_DIALOG);
    HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return -1;
    }
    const auto read = pal::DialogTemplate::Read(bytes, SizeofResource(instance, found));
    if (!read) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    return pal::DialogBox::Run(instance, *read, owner, procedure, initParam);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    // Fails when OpenDialogs does not accept the request, and then no message is posted.
    if (!pal::OpenDialogs::RequestEnd(dialog, result)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Wakes the loop when it waits for a message (EndDialog from another
    // thread, or from a handler of a message sent by one).
    PostMessageW(dialog, WM_NULL, 0, 0);
    return TRUE;
}
