/*
 * Runs a small HTTP server on one background thread that accepts a connection, reads the request
 * head, asks the reply function and sends the answer, then closes. The blocking waits go through
 * poll together with a stop pipe, which is how the destructor interrupts a server that is idle or
 * stalling. The test's thread and the server's thread share the request count, which is atomic,
 * and the last request's text, which is guarded by a mutex. The reply function runs on the
 * server's thread, so whatever it shares with the test needs its own synchronisation.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace pal::testing {

namespace {

// Owns one descriptor and closes it on destruction; a negative value means there is none. Copying
// is deleted so that no descriptor is closed twice.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

// Lives on the heap behind the server's unique_ptr, so the pointer the thread holds stays valid
// until the destructor has joined it.
struct LoopbackHttpServer::State {
    std::function<HttpReply(const std::string&)> reply;
    Fd listener;
    int stopPipe[2] = {-1, -1};
    int port = 0;
    std::atomic<int> requests{0};
    mutable std::mutex lock;
    std::string lastRequest;
    std::thread thread;

    explicit State(std::function<HttpReply(const std::string&)> r)
        : reply(std::move(r)), listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}

    ~State() {
        for (int fd : stopPipe)
            if (fd >= 0) ::close(fd);
    }

    // Waits until `fd` has `events` or the server is stopped; false when stopped.
    bool WaitFor(int fd, short events) const {
        for (;;) {
            pollfd fds[2] = {{fd, events, 0}, {stopPipe[0], POLLIN, 0}};
            // A failed poll, for instance one interrupted by a signal, is simply tried again.
            if (::poll(fds, 2, -1) < 0) continue;
            // Stopping is tested first and so wins over a ready socket. The stop byte is never
            // read, so the pipe stays readable and each later wait ends at once too.
            if (fds[1].revents) return false;
            if (fds[0].revents) return true;
        }
    }

    bool SendAll(int fd, std::string_view data) const {
        while (!data.empty()) {
            if (!WaitFor(fd, POLLOUT)) return false;
            // MSG_NOSIGNAL makes a client that has left show up as an error here and not as a
            // SIGPIPE that would end the test process.
            const ssize_t sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
            if (sent <= 0) return false;
            // send may take only part of the data; the loop goes on with the rest.
            data.remove_prefix(static_cast<size_t>(sent));
        }
        return true;
    }

    void Serve(int fd) {
        std::string head;
        char buffer[4096];
        while (head.find("\r\n\r\n") == std::string::npos) {
            if (!WaitFor(fd, POLLIN)) return;
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            // Ends on a closed connection, an error or an oversized head. The size is tested
            // before the new piece is added, so the head can pass 65536 by up to one buffer.
            if (got <= 0 || head.size() > 65536) return;
            head.append(buffer, static_cast<size_t>(got));
        }
        {
            std::lock_guard<std::mutex> guard(lock);
            // The 2 keeps the line end of the last header and drops the blank line: in "GET /
            // HTTP/1.1\r\n\r\n" the match is at 14 and 16 characters are kept.
            lastRequest = head.substr(0, head.find("\r\n\r\n") + 2);
        }
        ++requests;
        const size_t pathStart = head.find(' ') + 1;
        // Takes what stands between the first two spaces: for "GET /a HTTP/1.1" the start is 4,
        // the next space is at 6, and the path is "/a".
        const std::string path = head.substr(pathStart, head.find(' ', pathStart) - pathStart);
        const HttpReply answer = reply(path);

        std::string out = "HTTP/1.1 " + std::to_string(answer.status) + " " + answer.reason + "\r\n";
        out += "Connection: close\r\n";
        if (answer.sendLength) out += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
        for (const std::string& header : answer.headers) out += header + "\r\n";
        out += "\r\n";
        if (!SendAll(fd, out)) return;
        const size_t sent = answer.stallAfter ? std::min(*answer.stallAfter, answer.body.size()) : answer.body.size();
        if (!SendAll(fd, std::string_view(answer.body).substr(0, sent))) return;
        if (answer.stallAfter && answer.stallFor) {
            pollfd stop{stopPipe[0], POLLIN, 0};
            // Zero means that the time ran out without a stop, so the rest of the body is due; any
            // other result ends the connection.
            if (::poll(&stop, 1, static_cast<int>(answer.stallFor->count())) != 0) return;
            SendAll(fd, std::string_view(answer.body).substr(sent));
            return;
        }
        if (answer.stallAfter) {
            // Holds the connection open until the client leaves or the test ends.
            while (WaitFor(fd, POLLIN)) {
                // Whatever the client still sends is discarded; a result of zero or less means it
                // has gone.
                if (::recv(fd, buffer, sizeof buffer, 0) <= 0) return;
            }
        }
    }

    void Run() {
        while (WaitFor(listener.get(), POLLIN)) {
            Fd connection(::accept4(listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
            if (connection.get() < 0) continue;
            Serve(connection.get());
            ::shutdown(connection.get(), SHUT_RDWR);
        }
    }
};

LoopbackHttpServer::LoopbackHttpServer(std::function<HttpReply(const std::string& path)> reply)
    : state_(std::make_unique<State>(std::move(reply))) {
    if (state_->listener.get() < 0 || ::pipe2(state_->stopPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("LoopbackHttpServer: no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname then reports.
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (::bind(state_->listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(state_->listener.get(), 8) != 0 ||
        ::getsockname(state_->listener.get(), reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("LoopbackHttpServer: cannot listen on 127.0.0.1");
    state_->port = ntohs(address.sin_port);
    // Started last, after everything that throws: a constructor that fails earlier has no running
    // thread to join.
    state_->thread = std::thread([state = state_.get()] { state->Run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    const char stop = 1;
    (void)!::write(state_->stopPipe[1], &stop, 1);
    // The join must come before state_ is destroyed, since the thread uses its descriptors and its
    // reply function until Run returns.
    state_->thread.join();
}

std::u16string LoopbackHttpServer::Url(std::string_view path) const {
    const std::string url = "http://127.0.0.1:" + std::to_string(state_->port) + std::string(path);
    // Widens byte by byte, which is right only for ASCII paths.
    return std::u16string(url.begin(), url.end());
}

int LoopbackHttpServer::Port() const { return state_->port; }

int LoopbackHttpServer::RequestCount() const { return state_->requests; }

std::string LoopbackHttpServer::LastRequest() const {
    std::lock_guard<std::mutex> guard(state_->lock);
    return state_->lastRequest;
}

std::string PatternBody(std::size_t size) {
    std::string body(size, '\0');
    // The step of 7 runs through all 26 letters, and i / 251 shifts the pattern so that it does
    // not just repeat every 26 bytes: offsets 0, 1 and 251 give 'a', 'h' and 'q'.
    for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return body;
}

}  // namespace pal::testing
