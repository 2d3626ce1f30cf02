/*
 * Turns the PIM store into one JSON document and back, and deletes items by object id. An import
 * checks size, syntax and top-level keys, then runs inside one write transaction: categories,
 * contacts, tasks, appointments and calls, in that order whatever the document's own order. The
 * reading helpers return false on the first problem, after leaving its path and message in a
 * shared Import object, and that text becomes the result's error. Each item is built as a draft,
 * saved, and only then given its recurrence exceptions, since these are stored against the saved
 * object id. The export walks the same property tables and leaves out what the import refuses to
 * set, so both sides must change together.
 */
#include "pim/exchange/PimExchange.h"

#include <nlohmann/json.hpp>

#include <optional>

#include "device/DeviceClock.h"
#include "pim/exchange/Base64.h"
#include "pim/store/CallLogStore.h"
#include "pim/store/CategoryStore.h"
#include "pim/store/ItemDraft.h"
#include "pim/store/PimTime.h"
#include "runtime/Utf.h"

namespace pal::pim {

namespace {

using nlohmann::json;

// Where an import is, for its error message: "appointments[2].RecurrencePattern".
class Import {
public:
    // Keeps only a reference, so the session must outlive this object.
    explicit Import(StoreSession& session) : session_(session) {}

    // Records the first failure and ignores later ones, so an outer caller cannot replace the
    // precise path found deeper down. The return value is always false, which lets a helper write
    // "return in.Fail(...)" as its last step.
    bool Fail(const std::string& path, const std::string& what) {
        if (error_.empty()) error_ = path + ": " + what;
        return false;
    }
    const std::string& Error() const { return error_; }
    StoreSession& Session() { return session_; }

private:
    StoreSession& session_;
    // Empty means that nothing has failed yet; Fail relies on this to keep the first message.
    std::string error_;
};

std::string Utf8(std::u16string_view text) { return ToUtf8(text); }

// Words a store error so that it reads well after a path and a colon. Call it only with a failed
// status: a success would fall into the default case and be described as a refusal.
std::string DescribeStoreRefusal(Status s) {
    switch (s.error()) {
        case ERROR_ACCESS_DENIED: return "is kept by the store and cannot be set";
        case ERROR_INVALID_PARAMETER: return "value out of range, too long, or not a valid name";
        default: return "refused by the store (error " + std::to_string(s.error()) + ")";
    }
}

// Null and a date at or beyond NoDateTicks() both succeed and give a missing value, so a caller
// that needs a real date must test present before it uses number. On failure the output is left
// untouched.
bool ReadDate(Import& in, const json& v, const std::string& path, PropValue* out) {
    if (v.is_null()) {
        *out = PropValue::Missing();
        return true;
    }
    if (!v.is_string()) return in.Fail(path, "expected a date (\"YYYY-MM-DD\" or \"YYYY-MM-DDTHH:MM[:SS]\") or null");
    auto ticks = ParseIsoLocal(v.get<std::string>());
    if (!ticks)
        return in.Fail(path, "not a date: \"" + v.get<std::string>() + "\" (YYYY-MM-DD or YYYY-MM-DDTHH:MM[:SS])");
    *out = *ticks >= NoDateTicks() ? PropValue::Missing() : PropValue::Number(*ticks);
    return true;
}

// The kind in the property table decides which JSON type is accepted, with no conversion between
// types: "5" or 5.0 is refused for an Int, and 1 is refused for a Bool. Null is accepted only for
// a Date, through ReadDate. The path serves only for the error message.
bool ReadValue(Import& in, const json& v, const PropertyDef& def, const std::string& path, PropValue* out) {
    switch (def.kind) {
        case ValueKind::Text:
            if (!v.is_string()) return in.Fail(path, "expected a text");
            *out = PropValue::Text(FromUtf8(v.get<std::string>()));
            return true;
        case ValueKind::Int:
            if (!v.is_number_integer()) return in.Fail(path, "expected a whole number");
            // The value must fit in 32 unsigned bits: 4294967295 passes, while 4294967296 and -1
            // are refused. The parser holds non-negative integers as unsigned and negative ones as
            // signed, so each is compared in its own type.
            if (v.is_number_unsigned() ? v.get<std::uint64_t>() > 0xFFFFFFFFull
                                       : (v.get<std::int64_t>() < 0 || v.get<std::int64_t>() > 0xFFFFFFFFll)) {
                return in.Fail(path, "number out of range");
            }
            *out = PropValue::Number(v.get<std::int64_t>());
            return true;
        case ValueKind::Bool:
            if (!v.is_boolean()) return in.Fail(path, "expected true or false");
            *out = PropValue::Number(v.get<bool>() ? 1 : 0);
            return true;
        case ValueKind::Date: return ReadDate(in, v, path, out);
        case ValueKind::Blob: {
            if (!v.is_string()) return in.Fail(path, "expected base64 text");
            auto bytes = DecodeBase64(v.get<std::string>());
            // Base64 that decodes to no bytes gives a missing value, not a present blob of length
            // zero.
            if (!bytes) return in.Fail(path, "not valid base64");
            *out = bytes->empty() ? PropValue::Missing() : PropValue::Blob(std::move(*bytes));
            return true;
        }
    }
    // Reached only if kind matches none of the cases above.
    return false;
}

// The item's own fields, in the catalogue's order (so that a start comes
// before an end, a start date before a due date).
bool ApplyFields(Import& in, const json& item, ItemDraft& draft, const std::string& path) {
    const TableDef& table = draft.Table();
    // The first pass only checks names, so an unknown or store-kept field is refused before the
    // draft is changed at all. RecurrencePattern and Recipients are passed over for the kinds
    // where ImportItems handles them afterwards; for other kinds they are looked up like any
    // field.
    for (const auto& [key, value] : item.items()) {
        if (key == "RecurrencePattern" && draft.Kind() != ItemKind::Contact) continue;
        if (key == "Recipients" && draft.Kind() == ItemKind::Appointment) continue;
        const PropertyDef* def = FindPropertyByName(table, FromUtf8(key));
        if (!def) return in.Fail(path + "." + key, "no such field of this kind of item");
        // Duration fields are refused even when they are not marked read-only, and ExportItem
        // leaves out the same two groups.
        if (def->readOnly || def->storage == Storage::Duration) {
            return in.Fail(path + "." + key, "is kept by the store and cannot be set");
        }
    }
    // The second pass follows the table and looks each field up in the JSON. Walking the JSON
    // instead would give the keys sorted by name, where End comes before Start.
    for (const PropertyDef& def : table.properties) {
        // A property without a name cannot be addressed from a document.
        if (def.name.empty()) continue;
        auto it = item.find(Utf8(def.name));
        if (it == item.end()) continue;
        const std::string where = path + "." + Utf8(def.name);
        PropValue value;
        if (!ReadValue(in, *it, def, where, &value)) return false;
        // The value has the right JSON type by now, but the draft may still refuse it, and that
        // refusal is reported under the field's own path.
        Status s = draft.Set(def.id, value);
        if (!s) return in.Fail(where, DescribeStoreRefusal(s));
    }
    return true;
}

// An absent key succeeds and leaves the output as it was, so the caller's initial value serves as
// the default or as a mark for "not given". Both bounds are inclusive.
bool ReadInt(Import& in, const json& object, const char* key, int low, int high, const std::string& path, int* out) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    // An unsigned number beyond the signed 64-bit range turns negative in this conversion, and the
    // lower bounds in use, 0 and 1, then refuse it.
    if (!it->is_number_integer() || it->get<std::int64_t>() < low || it->get<std::int64_t>() > high) {
        return in.Fail(path + "." + key,
                       "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    }
    *out = it->get<int>();
    return true;
}

// An absent key leaves the optional as it was, so the caller can tell "not given" from an explicit
// false and choose its own default.
bool ReadBool(Import& in, const json& object, const char* key, const std::string& path, std::optional<bool>* out) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_boolean()) return in.Fail(path + "." + key, "expected true or false");
    *out = it->get<bool>();
    return true;
}

// Refuses any key outside the given list, so a misspelt optional field gives an error and is not
// silently skipped. The callers make sure that the value is an object first.
bool CheckKeys(Import& in, const json& object, std::initializer_list<const char*> known, const std::string& path) {
    for (const auto& [key, value] : object.items()) {
        bool found = false;
        for (const char* k : known) found = found || key == k;
        if (!found) return in.Fail(path + "." + key, "no such field");
    }
    return true;
}

bool ApplyRecurrence(Import& in, const json& p, ItemDraft& draft, const std::string& path) {
    if (!p.is_object()) return in.Fail(path, "expected an object");
    // Exceptions is a known key here but is not read: ImportItems applies it after the draft has
    // been saved.
    if (!CheckKeys(in, p,
                   {"RecurrenceType", "Interval", "DayOfWeekMask", "DayOfMonth", "Instance", "MonthOfYear",
                    "PatternStartDate", "NoEndDate", "Occurrences", "PatternEndDate", "Exceptions"},
                   path)) {
        return false;
    }
    // Starts from the draft's own default rule, so each optional key left out below keeps that
    // default.
    RecurrenceRule r = draft.DefaultRecurrence();
    int type = -1;
    if (!p.contains("RecurrenceType")) return in.Fail(path + ".RecurrenceType", "missing");
    if (!ReadInt(in, p, "RecurrenceType", 0, 6, path, &type)) return false;
    // The range check lets 0 to 6 through, and this one then removes the value in that range that
    // is no recurrence type, which is 4.
    if (!IsValidRecurrenceType(type)) return in.Fail(path + ".RecurrenceType", "expected 0, 1, 2, 3, 5 or 6");
    r.type = static_cast<RecurrenceType>(type);
    // These are only outer limits for each number by itself. Whether they make sense together for
    // the chosen type is left to SetRecurrence, whose refusal is reported for the pattern as a
    // whole.
    if (!ReadInt(in, p, "Interval", 0, 999, path, &r.interval) ||
        !ReadInt(in, p, "DayOfWeekMask", 0, 127, path, &r.dayOfWeekMask) ||
        !ReadInt(in, p, "DayOfMonth", 0, 31, path, &r.dayOfMonth) ||
        !ReadInt(in, p, "Instance", 0, 5, path, &r.instance) ||
        !ReadInt(in, p, "MonthOfYear", 0, 12, path, &r.monthOfYear)) {
        return false;
    }
    if (auto it = p.find("PatternStartDate"); it != p.end()) {
        PropValue d;
        if (!ReadDate(in, *it, path + ".PatternStartDate", &d)) return false;
        // Leaving the key out keeps the default start, but an explicit null is an error. A time
        // given with the date is dropped, as only its day is kept.
        if (!d.present) return in.Fail(path + ".PatternStartDate", "a pattern needs a start date");
        r.startDay = DayOf(d.number);
    }
    std::optional<bool> noEnd;
    if (!ReadBool(in, p, "NoEndDate", path, &noEnd)) return false;
    // Zero stands for "not given", which is unambiguous because ReadInt accepts nothing below 1
    // here.
    int count = 0;
    if (!ReadInt(in, p, "Occurrences", 1, kMaxOccurrences, path, &count)) return false;
    std::optional<std::int64_t> endDay;
    if (auto it = p.find("PatternEndDate"); it != p.end()) {
        PropValue d;
        if (!ReadDate(in, *it, path + ".PatternEndDate", &d)) return false;
        if (d.present) endDay = DayOf(d.number);
    }
    // NoEndDate does not choose the end; it is only checked against the two fields that do. With
    // Occurrences 10 and NoEndDate true the import fails, while Occurrences 10 alone, or with
    // NoEndDate false, gives ten occurrences.
    if (noEnd.value_or(false) && (count || endDay)) {
        return in.Fail(path + ".NoEndDate", "true, while Occurrences or PatternEndDate give an end");
    }
    // Occurrences takes precedence: if PatternEndDate is given as well, the end date is not used.
    // With neither, the series has no end.
    if (count) {
        r.end = RecurrenceEnd::AfterCount;
        r.occurrences = count;
    } else if (endDay) {
        r.end = RecurrenceEnd::ByDate;
        r.endDay = *endDay;
    } else {
        r.end = RecurrenceEnd::Never;
    }
    Status s = draft.SetRecurrence(r);
    if (!s) return in.Fail(path, DescribeStoreRefusal(s));
    return true;
}

bool ApplyRecipients(Import& in, const json& list, ItemDraft& draft, const std::string& path) {
    if (!list.is_array()) return in.Fail(path, "expected a list");
    // The list is collected first and handed over in one call, so a bad entry leaves the draft's
    // recipients unchanged.
    std::vector<Recipient> recipients;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = path + "[" + std::to_string(i) + "]";
        const json& r = list[i];
        if (!r.is_object()) return in.Fail(where, "expected an object");
        if (!CheckKeys(in, r, {"Name", "Address", "Type"}, where)) return false;
        Recipient out;
        // Both texts are optional. The first letter tells the two keys apart when the target is
        // chosen, so a further key starting with N would need another test.
        for (const char* key : {"Name", "Address"}) {
            auto it = r.find(key);
            if (it == r.end()) continue;
            if (!it->is_string()) return in.Fail(where + "." + key, "expected a text");
            std::u16string text = FromUtf8(it->get<std::string>());
            if (text.size() > kMaxTextLength) return in.Fail(where + "." + key, "too long");
            (key[0] == 'N' ? out.name : out.address) = std::move(text);
        }
        // Without Type, the recipient keeps the type it was constructed with.
        if (!ReadInt(in, r, "Type", 1, 2, where, &out.type)) return false;
        recipients.push_back(std::move(out));
    }
    draft.SetRecipients(std::move(recipients));
    return true;
}

// The exceptions of a saved series.
bool ApplyExceptions(Import& in, const json& list, ItemDraft& draft, const std::string& path) {
    // The draft must have been saved already, because each exception is written at once under its
    // object id. Entries before a bad one are therefore already in the store when this fails, and
    // the caller's transaction has to undo them.
    if (!list.is_array()) return in.Fail(path, "expected a list");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = path + "[" + std::to_string(i) + "]";
        const json& x = list[i];
        if (!x.is_object()) return in.Fail(where, "expected an object");
        if (!CheckKeys(in, x,
                       {"OriginalDate", "Deleted", "Subject", "Location", "Start", "End", "AllDayEvent", "BusyStatus",
                        "ReminderSet", "ReminderMinutesBeforeStart", "Body"},
                       where)) {
            return false;
        }
        AppointmentException e;
        PropValue d;
        // The presence test must come first, since indexing a const JSON object with an absent key
        // is undefined behaviour. A null date passes ReadDate as missing and is refused separately
        // below.
        if (!x.contains("OriginalDate")) return in.Fail(where + ".OriginalDate", "missing");
        if (!ReadDate(in, x["OriginalDate"], where + ".OriginalDate", &d)) return false;
        if (!d.present) return in.Fail(where + ".OriginalDate", "missing");
        e.originalStart = d.number;
        std::optional<bool> flag;
        if (!ReadBool(in, x, "Deleted", where, &flag)) return false;
        e.deleted = flag.value_or(false);
        // A text left out stays unset, which is different from an empty text: ExportItem writes
        // exactly those that are set. The target is chosen by first letter: S, L, or else the
        // body.
        for (const char* key : {"Subject", "Location", "Body"}) {
            auto it = x.find(key);
            if (it == x.end()) continue;
            if (!it->is_string()) return in.Fail(where + "." + key, "expected a text");
            std::u16string text = FromUtf8(it->get<std::string>());
            (key[0] == 'S' ? e.subject : key[0] == 'L' ? e.location : e.bodyText) = std::move(text);
        }
        for (const char* key : {"Start", "End"}) {
            auto it = x.find(key);
            if (it == x.end()) continue;
            if (!ReadDate(in, *it, where + "." + key, &d)) return false;
            // Start and End may be left out, but an explicit null is refused.
            if (!d.present) return in.Fail(where + "." + key, "an occurrence needs its times");
            (key[0] == 'S' ? e.start : e.end) = d.number;
        }
        if (!ReadBool(in, x, "AllDayEvent", where, &e.allDay) ||
            !ReadBool(in, x, "ReminderSet", where, &e.reminderSet)) {
            return false;
        }
        // The targets are optionals and ReadInt needs a plain int, so -1, which lies outside both
        // ranges, marks an absent key. A BusyStatus of 0 is thus a given value and is stored,
        // while -1 leaves the field unset.
        int busy = -1, minutes = -1;
        if (!ReadInt(in, x, "BusyStatus", 0, 3, where, &busy) ||
            !ReadInt(in, x, "ReminderMinutesBeforeStart", 0, 0x7fffffff, where, &minutes)) {
            return false;
        }
        if (busy >= 0) e.busyStatus = busy;
        if (minutes >= 0) e.reminderMinutes = minutes;
        Status s = SaveOccurrence(in.Session(), draft.Oid(), e);
        // The store reports an original date that the pattern does not produce as "not found"; the
        // message is put on OriginalDate, the field to correct.
        if (s.error() == ERROR_NOT_FOUND) return in.Fail(where + ".OriginalDate", "not an occurrence of the pattern");
        if (!s) return in.Fail(where, DescribeStoreRefusal(s));
    }
    return true;
}

// Imports one top-level list; an absent list counts as success. The order of steps matters:
// fields, recurrence and recipients go into the draft, Save stores it, and the exceptions follow.
// Nothing is undone here on failure, so the caller must hold a transaction and discard the count
// and the list.
bool ImportItems(Import& in, const json& doc, const char* key, ItemKind kind, int* count,
                 std::vector<ImportedItem>* made) {
    auto it = doc.find(key);
    if (it == doc.end()) return true;
    if (!it->is_array()) return in.Fail(key, "expected a list");
    for (std::size_t i = 0; i < it->size(); ++i) {
        const std::string path = std::string(key) + "[" + std::to_string(i) + "]";
        const json& item = (*it)[i];
        if (!item.is_object()) return in.Fail(path, "expected an object");
        ItemDraft draft = ItemDraft::New(kind);
        if (!ApplyFields(in, item, draft, path)) return false;
        // Points into the parsed document, which stays unchanged during the import, so it is still
        // valid after the save.
        const json* exceptions = nullptr;
        if (auto p = item.find("RecurrencePattern"); p != item.end() && kind != ItemKind::Contact) {
            if (!ApplyRecurrence(in, *p, draft, path + ".RecurrencePattern")) return false;
            if (auto e = p->find("Exceptions"); e != p->end()) {
                // Checked before the save, and for presence only: a task with an empty Exceptions
                // list is refused too.
                if (kind != ItemKind::Appointment)
                    return in.Fail(path + ".RecurrencePattern.Exceptions", "only appointments have exceptions");
                exceptions = &*e;
            }
        }
        if (auto r = item.find("Recipients"); r != item.end() && kind == ItemKind::Appointment) {
            if (!ApplyRecipients(in, *r, draft, path + ".Recipients")) return false;
        }
        Status s = draft.Save(in.Session());
        if (!s) return in.Fail(path, DescribeStoreRefusal(s));
        if (exceptions && !ApplyExceptions(in, *exceptions, draft, path + ".RecurrencePattern.Exceptions")) {
            return false;
        }
        // Counted only after the exceptions have been stored as well. The path is kept beside the
        // new object id so that a caller can match each document entry with its stored item.
        ++*count;
        made->push_back(ImportedItem{path, draft.Oid()});
    }
    return true;
}

// Appends the calls in document order. Times in the document are local and are converted to UTC
// for the record; Export converts them back.
bool ImportCalls(Import& in, const json& doc, int* count) {
    auto it = doc.find("callLog");
    if (it == doc.end()) return true;
    if (!it->is_array()) return in.Fail("callLog", "expected a list");
    for (std::size_t i = 0; i < it->size(); ++i) {
        const std::string path = "callLog[" + std::to_string(i) + "]";
        const json& c = (*it)[i];
        if (!c.is_object()) return in.Fail(path, "expected an object");
        if (!CheckKeys(in, c,
                       {"StartTime", "EndTime", "Type", "Connected", "Ended", "Roaming", "CallerIdType", "Number",
                        "Name", "NameType", "Note"},
                       path)) {
            return false;
        }
        CallLogRecord r;
        PropValue d;
        // As with OriginalDate, the key must be known to exist before the const object is indexed.
        if (!c.contains("StartTime")) return in.Fail(path + ".StartTime", "missing");
        if (!ReadDate(in, c["StartTime"], path + ".StartTime", &d)) return false;
        if (!d.present) return in.Fail(path + ".StartTime", "missing");
        r.startUtc = DeviceClock::LocalToUtc(static_cast<std::uint64_t>(d.number));
        // The end starts out equal to the start, so a call with no EndTime, or with null, has a
        // length of zero.
        r.endUtc = r.startUtc;
        if (auto e = c.find("EndTime"); e != c.end()) {
            if (!ReadDate(in, *e, path + ".EndTime", &d)) return false;
            if (d.present) r.endUtc = DeviceClock::LocalToUtc(static_cast<std::uint64_t>(d.number));
        }
        // Unlike the other descriptive fields, Type has no default, and the spelling must match
        // exactly: "Missed" is refused.
        auto type = c.find("Type");
        if (type == c.end() || !type->is_string())
            return in.Fail(path + ".Type", "expected \"missed\", \"incoming\" or \"outgoing\"");
        const std::string t = type->get<std::string>();
        if (t == "missed") {
            r.direction = CallDirection::Missed;
        } else if (t == "incoming") {
            r.direction = CallDirection::Incoming;
        } else if (t == "outgoing") {
            r.direction = CallDirection::Outgoing;
        } else {
            return in.Fail(path + ".Type", "expected \"missed\", \"incoming\" or \"outgoing\"");
        }
        std::optional<bool> connected, ended, roaming;
        if (!ReadBool(in, c, "Connected", path, &connected) || !ReadBool(in, c, "Ended", path, &ended) ||
            !ReadBool(in, c, "Roaming", path, &roaming) ||
            !ReadInt(in, c, "CallerIdType", 0, 2, path, &r.callerIdType)) {
            return false;
        }
        // The default depends on the direction: a missed call counts as not connected, an incoming
        // or outgoing one as connected. An explicit value wins, even when it contradicts the
        // direction.
        r.connected = connected.value_or(r.direction != CallDirection::Missed);
        r.ended = ended.value_or(true);
        r.roaming = roaming.value_or(false);
        for (const char* key : {"Number", "Name", "NameType", "Note"}) {
            auto f = c.find(key);
            if (f == c.end()) continue;
            if (!f->is_string()) return in.Fail(path + "." + key, "expected a text");
            std::u16string text = FromUtf8(f->get<std::string>());
            // The keys are compared as strings because Name and NameType share their beginning, so
            // a first letter would not separate them. Wrapping one side in std::string compares
            // the characters; two plain char pointers would compare addresses.
            std::u16string* slot = key == std::string("Number")     ? &r.number
                                   : key == std::string("Name")     ? &r.name
                                   : key == std::string("NameType") ? &r.nameType
                                                                    : &r.note;
            *slot = std::move(text);
        }
        // Must follow all the assignments above, since it judges the finished record, including
        // the end time that may have been filled in from the start.
        if (!CallLogStore::IsValid(r)) return in.Fail(path, "an end before the start, or a text too long");
        auto oid = CallLogStore::Append(r);
        if (!oid) return in.Fail(path, DescribeStoreRefusal(oid.status()));
        ++*count;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Export
// ---------------------------------------------------------------------------

json ExportItem(ItemDraft& d) {
    json out = json::object();
    const TableDef& table = d.Table();
    // Looked up before the loop, because it decides whether the binary body is left out wherever
    // that property stands in the table.
    const bool textBody = d.Get(PIMPR_BODY_TEXT).present;
    for (const PropertyDef& def : table.properties) {
        // Skips the fields that ApplyFields would refuse, so that they do not make an exported
        // item fail on import.
        if (def.name.empty() || def.readOnly || def.storage == Storage::Duration) continue;
        if (def.storage == Storage::BodyBinary && textBody) continue;  // the text says it
        const PropValue v = d.Get(def.id);
        const std::string key = Utf8(def.name);
        switch (def.kind) {
            case ValueKind::Text:
                if (v.present) out[key] = Utf8(v.text);
                break;
            case ValueKind::Int:
                // A number equal to the table's default is left out. With a default of 0, a stored
                // 0 gives no key and a stored 2 is written, so in an exported document a missing
                // key can mean the default.
                if (v.present && v.number != def.defaultValue) out[key] = v.number;
                break;
            case ValueKind::Bool:
                if (v.present && v.number != def.defaultValue) out[key] = v.number != 0;
                break;
            case ValueKind::Date:
                // Dates at or beyond NoDateTicks() mean "no date" and are left out, matching
                // ReadDate, which turns them into missing values.
                if (v.present && v.number < NoDateTicks()) out[key] = FormatIsoLocal(v.number, true);
                break;
            case ValueKind::Blob:
                if (v.present) out[key] = EncodeBase64(v.blob);
                break;
        }
    }
    if (d.Kind() == ItemKind::Appointment && !d.Recipients().empty()) {
        json list = json::array();
        for (const Recipient& r : d.Recipients()) {
            json one = {{"Name", Utf8(r.name)}, {"Address", Utf8(r.address)}};
            // Type is written only when it is not 1, so the type that a new Recipient starts with
            // matters when the document is read back.
            if (r.type != 1) one["Type"] = r.type;
            list.push_back(one);
        }
        out["Recipients"] = list;
    }
    if (const auto& r = d.Recurrence()) {
        json p = {{"RecurrenceType", static_cast<int>(r->type)},
                  {"Interval", r->interval},
                  {"DayOfWeekMask", r->dayOfWeekMask},
                  {"DayOfMonth", r->dayOfMonth},
                  {"Instance", r->instance},
                  {"MonthOfYear", r->monthOfYear},
                  {"PatternStartDate", FormatIsoLocal(StartOfDay(r->startDay), true)}};
        // The rule's end gives just one of these three keys, so an exported pattern cannot run
        // into the NoEndDate conflict in ApplyRecurrence.
        if (r->end == RecurrenceEnd::AfterCount) p["Occurrences"] = r->occurrences;
        if (r->end == RecurrenceEnd::ByDate) p["PatternEndDate"] = FormatIsoLocal(StartOfDay(r->endDay), true);
        if (r->end == RecurrenceEnd::Never) p["NoEndDate"] = true;
        if (!d.Exceptions().empty()) {
            json list = json::array();
            for (const AppointmentException& e : d.Exceptions()) {
                // A braced list of pairs that start with a string becomes a JSON object, here with
                // one key. The overrides are added only if set, so a change to a single occurrence
                // lists just what differs from its series.
                json x = {{"OriginalDate", FormatIsoLocal(e.originalStart)}};
                if (e.deleted) x["Deleted"] = true;
                if (e.subject) x["Subject"] = Utf8(*e.subject);
                if (e.location) x["Location"] = Utf8(*e.location);
                if (e.start) x["Start"] = FormatIsoLocal(*e.start);
                if (e.end) x["End"] = FormatIsoLocal(*e.end);
                if (e.allDay) x["AllDayEvent"] = *e.allDay;
                if (e.busyStatus) x["BusyStatus"] = *e.busyStatus;
                if (e.reminderSet) x["ReminderSet"] = *e.reminderSet;
                if (e.reminderMinutes) x["ReminderMinutesBeforeStart"] = *e.reminderMinutes;
                if (e.bodyText) x["Body"] = Utf8(*e.bodyText);
                list.push_back(x);
            }
            p["Exceptions"] = list;
        }
        out["RecurrencePattern"] = p;
    }
    return out;
}

}  // namespace

ImportResult PimExchange::Import(const std::string& text) {
    ImportResult result;
    // Checked before parsing, so an oversized text is never turned into a JSON tree. The shift by
    // 20 converts bytes to whole megabytes: 16777216 >> 20 is 16.
    if (text.size() > kMaxDocumentBytes) {
        result.error = "the file is larger than " + std::to_string(kMaxDocumentBytes >> 20) + " MB";
        return result;
    }
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        // Syntax errors, and numbers too large for any type ("1e999").
        result.error = std::string("not a JSON document: ") + e.what();
        return result;
    }
    Status s;
    StoreSession* session = StoreSession::ForThread(&s);
    if (!session) {
        result.error = "the PIM volume cannot be opened (error " + std::to_string(s.error()) + ")";
        return result;
    }
    // The namespace is needed because plain Import names this member function inside its own body.
    pim::Import in(*session);
    // CheckKeys walks the members of an object, so the document's own type has to be settled
    // first.
    if (!doc.is_object()) {
        result.error = "the document must be an object of categories, appointments, tasks, contacts and callLog";
        return result;
    }
    if (!CheckKeys(in, doc, {"categories", "appointments", "tasks", "contacts", "callLog"}, "document")) {
        result.error = in.Error();
        return result;
    }
    // Everything in one transaction: any failure rolls all of it back.
    WriteTransaction transaction(*session);
    if (!transaction.Begin()) {
        result.error = "the PIM volume is busy";
        return result;
    }
    bool ok = true;
    if (auto it = doc.find("categories"); it != doc.end()) {
        if (!it->is_array()) {
            ok = in.Fail("categories", "expected a list of names");
        } else {
            // The loop stops at the first bad name. That name is still counted below, which does
            // no harm because the counts are reset on every failure.
            for (std::size_t i = 0; ok && i < it->size(); ++i) {
                const std::string path = "categories[" + std::to_string(i) + "]";
                const json& name = (*it)[i];
                if (!name.is_string()) {
                    ok = in.Fail(path, "expected a name");
                    break;
                }
                auto id = CategoryStore::FindOrCreate(*session, transaction, FromUtf8(name.get<std::string>()));
                if (!id) ok = in.Fail(path, "not a valid category name (1 to 63 characters, no comma)");
                ++result.counts.categories;
            }
        }
    }
    // The && chain stops at the first list that fails, so later lists are not touched once an
    // error has been recorded.
    ok = ok && ImportItems(in, doc, "contacts", ItemKind::Contact, &result.counts.contacts, &result.items) &&
         ImportItems(in, doc, "tasks", ItemKind::Task, &result.counts.tasks, &result.items) &&
         ImportItems(in, doc, "appointments", ItemKind::Appointment, &result.counts.appointments, &result.items) &&
         ImportCalls(in, doc, &result.counts.calls);
    if (!ok) {
        result.error = in.Error();
        // Entries already counted are about to be rolled back, and their object ids would refer to
        // nothing, so neither may reach the caller.
        result.counts = ImportCounts{};
        result.items.clear();
        return result;  // the transaction rolls back
    }
    s = transaction.Commit();
    if (!s) {
        result.error = "the import could not be committed (error " + std::to_string(s.error()) + ")";
        // A failed commit leaves nothing imported, so the counts and ids are dropped here as well.
        result.counts = ImportCounts{};
        result.items.clear();
        return result;
    }
    result.ok = true;
    return result;
}

// All or nothing: the first id that cannot be deleted ends the call before the commit, which also
// takes back the deletions before it. An empty list commits an empty transaction and reports
// success.
DeleteResult PimExchange::Delete(const std::vector<CEOID>& oids) {
    DeleteResult result;
    Status s;
    StoreSession* session = StoreSession::ForThread(&s);
    if (!session) {
        result.error = "the PIM volume cannot be opened (error " + std::to_string(s.error()) + ")";
        return result;
    }
    // Each item's deletion is a savepoint of this one transaction.
    WriteTransaction transaction(*session);
    if (!transaction.Begin()) {
        result.error = "the PIM volume is busy";
        return result;
    }
    for (CEOID oid : oids) {
        s = DeleteItem(*session, oid);
        // Told apart from other failures because it points to a wrong id in the request, not to
        // trouble in the store.
        if (s.error() == ERROR_NOT_FOUND) {
            result.error = "no appointment, task or contact has the object id " + std::to_string(oid);
            return result;
        }
        if (!s) {
            result.error =
                "object id " + std::to_string(oid) + " could not be deleted (error " + std::to_string(s.error()) + ")";
            return result;
        }
    }
    s = transaction.Commit();
    if (!s) {
        result.error = "the deletion could not be committed (error " + std::to_string(s.error()) + ")";
        return result;
    }
    result.ok = true;
    return result;
}

Result<std::string> PimExchange::Export() {
    Status s;
    StoreSession* session = StoreSession::ForThread(&s);
    if (!session) return s;
    // Stays open until the function returns, so it spans the reads of categories and items below.
    ReadTransaction read(*session);
    if (!read.status()) return read.status();
    json doc = json::object();
    auto names = CategoryStore::AllNames(*session);
    if (!names) return names.status();
    doc["categories"] = json::array();
    for (const auto& n : *names) doc["categories"].push_back(Utf8(n));
    const std::pair<const char*, TableId> kinds[] = {
        {"appointments", TableId::Appointments}, {"tasks", TableId::Tasks}, {"contacts", TableId::Contacts}};
    for (const auto& [key, table] : kinds) {
        json list = json::array();
        std::vector<CEOID> oids;
        {
            // The inner block ends the query before any item is loaded; the ids are gathered first
            // for that reason. The table name comes from the built-in catalogue, not from input,
            // and sorting by oid keeps the item order stable between exports.
            Query q(session->Connection(), std::string("SELECT oid FROM ") + Table(table).table + " ORDER BY oid");
            while (q.Step()) oids.push_back(static_cast<CEOID>(q.Int(0)));
            // Step returns false both at the end of the rows and on an error, so without this
            // check a broken read would pass for a shorter list.
            if (!q.status()) return q.status();
        }
        for (CEOID oid : oids) {
            auto d = ItemDraft::Load(*session, oid);
            // One item that fails to load ends the whole export; no partial document is returned.
            if (!d) return d.status();
            list.push_back(ExportItem(*d));
        }
        doc[key] = list;
    }
    auto calls = CallLogStore::ReadAll();
    if (!calls) return calls.status();
    json list = json::array();
    // Indexed by the numeric value of CallDirection, so the order must follow that enum, and the
    // words must stay those that ImportCalls accepts.
    static const char* kTypes[] = {"missed", "incoming", "outgoing"};
    for (const CallLogRecord& r : *calls) {
        const auto start = static_cast<LocalTicks>(DeviceClock::UtcToLocal(r.startUtc));
        const auto end = static_cast<LocalTicks>(DeviceClock::UtcToLocal(r.endUtc));
        json c = {{"StartTime", FormatIsoLocal(start)},
                  {"EndTime", FormatIsoLocal(end)},
                  {"Type", kTypes[static_cast<int>(r.direction)]},
                  {"Connected", r.connected}};
        // Ended and Roaming are written only when they differ from what ImportCalls assumes for an
        // absent key, true and false. Connected is always written, as its default there depends on
        // the direction.
        if (!r.ended) c["Ended"] = false;
        if (r.roaming) c["Roaming"] = true;
        if (r.callerIdType != 2) c["CallerIdType"] = r.callerIdType;
        if (!r.number.empty()) c["Number"] = Utf8(r.number);
        if (!r.name.empty()) c["Name"] = Utf8(r.name);
        if (!r.nameType.empty()) c["NameType"] = Utf8(r.nameType);
        if (!r.note.empty()) c["Note"] = Utf8(r.note);
        list.push_back(c);
    }
    doc["callLog"] = list;
    // The JSON type keeps object keys sorted, so the sections come out as appointments, callLog,
    // categories, contacts, tasks, whatever the order in which they were added above.
    return doc.dump(2);
}

}  // namespace pal::pim
