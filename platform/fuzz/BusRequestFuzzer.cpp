// Feeds the handlers of the device bus what another process may send them:
// the first byte picks a topic (each one a handler of the layer answers,
// and one that none does), the rest is the payload. The request goes over
// the process's own bus socket, as a peer's would, and the reply is read.
//
// Handlers that name a window get the fuzzer's own window when the payload's
// first integer is 1: a real window's handle holds the process id, which
// differs from run to run. Messages the handlers post to it are dispatched
// after each input.
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "TempDevice.h"
#include "device/DeviceBus.h"
#include "host/Automation.h"
#include "pim/notify/PimBus.h"
#include "platform/user.h"
#include "registry/RegistryBus.h"
#include "user/RemoteWindows.h"

namespace {

struct Topic {
    const char* name;
    bool namesWindow;  // the payload starts with a window's handle
};

constexpr Topic kTopics[] = {
    {"window.describe", true},    {"window.toplevel", false},  {"window.post", true},
    {"window.broadcast", false},  {"window.front", true},      {"window.foreground-lost", true},
    {"pim.changed", false},       {"registry.changed", false}, {"auto.screen", false},
    {"auto.stylus", false},       {"auto.key", false},         {"auto.text", false},
    {"auto.softkey", false},      {"auto.windows", false},     {"auto.listviews", false},
    {"auto.properties", false},   {"auto.idle", false},        {"auto.msgbox", false},
    {"auto.msgbox-answer", true}, {"no.such-topic", false},
};
constexpr std::uint64_t kOwnWindowMark = 1;
constexpr std::chrono::milliseconds kServerWindDown{1};
constexpr LPCWSTR kWindowClass = u"Fuzz.BusTarget";

HWND window = nullptr;

void DispatchPosted() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static pal::testing::TempDevice device("pocketpc");
    WNDCLASSW cls{};
    cls.lpfnWndProc = DefWindowProcW;
    cls.lpszClassName = kWindowClass;
    RegisterClassW(&cls);
    window = CreateWindowExW(0, kWindowClass, u"Fuzz", WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    pal::RemoteWindows::Serve();
    pal::Automation::Serve();
    pal::pim::ConnectPimToBus();
    pal::ConnectRegistryToBus();
    return window && pal::DeviceBus::Instance().Listen() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const Topic& topic = kTopics[data[0] % std::size(kTopics)];
    std::vector<std::uint8_t> payload(data + 1, data + size);
    if (topic.namesWindow && payload.size() >= 8) {
        std::uint64_t first = 0;
        std::memcpy(&first, payload.data(), 8);
        if (first == kOwnWindowMark) {
            const auto handle = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(window));
            std::memcpy(payload.data(), &handle, 8);
        }
    }
    pal::DeviceBus::Instance().Send(::getpid(), topic.name, payload);
    // The listener's thread frees the request and the reply only after the
    // answer is on its way; LeakSanitizer, which libFuzzer runs right after
    // an input, would otherwise now and then find them in flight.
    std::this_thread::sleep_for(kServerWindDown);
    DispatchPosted();
    return 0;
}
