/*
 * Sends one request to several Unix domain sockets at once and collects a status and payload for
 * each, all on the calling thread. Exchange gives every target a conversation and drives them with
 * non-blocking calls, sleeping in poll between passes, so a slow peer doesn't hold up the others.
 * Each conversation connects, checks the peer's credentials, writes the encoded request and reads
 * until one whole reply frame has parsed. A single deadline covers them all. IsListening is a
 * separate probe that connects without sending anything.
 */
#include "device/BusClient.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "device/PeerCredentials.h"
#include "device/UniqueFd.h"

namespace pal {

namespace {

// How often a connection whose listener's queue is full is tried again.
constexpr int kConnectRetryMs = 2;

// Phases only move forward, and Done can be entered from any of the others.
enum class Phase { Connecting, Writing, Reading, Done };

// Points into the caller's vector, so that vector must not be resized while an exchange runs.
struct Conversation {
    BusClient::Target* target;
    UniqueFd socket;
    Phase phase = Phase::Connecting;
    std::size_t written = 0;
    std::vector<std::uint8_t> received;
};

void Finish(Conversation& c, BusStatus status) {
    c.target->reply.status = status;
    c.phase = Phase::Done;
    c.socket.Reset();
}

// The path must leave room for its terminating zero: with Linux's 108-byte sun_path, 107
// characters fit and 108 are rejected.
bool MakeAddress(const std::filesystem::path& socket, sockaddr_un* address) {
    const std::string path = socket.string();
    if (path.size() >= sizeof address->sun_path) return false;
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

// One connection attempt; leaves the conversation Connecting when the
// listener's queue is full.
void TryConnect(Conversation& c) {
    sockaddr_un address{};
    if (!MakeAddress(c.target->socket, &address)) return Finish(c, BusStatus::Failed);
    // A retry reuses the socket made by the first attempt.
    if (!c.socket) {
        c.socket.Reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        if (!c.socket) return Finish(c, BusStatus::Failed);
    }
    if (::connect(c.socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        switch (errno) {
            case EAGAIN:
            case EINTR: return;  // try again shortly
            // Refused means the socket file exists but nobody listens on it, so it is marked
            // stale; with ENOENT there is no file to mark.
            case ECONNREFUSED: c.target->stale = true; return Finish(c, BusStatus::NoPeer);
            case ENOENT: return Finish(c, BusStatus::NoPeer);
            case EACCES:
            case EPERM: return Finish(c, BusStatus::Refused);
            default: return Finish(c, BusStatus::Failed);
        }
    }
    // Checked before the phase becomes Writing, so no byte of the request reaches a peer that
    // isn't allowed.
    auto peer = ReadPeerCredentials(c.socket.Get());
    if (!peer || !IsPeerAllowed(*peer, ::geteuid())) return Finish(c, BusStatus::Refused);
    c.phase = Phase::Writing;
}

// A full socket buffer returns with the phase unchanged, and the next call resumes at c.written.
// MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that could end the process.
void Write(Conversation& c, const std::vector<std::uint8_t>& request) {
    while (c.written < request.size()) {
        ssize_t n = ::send(c.socket.Get(), request.data() + c.written, request.size() - c.written, MSG_NOSIGNAL);
        if (n > 0) {
            c.written += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        return Finish(c, BusStatus::Refused);  // the peer closed its end
    }
    c.phase = Phase::Reading;
}

void Read(Conversation& c) {
    for (;;) {
        std::uint8_t chunk[4096];
        ssize_t n = ::recv(c.socket.Get(), chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n <= 0) return Finish(c, BusStatus::Refused);  // closed without a (whole) reply
        c.received.insert(c.received.end(), chunk, chunk + n);
        BusFrame reply;
        std::size_t used = 0;
        // Parsing restarts from the first received byte after every chunk. A 5000-byte frame may
        // arrive as 4096 bytes, giving NeedMore, and then 904, giving Complete.
        switch (BusFrame::Parse(c.received, &reply, &used)) {
            case BusFrame::Parsed::NeedMore: continue;
            case BusFrame::Parsed::Invalid: return Finish(c, BusStatus::Failed);
            case BusFrame::Parsed::Complete:
                if (reply.kind != BusFrameKind::Reply) return Finish(c, BusStatus::Failed);
                // Moved before the status is examined, so a NoHandler or Failed reply keeps its
                // payload too.
                c.target->reply.payload = std::move(reply.payload);
                switch (reply.status) {
                    case BusFrameStatus::Ok: return Finish(c, BusStatus::Ok);
                    case BusFrameStatus::NoHandler: return Finish(c, BusStatus::NoHandler);
                    default: return Finish(c, BusStatus::Failed);
                }
        }
    }
}

}  // namespace

// Blocks until every target is Done or the timeout has passed. Earlier replies and stale marks in
// targets are overwritten.
void BusClient::Exchange(std::vector<Target>& targets, const BusFrame& request, std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    const std::vector<std::uint8_t> bytes = request.Encode();
    std::vector<Conversation> conversations;
    conversations.reserve(targets.size());
    for (Target& target : targets) {
        target.reply = BusReply{};
        target.stale = false;
        conversations.push_back(Conversation{&target, UniqueFd(), Phase::Connecting, 0, {}});
    }
    for (;;) {
        bool connecting = false;
        std::vector<pollfd> waiting;
        for (Conversation& c : conversations) {
            // Separate ifs, not else-ifs: one pass can take a conversation from connecting through
            // to its reply.
            if (c.phase == Phase::Connecting) TryConnect(c);
            if (c.phase == Phase::Writing) Write(c, bytes);
            if (c.phase == Phase::Reading) Read(c);
            if (c.phase == Phase::Connecting) connecting = true;
            if (c.phase == Phase::Writing || c.phase == Phase::Reading) {
                const short events = c.phase == Phase::Writing ? POLLOUT : POLLIN;
                waiting.push_back(pollfd{c.socket.Get(), events, 0});
            }
        }
        if (waiting.empty() && !connecting) return;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // Tested after a pass, so even a zero timeout gives each target one attempt.
        if (left <= 0) break;
        int wait = static_cast<int>(left);
        // Connecting sockets aren't in the poll set, so nothing would wake the loop for them. With
        // 500 ms left, the wait becomes 2 ms; if waiting is empty, poll is just that sleep.
        if (connecting) wait = std::min(wait, kConnectRetryMs);
        int ready = ::poll(waiting.data(), waiting.size(), wait);
        if (ready < 0 && errno != EINTR) break;
    }
    // Replies that finished before the deadline keep their status.
    for (Conversation& c : conversations) {
        if (c.phase != Phase::Done) Finish(c, BusStatus::TimedOut);
    }
}

bool BusClient::IsListening(const std::filesystem::path& socket, bool* stale) {
    *stale = false;
    sockaddr_un address{};
    if (!MakeAddress(socket, &address)) return false;
    UniqueFd probe(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!probe) return false;
    if (::connect(probe.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return true;
    if (errno == EAGAIN) return true;  // alive, its queue is full
    *stale = errno == ECONNREFUSED;
    return false;
}

}  // namespace pal
