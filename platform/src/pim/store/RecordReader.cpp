#include "pim/store/RecordReader.h"

#include "pim/store/CategoryStore.h"
#include "pim/store/PimTime.h"

namespace pal::pim {

std::string PropertyExpression(const PropertyDef& def) {
    switch (def.storage) {
        case Storage::Column:
            return std::string("t.") + def.column;
        case Storage::Oid:
            return "t.oid";
        case Storage::Categories:
            return kCategoriesTextSql;
        case Storage::BodyText:
            return "t.body_text";
        case Storage::BodyBinary:
            // The blob when there is one, else the text (turned into its
            // stream form when decoded).
            return "coalesce(t.body_blob, t.body_text)";
        case Storage::IsRecurring:
            return "(t.rec_type IS NOT NULL)";
        case Storage::Duration:
            return "((t.end_time - t.start_time) / 600000000)";
    }
    return "NULL";
}

RecordReader::RecordReader(const TableDef& table, std::vector<const PropertyDef*> properties)
    : table_(table), properties_(std::move(properties)) {
    select_ = "SELECT t.oid";
    for (const PropertyDef* p : properties_) select_ += ", " + PropertyExpression(*p);
    select_ += std::string(" FROM ") + table_.table + " t";
}

void RecordReader::Decode(const Query& q, std::vector<PropValue>* row) const {
    row->clear();
    row->reserve(properties_.size());
    for (std::size_t i = 0; i < properties_.size(); ++i) {
        const PropertyDef& p = *properties_[i];
        const int c = static_cast<int>(i + 1);
        switch (p.kind) {
            case ValueKind::Int:
            case ValueKind::Bool:
                row->push_back(q.IsNull(c) ? PropValue::Missing() : PropValue::Number(q.Int(c)));
                break;
            case ValueKind::Date:
                row->push_back(PropValue::Number(q.IsNull(c) ? NoDateTicks() : q.Int(c)));
                break;
            case ValueKind::Text:
                row->push_back(q.IsNull(c) ? PropValue::Missing() : PropValue::Text(q.Text(c)));
                break;
            case ValueKind::Blob:
                if (q.IsNull(c)) {
                    row->push_back(PropValue::Missing());
                } else if (p.storage == Storage::BodyBinary && q.IsText(c)) {
                    row->push_back(PropValue::Blob(BodyStreamOfText(q.Text(c))));
                } else {
                    row->push_back(PropValue::Blob(q.Blob(c)));
                }
                break;
        }
    }
}

Status RecordReader::Read(StoreSession& session, std::span<const CEOID> oids,
                          std::unordered_map<CEOID, std::vector<PropValue>>* rows) const {
    // One statement for every batch: unused places name no record.
    std::string sql = select_ + " WHERE t.oid IN (";
    for (std::size_t i = 0; i < kBatch; ++i) sql += i ? ", ?" + std::to_string(i + 1) : "?1";
    sql += ")";
    Query q(session.Connection(), sql);
    for (std::size_t i = 0; i < kBatch; ++i) q.Bind(static_cast<int>(i + 1), i < oids.size() ? oids[i] : 0);
    while (q.Step()) Decode(q, &(*rows)[static_cast<CEOID>(q.Int(0))]);
    return q.status();
}

Status RecordReader::ReadAll(StoreSession& session,
                             std::vector<std::pair<CEOID, std::vector<PropValue>>>* rows) const {
    Query q(session.Connection(), select_ + " ORDER BY t.oid");
    while (q.Step()) {
        rows->emplace_back(static_cast<CEOID>(q.Int(0)), std::vector<PropValue>());
        Decode(q, &rows->back().second);
    }
    return q.status();
}

}  // namespace pal::pim
