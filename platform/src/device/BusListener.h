// The answering side of the device bus in one process: a socket
// "<pid>.sock" in the bus folder and a thread that accepts connections on it.
//
// Life:
//   Listening  after Start: the socket is bound under a temporary name,
//              listens, and only then is renamed to "<pid>.sock", so a peer
//              never finds the name without a listener behind it.
//   Stopped    after Stop: the thread is joined, the socket closed and its
//              file removed; connections still being served get a short
//              grace period and are then left to finish on their own.
// Each accepted connection is first checked (SO_PEERCRED: same user, or it is
// closed unread and counted in RefusedPeers) and then served on a thread of
// its own: read one request frame (within kServeTimeout), call `dispatch`,
// write the reply, close. A slow handler or a silent client thus holds up
// only its own connection. At most kMaxConnections are served at once; while
// that many are, no more are accepted: the next wait in the socket's queue
// (their clients' own time limits bound the wait), and none is ever closed
// unread for being one too many, which would lose a peer's notification.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "device/BusFrame.h"
#include "device/UniqueFd.h"

namespace pal {

class BusListener {
public:
    // Answers one request from process `sender`.
    using Dispatch = std::function<BusFrame(pid_t sender, const BusFrame& request)>;

    static constexpr std::chrono::milliseconds kServeTimeout{2000};
    static constexpr int kMaxConnections = 32;

    // Null (with the reason in *why) when the socket cannot be made.
    static std::unique_ptr<BusListener> Start(const std::filesystem::path& folder, Dispatch dispatch, std::string* why);
    ~BusListener();  // stops
    BusListener(const BusListener&) = delete;
    BusListener& operator=(const BusListener&) = delete;

    void Stop();
    // In a child made by fork(): the thread does not exist here; drop the
    // descriptors and leave the parent's socket file alone.
    void ForgetAfterFork();

    const std::filesystem::path& Folder() const { return folder_; }
    const std::filesystem::path& Socket() const { return socket_; }
    pid_t Owner() const { return owner_; }
    std::uint64_t RefusedPeers() const { return refused_; }

private:
    BusListener(std::filesystem::path folder, std::filesystem::path socket, UniqueFd listening, UniqueFd wake,
                Dispatch dispatch);
    void Run();
    static void Serve(int connection, pid_t sender, const Dispatch& dispatch);
    void ReapConnections(bool all);
    // Until fewer than kMaxConnections are being served; false once Stop
    // has begun.
    bool WaitForFreeSlot();

    struct Connection {
        std::thread thread;
        bool done = false;  // guarded by Connections::lock
    };
    // Shared with the connection threads, which may outlive the listener
    // when a handler hangs past Stop.
    struct Connections {
        std::mutex lock;
        std::condition_variable changed;
        std::list<Connection> list;
        bool stopping = false;
    };

    const std::filesystem::path folder_;
    const std::filesystem::path socket_;
    const pid_t owner_;
    UniqueFd listening_;
    UniqueFd wake_;  // eventfd: written by Stop to end Run
    const Dispatch dispatch_;
    std::thread thread_;
    std::atomic<std::uint64_t> refused_{0};
    bool stopped_ = false;

    const std::shared_ptr<Connections> connections_ = std::make_shared<Connections>();
};

}  // namespace pal
