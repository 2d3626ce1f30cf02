// The device bus: how the processes of one device reach each other, and the
// only way they do (top-level windows, named objects, PIM store and registry
// change notifications, automation).
//
// Every process that uses the bus listens on its own socket "<pid>.sock" in
// the device bus folder (BusFolder.h); the listener starts on first use. A
// request names a topic and carries a payload of bytes (BusPayloadWriter:
// integers and texts, never pointers); the receiving process runs the
// handler registered for the topic on a bus thread and sends back its reply
// payload. Only processes of the same host user are answered or asked
// (SO_PEERCRED, both ways). No call blocks longer than its time limit,
// whatever a peer does: dead peers' sockets refuse at once (and are removed),
// hung peers time out.
//
// For other areas (topic names: "<area>.<what>", printable ASCII):
//   DeviceBus::Instance().SetHandler("window.post", [](const DeviceBus::Request& r) {
//       BusPayloadReader in(r.payload); ... check every field: the sender is
//       // another process; accept only what the program expects from one ...
//       return BusPayloadWriter().U32(1).Take();
//   });
//   BusReply reply = DeviceBus::Instance().Send(pid, "window.find", payload);
//   auto replies = DeviceBus::Instance().Broadcast("pim.changed", payload, timeout, Scope::OthersOnly);
// Handlers run on bus threads, never on the thread that registered them:
// one that must touch a thread's state posts to that thread instead.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "device/BusClient.h"

namespace pal {

class BusListener;

class DeviceBus {
public:
    using Payload = std::vector<std::uint8_t>;
    struct Request {
        pid_t sender;  // as the host kernel reports it
        std::string topic;
        Payload payload;
    };
    // Returns the reply payload; an exception becomes a failed reply.
    using Handler = std::function<Payload(const Request& request)>;
    struct Peer {
        pid_t pid;
        std::filesystem::path socket;
    };
    enum class Scope { OthersOnly, IncludingSelf };

    static constexpr std::chrono::milliseconds kDefaultTimeout{2000};

    // The process's bus, for the process's current device. It is never
    // destroyed; at process exit its listener stops and its socket goes.
    static DeviceBus& Instance();

    // Starts listening when the process does not yet; false when the bus
    // folder is refused or the socket cannot be made. Every call below does
    // this first.
    bool Listen();
    // Registers (or replaces) the handler of a topic.
    void SetHandler(const std::string& topic, Handler handler);
    // Removes a topic's handler and waits until no call of it runs (unless
    // called from inside that handler itself).
    void RemoveHandler(const std::string& topic);

    // The processes listening on the device, this one included, by pid.
    // Sockets left by processes that are gone are removed.
    std::vector<Peer> Peers();
    BusReply Send(pid_t peer, const std::string& topic, const Payload& payload,
                  std::chrono::milliseconds timeout = kDefaultTimeout);
    // Sends to every peer at once; all replies within one time limit.
    std::vector<std::pair<pid_t, BusReply>> Broadcast(const std::string& topic, const Payload& payload,
                                                      std::chrono::milliseconds timeout = kDefaultTimeout,
                                                      Scope scope = Scope::OthersOnly);

    // Connections refused since the process started listening (other users).
    std::uint64_t RefusedPeers();
    // The socket this process listens on, empty when it does not.
    std::filesystem::path OwnSocket();

    DeviceBus(const DeviceBus&) = delete;
    DeviceBus& operator=(const DeviceBus&) = delete;

private:
    DeviceBus() = default;
    struct HandlerEntry;
    // The bus folder, listening in it; empty when refused.
    std::filesystem::path EnsureListening();
    BusFrame Dispatch(pid_t sender, const BusFrame& request);
    // The listening processes; without `probe`, every socket whose process
    // is alive, unconnected: a broadcast finds a dead listener by itself,
    // and a probe would cost each peer a connection of its own.
    std::vector<Peer> ListPeers(bool probe);
    void Shutdown();

    std::mutex lock_;
    std::condition_variable handlerIdle_;
    std::map<std::string, std::shared_ptr<HandlerEntry>> handlers_;  // guarded by lock_
    std::unique_ptr<BusListener> listener_;                          // guarded by lock_
    std::uint64_t refusedBefore_ = 0;                                // refusals counted by listeners already stopped
    bool shutDown_ = false;
};

}  // namespace pal
