// A list that window procedures and other threads add to while a test reads
// it: every call takes the lock, and readers get a copy.
#pragma once

#include <mutex>
#include <utility>
#include <vector>

namespace pal::testing {

template <typename Entry>
class SharedList {
public:
    void Add(const Entry& entry) {
        std::lock_guard<std::mutex> guard(lock_);
        entries_.push_back(entry);
    }
    std::vector<Entry> All() const {
        std::lock_guard<std::mutex> guard(lock_);
        return entries_;
    }
    // Everything so far, leaving the list empty.
    std::vector<Entry> Take() {
        std::lock_guard<std::mutex> guard(lock_);
        return std::exchange(entries_, {});
    }
    void Clear() {
        std::lock_guard<std::mutex> guard(lock_);
        entries_.clear();
    }

private:
    mutable std::mutex lock_;
    std::vector<Entry> entries_;
};

}  // namespace pal::testing
