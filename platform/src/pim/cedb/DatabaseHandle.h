// An open record database (the object behind a CeOpenDatabaseInSession
// handle): its table, its record order, its seek position and the records of
// the current pass.
//
// The record set of a pass is taken when the position is first needed and
// at every seek to the beginning; records read on that pass are fetched in
// batches, so a long walk costs few queries. A batch is fetched again when
// this process has committed anything since, so a reader always sees its own
// thread's writes.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "kernel/HandleTable.h"
#include "pim/store/PropValue.h"
#include "pim/store/PropertyCatalog.h"
#include "pim/store/SortOrder.h"

namespace pal::pim {

class DatabaseHandle : public KernelObject {
public:
    DatabaseHandle(const TableDef& table, std::vector<SortKey> sort, bool autoIncrement);
    ~DatabaseHandle() override;

    const TableDef& Table() const { return table_; }
    std::mutex& Lock() { return lock_; }

    // Seeks (CeSeekDatabaseEx); 0 when no record is there.
    CEOID Seek(StoreSession& session, DWORD type, DWORD value, DWORD* index, Status* status);
    // The record at the position (0 when there is none) and its values of
    // `properties`, read from the current batch. *gone when it was deleted.
    CEOID Current(StoreSession& session, const std::vector<const PropertyDef*>& properties,
                  const std::vector<PropValue>** values, Status* status);
    void AdvanceAfterRead();
    bool AutoIncrement() const { return autoIncrement_; }

    // Notifications asked for at open.
    void SetNotifyRequest(const CENOTIFYREQUEST& request);

private:
    Status TakeRecordSet(StoreSession& session);
    Status FetchBatch(StoreSession& session, const std::vector<const PropertyDef*>& properties);

    const TableDef& table_;
    std::vector<SortKey> sort_;
    bool autoIncrement_;
    std::mutex lock_;
    // The pass: the record ids in order, and the position in them (-1 before
    // the first record, order_.size() after the last).
    bool taken_ = false;
    std::vector<CEOID> order_;
    std::int64_t position_ = 0;
    // The current batch: the values of `batchProps_` for the records of
    // order_[batchStart_ ...], as read at volume generation batchGeneration_.
    std::vector<const PropertyDef*> batchProps_;
    std::int64_t batchStart_ = -1;
    std::uint64_t batchGeneration_ = 0;
    std::unordered_map<CEOID, std::vector<PropValue>> batch_;
    std::uint64_t notifyId_ = 0;  // the registered request, 0 for none
};

}  // namespace pal::pim
