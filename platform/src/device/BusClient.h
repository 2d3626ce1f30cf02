// The asking side of the device bus: sends one request to one or many peer
// sockets at once and collects the replies, all within one time limit, so
// that a dead, hung or refusing peer can never hold the caller longer.
//
// Each exchange is one connection: connect, check that the listener is a
// process of our own user, send the request frame, read the reply frame,
// close.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "device/BusFrame.h"

namespace pal {

enum class BusStatus {
    Ok,         // the peer's handler answered; payload is its reply
    NoHandler,  // the peer has no handler for the topic
    NoPeer,     // no process listens at that socket (gone, or never there)
    Refused,    // the peer closed the connection without a reply, or is of another user
    TimedOut,   // no complete reply within the time limit
    Failed,     // a broken reply, a failing handler, or a local error
};

struct BusReply {
    BusStatus status = BusStatus::Failed;
    std::vector<std::uint8_t> payload;
};

class BusClient {
public:
    struct Target {
        std::filesystem::path socket;
        BusReply reply;      // filled in by Exchange
        bool stale = false;  // the socket file is left over from a process that is gone
    };

    // Sends `request` to every target at once and waits at most `timeout` for
    // all the replies.
    static void Exchange(std::vector<Target>& targets, const BusFrame& request, std::chrono::milliseconds timeout);

    // True when a process listens at `socket` (a connection is accepted or
    // queued); false and *stale when the file is left over.
    static bool IsListening(const std::filesystem::path& socket, bool* stale);
};

}  // namespace pal
