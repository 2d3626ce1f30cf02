// Opening and reading requests in the Internet client's tests.
#pragma once

#include <algorithm>
#include <string>

#include "platform/inet.h"
#include "platform/kernel.h"

namespace pal::testing {

// A direct session (no proxy from the environment) that closes itself.
class TestSession {
public:
    TestSession() : handle_(InternetOpenW(u"Agent name", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0)) {}
    ~TestSession() {
        if (handle_) InternetCloseHandle(handle_);
    }
    TestSession(const TestSession&) = delete;
    TestSession& operator=(const TestSession&) = delete;
    HINTERNET get() const { return handle_; }

private:
    HINTERNET handle_;
};

inline HINTERNET OpenUrl(const TestSession& session, const std::u16string& url) {
    return InternetOpenUrlW(session.get(), url.c_str(), nullptr, 0,
                            INTERNET_FLAG_RELOAD | INTERNET_FLAG_RAW_DATA | INTERNET_FLAG_NO_CACHE_WRITE, 0);
}

struct ReadOutcome {
    std::string body;
    bool ended = false;  // a read of 0 bytes came
    DWORD error = 0;     // the last error of a failed read
    int reads = 0;
};

// Reads in pieces of `piece` bytes until the body ends, a read fails or
// `limit` bytes are in.
inline ReadOutcome ReadBody(HINTERNET request, DWORD piece, size_t limit = ~size_t{0}) {
    ReadOutcome outcome;
    std::string buffer(piece, '\0');
    while (outcome.body.size() < limit) {
        DWORD read = 0;
        const DWORD ask = static_cast<DWORD>(std::min<size_t>(piece, limit - outcome.body.size()));
        ++outcome.reads;
        if (!InternetReadFile(request, buffer.data(), ask, &read)) {
            outcome.error = GetLastError();
            break;
        }
        if (read == 0) {
            outcome.ended = true;
            break;
        }
        outcome.body.append(buffer.data(), read);
    }
    return outcome;
}

}  // namespace pal::testing
