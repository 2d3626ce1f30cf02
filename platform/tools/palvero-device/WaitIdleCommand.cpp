// palvero-device wait-idle [--timeout MS]: waits until every program on the
// device has nothing left to do.
#include <chrono>
#include <ostream>
#include <thread>

#include "AutomationClient.h"
#include "device/BusPayloadReader.h"
#include "host/AutomationTopics.h"

namespace pal::tool {

namespace {

constexpr int kDefaultTimeoutMs = 10000;
// Idle this many looks in a row: a message one process posts to another is
// on its way between two looks only briefly.
constexpr int kQuietLooks = 3;
// Three looks in a row therefore span at least 20 ms.
constexpr std::chrono::milliseconds kBetweenLooks{10};

}  // namespace

int RunWaitIdle(ToolContext& context) {
    int timeoutMs = kDefaultTimeoutMs;
    auto& args = context.args;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--timeout" && i + 1 < args.size()) {
            try {
                std::size_t used = 0;
                // std::stoi stops at the first character that is no digit, so "50ms" yields 50
                // with used at 2 of 4 characters. The comparison below rejects that, and its throw
                // shares the handler with std::stoi's own errors.
                timeoutMs = std::stoi(args[i + 1], &used);
                if (used != args[i + 1].size() || timeoutMs < 0) throw std::invalid_argument("timeout");
            } catch (const std::exception&) {
                context.err << "palvero-device: wait-idle: --timeout needs milliseconds\n";
                return kExitUsage;
            }
            ++i;
        } else {
            context.err << "usage: palvero-device [--device DIR] wait-idle [--timeout MS]\n";
            return kExitUsage;
        }
    }
    if (!AutomationClient::OpenDevice(context)) return kExitFailure;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int quiet = 0;
    for (;;) {
        // The processes are asked afresh in each round, so the set that answers may change while
        // waiting. A round without any reply fails at once, whatever the earlier rounds found.
        const auto replies = AutomationClient::AskAll(automation::kIdle);
        if (replies.empty()) return Fail(context, "no program is running on the device at " + context.root.string());
        bool idle = true;
        for (const auto& reply : replies) {
            BusPayloadReader in(reply.payload);
            std::uint32_t answer = 0;
            // A malformed answer counts as busy, so it can delay success but not cause it.
            if (!in.U32(&answer) || !in.Finished() || answer != 1) idle = false;
        }
        // A single busy look starts the count over: idle, idle, busy, idle leaves it at 1.
        quiet = idle ? quiet + 1 : 0;
        if (quiet >= kQuietLooks) return kExitOk;
        // Tested after the look, so a third quiet look succeeds even past the deadline, and with a
        // timeout of 0 the first look is also the last.
        if (std::chrono::steady_clock::now() >= deadline) {
            return Fail(context,
                        "the programs on the device were still busy after " + std::to_string(timeoutMs) + " ms");
        }
        std::this_thread::sleep_for(kBetweenLooks);
    }
}

}  // namespace pal::tool
