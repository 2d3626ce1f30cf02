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
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "kernel/HandleTable.h"
#include "pim/store/PropValue.h"
#include "pim/store/PropertyCatalog.h"
#include "pim/store/RecordReader.h"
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
    // What a read asks for: the properties asked (all of the table's for
    // null ids), each asked id's place among them (-1: the records cannot
    // have it). Kept while the same ids are asked again.
    struct Request {
        bool all = false;
        std::vector<CEPROPID> ids;
        std::vector<const PropertyDef*> properties;
        std::vector<int> slots;
    };
    const Request& Resolve(const CEPROPID* ids, WORD count);

    // The record at the position (0 when there is none) and its values of the
    // request's properties, read from the current batch (ERROR_NOT_FOUND for
    // a record deleted since the pass began).
    CEOID Current(StoreSession& session, const Request& request, const std::vector<PropValue>** values, Status* status);
    void AdvanceAfterRead();
    bool AutoIncrement() const { return autoIncrement_; }

    // Notifications asked for at open.
    void SetNotifyRequest(const CENOTIFYREQUEST& request);

private:
    Status TakeRecordSet(StoreSession& session);
    Status FetchBatch(StoreSession& session, const Request& request);

    const TableDef& table_;
    std::vector<SortKey> sort_;
    bool autoIncrement_;
    std::mutex lock_;
    // The pass: the record ids in order, and the position in them (-1 before
    // the first record, order_.size() after the last).
    bool taken_ = false;
    std::vector<CEOID> order_;
    std::int64_t position_ = 0;
    Request request_;
    // The current batch: the values of reader_'s properties for the records
    // of order_[batchStart_ ...] (rows_[i] for order_[batchStart_ + i], when
    // found_[i]), as read at volume generation batchGeneration_.
    std::unique_ptr<RecordReader> reader_;
    std::int64_t batchStart_ = -1;
    std::uint64_t batchGeneration_ = 0;
    std::vector<std::vector<PropValue>> rows_;
    std::vector<char> found_;
    std::uint64_t notifyId_ = 0;  // the registered request, 0 for none
};

}  // namespace pal::pim
