/*
 * Accepts bus connections on one thread and serves each on a thread of its own. Run loops through
 * three steps: wait for a free slot, poll the socket together with the wake eventfd, then check
 * the peer and start Serve. The connection list, its lock and the stopping flag live in a block
 * that the connection threads share, so a handler that outlasts Stop still has valid memory to
 * report to. Stop joins Run before it reaps connections, because only Run adds to the list.
 */
#include "device/BusListener.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "device/PeerCredentials.h"

namespace pal {

namespace {

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Reads one whole request frame before the deadline; false on a silent,
// closing or misbehaving client.
bool ReadRequest(int connection, BusFrame* request) {
    // One deadline spans the whole frame: each poll gets only what is left of it, so a client
    // sending in small pieces does not earn a fresh wait with each.
    const auto deadline = Clock::now() + BusListener::kServeTimeout;
    std::vector<std::uint8_t> received;
    for (;;) {
        std::uint8_t chunk[4096];
        ssize_t n = ::recv(connection, chunk, sizeof chunk, 0);
        if (n > 0) {
            received.insert(received.end(), chunk, chunk + n);
            std::size_t used = 0;
            // Parses from the first byte again after each chunk, since received keeps the whole
            // frame until it is complete. Bytes behind the first frame are ignored, as a
            // connection carries one request.
            switch (BusFrame::Parse(received, request, &used)) {
                case BusFrame::Parsed::Complete: return request->kind == BusFrameKind::Request;
                case BusFrame::Parsed::Invalid: return false;
                case BusFrame::Parsed::NeedMore: continue;
            }
        }
        if (n == 0) return false;  // closed (a liveness probe ends here)
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
        int left = MillisecondsLeft(deadline);
        if (left == 0) return false;
        pollfd p{connection, POLLIN, 0};
        if (::poll(&p, 1, left) < 0 && errno != EINTR) return false;
    }
}

void WriteReply(int connection, const std::vector<std::uint8_t>& bytes) {
    const auto deadline = Clock::now() + BusListener::kServeTimeout;
    std::size_t written = 0;
    while (written < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a client that has gone into an EPIPE error; without it
        // SIGPIPE would by default end the whole process.
        ssize_t n = ::send(connection, bytes.data() + written, bytes.size() - written, MSG_NOSIGNAL);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return;
        int left = MillisecondsLeft(deadline);
        if (left == 0) return;
        pollfd p{connection, POLLOUT, 0};
        if (::poll(&p, 1, left) < 0 && errno != EINTR) return;
    }
}

}  // namespace

std::unique_ptr<BusListener> BusListener::Start(const std::filesystem::path& folder, Dispatch dispatch,
                                                std::string* why) {
    const std::string pid = std::to_string(::getpid());
    const std::filesystem::path socket = folder / (pid + ".sock");
    const std::filesystem::path bound = folder / (pid + ".sock.new");
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (bound.string().size() >= sizeof address.sun_path) {
        *why = "socket path too long: " + bound.string();
        return nullptr;
    }
    std::memcpy(address.sun_path, bound.c_str(), bound.string().size() + 1);
    UniqueFd listening(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!listening) {
        *why = std::string("socket: ") + std::strerror(errno);
        return nullptr;
    }
    ::unlink(bound.c_str());
    // The rename also replaces a socket file left by an earlier process with the same pid, which
    // bind itself would refuse with EADDRINUSE.
    if (::bind(listening.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listening.Get(), 64) != 0 || ::rename(bound.c_str(), socket.c_str()) != 0) {
        *why = "cannot listen at " + socket.string() + ": " + std::strerror(errno);
        ::unlink(bound.c_str());
        return nullptr;
    }
    UniqueFd wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!wake) {
        *why = std::string("eventfd: ") + std::strerror(errno);
        ::unlink(socket.c_str());
        return nullptr;
    }
    std::unique_ptr<BusListener> listener(
        new BusListener(folder, socket, std::move(listening), std::move(wake), std::move(dispatch)));
    listener->thread_ = std::thread(&BusListener::Run, listener.get());
    return listener;
}

BusListener::BusListener(std::filesystem::path folder, std::filesystem::path socket, UniqueFd listening, UniqueFd wake,
                         Dispatch dispatch)
    : folder_(std::move(folder)),
      socket_(std::move(socket)),
      owner_(::getpid()),
      listening_(std::move(listening)),
      wake_(std::move(wake)),
      dispatch_(std::move(dispatch)) {}

BusListener::~BusListener() { Stop(); }

void BusListener::Run() {
    for (;;) {
        if (!WaitForFreeSlot()) return;
        pollfd fds[2] = {{listening_.Get(), POLLIN, 0}, {wake_.Get(), POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Nothing reads the eventfd, so once written it stays readable. Testing it first lets Stop
        // win over connections that arrive at the same moment.
        if (fds[1].revents != 0) return;
        if ((fds[0].revents & (POLLERR | POLLNVAL)) != 0) return;
        if ((fds[0].revents & POLLIN) == 0) continue;
        UniqueFd connection(::accept4(listening_.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!connection) {
            // Out of descriptors: let the queue wait instead of spinning.
            if (errno == EMFILE || errno == ENFILE) ::poll(nullptr, 0, 10);
            continue;
        }
        auto peer = ReadPeerCredentials(connection.Get());
        if (!peer || !IsPeerAllowed(*peer, ::geteuid())) {
            ++refused_;
            continue;  // closed unread
        }
        // The lock is held until slot->thread is assigned. A connection that finishes at once has
        // to wait for it before setting done, so ReapConnections cannot meet a done entry whose
        // thread is not yet stored.
        std::lock_guard<std::mutex> guard(connections_->lock);
        auto& list = connections_->list;
        auto slot = list.emplace(list.end());
        // What the thread needs is captured by value, with no pointer to this listener. The slot
        // iterator stays valid while other entries come and go, as std::list guarantees.
        slot->thread = std::thread(
            [shared = connections_, slot, dispatch = dispatch_, fd = connection.Release(), sender = peer->pid] {
                Serve(fd, sender, dispatch);
                {
                    std::lock_guard<std::mutex> done(shared->lock);
                    slot->done = true;
                }
                shared->changed.notify_all();
            });
    }
}

bool BusListener::WaitForFreeSlot() {
    ReapConnections(false);
    std::unique_lock<std::mutex> guard(connections_->lock);
    connections_->changed.wait(guard, [this] {
        if (connections_->stopping) return true;
        const auto& list = connections_->list;
        // Done entries sit in the list until the next reap, so they are not counted: with 32
        // running and 3 done, the wait holds until one of the 32 finishes.
        return std::count_if(list.begin(), list.end(), [](const Connection& c) { return !c.done; }) < kMaxConnections;
    });
    return !connections_->stopping;
}

void BusListener::Serve(int fd, pid_t sender, const Dispatch& dispatch) {
    UniqueFd connection(fd);
    BusFrame request;
    if (!ReadRequest(connection.Get(), &request)) return;
    BusFrame reply = dispatch(sender, request);
    // A reply that breaks the frame limits, say with a payload over kMaxPayload, is replaced so
    // that the client still gets a well-formed answer.
    if (!reply.IsValid()) reply = BusFrame::Reply(BusFrameStatus::HandlerFailed);
    WriteReply(connection.Get(), reply.Encode());
}

void BusListener::ReapConnections(bool all) {
    std::list<Connection> finished;
    {
        std::unique_lock<std::mutex> guard(connections_->lock);
        auto& list = connections_->list;
        auto allDone = [&list] {
            for (const auto& c : list) {
                if (!c.done) return false;
            }
            return true;
        };
        // Handlers are bounded by their own clients' patience; at Stop give
        // them that long, then leave the stragglers be.
        if (all) connections_->changed.wait_for(guard, kServeTimeout, allDone);
        for (auto it = list.begin(); it != list.end();) {
            auto next = std::next(it);
            if (it->done) finished.splice(finished.end(), list, it);
            it = next;
        }
        if (all) {
            for (auto& c : list) {
                std::fprintf(stderr, "palvero: a device bus request is still being handled; not waiting for it\n");
                // Destroying a joinable std::thread calls std::terminate, so the stragglers must
                // be detached.
                c.thread.detach();
            }
        }
    }
    // Joined outside the lock, so running connections can still mark themselves done; each thread
    // joined here has little more than its notify left.
    for (auto& c : finished) c.thread.join();
}

void BusListener::Stop() {
    if (stopped_) return;
    stopped_ = true;
    {
        std::lock_guard<std::mutex> guard(connections_->lock);
        // Run may be blocked in either of two waits: this flag releases the one in
        // WaitForFreeSlot, the eventfd write below the one in poll.
        connections_->stopping = true;
    }
    connections_->changed.notify_all();
    std::uint64_t one = 1;
    (void)::write(wake_.Get(), &one, sizeof one);
    // Run polls and accepts on listening_, so the descriptor must stay open until the thread has
    // ended; closed earlier, its number could be reused for another file.
    if (thread_.joinable()) thread_.join();
    listening_.Reset();
    ::unlink(socket_.c_str());
    ReapConnections(true);
    wake_.Reset();
}

// An eventfd is shared across fork, so a full Stop in the child would wake and end the parent's
// Run. Setting stopped_ makes Stop return before it gets that far.
void BusListener::ForgetAfterFork() {
    stopped_ = true;
    listening_.Reset();
    wake_.Reset();
}

}  // namespace pal
