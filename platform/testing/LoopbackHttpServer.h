// A tiny HTTP server for tests, on 127.0.0.1 only and on a port of its own
// choosing. It answers one connection at a time with what the test's reply
// function says for the request's path, and can stall part-way through a
// body until it is stopped or the client goes away. The destructor stops it.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pal::testing {

struct HttpReply {
    int status = 200;
    std::string reason = "OK";
    std::string body;
    bool sendLength = true;            // without Content-Length the body ends when the server closes
    std::vector<std::string> headers;  // "Name: value"
    // Sends this many bytes of the body, then nothing more; with stallFor,
    // the rest follows once that time has passed.
    std::optional<std::size_t> stallAfter;
    std::optional<std::chrono::milliseconds> stallFor;
};

class LoopbackHttpServer {
public:
    explicit LoopbackHttpServer(std::function<HttpReply(const std::string& path)> reply);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // "http://127.0.0.1:PORT/path"; `path` starts with "/".
    std::u16string Url(std::string_view path) const;
    int Port() const;
    int RequestCount() const;
    // The request line and headers of the last request, as received.
    std::string LastRequest() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// A body of `size` bytes whose every byte depends on its offset, so a piece
// read out of place shows.
std::string PatternBody(std::size_t size);

}  // namespace pal::testing
