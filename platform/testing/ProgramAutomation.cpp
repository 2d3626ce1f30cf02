/*
 * Sends requests over the device bus to a running program and decodes the binary replies field by
 * field. A window list takes two requests, one for the windows and one for their properties,
 * joined by window handle; a screen takes one. A failed send or a reply that ends too early gives
 * no result at all rather than a partial one.
 */
#include "ProgramAutomation.h"

#include "device/BusPayloadReader.h"
#include "device/DeviceBus.h"
#include "host/AutomationTopics.h"

namespace pal::testing {

namespace {

// Fills in the properties of windows already listed; false means the request or the decoding
// failed, and the caller then drops its list.
bool AddProperties(pid_t process, std::chrono::milliseconds timeout, std::vector<AutomationWindow>& windows) {
    const BusReply reply = DeviceBus::Instance().Send(process, automation::kProperties, {}, timeout);
    if (reply.status != BusStatus::Ok) return false;
    BusPayloadReader in(reply.payload);
    std::uint32_t count = 0;
    if (!in.U32(&count)) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint64_t handle = 0;
        std::uint32_t properties = 0;
        if (!in.U64(&handle) || !in.U32(&properties)) return false;
        // The pairs are read even when no listed window has this handle, because the next entry
        // starts right after them.
        std::map<std::u16string, std::u16string> read;
        for (std::uint32_t p = 0; p < properties; ++p) {
            std::u16string name, value;
            if (!in.Wide(&name) || !in.Wide(&value)) return false;
            read[name] = value;
        }
        // A window made after the list was read has no entry there yet.
        for (AutomationWindow& w : windows)
            if (w.handle == handle) w.properties = read;
    }
    return in.Finished();
}

}  // namespace

std::optional<std::vector<AutomationWindow>> ProgramWindows(pid_t process, std::chrono::milliseconds timeout) {
    const BusReply reply = DeviceBus::Instance().Send(process, automation::kWindows, {}, timeout);
    if (reply.status != BusStatus::Ok) return std::nullopt;
    BusPayloadReader in(reply.payload);
    std::uint32_t count = 0;
    if (!in.U32(&count)) return std::nullopt;
    std::vector<AutomationWindow> windows;
    for (std::uint32_t i = 0; i < count; ++i) {
        AutomationWindow w;
        std::uint32_t flags = 0;
        // Fields carry no names in the reply, so this order is the wire format and must match what
        // the program writes.
        if (!in.U64(&w.handle) || !in.U32(&w.process) || !in.U32(&w.thread) || !in.Wide(&w.className) ||
            !in.Wide(&w.text) || !in.U32(&w.style) || !in.U32(&w.exStyle) || !in.I64(&w.id) || !in.U32(&flags) ||
            !in.U64(&w.parent) || !in.U64(&w.owner) || !in.I64(&w.left) || !in.I64(&w.top) || !in.I64(&w.right) ||
            !in.I64(&w.bottom))
            return std::nullopt;
        w.visible = (flags & automation::kWindowVisible) != 0;
        w.focused = (flags & automation::kWindowFocused) != 0;
        w.enabled = (flags & automation::kWindowEnabled) != 0;
        windows.push_back(std::move(w));
    }
    // This second request gets the full timeout again, so the whole call can wait for about twice
    // the given time.
    if (!AddProperties(process, timeout, windows)) return std::nullopt;
    return windows;
}

std::optional<Picture> ProgramScreen(pid_t process, std::chrono::milliseconds timeout) {
    const BusReply reply = DeviceBus::Instance().Send(process, automation::kScreen, {}, timeout);
    if (reply.status != BusStatus::Ok) return std::nullopt;
    BusPayloadReader in(reply.payload);
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // The size is checked before memory is reserved: at most 16384 x 16384 pixels of 4 bytes,
    // which is 1 GiB.
    if (!in.U32(&width) || !in.U32(&height) || width > 16384 || height > 16384) return std::nullopt;
    Picture picture;
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.pixels.resize(static_cast<std::size_t>(width) * height);
    for (std::uint32_t& pixel : picture.pixels) {
        if (!in.U32(&pixel)) return std::nullopt;
        // Keeps the low 24 bits, so 0xFF102030 becomes 0x102030 and the top byte cannot upset a
        // comparison.
        pixel &= 0xFFFFFFu;
    }
    return picture;
}

}  // namespace pal::testing
