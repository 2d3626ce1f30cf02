// Small helpers for the synchronisation tests.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

#include "Eventually.h"
#include "kernel/WaitHub.h"
#include "platform/kernel.h"

namespace pal::testing {

// Closes a kernel handle when it goes.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() {
        if (h_) CloseHandle(h_);
    }
    Handle(Handle&& other) noexcept : h_(std::exchange(other.h_, nullptr)) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            if (h_) CloseHandle(h_);
            h_ = std::exchange(other.h_, nullptr);
        }
        return *this;
    }
    HANDLE get() const { return h_; }
    explicit operator bool() const { return h_ != nullptr; }

private:
    HANDLE h_ = nullptr;
};

// CreateThread running `body`; its result is the thread's exit code.
inline HANDLE StartThread(std::function<DWORD()> body, DWORD flags = 0, DWORD* id = nullptr) {
    auto* heapBody = new std::function<DWORD()>(std::move(body));
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID p) -> DWORD {
            std::unique_ptr<std::function<DWORD()>> f(static_cast<std::function<DWORD()>*>(p));
            return (*f)();
        },
        heapBody, flags, id);
    if (!thread) delete heapBody;
    return thread;
}

// Waits until `count` threads sleep in waits that are not yet satisfied.
inline bool WaitersAsleep(std::size_t count) {
    return Eventually([count] { return pal::WaitHub::SleepingWaiters() == count; });
}

}  // namespace pal::testing
