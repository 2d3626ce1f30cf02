/*
 * Builds one SELECT over a table aliased "t" from a list of catalogue properties and decodes the
 * rows it yields. The constructor fixes the column list once: the object id is column 0 and
 * property i is column i + 1, an offset that the SQL and Decode must share. Read and ReadInto add
 * the same fixed-size IN list and bind ids to it, while ReadAll walks the whole table in id order.
 * All three return the query's status after the step loop, so rows decoded before a failure stay
 * in the caller's container.
 */
#include "pim/store/RecordReader.h"

#include <algorithm>

#include "pim/store/CategoryStore.h"
#include "pim/store/PimTime.h"

namespace pal::pim {

std::string PropertyExpression(const PropertyDef& def) {
    switch (def.storage) {
        case Storage::Column: return std::string("t.") + def.column;
        case Storage::Oid: return "t.oid";
        case Storage::Categories: return kCategoriesTextSql;
        case Storage::BodyText: return "t.body_text";
        case Storage::BodyBinary:
            // The blob when there is one, else the text (turned into its
            // stream form when decoded).
            return "coalesce(t.body_blob, t.body_text)";
        case Storage::IsRecurring: return "(t.rec_type IS NOT NULL)";
        // An appointment of 90 minutes has times 54000000000 apart, which gives 90 here. If either
        // time is NULL the result is NULL, and the property decodes as Missing.
        case Storage::Duration: return "((t.end_time - t.start_time) / 600000000)";
    }
    return "NULL";
}

// The table is kept by reference and the properties by pointer, so both must outlive the reader.
RecordReader::RecordReader(const TableDef& table, std::vector<const PropertyDef*> properties)
    : table_(table), properties_(std::move(properties)) {
    select_ = "SELECT t.oid";
    for (const PropertyDef* p : properties_) select_ += ", " + PropertyExpression(*p);
    select_ += std::string(" FROM ") + table_.table + " t";
}

// Decodes into the row's existing values, keeping the storage of their
// texts and blobs.
void RecordReader::Decode(const Query& q, std::vector<PropValue>* row) const {
    row->resize(properties_.size());
    for (std::size_t i = 0; i < properties_.size(); ++i) {
        const PropertyDef& p = *properties_[i];
        const int c = static_cast<int>(i + 1);
        PropValue& v = (*row)[i];
        v.number = 0;
        v.text.clear();
        v.blob.clear();
        v.present = !q.IsNull(c);
        switch (p.kind) {
            case ValueKind::Int:
            case ValueKind::Bool:
                if (v.present) v.number = q.Int(c);
                break;
            case ValueKind::Date:
                v.number = v.present ? q.Int(c) : NoDateTicks();
                // Set after the number has been chosen, so that a date never comes out as Missing.
                v.present = true;
                break;
            case ValueKind::Text:
                if (v.present) {
                    q.TextInto(c, &v.text);
                    // A stored empty text counts as Missing, just as NULL does.
                    v.present = !v.text.empty();
                }
                break;
            case ValueKind::Blob:
                // The coalesce may have yielded either column, and only the value's type in this
                // row tells which one it was.
                if (v.present && p.storage == Storage::BodyBinary && q.IsText(c)) {
                    v.blob = BodyStreamOfText(q.Text(c));
                } else if (v.present) {
                    q.BlobInto(c, &v.blob);
                }
                break;
        }
    }
}

std::string RecordReader::BatchSql() const {
    // One statement for every batch: unused places name no record.
    std::string sql = select_ + " WHERE t.oid IN (";
    for (std::size_t i = 0; i < kBatch; ++i) sql += i ? ", ?" + std::to_string(i + 1) : "?1";
    sql += ")";
    return sql;
}

Status RecordReader::ReadInto(StoreSession& session, std::span<const CEOID> oids,
                              std::vector<std::vector<PropValue>>* rows, std::vector<char>* found) const {
    // The rows only grow, so a short batch keeps the storage of the places past it. Those places,
    // and places with found 0, may still hold values of an earlier batch.
    rows->resize(std::max(rows->size(), oids.size()));
    found->assign(oids.size(), 0);
    Query q(session.Connection(), BatchSql());
    // Every place is bound each time: with 3 ids, places 4 to 64 get 0.
    for (std::size_t i = 0; i < kBatch; ++i) q.Bind(static_cast<int>(i + 1), i < oids.size() ? oids[i] : 0);
    while (q.Step()) {
        const auto oid = static_cast<CEOID>(q.Int(0));
        // The query sets no order, so each row is matched to its place by id. The ids should be
        // distinct, as the search stops at the first match.
        for (std::size_t i = 0; i < oids.size(); ++i) {
            if (oids[i] != oid) continue;
            Decode(q, &(*rows)[i]);
            (*found)[i] = 1;
            break;
        }
    }
    return q.status();
}

Status RecordReader::Read(StoreSession& session, std::span<const CEOID> oids,
                          std::unordered_map<CEOID, std::vector<PropValue>>* rows) const {
    Query q(session.Connection(), BatchSql());
    for (std::size_t i = 0; i < kBatch; ++i) q.Bind(static_cast<int>(i + 1), i < oids.size() ? oids[i] : 0);
    while (q.Step()) Decode(q, &(*rows)[static_cast<CEOID>(q.Int(0))]);
    return q.status();
}

Status RecordReader::ReadAll(StoreSession& session, std::vector<std::pair<CEOID, std::vector<PropValue>>>* rows) const {
    Query q(session.Connection(), select_ + " ORDER BY t.oid");
    while (q.Step()) {
        rows->emplace_back(static_cast<CEOID>(q.Int(0)), std::vector<PropValue>());
        Decode(q, &rows->back().second);
    }
    return q.status();
}

}  // namespace pal::pim
