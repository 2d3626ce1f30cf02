// SessionFor: the session a caller gave a wrapper's store operation, or one
// made for this call that logs on at first use and off when it goes.
#pragma once

#include <memory>

#include "pim/PoomSession.h"

class SessionFor {
public:
    explicit SessionFor(CPoomSession* given) : session(given) {
        if (!session) {
            own = std::make_unique<CPoomSession>();
            session = own.get();
        }
    }
    SessionFor(const SessionFor&) = delete;
    SessionFor& operator=(const SessionFor&) = delete;

    CPoomSession& operator*() const { return *session; }
    CPoomSession* operator->() const { return session; }

private:
    CPoomSession* session;
    std::unique_ptr<CPoomSession> own;
};
