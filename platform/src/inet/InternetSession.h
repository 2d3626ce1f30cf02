// An Internet session: what every request opened in it shares (the agent
// name, the proxy choice, the time-outs it starts with).
#pragma once

#include <atomic>
#include <string>

#include "kernel/HandleTable.h"
#include "platform/types.h"

namespace pal {

struct RequestSettings {
    std::string agent;
    DWORD accessType = 0;
    std::string proxy;
    DWORD connectTimeoutMs = 25000;
    DWORD receiveTimeoutMs = 30000;
};

class InternetSession : public KernelObject {
public:
    explicit InternetSession(RequestSettings settings);
    RequestSettings Settings() const;
    void SetConnectTimeout(DWORD ms) { connectTimeoutMs_ = ms; }
    void SetReceiveTimeout(DWORD ms) { receiveTimeoutMs_ = ms; }

private:
    const RequestSettings base_;
    std::atomic<DWORD> connectTimeoutMs_;
    std::atomic<DWORD> receiveTimeoutMs_;
};

}  // namespace pal
