// Another process of the device for the bus tests.
//
//   serve                    listens with the handlers "test.echo" (replies
//                            "<pid>:<payload>") and "test.sender" (replies the
//                            sender's pid), prints "ready <pid>", then runs
//                            commands from standard input until its end:
//                              send PID TOPIC PAYLOAD MS -> "reply <status> <payload>"
//                              peers                     -> "peers <pid> ..."
//   as-user UID SOCKET TOPIC becomes user UID (keeping only the right to pass
//                            folder permissions, so that the socket's owner
//                            check is what decides), sends one request to
//                            SOCKET and prints "refused" (closed without a
//                            reply), "answered <status>", or
//                            "cannot-connect <errno>".
#include <grp.h>
#include <linux/capability.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "device/BusFrame.h"
#include "device/DeviceBus.h"

namespace {

std::string Text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::vector<std::uint8_t> Bytes(const std::string& text) { return std::vector<std::uint8_t>(text.begin(), text.end()); }

int Serve() {
    auto& bus = pal::DeviceBus::Instance();
    bus.SetHandler("test.echo", [](const pal::DeviceBus::Request& r) {
        return Bytes(std::to_string(::getpid()) + ":" + Text(r.payload));
    });
    bus.SetHandler("test.sender", [](const pal::DeviceBus::Request& r) { return Bytes(std::to_string(r.sender)); });
    if (!bus.Listen()) {
        std::printf("cannot-listen\n");
        return 1;
    }
    std::printf("ready %d\n", static_cast<int>(::getpid()));
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "send") {
            int pid = 0;
            std::string topic;
            std::string payload;
            long ms = 0;
            words >> pid >> topic >> payload >> ms;
            auto reply = bus.Send(pid, topic, Bytes(payload), std::chrono::milliseconds(ms));
            std::printf("reply %d %s\n", static_cast<int>(reply.status), Text(reply.payload).c_str());
        } else if (command == "peers") {
            std::string out = "peers";
            for (const auto& peer : bus.Peers()) out += " " + std::to_string(peer.pid);
            std::printf("%s\n", out.c_str());
        } else {
            std::printf("unknown\n");
        }
        std::fflush(stdout);
    }
    return 0;
}

// Becomes `uid` but keeps the rights to pass file permissions, so that only
// the listener's own check stands between this process and the bus.
bool BecomeUser(uid_t uid) {
    if (::prctl(PR_SET_KEEPCAPS, 1) != 0) return false;
    if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0) return false;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    data[0].effective = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    data[1].effective = 0;
    return ::syscall(SYS_capset, &header, data) == 0;
}

int AsUser(uid_t uid, const std::string& socketPath, const std::string& topic) {
    if (!BecomeUser(uid)) {
        std::printf("cannot-become %d\n", errno);
        return 1;
    }
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        std::printf("cannot-connect %d\n", errno);
        return 0;
    }
    auto request = pal::BusFrame::Request(topic, Bytes("secret")).Encode();
    (void)::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::vector<std::uint8_t> received;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0) {
            std::printf("no-answer\n");
            return 0;
        }
        std::uint8_t chunk[256];
        ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) {
            std::printf("refused\n");
            return 0;
        }
        received.insert(received.end(), chunk, chunk + n);
        pal::BusFrame reply;
        std::size_t used = 0;
        if (pal::BusFrame::Parse(received, &reply, &used) == pal::BusFrame::Parsed::Complete) {
            std::printf("answered %d\n", static_cast<int>(reply.status));
            return 0;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "serve") return Serve();
    if (mode == "as-user" && argc == 5) return AsUser(static_cast<uid_t>(std::stoul(argv[2])), argv[3], argv[4]);
    std::fprintf(stderr, "usage: serve | as-user UID SOCKET TOPIC\n");
    return 2;
}
