/*
 * Answers automation requests arriving over the device bus, with one handler per topic. Serve
 * registers the handlers and then starts listening; from there the bus calls them with a request
 * and sends back the payload they return. Handlers that take fields read the whole payload and
 * check it before acting, so a malformed request changes nothing. Commands reply with a single
 * status, while queries write their data directly, usually as a count followed by that many
 * records, so field order is the wire format and must match what the reader expects.
 */
#include "host/Automation.h"

#include <mutex>

#include "device/BusPayloadReader.h"
#include "device/BusPayloadWriter.h"
#include "device/Device.h"
#include "device/DeviceBus.h"
#include "host/AutomationTopics.h"
#include "host/KeyNames.h"
#include "listview/ListViewRows.h"
#include "shell/MenuBars.h"
#include "user/AutomationProperties.h"
#include "user/CheckedButtons.h"
#include "user/Idle.h"
#include "user/InputRouter.h"
#include "user/MenuTable.h"
#include "user/OpenMessageBoxes.h"
#include "user/RemoteWindows.h"
#include "user/Screen.h"
#include "user/WindowHandle.h"

namespace pal {

namespace {

using namespace automation;

// The reply of every command, and of the idle query: one 32-bit value.
DeviceBus::Payload Reply(std::uint32_t status) { return BusPayloadWriter().U32(status).Take(); }

DeviceBus::Payload AnswerScreen(const DeviceBus::Request&) {
    // Works from a copy, so the size and the pixels written below come from the same snapshot. The
    // reply is width, height, then the pixels in the snapshot's order, with no separate pixel
    // count.
    const Screen::Snapshot shot = Screen::Instance().Copy();
    BusPayloadWriter out;
    out.U32(static_cast<std::uint32_t>(shot.width)).U32(static_cast<std::uint32_t>(shot.height));
    for (std::uint32_t pixel : shot.pixels) out.U32(pixel);
    return out.Take();
}

DeviceBus::Payload AnswerStylus(const DeviceBus::Request& request) {
    BusPayloadReader in(request.payload);
    std::uint32_t action = 0;
    std::int64_t x = 0, y = 0;
    // Finished rejects a payload with bytes left over. The upper bound on action matters because
    // the mapping below turns whatever is neither down nor up into a move.
    if (!in.U32(&action) || !in.I64(&x) || !in.I64(&y) || !in.Finished() || action > kStylusUp)
        return Reply(kBadRequest);
    if (Device::Current().GetProfile().IsSmartphone()) return Reply(kNoTouchScreen);
    Screen& screen = Screen::Instance();
    // Compared while still 64-bit, so the casts to int below cannot wrap: an x of 4294967296 is
    // refused here instead of turning into 0. On a screen 240 wide, 239 is the last column
    // accepted.
    if (x < 0 || y < 0 || x >= screen.Width() || y >= screen.Height()) return Reply(kOutsideScreen);
    const StylusAction what = action == kStylusDown ? StylusAction::Down
                              : action == kStylusUp ? StylusAction::Up
                                                    : StylusAction::Move;
    InputRouter::Stylus(what, static_cast<int>(x), static_cast<int>(y));
    return Reply(kOk);
}

DeviceBus::Payload AnswerKey(const DeviceBus::Request& request) {
    BusPayloadReader in(request.payload);
    std::uint32_t key = 0, down = 0, character = 0;
    // The key must be 1 to 255, down exactly 0 or 1, and the character must fit one UTF-16 code
    // unit, so the cast to WCHAR below loses nothing.
    if (!in.U32(&key) || !in.U32(&down) || !in.U32(&character) || !in.Finished() || key == 0 || key > 0xFF ||
        down > 1 || character > 0xFFFF)
        return Reply(kBadRequest);
    InputRouter::Key(key, down == 1, static_cast<WCHAR>(character));
    return Reply(kOk);
}

DeviceBus::Payload AnswerText(const DeviceBus::Request& request) {
    BusPayloadReader in(request.payload);
    std::u16string text;
    if (!in.Wide(&text) || !in.Finished()) return Reply(kBadRequest);
    // Each code unit becomes a press carrying the character and a release without one. A character
    // outside the BMP is therefore sent as two keystrokes, one per surrogate. An empty text
    // presses nothing and still replies kOk.
    for (char16_t c : text) {
        const UINT key = VirtualKeyForCharacter(c);
        InputRouter::Key(key, true, c);
        InputRouter::Key(key, false);
    }
    return Reply(kOk);
}

DeviceBus::Payload AnswerSoftKey(const DeviceBus::Request& request) {
    BusPayloadReader in(request.payload);
    std::uint32_t side = 0;
    if (!in.U32(&side) || !in.Finished() || side > 1) return Reply(kBadRequest);
    // Only a soft key the user could see: the bar in front must have it.
    const HWND bar = MenuBars::Instance().Current();
    auto state = bar ? MenuBars::Instance().Get(bar) : std::nullopt;
    if (!state || !state->menu) return Reply(kNoSoftKey);
    auto items = MenuTable::Instance().Items(state->menu);
    // The side doubles as the index into the menu's items: 0 is the first and 1 the second. With a
    // one-item menu, side 1 gets kNoSoftKey, as does a separator, and no key is pressed.
    if (!items || side >= items->size() || (*items)[side].IsSeparator()) return Reply(kNoSoftKey);
    const UINT key = side == 0 ? VK_TSOFT1 : VK_TSOFT2;
    InputRouter::Key(key, true);
    InputRouter::Key(key, false);
    return Reply(kOk);
}

DeviceBus::Payload AnswerWindows(const DeviceBus::Request&) {
    const std::vector<WindowFacts> all = LocalWindows();
    BusPayloadWriter out;
    out.U32(static_cast<std::uint32_t>(all.size()));
    for (const WindowFacts& f : all) {
        // The enabled bit is the inverse of WS_DISABLED, and the checked bit comes from
        // CheckedButtons, not from the window's facts. A visible, enabled window without focus or
        // check gets kWindowVisible | kWindowEnabled.
        const std::uint32_t flags = (f.visible ? kWindowVisible : 0) | (f.focused ? kWindowFocused : 0) |
                                    ((f.style & WS_DISABLED) ? 0 : kWindowEnabled) |
                                    (CheckedButtons::IsChecked(f.window) ? kWindowChecked : 0);
        out.U64(HandleValue(f.window))
            .U32(f.processId)
            .U32(f.threadId)
            .Wide(f.className)
            .Wide(f.text)
            .U32(f.style)
            .U32(f.exStyle)
            .I64(f.id)
            .U32(flags)
            .U64(HandleValue(f.parent))
            .U64(HandleValue(f.owner))
            .I64(f.rect.left)
            .I64(f.rect.top)
            .I64(f.rect.right)
            .I64(f.rect.bottom);
    }
    return out.Take();
}

DeviceBus::Payload AnswerListViews(const DeviceBus::Request&) {
    const auto lists = ListViewRows::All();
    BusPayloadWriter out;
    out.U32(static_cast<std::uint32_t>(lists.size()));
    for (const auto& [list, shown] : lists) {
        // The list's own count is sent apart from the number of rows that follow, so a reader must
        // use the second count, written just before the rows, to know how many strings to read.
        // The selected items carry their own count too.
        out.U64(HandleValue(list)).U32(static_cast<std::uint32_t>(shown.count)).I64(shown.top).I64(shown.focused);
        out.U32(static_cast<std::uint32_t>(shown.selected.size()));
        for (int item : shown.selected) out.I64(item);
        out.U32(static_cast<std::uint32_t>(shown.rows.size()));
        for (const std::u16string& row : shown.rows) out.Wide(row);
    }
    return out.Take();
}

DeviceBus::Payload AnswerProperties(const DeviceBus::Request&) {
    const auto windows = AutomationProperties::All();
    BusPayloadWriter out;
    out.U32(static_cast<std::uint32_t>(windows.size()));
    // Nested counts: each window is followed by its number of properties, then that many name and
    // value pairs. A window with none still takes up its handle and a zero.
    for (const auto& [window, properties] : windows) {
        out.U64(HandleValue(window)).U32(static_cast<std::uint32_t>(properties.size()));
        for (const auto& [name, value] : properties) out.Wide(name).Wide(value);
    }
    return out.Take();
}

// The value here is a yes or no, 1 for idle and 0 for busy, not one of the status codes.
DeviceBus::Payload AnswerIdle(const DeviceBus::Request&) { return Reply(IsProcessIdle() ? 1 : 0); }

DeviceBus::Payload AnswerMessageBoxes(const DeviceBus::Request&) {
    const std::vector<OpenMessageBox> boxes = OpenMessageBoxes::List();
    BusPayloadWriter out;
    out.U32(static_cast<std::uint32_t>(boxes.size()));
    for (const OpenMessageBox& box : boxes) {
        out.U64(HandleValue(box.box)).Wide(box.caption).Wide(box.text).U32(box.type);
        out.U32(static_cast<std::uint32_t>(box.buttons.size()));
        // These are the values a client sends back as the result in AnswerMessageBox to choose a
        // button.
        for (int result : box.buttons) out.U32(static_cast<std::uint32_t>(result));
    }
    return out.Take();
}

DeviceBus::Payload AnswerMessageBox(const DeviceBus::Request& request) {
    BusPayloadReader in(request.payload);
    std::uint64_t box = 0;
    std::uint32_t result = 0;
    if (!in.U64(&box) || !in.U32(&result) || !in.Finished()) return Reply(kBadRequest);
    const HWND window = HandleFromValue(box);
    // The handle comes from the request, so it is first checked to be local; only then is
    // OpenMessageBoxes asked, and its refusal gives the same kNoSuchBox reply.
    if (!IsLocalHandle(window) || !OpenMessageBoxes::Answer(window, static_cast<int>(result))) return Reply(kNoSuchBox);
    return Reply(kOk);
}

}  // namespace

void Automation::Serve() {
    static std::once_flag once;
    // Later calls, from whichever thread, return without registering again; one that arrives
    // during the first waits for it to finish. Listen comes last so that every topic has its
    // handler before the bus starts to listen.
    std::call_once(once, [] {
        DeviceBus& bus = DeviceBus::Instance();
        bus.SetHandler(kScreen, AnswerScreen);
        bus.SetHandler(kStylus, AnswerStylus);
        bus.SetHandler(kKey, AnswerKey);
        bus.SetHandler(kText, AnswerText);
        bus.SetHandler(kSoftKey, AnswerSoftKey);
        bus.SetHandler(kWindows, AnswerWindows);
        bus.SetHandler(kListViews, AnswerListViews);
        bus.SetHandler(kProperties, AnswerProperties);
        bus.SetHandler(kIdle, AnswerIdle);
        bus.SetHandler(kMessageBoxes, AnswerMessageBoxes);
        bus.SetHandler(kAnswerMessageBox, AnswerMessageBox);
        bus.Listen();
    });
}

}  // namespace pal
