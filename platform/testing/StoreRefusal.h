// A PIM store that refuses to delete items, for tests of what a program does
// when a delete fails: while the object lives, every delete of an
// appointment, task or contact on the current device fails with the store's
// error and leaves the item as it was. The refusal is kept in the device's
// store file, so the device's other processes meet it too.
#pragma once

namespace pal::testing {

class StoreRefusesDeletes {
public:
    StoreRefusesDeletes();
    ~StoreRefusesDeletes();
    StoreRefusesDeletes(const StoreRefusesDeletes&) = delete;
    StoreRefusesDeletes& operator=(const StoreRefusesDeletes&) = delete;

    // Whether the refusal could be set up.
    bool Active() const { return active_; }

private:
    bool active_ = false;
};

}  // namespace pal::testing
