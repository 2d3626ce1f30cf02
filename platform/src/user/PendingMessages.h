// Messages the layer owes windows because of a change (activation, focus,
// capture, position), gathered while the screen lock is held and delivered
// after it is let go: called on the owning thread, the window procedure
// runs at once; called on any other thread, the message is posted to the
// owner, so that no thread ever waits for another to handle it.
#pragma once

#include <memory>
#include <vector>

#include "platform/user.h"

namespace pal {

class PendingMessages {
public:
    // While one lives on a thread, that thread's deliveries are all posted,
    // its own windows' included: the input router uses it so that pressing
    // a key or the stylus never runs a window procedure on the host's
    // thread.
    class PostOnly {
    public:
        PostOnly();
        ~PostOnly();
        PostOnly(const PostOnly&) = delete;
        PostOnly& operator=(const PostOnly&) = delete;

    private:
        bool previous_;
    };

    PendingMessages() = default;
    PendingMessages(const PendingMessages&) = delete;
    PendingMessages& operator=(const PendingMessages&) = delete;
    // Whatever was not delivered is delivered now.
    ~PendingMessages() { Deliver(); }

    // `payload`, when given, is what lParam points at (kept alive for a
    // posted message until it is dispatched).
    void Add(HWND window, UINT message, WPARAM wParam, LPARAM lParam, std::shared_ptr<void> payload = {});
    // With no lock held. Windows that are gone by then are skipped.
    void Deliver();

private:
    struct Entry {
        HWND window;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        std::shared_ptr<void> payload;
    };
    std::vector<Entry> entries_;
};

}  // namespace pal
