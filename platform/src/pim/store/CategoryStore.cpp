/*
 * Keeps category names and their links to PIM items, and turns lists of names into comma-separated
 * text and back. Text is split and checked first; each name is then found or created in
 * categories, and category_items links it to the item with a position that keeps the order. Names
 * are compared without regard to case, through an upper-case key stored beside the name. The
 * writing methods work in the caller's session and leave the commit to the caller.
 */
#include "pim/store/CategoryStore.h"

#include <algorithm>

#include "platform/crt.h"

namespace pal::pim {

// A subquery for a larger SELECT in which the item's table has the alias t. The inner SELECT sorts
// by position before the names are joined, with the same separator as JoinCategories. An item
// without categories gives NULL, not an empty text.
const char* const kCategoriesTextSql =
    "(SELECT group_concat(name, ', ') FROM (SELECT c.name AS name FROM category_items a "
    "JOIN categories c ON c.oid = a.category_oid WHERE a.item_oid = t.oid ORDER BY a.position))";

namespace {

// Must fold case as CategoryNameKey does, so that names dropped as repeats here are the ones that
// share a key in the table.
bool SameName(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (towupper(a[i]) != towupper(b[i])) return false;
    }
    return true;
}

}  // namespace

// Splits at commas, skips one space after each, and drops empty names and repeats, so "Work, Home,
// work" gives Work and Home. A comma right after a separator belongs to the next name: "A,,B"
// gives "A" and ",B", which IsValidCategoryName then refuses. A comma at the very start of the
// text does separate, and the empty name before it is dropped.
std::vector<std::u16string> SplitCategories(std::u16string_view text) {
    std::vector<std::u16string> raw;
    std::size_t nameStart = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != u',' || (i == nameStart && nameStart != 0)) {
            ++i;
            continue;
        }
        raw.emplace_back(text.substr(nameStart, i - nameStart));
        nameStart = i + 1;
        if (nameStart < text.size() && text[nameStart] == u' ') ++nameStart;
        // The first character of a name is never a separator.
        i = nameStart + 1;
    }
    if (nameStart <= text.size()) raw.emplace_back(text.substr(std::min(nameStart, text.size())));
    std::vector<std::u16string> names;
    for (auto& name : raw) {
        if (name.empty()) continue;
        // The first spelling wins and the order of first appearance is kept.
        bool repeated =
            std::any_of(names.begin(), names.end(), [&](const std::u16string& n) { return SameName(n, name); });
        if (!repeated) names.push_back(std::move(name));
    }
    return names;
}

std::u16string JoinCategories(const std::vector<std::u16string>& names) {
    std::u16string text;
    for (const auto& name : names) {
        if (!text.empty()) text += u", ";
        text += name;
    }
    return text;
}

// The key is stored and used for lookup and sorting, so a change to this mapping would leave
// existing rows unmatched.
std::u16string CategoryNameKey(std::u16string_view name) {
    std::u16string key(name);
    for (char16_t& c : key) c = towupper(c);
    return key;
}

// A valid name survives being joined and split again: a comma would cut it in two, and a space at
// its front could be taken for part of the separator. Control characters are refused as well.
bool IsValidCategoryName(std::u16string_view name) {
    if (name.empty() || name.size() > static_cast<std::size_t>(PIM_CATEGORY_NAME_MAX)) return false;
    if (name.front() == u' ' || name.back() == u' ') return false;
    for (char16_t c : name) {
        if (c == u',' || c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

// Names is written only on success. Empty text is valid and gives an empty list.
Status ValidateCategoriesText(std::u16string_view text, std::vector<std::u16string>* names) {
    if (text.size() > kMaxCategoriesLength) return Status::Error(ERROR_INVALID_PARAMETER);
    std::vector<std::u16string> split = SplitCategories(text);
    for (const auto& name : split) {
        if (!IsValidCategoryName(name)) return Status::Error(ERROR_INVALID_PARAMETER);
    }
    *names = std::move(split);
    return Status::Ok();
}

Result<CEOID> CategoryStore::FindOrCreate(StoreSession& session, WriteTransaction& transaction,
                                          std::u16string_view name) {
    if (!IsValidCategoryName(name)) return Status::Error(ERROR_INVALID_PARAMETER);
    {
        Query find(session.Connection(), "SELECT oid FROM categories WHERE name_key = ?1");
        // Looking up by key means "work" finds an existing "Work", whose spelling stays.
        find.BindText(1, CategoryNameKey(name));
        if (find.Step()) return static_cast<CEOID>(find.Int(0));
        // No row and a failed query both end Step; only a clean miss may go on to create the
        // category.
        if (!find.status()) return find.status();
    }
    auto serial = AllocateSerial(session);
    if (!serial) return serial.status();
    Query insert(session.Connection(), "INSERT INTO categories(oid, name, name_key, flags) VALUES (?1, ?2, ?3, 1)");
    insert.Bind(1, *serial).BindText(2, name).BindText(3, CategoryNameKey(name));
    Status s = insert.Run();
    if (!s) return s;
    transaction.Record(StoreChange{ChangeType::Created, TableId::Categories, *serial});
    return *serial;
}

// Makes the item's links match names, in that order; an empty list removes them all. With links to
// A and B and the names B and C, A's link is deleted, B's keeps its record and moves to position
// 0, and C gets a new one at position 1. Categories left without items stay in the table. An error
// can leave part of the work done, so the caller must not commit then.
Status CategoryStore::SetItemCategories(StoreSession& session, WriteTransaction& transaction, CEOID item,
                                        const std::vector<std::u16string>& names) {
    std::vector<CEOID> ids;
    for (const auto& name : names) {
        auto id = FindOrCreate(session, transaction, name);
        if (!id) return id.status();
        // Names that differ only in case lead to the same id and must not link the item twice.
        if (std::find(ids.begin(), ids.end(), *id) == ids.end()) ids.push_back(*id);
    }
    // Keep the associations that stay (their record ids), drop the others.
    std::vector<std::pair<CEOID, CEOID>> existing;  // category -> association record
    {
        // The links are read in full before any is changed, so the query is closed when the
        // deletes begin.
        Query q(session.Connection(), "SELECT category_oid, oid FROM category_items WHERE item_oid = ?1");
        q.Bind(1, item);
        while (q.Step()) existing.emplace_back(static_cast<CEOID>(q.Int(0)), static_cast<CEOID>(q.Int(1)));
        if (!q.status()) return q.status();
    }
    for (const auto& [category, record] : existing) {
        if (std::find(ids.begin(), ids.end(), category) != ids.end()) continue;
        Query del(session.Connection(), "DELETE FROM category_items WHERE oid = ?1");
        Status s = del.Bind(1, record).Run();
        if (!s) return s;
        transaction.Record(StoreChange{ChangeType::Deleted, TableId::CategoryItems, record});
    }
    for (std::size_t position = 0; position < ids.size(); ++position) {
        auto it =
            std::find_if(existing.begin(), existing.end(), [&](const auto& e) { return e.first == ids[position]; });
        if (it != existing.end()) {
            // A moved link is updated without recording a change; only links created or deleted
            // are recorded.
            Query move(session.Connection(), "UPDATE category_items SET position = ?2 WHERE oid = ?1");
            Status s = move.Bind(1, it->second).Bind(2, static_cast<std::int64_t>(position)).Run();
            if (!s) return s;
            continue;
        }
        auto serial = AllocateSerial(session);
        if (!serial) return serial.status();
        Query add(session.Connection(),
                  "INSERT INTO category_items(oid, category_oid, item_oid, position) VALUES (?1, ?2, ?3, ?4)");
        add.Bind(1, *serial).Bind(2, ids[position]).Bind(3, item).Bind(4, static_cast<std::int64_t>(position));
        Status s = add.Run();
        if (!s) return s;
        transaction.Record(StoreChange{ChangeType::Created, TableId::CategoryItems, *serial});
    }
    return Status::Ok();
}

// Takes no transaction and records no changes, unlike SetItemCategories. The categories themselves
// stay.
Status CategoryStore::RemoveItem(StoreSession& session, CEOID item) {
    Query del(session.Connection(), "DELETE FROM category_items WHERE item_oid = ?1");
    return del.Bind(1, item).Run();
}

Result<std::vector<std::u16string>> CategoryStore::ItemCategories(StoreSession& session, CEOID item) {
    Query q(session.Connection(),
            "SELECT c.name FROM category_items a JOIN categories c ON c.oid = a.category_oid "
            "WHERE a.item_oid = ?1 ORDER BY a.position");
    q.Bind(1, item);
    std::vector<std::u16string> names;
    while (q.Step()) names.push_back(q.Text(0));
    if (!q.status()) return q.status();
    return names;
}

Result<std::vector<std::u16string>> CategoryStore::NamesUsedBy(StoreSession& session, TableId table) {
    // A table other than Appointments or Contacts is treated as tasks.
    const CEOID bits = table == TableId::Appointments ? kAppointmentBits
                       : table == TableId::Contacts   ? kContactBits
                                                      : kTaskBits;
    // Items of one kind are the object ids from its bits to the next kind's.
    Query q(session.Connection(),
            "SELECT DISTINCT c.name, c.name_key FROM categories c JOIN category_items a ON a.category_oid = c.oid "
            "WHERE a.item_oid >= ?1 AND a.item_oid <= ?2 ORDER BY c.name_key");
    // The sum is made in 64 bits, so the upper bound cannot wrap in the 32 bits of an object id.
    q.Bind(1, bits).Bind(2, static_cast<std::int64_t>(bits) + kMaxSerial);
    std::vector<std::u16string> names;
    while (q.Step()) names.push_back(q.Text(0));
    if (!q.status()) return q.status();
    return names;
}

// Includes categories that no item uses, which NamesUsedBy leaves out.
Result<std::vector<std::u16string>> CategoryStore::AllNames(StoreSession& session) {
    Query q(session.Connection(), "SELECT name FROM categories ORDER BY name_key");
    std::vector<std::u16string> names;
    while (q.Step()) names.push_back(q.Text(0));
    if (!q.status()) return q.status();
    return names;
}

}  // namespace pal::pim
