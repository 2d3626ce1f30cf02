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
#include <filesystem>
#include <iterator>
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
// How long an input waits for the threads its request started to end.
constexpr std::chrono::seconds kServerWindDown{2};
constexpr LPCWSTR kWindowClass = u"Fuzz.BusTarget";

HWND window = nullptr;
// The threads the process runs between requests.
std::ptrdiff_t restingThreads = 0;

std::ptrdiff_t CountThreads() {
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return std::distance(begin(tasks), end(tasks));
}

// The listener serves each request on a thread of its own, which frees the
// request and the reply only after the answer is on its way. LeakSanitizer,
// which libFuzzer runs right after an input, must not meet them in flight,
// however busy the machine: wait until the request's threads have ended.
// A handler that leaves a thread running raises the resting count instead.
void WaitForRequestThreads() {
    const auto until = std::chrono::steady_clock::now() + kServerWindDown;
    std::ptrdiff_t now = CountThreads();
    while (now > restingThreads && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        now = CountThreads();
    }
    restingThreads = now;
}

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
    if (!window || !pal::DeviceBus::Instance().Listen()) return 1;
    restingThreads = CountThreads();
    return 0;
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
    WaitForRequestThreads();
    DispatchPosted();
    return 0;
}
