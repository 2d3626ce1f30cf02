/*
 * Carries requests between processes through one socket per process in the bus folder, which
 * doubles as the list of peers. Outgoing calls go through EnsureListening, then
 * BusClient::Exchange, and unlink sockets found stale. Incoming requests reach Dispatch from the
 * listener; it looks up the topic's handler under lock_ and runs it outside the lock. Handler
 * entries are shared and count their running calls, so removal can wait for them. EnsureListening
 * takes lock_ itself, so it must be called before locking.
 */
#include "device/DeviceBus.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "device/BusFolder.h"
#include "device/BusListener.h"

namespace pal {

// Held by shared_ptr, so a call in progress keeps its entry alive after the map has dropped or
// replaced it.
struct DeviceBus::HandlerEntry {
    Handler handler;
    int running = 0;  // calls in progress; guarded by the bus lock
};

namespace {

// The handler entry the calling bus thread is running, so that a handler may
// remove itself without waiting for itself.
thread_local const void* t_runningHandler = nullptr;

// "<pid>.sock" -> pid; 0 for any other name. `suffix` is ".sock" or ".sock.new".
pid_t PidOfSocketName(const std::string& name, const std::string& suffix) {
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return 0;
    const std::string digits = name.substr(0, name.size() - suffix.size());
    // Nine digits at most keep the value below 2^31, so the sum in the loop cannot overflow.
    if (digits.size() > 9) return 0;
    pid_t pid = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

// Signal 0 only tests for existence. A failure with EPERM means the process exists, so ESRCH alone
// counts as gone.
bool ProcessIsGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

DeviceBus& DeviceBus::Instance() {
    static DeviceBus* bus = [] {
        auto* created = new DeviceBus;
        std::atexit([] { Instance().Shutdown(); });
        return created;
    }();
    return *bus;
}

std::filesystem::path DeviceBus::EnsureListening() {
    const std::filesystem::path folder = DeviceBusFolder();
    std::unique_ptr<BusListener> old;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // release() gives the object up without running its destructor in the child; the code
        // below then starts a listener under the child's own pid.
        if (listener_ && listener_->Owner() != ::getpid()) {
            // A child made by fork(): the listener thread stayed in the parent.
            listener_->ForgetAfterFork();
            (void)listener_.release();
        }
        // After Shutdown the folder is still returned, so sending can go on, but no listener is
        // started again.
        if (folder.empty() || shutDown_) return folder;
        if (listener_ && listener_->Folder() == folder) return folder;
        // First use, or the process now runs on another device.
        old = std::move(listener_);
        // Carries the old listener's count over, so that RefusedPeers() does not fall back when
        // the device changes.
        if (old) refusedBefore_ += old->RefusedPeers();
        std::string why;
        // A failed start leaves listener_ null, and the next call that needs the bus tries again.
        listener_ = BusListener::Start(
            folder, [this](pid_t sender, const BusFrame& request) { return Dispatch(sender, request); }, &why);
        if (!listener_) std::fprintf(stderr, "palvero: the device bus cannot listen: %s\n", why.c_str());
    }
    // Stopped outside the lock: its connection threads may be dispatching.
    old.reset();
    return folder;
}

bool DeviceBus::Listen() {
    EnsureListening();
    std::lock_guard<std::mutex> guard(lock_);
    return listener_ != nullptr;
}

void DeviceBus::SetHandler(const std::string& topic, Handler handler) {
    EnsureListening();
    auto entry = std::make_shared<HandlerEntry>();
    entry->handler = std::move(handler);
    std::lock_guard<std::mutex> guard(lock_);
    // Replacing does not wait: a call already running finishes on the old entry.
    handlers_[topic] = std::move(entry);
}

void DeviceBus::RemoveHandler(const std::string& topic) {
    std::unique_lock<std::mutex> guard(lock_);
    auto it = handlers_.find(topic);
    if (it == handlers_.end()) return;
    std::shared_ptr<HandlerEntry> entry = std::move(it->second);
    handlers_.erase(it);
    // Erasing first keeps new calls from finding the entry. A handler removing itself waits for
    // the others only: with three calls running, its own included, until the count is 1.
    const int own = t_runningHandler == entry.get() ? 1 : 0;
    handlerIdle_.wait(guard, [&] { return entry->running <= own; });
}

BusFrame DeviceBus::Dispatch(pid_t sender, const BusFrame& request) {
    std::shared_ptr<HandlerEntry> entry;
    {
        std::lock_guard<std::mutex> guard(lock_);
        auto it = handlers_.find(request.topic);
        if (it == handlers_.end()) return BusFrame::Reply(BusFrameStatus::NoHandler);
        entry = it->second;
        // Counted under the same lock as the lookup, so RemoveHandler either sees this call and
        // waits, or has already erased the entry.
        ++entry->running;
    }
    BusFrame reply;
    t_runningHandler = entry.get();
    try {
        // Runs without lock_, so a handler can use the bus itself. The catch below turns an
        // exception into a reply instead of letting it leave the bus thread.
        reply = BusFrame::Reply(BusFrameStatus::Ok, entry->handler(Request{sender, request.topic, request.payload}));
    } catch (...) {
        reply = BusFrame::Reply(BusFrameStatus::HandlerFailed);
    }
    t_runningHandler = nullptr;
    {
        // The count changes under the lock the waiter tests it with, so the wake-up cannot be
        // missed. Waiters for different entries share one condition variable, hence notify_all.
        std::lock_guard<std::mutex> guard(lock_);
        --entry->running;
    }
    handlerIdle_.notify_all();
    return reply;
}

std::vector<DeviceBus::Peer> DeviceBus::Peers() { return ListPeers(true); }

std::vector<DeviceBus::Peer> DeviceBus::ListPeers(bool probe) {
    const std::filesystem::path folder = EnsureListening();
    std::vector<Peer> peers;
    if (folder.empty()) return peers;
    const pid_t self = ::getpid();
    std::error_code ec;
    // With ec given, a folder that cannot be opened yields an empty range and so an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (pid_t starting = PidOfSocketName(name, ".sock.new")) {
            // Bound but never published: its process died while starting.
            if (starting != self && ProcessIsGone(starting)) ::unlink(entry.path().c_str());
            continue;
        }
        const pid_t pid = PidOfSocketName(name, ".sock");
        if (pid <= 0) continue;
        if (pid != self) {
            // A process that is gone, or a process of that pid that does not
            // listen (the pid was reused), has left a stale socket.
            bool stale = ProcessIsGone(pid);
            // A peer that is not listening but was not reported stale is left out of the list, yet
            // keeps its socket.
            bool live = !stale && (!probe || BusClient::IsListening(entry.path(), &stale));
            if (stale) ::unlink(entry.path().c_str());
            if (!live) continue;
        }
        peers.push_back(Peer{pid, entry.path()});
    }
    return peers;
}

BusReply DeviceBus::Send(pid_t peer, const std::string& topic, const Payload& payload,
                         std::chrono::milliseconds timeout) {
    BusFrame request = BusFrame::Request(topic, payload);
    if (!request.IsValid() || peer <= 0) return BusReply{};
    const std::filesystem::path folder = EnsureListening();
    if (folder.empty()) return BusReply{};
    std::vector<BusClient::Target> targets(1);
    targets[0].socket = folder / (std::to_string(peer) + ".sock");
    BusClient::Exchange(targets, request, timeout);
    if (targets[0].stale) ::unlink(targets[0].socket.c_str());
    return std::move(targets[0].reply);
}

std::vector<std::pair<pid_t, BusReply>> DeviceBus::Broadcast(const std::string& topic, const Payload& payload,
                                                             std::chrono::milliseconds timeout, Scope scope) {
    std::vector<std::pair<pid_t, BusReply>> replies;
    BusFrame request = BusFrame::Request(topic, payload);
    if (!request.IsValid()) return replies;
    std::vector<pid_t> pids;
    std::vector<BusClient::Target> targets;
    for (const Peer& peer : ListPeers(false)) {
        if (scope == Scope::OthersOnly && peer.pid == ::getpid()) continue;
        // pids and targets grow in step; index i pairs each reply with its sender after the
        // exchange. Failed peers get an entry too.
        pids.push_back(peer.pid);
        targets.push_back(BusClient::Target{peer.socket, {}, false});
    }
    BusClient::Exchange(targets, request, timeout);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (targets[i].stale) ::unlink(targets[i].socket.c_str());
        replies.emplace_back(pids[i], std::move(targets[i].reply));
    }
    return replies;
}

std::uint64_t DeviceBus::RefusedPeers() {
    std::lock_guard<std::mutex> guard(lock_);
    return refusedBefore_ + (listener_ ? listener_->RefusedPeers() : 0);
}

std::filesystem::path DeviceBus::OwnSocket() {
    std::lock_guard<std::mutex> guard(lock_);
    return listener_ ? listener_->Socket() : std::filesystem::path();
}

void DeviceBus::Shutdown() {
    std::unique_ptr<BusListener> listener;
    {
        std::lock_guard<std::mutex> guard(lock_);
        shutDown_ = true;
        // A forked child that exits leaves its parent's listener alone. The listener is moved out
        // and destroyed after unlocking, since its threads may need lock_ in Dispatch.
        if (listener_ && listener_->Owner() == ::getpid()) listener = std::move(listener_);
    }
    listener.reset();
}

}  // namespace pal
