// What an item object of the object model holds: the draft of the item (as
// loaded, with the edits not yet saved), shared by the objects that stand
// for the same item in one caller's hands (an appointment, its recurrence
// pattern, its recipients and occurrences), under one lock.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "pim/store/ItemDraft.h"

namespace pal::pim {

struct ItemState {
    explicit ItemState(ItemDraft d) : draft(std::move(d)) {}

    std::recursive_mutex lock;
    ItemDraft draft;  // guarded by lock
    // Recipient ids parallel to draft.Recipients(), so that an IRecipient
    // keeps naming the same recipient when others are added or removed.
    std::vector<std::uint32_t> recipientIds;
    std::uint32_t nextRecipientId = 1;
};

using ItemStateRef = std::shared_ptr<ItemState>;

}  // namespace pal::pim
