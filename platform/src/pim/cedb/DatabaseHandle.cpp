/*
 * Keeps the read cursor of one open database: an ordered list of record ids, a position in it, and
 * a batch of rows read from that position on. Seek and Current take the list when first needed,
 * and later moves walk the same list. Resolve must run before Current, because it builds the
 * reader that FetchBatch uses. Nothing here takes the lock, so callers hold it across Resolve,
 * Current, the use of the returned row and AdvanceAfterRead.
 */
#include "pim/cedb/DatabaseHandle.h"

#include <algorithm>

#include "pim/cedb/CedbNotifications.h"
#include "pim/store/RecordReader.h"

namespace pal::pim {

DatabaseHandle::DatabaseHandle(const TableDef& table, std::vector<SortKey> sort, bool autoIncrement)
    : table_(table), sort_(std::move(sort)), autoIncrement_(autoIncrement) {}

DatabaseHandle::~DatabaseHandle() {
    if (notifyId_) CedbNotifications::Unregister(notifyId_);
}

void DatabaseHandle::SetNotifyRequest(const CENOTIFYREQUEST& request) {
    notifyId_ = CedbNotifications::Register(table_.id, request);
}

// On failure the old list stays in place. On success the batch is dropped, because its rows are
// matched to records by their index in the list. The position is left to the caller.
Status DatabaseHandle::TakeRecordSet(StoreSession& session) {
    auto ids = OrderedRecordIds(session, table_, sort_);
    if (!ids) return ids.status();
    order_ = std::move(*ids);
    taken_ = true;
    batchStart_ = -1;
    return Status::Ok();
}

CEOID DatabaseHandle::Seek(StoreSession& session, DWORD type, DWORD value, DWORD* index, Status* status) {
    *status = Status::Ok();
    // Seeking to the beginning refreshes the list. Any other first seek also takes it and starts
    // from position 0.
    if (type == CEDB_SEEK_BEGINNING || !taken_) {
        *status = TakeRecordSet(session);
        if (!*status) return 0;
        position_ = 0;
    }
    std::int64_t target;
    switch (type) {
        case CEDB_SEEK_BEGINNING: target = static_cast<std::int64_t>(value); break;
        case CEDB_SEEK_END:
            // With 10 records, a value of 0 gives index 9 and a value of 2 gives index 7.
            target = static_cast<std::int64_t>(order_.size()) - 1 - static_cast<std::int64_t>(value);
            break;
        // From position 5, the value 0xFFFFFFFF becomes -1 and leads to index 4.
        case CEDB_SEEK_CURRENT:
            // The value counts records forward, or back when negative.
            target = position_ + static_cast<LONG>(value);
            break;
        case CEDB_SEEK_CEOID: {
            auto it = std::find(order_.begin(), order_.end(), static_cast<CEOID>(value));
            if (it == order_.end()) {
                // A record made since the pass began: take the set anew.
                *status = TakeRecordSet(session);
                if (!*status) return 0;
                it = std::find(order_.begin(), order_.end(), static_cast<CEOID>(value));
                if (it == order_.end()) {
                    *status = Status::Error(ERROR_NOT_FOUND);
                    return 0;
                }
            }
            target = it - order_.begin();
            break;
        }
        default: *status = Status::Error(ERROR_INVALID_PARAMETER); return 0;
    }
    const auto count = static_cast<std::int64_t>(order_.size());
    // A seek past either end parks the position just outside the list, so a read then reports no
    // more items. From -1, a relative seek of 1 reaches the first record.
    if (target < 0) {
        position_ = -1;
        *status = Status::Error(ERROR_NO_MORE_ITEMS);
        return 0;
    }
    if (target >= count) {
        position_ = count;
        *status = Status::Error(ERROR_NO_MORE_ITEMS);
        return 0;
    }
    position_ = target;
    if (index) *index = static_cast<DWORD>(target);
    return order_[static_cast<std::size_t>(target)];
}

// Maps the ids asked for to distinct columns. If A is known and X is not, the ids A, X, A give the
// slots 0, -1, 0 and the single column A. Repeating the previous request returns the stored answer
// without new lookups.
const DatabaseHandle::Request& DatabaseHandle::Resolve(const CEPROPID* ids, WORD count) {
    const bool all = ids == nullptr;
    if (reader_) {
        if (request_.all == all && (all || std::equal(ids, ids + count, request_.ids.begin(), request_.ids.end()))) {
            return request_;
        }
    }
    Request r;
    r.all = all;
    if (all) {
        for (const PropertyDef& p : table_.properties) r.properties.push_back(&p);
    } else {
        r.ids.assign(ids, ids + count);
        for (CEPROPID id : r.ids) {
            const PropertyDef* def = FindProperty(table_, id);
            if (!def) {
                r.slots.push_back(-1);
                continue;
            }
            auto it = std::find(r.properties.begin(), r.properties.end(), def);
            // For a property not yet in the list this is the index it gets when it is appended
            // below.
            r.slots.push_back(static_cast<int>(it - r.properties.begin()));
            if (it == r.properties.end()) r.properties.push_back(def);
        }
    }
    // Rows in the batch are laid out by the reader's columns, so a new column set needs a new
    // reader and makes the batch useless.
    if (!reader_ || reader_->Properties() != r.properties) {
        reader_ = std::make_unique<RecordReader>(table_, r.properties);
        batchStart_ = -1;
    }
    request_ = std::move(r);
    return request_;
}

Status DatabaseHandle::FetchBatch(StoreSession& session, const Request& request) {
    batchStart_ = position_;
    // Noted before the rows are read, so if the generation moves during the read, the batch counts
    // as stale on the next use.
    batchGeneration_ = session.Volume().Generation();
    const auto end = std::min<std::int64_t>(position_ + static_cast<std::int64_t>(RecordReader::kBatch),
                                            static_cast<std::int64_t>(order_.size()));
    Status s =
        reader_->ReadInto(session, std::span<const CEOID>(order_.data() + position_, end - position_), &rows_, &found_);
    if (!s) batchStart_ = -1;
    return s;
}

// The row handed back lies inside the batch and lasts only until the next fetch.
CEOID DatabaseHandle::Current(StoreSession& session, const Request& request, const std::vector<PropValue>** values,
                              Status* status) {
    *status = Status::Ok();
    if (!taken_) {
        *status = TakeRecordSet(session);
        if (!*status) return 0;
        position_ = 0;
    }
    if (position_ < 0 || position_ >= static_cast<std::int64_t>(order_.size())) {
        *status = Status::Error(ERROR_NO_MORE_ITEMS);
        return 0;
    }
    const CEOID oid = order_[static_cast<std::size_t>(position_)];
    // The batch serves only positions it covers: one that starts at 20 with 5 entries covers 20 to
    // 24. A changed volume generation also forces a new fetch.
    const bool usable = batchStart_ >= 0 && position_ >= batchStart_ &&
                        position_ < batchStart_ + static_cast<std::int64_t>(found_.size()) &&
                        batchGeneration_ == session.Volume().Generation();
    if (!usable) {
        *status = FetchBatch(session, request);
        if (!*status) return 0;
    }
    const auto at = static_cast<std::size_t>(position_ - batchStart_);
    if (!found_[at]) {
        // Deleted since the pass began.
        *status = Status::Error(ERROR_NOT_FOUND);
        return 0;
    }
    *values = &rows_[at];
    return oid;
}

void DatabaseHandle::AdvanceAfterRead() {
    // Stops one past the last record, where Current reports no more items.
    if (position_ < static_cast<std::int64_t>(order_.size())) ++position_;
}

}  // namespace pal::pim
