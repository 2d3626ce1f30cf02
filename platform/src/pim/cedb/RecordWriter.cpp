/*
 * Carries out record writes and deletes, choosing the path by table: items go through an ItemDraft
 * or DeleteItem, categories and associations through SQL here. The SQL paths share one order:
 * begin a transaction, check against the stored rows, change them, touch the database's own
 * record, record a StoreChange, commit. An error returns before Commit, so the checks and the
 * change stand or fall together. Record 0 asks for a new record, whose id comes back from the
 * write.
 */
#include "pim/cedb/RecordWriter.h"

#include "pim/cedb/RecordPacker.h"
#include "pim/store/CategoryStore.h"
#include "pim/store/ItemDraft.h"

namespace pal::pim {

namespace {

Result<CEOID> WriteItem(StoreSession& session, const TableDef& table, CEOID record, WORD count,
                        const CEPROPVAL* values) {
    // Write sends categories and associations elsewhere, so a table that is neither appointments
    // nor tasks is taken as contacts here.
    ItemKind kind = ItemKind::Appointment;
    switch (table.id) {
        case TableId::Appointments: kind = ItemKind::Appointment; break;
        case TableId::Tasks: kind = ItemKind::Task; break;
        default: kind = ItemKind::Contact; break;
    }
    ItemDraft draft = ItemDraft::New(kind);
    if (record != 0) {
        ItemKind recordKind;
        // The id itself tells the item's kind. Without this check, a task's id passed with the
        // appointments table would load and change the task.
        if (!KindOfOid(record, &recordKind) || recordKind != kind) return Status::Error(ERROR_NOT_FOUND);
        auto loaded = ItemDraft::Load(session, record);
        if (!loaded) return loaded.status();
        draft = std::move(*loaded);
    }
    // Values go into the draft one by one and Save comes after the last, so a property the table
    // lacks, a type that does not fit or a value the draft refuses returns before anything is
    // saved.
    for (WORD i = 0; i < count; ++i) {
        const CEPROPVAL& v = values[i];
        const PropertyDef* def = FindProperty(table, v.propid);
        if (!def) return Status::Error(ERROR_INVALID_PARAMETER);
        Status s;
        if (v.wFlags & CEDB_PROPDELETE) {
            s = draft.Remove(v.propid);
        } else {
            PropValue value;
            if (!UnpackValue(v, *def, &value)) return Status::Error(ERROR_INVALID_PARAMETER);
            s = draft.Set(v.propid, value);
        }
        if (!s) return s;
    }
    Status s = draft.Save(session);
    if (!s) return s;
    return draft.Oid();
}

// A category record: its name (required for a new one) and flags; its id is
// the database's to give.
Result<CEOID> WriteCategory(StoreSession& session, CEOID record, WORD count, const CEPROPVAL* values) {
    const TableDef& table = Table(TableId::Categories);
    // An unset optional means the caller did not mention the property, which keeps the stored
    // value of an existing category. The values are checked before the transaction begins, so bad
    // input costs no database work.
    std::optional<std::u16string> name;
    std::optional<std::int64_t> flags;
    for (WORD i = 0; i < count; ++i) {
        const CEPROPVAL& v = values[i];
        const PropertyDef* def = FindProperty(table, v.propid);
        if (!def) return Status::Error(ERROR_INVALID_PARAMETER);
        if (def->id == PIMPR_CATEGORY_ID) continue;  // assigned, never written
        if (v.wFlags & CEDB_PROPDELETE) {
            // A category cannot be without a name, so deleting the name is refused, while deleting
            // the flags puts the catalog's default back.
            if (def->id == PIMPR_CATEGORY_NAME) return Status::Error(ERROR_INVALID_PARAMETER);
            flags = def->defaultValue;
            continue;
        }
        PropValue value;
        if (!UnpackValue(v, *def, &value)) return Status::Error(ERROR_INVALID_PARAMETER);
        if (def->id == PIMPR_CATEGORY_NAME) {
            if (!IsValidCategoryName(value.text)) return Status::Error(ERROR_INVALID_PARAMETER);
            name = value.text;
        } else {
            flags = value.number;
        }
    }
    if (record == 0 && !name) return Status::Error(ERROR_INVALID_PARAMETER);
    WriteTransaction transaction(session);
    Status s = transaction.Begin();
    if (!s) return s;
    if (name) {
        // Names are compared by their key, not by their spelling. The record's own row is left
        // out, so a category can be written again under the name it has; for a new one, record is
        // 0.
        Query same(session.Connection(), "SELECT oid FROM categories WHERE name_key = ?1 AND oid <> ?2");
        same.BindText(1, CategoryNameKey(*name)).Bind(2, record);
        if (same.Step()) return Status::Error(ERROR_ALREADY_EXISTS);
        // Step gives false both for no row and for a failed query, and the status tells them
        // apart. Without this test a failed lookup would pass as a free name.
        if (!same.status()) return same.status();
    }
    CEOID oid = record;
    if (record == 0) {
        auto serial = AllocateSerial(session);
        if (!serial) return serial.status();
        oid = *serial;
        Query insert(session.Connection(),
                     "INSERT INTO categories(oid, name, name_key, flags) VALUES (?1, ?2, ?3, ?4)");
        // A new category written without flags gets 1.
        s = insert.Bind(1, oid).BindText(2, *name).BindText(3, CategoryNameKey(*name)).Bind(4, flags.value_or(1)).Run();
        if (!s) return s;
    } else {
        if (name) {
            Query update(session.Connection(), "UPDATE categories SET name = ?2, name_key = ?3 WHERE oid = ?1");
            s = update.Bind(1, oid).BindText(2, *name).BindText(3, CategoryNameKey(*name)).Run();
            if (!s) return s;
            // An UPDATE that matches no row is not an error in SQL, so the count of changed rows
            // shows that the record does not exist.
            if (update.Changes() == 0) return Status::Error(ERROR_NOT_FOUND);
        }
        if (flags) {
            Query update(session.Connection(), "UPDATE categories SET flags = ?2 WHERE oid = ?1");
            s = update.Bind(1, oid).Bind(2, *flags).Run();
            if (!s) return s;
            if (update.Changes() == 0) return Status::Error(ERROR_NOT_FOUND);
        }
    }
    s = TouchDatabase(session, table.databaseOid);
    if (!s) return s;
    // The change is recorded inside the transaction, before Commit, with the kind of change taken
    // from whether the caller passed record 0.
    transaction.Record(StoreChange{record == 0 ? ChangeType::Created : ChangeType::Changed, TableId::Categories, oid});
    s = transaction.Commit();
    if (!s) return s;
    return oid;
}

// An association record: a category that exists and an item that exists,
// named by its object id; each pair once. A new association comes after the
// item's other categories.
Result<CEOID> WriteAssociation(StoreSession& session, CEOID record, WORD count, const CEPROPVAL* values) {
    const TableDef& table = Table(TableId::CategoryItems);
    std::optional<std::int64_t> category;
    std::optional<std::int64_t> item;
    for (WORD i = 0; i < count; ++i) {
        const CEPROPVAL& v = values[i];
        const PropertyDef* def = FindProperty(table, v.propid);
        // Both ends of an association are required, so neither can be deleted from it; the whole
        // record has to be deleted instead.
        if (!def || (v.wFlags & CEDB_PROPDELETE)) return Status::Error(ERROR_INVALID_PARAMETER);
        PropValue value;
        if (!UnpackValue(v, *def, &value)) return Status::Error(ERROR_INVALID_PARAMETER);
        // An object id may arrive as a signed number. The cast brings it back into the unsigned
        // range the ids are compared in: -2147483647 becomes 2147483649.
        const std::int64_t id = static_cast<std::uint32_t>(value.number);
        if (def->id == PIMPR_CATEGORYASSOC_CATEGORY)
            category = id;
        else
            item = id;
    }
    WriteTransaction transaction(session);
    Status s = transaction.Begin();
    if (!s) return s;
    // A write to an existing association may name just one end; the other is taken from the stored
    // row. This read is in the transaction, so the pair checked below is the pair that gets
    // written.
    if (record != 0) {
        Query current(session.Connection(), "SELECT category_oid, item_oid FROM category_items WHERE oid = ?1");
        current.Bind(1, record);
        if (!current.Step()) return current.status().ok() ? Status::Error(ERROR_NOT_FOUND) : current.status();
        if (!category) category = current.Int(0);
        if (!item) item = current.Int(1);
    }
    // After the fill-in above, this can fail only for a new association that names fewer than both
    // ends.
    if (!category || !item) return Status::Error(ERROR_INVALID_PARAMETER);
    {
        Query known(session.Connection(), "SELECT 1 FROM categories WHERE oid = ?1");
        known.Bind(1, *category);
        // No row means the caller named a category that does not exist, which is a bad parameter;
        // a failed query keeps its own status.
        if (!known.Step()) return known.status().ok() ? Status::Error(ERROR_INVALID_PARAMETER) : known.status();
    }
    auto exists = ItemExists(session, static_cast<CEOID>(*item));
    if (!exists) return exists.status();
    if (!*exists) return Status::Error(ERROR_INVALID_PARAMETER);
    {
        // Looks for the same pair under another record id. Leaving out the record itself lets an
        // unchanged association be written again.
        Query same(session.Connection(),
                   "SELECT 1 FROM category_items WHERE category_oid = ?1 AND item_oid = ?2 AND oid <> ?3");
        same.Bind(1, *category).Bind(2, *item).Bind(3, record);
        if (same.Step()) return Status::Error(ERROR_ALREADY_EXISTS);
        if (!same.status()) return same.status();
    }
    CEOID oid = record;
    if (record == 0) {
        auto serial = AllocateSerial(session);
        if (!serial) return serial.status();
        oid = *serial;
        // The position is one past the item's highest, and coalesce makes it 0 for the first
        // category. An item with positions 0 and 2 gets 3, so a gap is not filled.
        Query insert(session.Connection(),
                     "INSERT INTO category_items(oid, category_oid, item_oid, position) VALUES (?1, ?2, ?3, "
                     "(SELECT coalesce(max(position), -1) + 1 FROM category_items WHERE item_oid = ?3))");
        s = insert.Bind(1, oid).Bind(2, *category).Bind(3, *item).Run();
    } else {
        Query update(session.Connection(), "UPDATE category_items SET category_oid = ?2, item_oid = ?3 WHERE oid = ?1");
        s = update.Bind(1, oid).Bind(2, *category).Bind(3, *item).Run();
    }
    if (!s) return s;
    s = TouchDatabase(session, table.databaseOid);
    if (!s) return s;
    transaction.Record(
        StoreChange{record == 0 ? ChangeType::Created : ChangeType::Changed, TableId::CategoryItems, oid});
    s = transaction.Commit();
    if (!s) return s;
    return oid;
}

}  // namespace

Result<CEOID> RecordWriter::Write(StoreSession& session, const TableDef& table, CEOID record, WORD count,
                                  const CEPROPVAL* values) {
    // A null array is allowed with a count of 0, where the loops do not touch it.
    if (count > 0 && !values) return Status::Error(ERROR_INVALID_PARAMETER);
    switch (table.id) {
        case TableId::Categories: return WriteCategory(session, record, count, values);
        case TableId::CategoryItems: return WriteAssociation(session, record, count, values);
        default: return WriteItem(session, table, record, count, values);
    }
}

Status RecordWriter::Delete(StoreSession& session, const TableDef& table, CEOID record) {
    switch (table.id) {
        case TableId::Categories: {
            WriteTransaction transaction(session);
            Status s = transaction.Begin();
            if (!s) return s;
            // Checked and deleted in one transaction: an item that takes the
            // category meanwhile keeps it.
            Query used(session.Connection(), "SELECT 1 FROM category_items WHERE category_oid = ?1 LIMIT 1");
            used.Bind(1, record);
            // A category that an item still uses is not deleted; the caller gets a sharing
            // violation and the associations stay as they are.
            if (used.Step()) return Status::Error(ERROR_SHARING_VIOLATION);
            if (!used.status()) return used.status();
            Query del(session.Connection(), "DELETE FROM categories WHERE oid = ?1");
            s = del.Bind(1, record).Run();
            if (!s) return s;
            if (del.Changes() == 0) return Status::Error(ERROR_NOT_FOUND);
            s = TouchDatabase(session, table.databaseOid);
            if (!s) return s;
            transaction.Record(StoreChange{ChangeType::Deleted, TableId::Categories, record});
            return transaction.Commit();
        }
        case TableId::CategoryItems: {
            WriteTransaction transaction(session);
            Status s = transaction.Begin();
            if (!s) return s;
            Query del(session.Connection(), "DELETE FROM category_items WHERE oid = ?1");
            s = del.Bind(1, record).Run();
            if (!s) return s;
            // Deleting an id that is not there is reported as not found, and the return comes
            // before the database is touched or a change recorded.
            if (del.Changes() == 0) return Status::Error(ERROR_NOT_FOUND);
            s = TouchDatabase(session, table.databaseOid);
            if (!s) return s;
            transaction.Record(StoreChange{ChangeType::Deleted, TableId::CategoryItems, record});
            return transaction.Commit();
        }
        default: {
            ItemKind kind;
            // The id must be an item's and of this table's kind, so an id from another table
            // cannot delete a record through the wrong database.
            if (!KindOfOid(record, &kind) || TableOf(kind) != table.id) return Status::Error(ERROR_NOT_FOUND);
            return DeleteItem(session, record);
        }
    }
}

// An item's table follows from its id, so one existence check is enough. Category and association
// ids both come from AllocateSerial and do not tell their table, so the two tables are asked in
// turn. The pointer returned is to the catalog's entry.
Result<const TableDef*> TableOfRecord(StoreSession& session, CEOID record) {
    ItemKind kind;
    if (KindOfOid(record, &kind)) {
        auto exists = ItemExists(session, record);
        if (!exists) return exists.status();
        if (*exists) return &Table(TableOf(kind));
        return Status::Error(ERROR_NOT_FOUND);
    }
    for (TableId id : {TableId::Categories, TableId::CategoryItems}) {
        const TableDef& t = Table(id);
        // A table name cannot be a bound parameter, so it is joined into the text from the
        // catalog; the id is bound.
        Query q(session.Connection(), std::string("SELECT 1 FROM ") + t.table + " WHERE oid = ?1");
        q.Bind(1, record);
        if (q.Step()) return &t;
        if (!q.status()) return q.status();
    }
    return Status::Error(ERROR_NOT_FOUND);
}

}  // namespace pal::pim
