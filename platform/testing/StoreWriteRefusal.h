// A PIM store that refuses to write items, for tests of what a program does
// when a save fails: while the object lives, every new or changed
// appointment, task or contact on the current device fails to save with the
// store's error and the store keeps what it had. The refusal is kept in the
// device's store file, so the device's other processes meet it too.
#pragma once

namespace pal::testing {

class StoreRefusesWrites {
public:
    StoreRefusesWrites();
    ~StoreRefusesWrites();
    StoreRefusesWrites(const StoreRefusesWrites&) = delete;
    StoreRefusesWrites& operator=(const StoreRefusesWrites&) = delete;

    // Whether the refusal could be set up.
    bool Active() const { return active_; }

private:
    bool active_ = false;
};

}  // namespace pal::testing
