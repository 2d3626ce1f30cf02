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

Status DatabaseHandle::TakeRecordSet(StoreSession& session) {
    auto ids = OrderedRecordIds(session, table_, sort_);
    if (!ids) return ids.status();
    order_ = std::move(*ids);
    taken_ = true;
    batch_.clear();
    batchStart_ = -1;
    return Status::Ok();
}

CEOID DatabaseHandle::Seek(StoreSession& session, DWORD type, DWORD value, DWORD* index, Status* status) {
    *status = Status::Ok();
    if (type == CEDB_SEEK_BEGINNING || !taken_) {
        *status = TakeRecordSet(session);
        if (!*status) return 0;
        position_ = 0;
    }
    std::int64_t target;
    switch (type) {
        case CEDB_SEEK_BEGINNING:
            target = static_cast<std::int64_t>(value);
            break;
        case CEDB_SEEK_END:
            target = static_cast<std::int64_t>(order_.size()) - 1 - static_cast<std::int64_t>(value);
            break;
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
        default:
            *status = Status::Error(ERROR_INVALID_PARAMETER);
            return 0;
    }
    const auto count = static_cast<std::int64_t>(order_.size());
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

Status DatabaseHandle::FetchBatch(StoreSession& session, const std::vector<const PropertyDef*>& properties) {
    batch_.clear();
    batchProps_ = properties;
    batchStart_ = position_;
    batchGeneration_ = session.Volume().Generation();
    const auto end = std::min<std::int64_t>(position_ + static_cast<std::int64_t>(RecordReader::kBatch),
                                            static_cast<std::int64_t>(order_.size()));
    std::vector<CEOID> ids(order_.begin() + position_, order_.begin() + end);
    RecordReader reader(table_, properties);
    return reader.Read(session, ids, &batch_);
}

CEOID DatabaseHandle::Current(StoreSession& session, const std::vector<const PropertyDef*>& properties,
                              const std::vector<PropValue>** values, Status* status) {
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
    const bool usable = batchStart_ >= 0 && position_ >= batchStart_ &&
                        position_ < batchStart_ + static_cast<std::int64_t>(RecordReader::kBatch) &&
                        batchProps_ == properties && batchGeneration_ == session.Volume().Generation();
    if (!usable) {
        *status = FetchBatch(session, properties);
        if (!*status) return 0;
    }
    auto it = batch_.find(oid);
    if (it == batch_.end()) {
        // Deleted since the pass began.
        *status = Status::Error(ERROR_NOT_FOUND);
        return 0;
    }
    *values = &it->second;
    return oid;
}

void DatabaseHandle::AdvanceAfterRead() {
    if (position_ < static_cast<std::int64_t>(order_.size())) ++position_;
}

}  // namespace pal::pim
