// The catalogue of the PIM store: the tables of the volume, and for each the
// properties its records have, how each is kept (a column of the table, or a
// value the store computes), its value type, its limits and its name in the
// object model (the name that Restrict, Sort and the JSON files use).
//
// Both faces read and write properties through this one catalogue, which is
// what makes a property id mean the same value on both.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/cedb.h"

namespace pal::pim {

enum class ItemKind : std::uint8_t { Appointment = 1, Contact = 2, Task = 3 };

// The tables of the volume that the record databases show.
enum class TableId : std::uint8_t { Appointments, Tasks, Contacts, Categories, CategoryItems };

// Object ids: an item's kind is in its top two bits; the rest counts from
// the volume's one counter, so ids are never reused.
constexpr CEOID kAppointmentBits = 0x40000000u;
constexpr CEOID kContactBits = 0x80000000u;
constexpr CEOID kTaskBits = 0xC0000000u;
constexpr CEOID kKindMask = 0xC0000000u;
constexpr CEOID kMaxSerial = 0x3FFFFFFFu;

// The object model's default folders.
constexpr int kFolderCalendar = 9;
constexpr int kFolderContacts = 10;
constexpr int kFolderTasks = 13;

CEOID KindBits(ItemKind kind);
int FolderOf(ItemKind kind);
// The kind an object id names, or nothing (a category, an association...).
bool KindOfOid(CEOID oid, ItemKind* kind);
TableId TableOf(ItemKind kind);

// How a property is kept.
enum class Storage : std::uint8_t {
    Column,       // a column of the table
    Oid,          // the record's object id
    Categories,   // the item's category names, joined with ", "
    BodyText,     // the notes as text (body_text)
    BodyBinary,   // the notes as a stream (body_blob, or the text's stream form)
    IsRecurring,  // whether a recurrence pattern is set
    Duration,     // end - start, in minutes
};

enum class ValueKind : std::uint8_t { Int, Bool, Date, Text, Blob };

struct PropertyDef {
    CEPROPID id;
    const char* column;  // the column (Storage::Column), else null
    Storage storage;
    ValueKind kind;
    std::u16string_view name;   // the object model's name; empty when it has none
    std::int64_t defaultValue;  // Int and Bool columns: the value of a new record
    std::uint32_t maxLength;    // Text: characters; Blob: bytes; 0: no limit of its own
    bool readOnly;              // computed by the store, never written
};

struct TableDef {
    TableId id;
    const char* table;
    std::u16string_view databaseName;  // its record database in "pim.vol"
    CEOID databaseOid;
    DWORD databaseType;
    std::span<const PropertyDef> properties;
};

const TableDef& Table(TableId id);
std::span<const TableDef> Tables();
const TableDef* TableByDatabaseName(std::u16string_view name);  // ignoring case
const TableDef* TableByDatabaseOid(CEOID oid);

const PropertyDef* FindProperty(const TableDef& table, CEPROPID id);
// By the object model's name, ignoring case ("Start", "FileAs").
const PropertyDef* FindPropertyByName(const TableDef& table, std::u16string_view name);

ValueKind KindOfType(WORD cevt, bool* known);

constexpr std::uint32_t kMaxTextLength = 1023;        // subjects, locations, contact fields
constexpr std::uint32_t kMaxCategoriesLength = 1023;  // an item's categories text
constexpr std::uint32_t kMaxBodyLength = 1u << 20;    // notes, in characters
constexpr std::uint32_t kMaxBlobBytes = 8u << 20;     // pictures and binary notes

}  // namespace pal::pim
