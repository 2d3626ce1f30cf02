/*
 * Keeps one item in memory as a value and a dirty flag per table property, and turns it into SQL
 * and back. New or Load fills a draft; Get answers from it, computing texts and durations on
 * demand; Set checks a value, adjusts the fields tied to it and marks what changed. Save then
 * settles the defaults and the first day of a series, and writes the changed parts in one
 * transaction, with a completed recurring task taking a path of its own. The property table gives
 * both vectors their order, so an index into one fits the other. The free functions at the end
 * work on the store by oid, and they too touch the database record and record a change before they
 * commit.
 */
#include "pim/store/ItemDraft.h"

#include <algorithm>

#include "device/DeviceClock.h"
#include "pim/store/CategoryStore.h"

namespace pal::pim {

namespace {

// The order is a contract with Load, which reads the first ten of these by their offset from
// rec_type. Moving or inserting a name here means changing those offsets as well.
constexpr const char* kRecurrenceColumns[] = {"rec_type",        "rec_interval", "rec_day_mask", "rec_day_of_month",
                                              "rec_instance",    "rec_month",    "rec_start",    "rec_end",
                                              "rec_occurrences", "rec_end_kind", "rec_until"};

bool HasRecurrence(ItemKind kind) { return kind != ItemKind::Contact; }

// The binary body is not counted here, because its storage is BodyBinary and not Column; it has a
// place of its own in the load and in the write.
bool IsBlobColumn(const PropertyDef& def) { return def.storage == Storage::Column && def.kind == ValueKind::Blob; }

// The columns a load reads: every column property but the blobs (the
// picture is read when asked for), then the body, then the recurrence.
std::string LoadSql(const TableDef& table) {
    std::string sql = "SELECT ";
    for (const PropertyDef& p : table.properties) {
        // Load skips properties by this same test while it counts result columns. If the two tests
        // differ, each later value lands in the wrong property.
        if (p.storage != Storage::Column || IsBlobColumn(p)) continue;
        sql += "t.";
        sql += p.column;
        sql += ", ";
    }
    // Each property above leaves a trailing ", ", so the body columns can follow directly and the
    // list is valid even when no property was added.
    sql += "t.body_text, t.body_blob";
    if (table.id != TableId::Contacts) {
        for (const char* c : kRecurrenceColumns) {
            sql += ", t.";
            sql += c;
        }
    }
    sql += " FROM ";
    sql += table.table;
    sql += " t WHERE t.oid = ?1";
    return sql;
}

// The modified stamps are in UTC, while the default start of an appointment and Today come from
// local time; the two must not be compared with each other.
std::int64_t UtcNowTicks() { return static_cast<std::int64_t>(DeviceClock::NowUtc()); }

// Set applies this to each Int property. One without a case of its own may be anything from 0 to
// 4294967295, so a narrower limit needs a case here or a further check in Set.
bool InRange(CEPROPID id, std::int64_t v) {
    switch (id) {
        case PIMPR_SENSITIVITY: return v >= 0 && v <= 3;
        case PIMPR_BUSY_STATUS: return v >= 0 && v <= 3;
        case PIMPR_IMPORTANCE: return v >= 0 && v <= 2;
        case PIMPR_REMINDER_MINUTES_BEFORE_START: return v >= 0 && v <= 0x7fffffff;
        default: return v >= 0 && v <= 0xffffffffLL;
    }
}

std::int64_t Today() { return StartOfDay(DayOf(NowLocal())); }

}  // namespace

const TableDef& ItemDraft::Table() const { return pim::Table(TableOf(kind_)); }

// Plain pointer subtraction, so def must point into the property array of this draft's own kind,
// as the results of FindProperty with Table() are used here. A null pointer or a property of
// another table gives a meaningless index.
int ItemDraft::IndexOf(const PropertyDef* def) const {
    const auto& props = Table().properties;
    return static_cast<int>(def - props.data());
}

// Numbers and flags start at their table defaults, and the other properties keep an empty
// PropValue. No dirty flag is set, yet the draft counts as dirty because it is new, and WriteRow
// inserts its columns without asking for the flags.
ItemDraft ItemDraft::New(ItemKind kind) {
    ItemDraft d(kind);
    const auto& props = d.Table().properties;
    d.values_.resize(props.size());
    d.dirty_.assign(props.size(), false);
    for (std::size_t i = 0; i < props.size(); ++i) {
        const PropertyDef& p = props[i];
        if (p.storage != Storage::Column) continue;
        if (p.kind == ValueKind::Int || p.kind == ValueKind::Bool) d.values_[i] = PropValue::Number(p.defaultValue);
    }
    if (kind == ItemKind::Appointment) {
        const LocalTicks now = NowLocal();
        // Cuts the time down to the full hour and adds one hour. At 10:25 this gives 10:00 + 1:00
        // = 11:00 with the end at 12:00; at exactly 10:00 it gives 11:00 too.
        const LocalTicks start = now - now % (60 * kTicksPerMinute) + 60 * kTicksPerMinute;
        d.values_[d.IndexOf(FindProperty(d.Table(), PIMPR_START))] = PropValue::Number(start);
        d.values_[d.IndexOf(FindProperty(d.Table(), PIMPR_END))] = PropValue::Number(start + 60 * kTicksPerMinute);
    }
    return d;
}

// Fails with ERROR_NOT_FOUND both when the oid denotes no item kind and when the row is gone.
// SaveOccurrence calls this with its write transaction open, so the read transaction below has to
// work inside one.
Result<ItemDraft> ItemDraft::Load(StoreSession& session, CEOID oid) {
    ItemKind kind;
    if (!KindOfOid(oid, &kind)) return Status::Error(ERROR_NOT_FOUND);
    ItemDraft d(kind);
    const TableDef& table = d.Table();
    d.values_.resize(table.properties.size());
    d.dirty_.assign(table.properties.size(), false);
    d.oid_ = oid;
    // Stays open to the end of the method, so that the row, its categories, its exceptions and its
    // recipients are read as one state of the store.
    ReadTransaction read(session);
    if (!read.status()) return read.status();
    {
        Query q(session.Connection(), LoadSql(table));
        q.Bind(1, oid);
        // Step returns false for "no row" as well as for a failed query; only the status tells
        // them apart.
        if (!q.Step()) return q.status().ok() ? Status::Error(ERROR_NOT_FOUND) : q.status();
        // Counts selected columns, not properties. A skipped property must leave it alone, since
        // the query has no column for it.
        int c = 0;
        for (std::size_t i = 0; i < table.properties.size(); ++i) {
            const PropertyDef& p = table.properties[i];
            if (p.storage != Storage::Column || IsBlobColumn(p)) continue;
            switch (p.kind) {
                case ValueKind::Int:
                case ValueKind::Bool: d.values_[i] = PropValue::Number(q.Int(c)); break;
                case ValueKind::Date:
                    // A NULL date stays Missing in values_, so code that asks whether a date is
                    // set can look there. ColumnValue replaces it with the no-date number for
                    // callers of Get.
                    d.values_[i] = q.IsNull(c) ? PropValue::Missing() : PropValue::Number(q.Int(c));
                    break;
                case ValueKind::Text: d.values_[i] = PropValue::Text(q.Text(c)); break;
                case ValueKind::Blob: break;
            }
            ++c;
        }
        if (!q.IsNull(c)) d.bodyText_ = q.Text(c);
        ++c;
        if (!q.IsNull(c)) d.bodyBlob_ = q.Blob(c);
        ++c;
        // A NULL rec_type is what marks an item without a pattern; WriteRow sets all the
        // recurrence columns to NULL in that case.
        if (table.id != TableId::Contacts && !q.IsNull(c)) {
            RecurrenceRule r;
            r.type = static_cast<RecurrenceType>(q.Int(c));
            r.interval = static_cast<int>(q.Int(c + 1));
            r.dayOfWeekMask = static_cast<int>(q.Int(c + 2));
            r.dayOfMonth = static_cast<int>(q.Int(c + 3));
            r.instance = static_cast<int>(q.Int(c + 4));
            r.monthOfYear = static_cast<int>(q.Int(c + 5));
            // The columns hold ticks at midnight while the rule holds day numbers, so days are
            // converted here and converted back in WriteRow.
            r.startDay = DayOf(q.Int(c + 6));
            r.endDay = q.IsNull(c + 7) ? 0 : DayOf(q.Int(c + 7));
            r.occurrences = static_cast<int>(q.Int(c + 8));
            r.end = static_cast<RecurrenceEnd>(q.Int(c + 9));
            // A pattern read back from the volume is checked like one put by
            // a caller: a damaged one makes the item a plain one.
            if (IsValidRule(r)) d.recurrence_ = r;
        }
        if (!q.status()) return q.status();
    }
    for (const PropertyDef& p : table.properties) {
        // The load query left the picture out. The flag makes LoadPicture fetch it at the first
        // Get, and it stays as it was for a table without a blob column.
        if (IsBlobColumn(p)) d.pictureLoaded_ = false;
    }
    auto categories = CategoryStore::ItemCategories(session, oid);
    if (!categories) return categories.status();
    d.categories_ = std::move(*categories);
    if (kind == ItemKind::Appointment) {
        // The sort by original_start is needed later: NoteException does a binary search in this
        // list.
        Query ex(session.Connection(),
                 "SELECT original_start, deleted, subject, location, start_time, end_time, all_day, busy_status, "
                 "reminder_set, reminder_minutes, body_text FROM appointment_exceptions WHERE series_oid = ?1 "
                 "ORDER BY original_start");
        ex.Bind(1, oid);
        while (ex.Step()) {
            AppointmentException e;
            e.originalStart = ex.Int(0);
            e.deleted = ex.Int(1) != 0;
            // A NULL leaves the optional empty, meaning that the occurrence has no value of its
            // own for that field. That is different from an empty text or a zero.
            if (!ex.IsNull(2)) e.subject = ex.Text(2);
            if (!ex.IsNull(3)) e.location = ex.Text(3);
            if (!ex.IsNull(4)) e.start = ex.Int(4);
            if (!ex.IsNull(5)) e.end = ex.Int(5);
            if (!ex.IsNull(6)) e.allDay = ex.Int(6) != 0;
            if (!ex.IsNull(7)) e.busyStatus = static_cast<int>(ex.Int(7));
            if (!ex.IsNull(8)) e.reminderSet = ex.Int(8) != 0;
            if (!ex.IsNull(9)) e.reminderMinutes = static_cast<int>(ex.Int(9));
            if (!ex.IsNull(10)) e.bodyText = ex.Text(10);
            d.exceptions_.push_back(std::move(e));
        }
        if (!ex.status()) return ex.status();
        Query rc(session.Connection(),
                 "SELECT name, address, type FROM recipients WHERE appointment_oid = ?1 ORDER BY position");
        rc.Bind(1, oid);
        while (rc.Step()) d.recipients_.push_back(Recipient{rc.Text(0), rc.Text(1), static_cast<int>(rc.Int(2))});
        if (!rc.status()) return rc.status();
    }
    return d;
}

// Takes the calling thread's session, because Get has none to pass on. The loaded flag is set only
// after every query has succeeded, so a failed load is tried again at the next call.
Status ItemDraft::LoadPicture() {
    if (pictureLoaded_) return Status::Ok();
    Status s;
    StoreSession* session = StoreSession::ForThread(&s);
    if (!session) return s;
    const TableDef& table = Table();
    for (std::size_t i = 0; i < table.properties.size(); ++i) {
        const PropertyDef& p = table.properties[i];
        // A picture put into the draft is dirty and is passed over, so the stored one does not
        // replace it.
        if (!IsBlobColumn(p) || dirty_[i]) continue;
        Query q(session->Connection(), std::string("SELECT ") + p.column + " FROM " + table.table + " WHERE oid = ?1");
        q.Bind(1, oid_);
        if (q.Step()) {
            values_[i] = q.IsNull(0) ? PropValue::Missing() : PropValue::Blob(q.Blob(0));
        }
        if (!q.status()) return q.status();
    }
    pictureLoaded_ = true;
    return Status::Ok();
}

bool ItemDraft::IsDirty() const {
    return IsNew() || categoriesDirty_ || bodyDirty_ || recurrenceDirty_ || recipientsDirty_ ||
           std::find(dirty_.begin(), dirty_.end(), true) != dirty_.end();
}

// Gives a missing date as a present value, NoDateTicks. Code that must know whether a date is set
// therefore reads values_ directly, as the task rules in Set and DefaultRecurrence do.
PropValue ItemDraft::ColumnValue(const PropertyDef& def) const {
    const PropValue& v = values_[IndexOf(&def)];
    if (def.kind == ValueKind::Date && !v.present) return PropValue::Number(NoDateTicks());
    return v;
}

// A Missing result can mean an unknown property, a property without a value or a picture that
// could not be loaded; `known` singles out the first. The method is not const because asking for
// the picture may load it.
PropValue ItemDraft::Get(CEPROPID id, bool* known) {
    const PropertyDef* def = FindProperty(Table(), id);
    if (known) *known = def != nullptr;
    if (!def) return PropValue::Missing();
    switch (def->storage) {
        case Storage::Column:
            if (IsBlobColumn(*def) && !LoadPicture()) return PropValue::Missing();
            return ColumnValue(*def);
        case Storage::Oid: return IsNew() ? PropValue::Missing() : PropValue::Number(oid_);
        case Storage::Categories: return PropValue::Text(JoinCategories(categories_));
        case Storage::BodyText: return bodyText_ ? PropValue::Text(*bodyText_) : PropValue::Missing();
        case Storage::BodyBinary:
            if (bodyBlob_) return PropValue::Blob(*bodyBlob_);
            // A body held as text is also offered in stream form, the reverse of what Set does
            // with a stream it can read as text.
            if (bodyText_ && !bodyText_->empty()) return PropValue::Blob(BodyStreamOfText(*bodyText_));
            return PropValue::Missing();
        case Storage::IsRecurring: return PropValue::Number(recurrence_ ? 1 : 0);
        case Storage::Duration: {
            const LocalTicks start = ColumnValue(*FindProperty(Table(), PIMPR_START)).number;
            const LocalTicks end = ColumnValue(*FindProperty(Table(), PIMPR_END)).number;
            // Whole minutes: 9:00 to 10:30 gives 90, and a remainder below one minute is dropped.
            return PropValue::Number((end - start) / kTicksPerMinute);
        }
    }
    return PropValue::Missing();
}

std::u16string ItemDraft::GetText(CEPROPID id) { return Get(id).text; }
std::int64_t ItemDraft::GetNumber(CEPROPID id) { return Get(id).number; }

// Stores the value without checking it and without touching related fields, and marks it dirty
// even when it is equal to the old one. Set and the other methods use it to adjust a partner field
// without starting that field's own rules, which would call back into each other.
Status ItemDraft::SetColumn(const PropertyDef& def, PropValue value) {
    const int i = IndexOf(&def);
    values_[i] = std::move(value);
    dirty_[i] = true;
    return Status::Ok();
}

// Works in three stages: the input is checked and normalised by its kind, then properties not held
// in a column are handled by their storage, then the linked fields of appointments and tasks are
// adjusted. Every refusal comes before the first change, so a rejected value leaves the draft as
// it was.
Status ItemDraft::Set(CEPROPID id, const PropValue& input) {
    const PropertyDef* def = FindProperty(Table(), id);
    if (!def) return Status::Error(ERROR_INVALID_PARAMETER);
    if (def->readOnly) return Status::Error(ERROR_ACCESS_DENIED);
    PropValue value;
    switch (def->kind) {
        case ValueKind::Int:
            if (!input.present || !InRange(id, input.number)) return Status::Error(ERROR_INVALID_PARAMETER);
            value = PropValue::Number(input.number);
            break;
        case ValueKind::Bool:
            if (!input.present) return Status::Error(ERROR_INVALID_PARAMETER);
            value = PropValue::Number(input.number != 0 ? 1 : 0);
            break;
        case ValueKind::Date:
            if (input.present && input.number < 0) return Status::Error(ERROR_INVALID_PARAMETER);
            // A missing date and one at or beyond NoDateTicks both leave `value` empty, which
            // clears the date. A caller can thus put back the no-date number it got from Get.
            // Other dates lose their fraction of a second: 10:30:15.7 becomes 10:30:15.
            if (input.present && input.number < NoDateTicks()) {
                value = PropValue::Number(input.number - input.number % kTicksPerSecond);
            }
            break;
        case ValueKind::Text:
            if (input.text.size() > def->maxLength) return Status::Error(ERROR_INVALID_PARAMETER);
            value = PropValue::Text(input.text);
            break;
        case ValueKind::Blob:
            if (input.blob.size() > def->maxLength) return Status::Error(ERROR_INVALID_PARAMETER);
            value = input.present && !input.blob.empty() ? PropValue::Blob(input.blob) : PropValue::Missing();
            break;
    }
    const TableDef& table = Table();
    auto column = [&](CEPROPID pid) -> const PropertyDef& { return *FindProperty(table, pid); };
    switch (def->storage) {
        case Storage::Categories: return SetCategoriesText(value.text);
        case Storage::BodyText:
            bodyText_ = value.present ? std::optional<std::u16string>(value.text) : std::nullopt;
            // Text and raw stream are two forms of one body, so putting one form drops the other.
            // Otherwise Get(BodyBinary), which prefers the blob, would go on giving the old body.
            bodyBlob_.reset();
            bodyDirty_ = true;
            return Status::Ok();
        case Storage::BodyBinary: {
            std::u16string text;
            bodyText_.reset();
            bodyBlob_.reset();
            // A stream that can be read as text is kept as text, so both body properties can
            // answer from it. Other bytes are kept unchanged as a blob. A stream with an empty
            // text leaves neither, which removes the body.
            if (value.present && TextOfBodyStream(value.blob, &text)) {
                if (!text.empty()) bodyText_ = std::move(text);
            } else if (value.present) {
                bodyBlob_ = value.blob;
            }
            bodyDirty_ = true;
            return Status::Ok();
        }
        case Storage::Duration: {
            // The duration has no column: it is turned into an end time. With a start at 9:00, a
            // value of 90 sets the end to 10:30. Values above 1073741823 minutes are refused
            // before the multiplication.
            if (value.number > 0x7fffffff / 2) return Status::Error(ERROR_INVALID_PARAMETER);
            const LocalTicks start = ColumnValue(column(PIMPR_START)).number;
            const LocalTicks end = start + value.number * kTicksPerMinute;
            if (!IsStorableDate(end)) return Status::Error(ERROR_INVALID_PARAMETER);
            return SetColumn(column(PIMPR_END), PropValue::Number(end));
        }
        case Storage::Column: break;
        default: return Status::Error(ERROR_ACCESS_DENIED);
    }
    if (kind_ == ItemKind::Appointment && (id == PIMPR_START || id == PIMPR_END)) {
        if (!value.present) return Status::Error(ERROR_INVALID_PARAMETER);
        const LocalTicks start = ColumnValue(column(PIMPR_START)).number;
        const LocalTicks end = ColumnValue(column(PIMPR_END)).number;
        if (id == PIMPR_START) {
            // Moving the start keeps the length: 9:00 to 10:30 with a new start of 14:00 ends at
            // 15:30. A caller that changes both must set the start first. From 9:00 to 10:00,
            // setting the end to 15:00 and then the start to 14:00 gives an end of 20:00, because
            // the length had become six hours.
            const LocalTicks newEnd = value.number + (end - start);
            if (!IsStorableDate(newEnd)) return Status::Error(ERROR_INVALID_PARAMETER);
            (void)SetColumn(column(PIMPR_END), PropValue::Number(newEnd));
            return SetColumn(*def, value);
        }
        // An end before the start is not refused but raised to the start, giving an appointment of
        // zero length.
        return SetColumn(*def, PropValue::Number(std::max(value.number, start)));
    }
    if (kind_ == ItemKind::Task) {
        const PropertyDef& startDef = column(PIMPR_START_DATE);
        const PropertyDef& dueDef = column(PIMPR_DUE_DATE);
        // These two are references into values_ and show changes at once, so the tests below must
        // come before the SetColumn calls that alter the same field.
        const PropValue& start = values_[IndexOf(&startDef)];
        const PropValue& due = values_[IndexOf(&dueDef)];
        switch (id) {
            case PIMPR_START_DATE:
                // A task with a start also has a due date that is not earlier. A start on the 8th
                // moves a due date on the 5th to the 8th, and fills in a missing one. Clearing the
                // start leaves the due date alone.
                if (value.present && (!due.present || due.number < value.number)) (void)SetColumn(dueDef, value);
                return SetColumn(startDef, value);
            case PIMPR_DUE_DATE:
                // The same rule from the other side: without a due date there can be no start, and
                // a due date before the start pulls the start back to it.
                if (!value.present) {
                    (void)SetColumn(startDef, PropValue::Missing());
                } else if (start.present && start.number > value.number) {
                    (void)SetColumn(startDef, value);
                }
                return SetColumn(dueDef, value);
            case PIMPR_COMPLETE: {
                const PropertyDef& completedDef = column(PIMPR_DATE_COMPLETED);
                // The completion date is stamped only when there is none, so marking a completed
                // task complete again keeps its first date. Clearing the mark drops the date.
                if (value.number == 0) {
                    (void)SetColumn(completedDef, PropValue::Missing());
                } else if (!values_[IndexOf(&completedDef)].present) {
                    (void)SetColumn(completedDef, PropValue::Number(Today()));
                }
                return SetColumn(*def, value);
            }
            case PIMPR_DATE_COMPLETED:
                (void)SetColumn(column(PIMPR_COMPLETE), PropValue::Number(value.present ? 1 : 0));
                return SetColumn(*def, value);
            default: break;
        }
    }
    return SetColumn(*def, value);
}

// Resets a property through Set, so the linked fields follow: removing a task's due date removes
// its start too. For an appointment's start or end the result is ERROR_INVALID_PARAMETER, since
// Set demands a date there.
Status ItemDraft::Remove(CEPROPID id) {
    const PropertyDef* def = FindProperty(Table(), id);
    if (!def) return Status::Error(ERROR_INVALID_PARAMETER);
    if (def->readOnly) return Status::Error(ERROR_ACCESS_DENIED);
    switch (def->kind) {
        case ValueKind::Int:
        case ValueKind::Bool:
            // A duration of zero moves the end to the start; the table default is not used for it.
            if (def->storage == Storage::Duration) return Set(id, PropValue::Number(0));
            return Set(id, PropValue::Number(def->defaultValue));
        case ValueKind::Date: return Set(id, PropValue::Missing());
        case ValueKind::Text: return Set(id, PropValue::Text(u""));
        case ValueKind::Blob: return Set(id, PropValue::Missing());
    }
    return Status::Ok();
}

Status ItemDraft::SetCategoriesText(std::u16string_view text) {
    std::vector<std::u16string> names;
    // The names go into a local list first, so a text that fails the check leaves the current
    // categories and their dirty flag untouched.
    Status s = ValidateCategoriesText(text, &names);
    if (!s) return s;
    categories_ = std::move(names);
    categoriesDirty_ = true;
    return Status::Ok();
}

// Only proposes a rule and does not store it; the caller passes it to SetRecurrence. A task takes
// its start day, else its due day, else today.
RecurrenceRule ItemDraft::DefaultRecurrence() {
    std::int64_t day;
    if (kind_ == ItemKind::Appointment) {
        day = DayOf(Get(PIMPR_START).number);
    } else {
        const PropValue& start = values_[IndexOf(FindProperty(Table(), PIMPR_START_DATE))];
        const PropValue& due = values_[IndexOf(FindProperty(Table(), PIMPR_DUE_DATE))];
        day = DayOf(start.present ? start.number : due.present ? due.number : Today());
    }
    RecurrenceRule r;
    r.type = RecurrenceType::Weekly;
    r.interval = 1;
    // One bit per weekday: weekday number 3 gives 1 << 3 = 8.
    r.dayOfWeekMask = 1 << WeekdayOfDay(day);
    r.startDay = day;
    r.end = RecurrenceEnd::Never;
    return r;
}

Status ItemDraft::SetRecurrence(const RecurrenceRule& input) {
    if (!HasRecurrence(kind_)) return Status::Error(ERROR_INVALID_PARAMETER);
    if (!IsValidRule(input)) return Status::Error(ERROR_INVALID_PARAMETER);
    RecurrenceRule rule = input;
    NormaliseEnd(rule);
    // Compared after NormaliseEnd, since that is the form stored below. Putting the same rule
    // again must stop here, or it would throw away the exceptions of the series.
    if (recurrence_ && *recurrence_ == rule) return Status::Ok();
    recurrence_ = rule;
    recurrenceDirty_ = true;
    // Exceptions are tied to occurrences of the old pattern by their original start. The dirty
    // flag makes WriteRow delete their rows as well, so memory and store agree.
    exceptions_.clear();
    return Status::Ok();
}

void ItemDraft::ClearRecurrence() {
    if (!recurrence_) return;
    recurrence_.reset();
    recurrenceDirty_ = true;
    exceptions_.clear();
}

// Updates only the list in memory: it sets no dirty flag, and WriteRow does not write exceptions.
// SaveOccurrence is what stores one. The list must stay sorted by original start with one entry
// for each, which is why an equal entry is overwritten and a new one is inserted at the found
// place.
void ItemDraft::NoteException(const AppointmentException& exception) {
    auto it = std::lower_bound(exceptions_.begin(), exceptions_.end(), exception.originalStart,
                               [](const AppointmentException& e, LocalTicks t) { return e.originalStart < t; });
    if (it != exceptions_.end() && it->originalStart == exception.originalStart) {
        *it = exception;
    } else {
        exceptions_.insert(it, exception);
    }
}

void ItemDraft::SetRecipients(std::vector<Recipient> recipients) {
    recipients_ = std::move(recipients);
    recipientsDirty_ = true;
    // A meeting is an appointment with recipients.
    const PropertyDef& status = *FindProperty(Table(), PIMPR_MEETING_STATUS);
    // Only the plain and the meeting status are switched here; a status with another value is kept
    // whatever happens to the recipients. The kind's table must have this property, as the lookup
    // above is used directly.
    const std::int64_t now = values_[IndexOf(&status)].number;
    if (!recipients_.empty() && now == kMeetingNone) (void)SetColumn(status, PropValue::Number(kMeeting));
    if (recipients_.empty() && now == kMeeting) (void)SetColumn(status, PropValue::Number(kMeetingNone));
}

LocalTicks ItemDraft::SeriesDuration() { return Get(PIMPR_END).number - Get(PIMPR_START).number; }

// Combines the midnight of the given day with the series' time of day. SaveOccurrence relies on
// this to recognise an occurrence by its exact original start.
LocalTicks ItemDraft::OccurrenceStartOn(std::int64_t day) {
    return StartOfDay(day) + TimeOfDay(Get(PIMPR_START).number);
}

// Moves the dates by whole days, so times of day and distances stay. With a weekly pattern, a
// start on day 1000 and a due date on day 1002, the next day is 1007 and the shift 7: the due date
// becomes 1009 and a reminder also moves 7 days. False means that nothing was changed, because the
// task has no pattern or no further occurrence.
bool ItemDraft::AdvanceTaskOccurrence() {
    if (kind_ != ItemKind::Task || !recurrence_) return false;
    const TableDef& table = Table();
    const PropertyDef& startDef = *FindProperty(table, PIMPR_START_DATE);
    const PropertyDef& dueDef = *FindProperty(table, PIMPR_DUE_DATE);
    const PropertyDef& reminderDef = *FindProperty(table, PIMPR_REMINDER_TIME);
    PropValue start = values_[IndexOf(&startDef)];
    PropValue due = values_[IndexOf(&dueDef)];
    PropValue reminder = values_[IndexOf(&reminderDef)];
    // The pattern's days are the task's start days (its due days when it has
    // no start), as the default pattern takes them.
    const std::int64_t anchor = start.present ? DayOf(start.number)
                                : due.present ? DayOf(due.number)
                                              : recurrence_->startDay - 1;
    // With neither date set the anchor is the day before the pattern starts, so that the pattern's
    // first day itself can be the next occurrence.
    auto next = RecurrenceExpander(*recurrence_).NextAfter(anchor);
    if (!next) return false;
    const LocalTicks shift = (*next - anchor) * kTicksPerDay;
    if (due.present)
        (void)SetColumn(dueDef, PropValue::Number(due.number + shift));
    else
        (void)SetColumn(dueDef, PropValue::Number(StartOfDay(*next)));
    if (start.present) (void)SetColumn(startDef, PropValue::Number(start.number + shift));
    if (reminder.present) (void)SetColumn(reminderDef, PropValue::Number(reminder.number + shift));
    return true;
}

// Fills the file-as name only when it is empty, in the order "last, first", the one name given,
// company, first e-mail address. Once filled it counts as set, so later changes of the names do
// not alter it.
void ItemDraft::ApplyContactDefaults() {
    if (kind_ != ItemKind::Contact || !GetText(PIMPR_FILEAS).empty()) return;
    const std::u16string last = GetText(PIMPR_LAST_NAME);
    const std::u16string first = GetText(PIMPR_FIRST_NAME);
    std::u16string fileAs;
    if (!last.empty() && !first.empty()) {
        fileAs = last + u", " + first;
    } else if (!last.empty() || !first.empty()) {
        fileAs = last.empty() ? first : last;
    } else if (!GetText(PIMPR_COMPANY_NAME).empty()) {
        fileAs = GetText(PIMPR_COMPANY_NAME);
    } else {
        fileAs = GetText(PIMPR_EMAIL1_ADDRESS);
    }
    // Two names that each fit can be too long when joined, and SetColumn does not check the length
    // as Set does.
    if (fileAs.size() > kMaxTextLength) fileAs.resize(kMaxTextLength);
    if (!fileAs.empty()) (void)SetColumn(*FindProperty(Table(), PIMPR_FILEAS), PropValue::Text(fileAs));
}

ItemDraft ItemDraft::CopyAsNew() const {
    ItemDraft copy = *this;
    (void)copy.LoadPicture();
    // Cleared only after LoadPicture, whose query looks up the picture under the source's oid.
    copy.oid_ = 0;
    copy.dirty_.assign(copy.dirty_.size(), true);
    copy.categoriesDirty_ = true;
    copy.bodyDirty_ = true;
    copy.recurrenceDirty_ = true;
    copy.recipientsDirty_ = true;
    copy.completingRecurrence_ = false;
    return copy;
}

// The adjustments come before the transaction because they change the draft that WriteRow then
// writes. A draft without changes returns Ok and leaves the modified stamp alone.
Status ItemDraft::Save(StoreSession& session) {
    if (!IsDirty()) return Status::Ok();
    ApplyContactDefaults();
    if (kind_ == ItemKind::Appointment && recurrence_) {
        // A series starts on its first occurrence, at its own time of day.
        auto first = RecurrenceExpander(*recurrence_).NthDay(1);
        const LocalTicks start = Get(PIMPR_START).number;
        // For a pattern on Mondays and a start on Wednesday the 5th at 9:00, the start becomes
        // Monday the 10th at 9:00. Going through Set moves the end by the same amount.
        if (first && DayOf(start) != *first) {
            Status s = Set(PIMPR_START, PropValue::Number(OccurrenceStartOn(*first)));
            if (!s) return s;
        }
    }
    // Needs the complete mark to have been changed in this draft, so editing another field of a
    // task that is already complete does not move it on.
    if (kind_ == ItemKind::Task && recurrence_ && !completingRecurrence_ &&
        dirty_[IndexOf(FindProperty(Table(), PIMPR_COMPLETE))] && GetNumber(PIMPR_COMPLETE) != 0) {
        return SaveCompletedRecurringTask(session);
    }
    WriteTransaction transaction(session);
    Status s = transaction.Begin();
    if (!s) return s;
    s = WriteRow(session, transaction);
    if (!s) return s;
    s = transaction.Commit();
    if (!s) return s;
    // Cleared only after the commit; after a failure the draft still counts as changed.
    dirty_.assign(dirty_.size(), false);
    categoriesDirty_ = bodyDirty_ = recurrenceDirty_ = recipientsDirty_ = false;
    return Status::Ok();
}

// Completing a recurring task completes its current occurrence: a completed
// copy of it is kept, and the task moves on to its next occurrence. When no
// occurrence follows, the task itself is complete and recurs no more.
Status ItemDraft::SaveCompletedRecurringTask(StoreSession& session) {
    // The work is done on a copy, and this draft is replaced only after the commit, so a failure
    // leaves it with its old dates and pattern.
    ItemDraft next = *this;
    next.completingRecurrence_ = true;
    const bool advanced = next.AdvanceTaskOccurrence();
    WriteTransaction transaction(session);
    Status s = transaction.Begin();
    if (!s) return s;
    if (advanced) {
        // Taken from this draft and not from `next`, so the completed copy has the dates of the
        // occurrence just finished. It loses the pattern, which goes on in the original item under
        // its old oid.
        ItemDraft done = CopyAsNew();
        done.ClearRecurrence();
        done.completingRecurrence_ = true;
        // Save begins its own transaction inside this one, so that the completed copy and the
        // advanced task are committed together.
        s = done.Save(session);
        if (!s) return s;
        (void)next.Set(PIMPR_COMPLETE, PropValue::Number(0));
    } else {
        next.ClearRecurrence();
    }
    s = next.WriteRow(session, transaction);
    if (!s) return s;
    s = transaction.Commit();
    if (!s) return s;
    *this = std::move(next);
    // The flag came over from `next`. Left set, it would make the next completion of this draft an
    // ordinary save that does not move the task on.
    completingRecurrence_ = false;
    dirty_.assign(dirty_.size(), false);
    categoriesDirty_ = bodyDirty_ = recurrenceDirty_ = recipientsDirty_ = false;
    return Status::Ok();
}

// Writes the item's row and what hangs on it inside the caller's transaction. The caller must have
// begun it, and also commits and clears the dirty flags. A new item gets all its parts written, an
// existing one only those marked as changed.
Status ItemDraft::WriteRow(StoreSession& session, WriteTransaction& transaction) {
    const TableDef& table = Table();
    const bool inserting = IsNew();
    CEOID oid = oid_;
    if (inserting) {
        auto serial = AllocateSerial(session);
        if (!serial) return serial.status();
        // The kind is part of the oid, which is how KindOfOid can find the right table from the
        // oid alone.
        oid = KindBits(kind_) | *serial;
    }
    // The columns to write, with their values bound in order.
    std::vector<std::string> columns;
    std::vector<PropValue> values;  // a Missing value binds NULL
    std::vector<bool> isBlob;
    auto add = [&](std::string column, PropValue value, bool blob) {
        columns.push_back(std::move(column));
        values.push_back(std::move(value));
        isBlob.push_back(blob);
    };
    for (std::size_t i = 0; i < table.properties.size(); ++i) {
        const PropertyDef& p = table.properties[i];
        if (p.storage != Storage::Column) continue;
        // An update leaves unchanged columns out of the statement, so it does not write back old
        // values over what has been stored in them since the load.
        if (!inserting && !dirty_[i]) continue;
        if (IsBlobColumn(p) && !pictureLoaded_) continue;
        add(p.column, values_[i], p.kind == ValueKind::Blob);
    }
    if (inserting || bodyDirty_) {
        add("body_text", bodyText_ ? PropValue::Text(*bodyText_) : PropValue::Missing(), false);
        add("body_blob", bodyBlob_ ? PropValue::Blob(*bodyBlob_) : PropValue::Missing(), true);
    }
    if (HasRecurrence(kind_) && (inserting || recurrenceDirty_)) {
        const auto& r = recurrence_;
        // Gives NULL in every column when there is no pattern, whatever number is passed; the
        // zeros in the calls below only keep the missing rule from being read.
        auto n = [&](std::int64_t v) { return r ? PropValue::Number(v) : PropValue::Missing(); };
        add("rec_type", n(r ? static_cast<int>(r->type) : 0), false);
        add("rec_interval", n(r ? r->interval : 0), false);
        add("rec_day_mask", n(r ? r->dayOfWeekMask : 0), false);
        add("rec_day_of_month", n(r ? r->dayOfMonth : 0), false);
        add("rec_instance", n(r ? r->instance : 0), false);
        add("rec_month", n(r ? r->monthOfYear : 0), false);
        add("rec_start", n(r ? StartOfDay(r->startDay) : 0), false);
        add("rec_end",
            r && r->end != RecurrenceEnd::Never ? PropValue::Number(StartOfDay(r->endDay)) : PropValue::Missing(),
            false);
        add("rec_occurrences", n(r ? r->occurrences : 0), false);
        add("rec_end_kind", n(r ? static_cast<int>(r->end) : 0), false);
        PropValue until;
        if (r) {
            // The moment the series is over. For an appointment it is the end of the last
            // occurrence: 14:00 to 15:00 gives 15:00 on the last day, and a negative length counts
            // as zero. For a task it is the midnight after the last day. Without a last day it
            // stays NULL.
            if (auto last = RecurrenceExpander(*r).LastDay()) {
                until = kind_ == ItemKind::Appointment
                            ? PropValue::Number(OccurrenceStartOn(*last) + std::max<LocalTicks>(SeriesDuration(), 0))
                            : PropValue::Number(StartOfDay(*last + 1));
            }
        }
        add("rec_until", until, false);
    }
    // Added without a condition, which also keeps the SET list of an update from being empty when
    // only the categories or recipients have changed.
    add("modified", PropValue::Number(UtcNowTicks()), false);

    std::string sql;
    if (inserting) {
        sql = std::string("INSERT INTO ") + table.table + "(oid";
        for (const auto& c : columns) sql += ", " + c;
        sql += ") VALUES (?1";
        // Parameter 1 is the oid in both statements, so column i is bound as i + 2: two columns
        // give "VALUES (?1, ?2, ?3)". The binding loop below uses the same rule.
        for (std::size_t i = 0; i < columns.size(); ++i) sql += ", ?" + std::to_string(i + 2);
        sql += ")";
    } else {
        sql = std::string("UPDATE ") + table.table + " SET ";
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (i) sql += ", ";
            sql += columns[i] + " = ?" + std::to_string(i + 2);
        }
        sql += " WHERE oid = ?1";
    }
    {
        Query q(session.Connection(), sql);
        q.Bind(1, oid);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const int index = static_cast<int>(i + 2);
            const PropValue& v = values[i];
            if (!v.present) {
                q.BindNull(index);
            } else if (isBlob[i]) {
                q.BindBlob(index, v.blob);
            } else if (!v.text.empty()) {
                q.BindText(index, v.text);
            } else {
                q.Bind(index, v.number);
            }
        }
        Status s = q.Run();
        if (!s) return s;
        // An update that matches no row is not an SQL error, so the count is what shows that the
        // item no longer exists.
        if (!inserting && q.Changes() == 0) return Status::Error(ERROR_NOT_FOUND);
    }
    if (inserting || categoriesDirty_) {
        Status s = CategoryStore::SetItemCategories(session, transaction, oid, categories_);
        if (!s) return s;
    }
    if (kind_ == ItemKind::Appointment) {
        // The counterpart of the exceptions_ list being cleared when the pattern changes: the
        // stored exceptions go in the same transaction as the new rule.
        if (!inserting && recurrenceDirty_) {
            Query q(session.Connection(), "DELETE FROM appointment_exceptions WHERE series_oid = ?1");
            Status s = q.Bind(1, oid).Run();
            if (!s) return s;
        }
        if (inserting || recipientsDirty_) {
            // The list is replaced as a whole, and the position column keeps its order for Load.
            Query del(session.Connection(), "DELETE FROM recipients WHERE appointment_oid = ?1");
            Status s = del.Bind(1, oid).Run();
            if (!s) return s;
            for (std::size_t i = 0; i < recipients_.size(); ++i) {
                Query add(session.Connection(),
                          "INSERT INTO recipients(appointment_oid, position, name, address, type) "
                          "VALUES (?1, ?2, ?3, ?4, ?5)");
                add.Bind(1, oid)
                    .Bind(2, static_cast<std::int64_t>(i))
                    .BindText(3, recipients_[i].name)
                    .BindText(4, recipients_[i].address)
                    .Bind(5, recipients_[i].type);
                s = add.Run();
                if (!s) return s;
            }
        }
    }
    Status s = TouchDatabase(session, table.databaseOid);
    if (!s) return s;
    transaction.Record(StoreChange{inserting ? ChangeType::Created : ChangeType::Changed, table.id, oid});
    oid_ = oid;
    return Status::Ok();
}

Status DeleteItem(StoreSession& session, CEOID oid) {
    ItemKind kind;
    if (!KindOfOid(oid, &kind)) return Status::Error(ERROR_NOT_FOUND);
    const TableDef& table = Table(TableOf(kind));
    WriteTransaction transaction(session);
    Status s = transaction.Begin();
    if (!s) return s;
    {
        // The associations have to be listed before RemoveItem deletes them, since each one is
        // reported as a deletion of its own.
        Query q(session.Connection(), "SELECT oid FROM category_items WHERE item_oid = ?1");
        q.Bind(1, oid);
        while (q.Step()) {
            transaction.Record(StoreChange{ChangeType::Deleted, TableId::CategoryItems, static_cast<CEOID>(q.Int(0))});
        }
        if (!q.status()) return q.status();
    }
    s = CategoryStore::RemoveItem(session, oid);
    if (!s) return s;
    {
        Query q(session.Connection(), std::string("DELETE FROM ") + table.table + " WHERE oid = ?1");
        s = q.Bind(1, oid).Run();
        if (!s) return s;
        // Returns without committing, so the removal of the categories above does not take effect
        // on its own when the item is not there.
        if (q.Changes() == 0) return Status::Error(ERROR_NOT_FOUND);
    }
    s = TouchDatabase(session, table.databaseOid);
    if (!s) return s;
    transaction.Record(StoreChange{ChangeType::Deleted, table.id, oid});
    return transaction.Commit();
}

// An oid of no known kind is an answer, false, and not an error. A failed query is reported as a
// status, since Step alone would make it look like a missing item.
Result<bool> ItemExists(StoreSession& session, CEOID oid) {
    ItemKind kind;
    if (!KindOfOid(oid, &kind)) return false;
    Query q(session.Connection(), std::string("SELECT 1 FROM ") + Table(TableOf(kind)).table + " WHERE oid = ?1");
    q.Bind(1, oid);
    const bool found = q.Step();
    if (!q.status()) return q.status();
    return found;
}

// Stores one changed or deleted occurrence directly, without going through a draft's Save. A draft
// of the series that the caller holds is not updated; NoteException does that.
Status SaveOccurrence(StoreSession& session, CEOID series, const AppointmentException& e) {
    ItemKind kind;
    if (!KindOfOid(series, &kind) || kind != ItemKind::Appointment) return Status::Error(ERROR_NOT_FOUND);
    if (e.start && !IsStorableDate(*e.start)) return Status::Error(ERROR_INVALID_PARAMETER);
    if (e.end && !IsStorableDate(*e.end)) return Status::Error(ERROR_INVALID_PARAMETER);
    if (e.subject && e.subject->size() > kMaxTextLength) return Status::Error(ERROR_INVALID_PARAMETER);
    if (e.location && e.location->size() > kMaxTextLength) return Status::Error(ERROR_INVALID_PARAMETER);
    if (e.bodyText && e.bodyText->size() > kMaxBodyLength) return Status::Error(ERROR_INVALID_PARAMETER);
    if (e.busyStatus && (*e.busyStatus < 0 || *e.busyStatus > 3)) return Status::Error(ERROR_INVALID_PARAMETER);
    WriteTransaction transaction(session);
    Status s = transaction.Begin();
    if (!s) return s;
    // Loaded inside the write transaction, so the pattern that the occurrence is checked against
    // is the one in force when the row is written.
    auto draft = ItemDraft::Load(session, series);
    if (!draft) return draft.status();
    const auto& rule = draft->Recurrence();
    if (!rule) return Status::Error(ERROR_NOT_FOUND);
    // The occurrence must be one the pattern gives.
    const std::int64_t day = DayOf(e.originalStart);
    bool found = false;
    // Asks the pattern for this single day; the callback runs only if the day belongs to it, and
    // returning false ends the walk.
    RecurrenceExpander(*rule).ForEach(day, day, [&](std::int64_t) {
        found = true;
        return false;
    });
    // The time must match as well as the day: for a series at 9:00, an original start of 10:00 on
    // a proper day is not found.
    if (!found || draft->OccurrenceStartOn(day) != e.originalStart) return Status::Error(ERROR_NOT_FOUND);
    LocalTicks start = e.start.value_or(e.originalStart);
    // Without an end of its own, the occurrence keeps the series' length from its new start: moved
    // to 11:00 in a one-hour series, it ends at 12:00. An end before the start is raised to the
    // start.
    LocalTicks end = e.end.value_or(start + draft->SeriesDuration());
    if (end < start) end = start;
    Query q(session.Connection(),
            "INSERT OR REPLACE INTO appointment_exceptions(series_oid, original_start, deleted, subject, location, "
            "start_time, end_time, all_day, busy_status, reminder_set, reminder_minutes, body_text) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
    q.Bind(1, series).Bind(2, e.originalStart).Bind(3, e.deleted ? 1 : 0);
    auto text = [&](int i, const std::optional<std::u16string>& v) {
        if (v) {
            // An empty text the occurrence has of its own is kept as such.
            q.BindString(i, *v);
        } else {
            q.BindNull(i);
        }
    };
    auto number = [&](int i, const auto& v) {
        if (v)
            q.Bind(i, static_cast<std::int64_t>(*v));
        else
            q.BindNull(i);
    };
    text(4, e.subject);
    text(5, e.location);
    // A deleted occurrence has no times. Any other gets both, even when the caller gave none,
    // while the remaining fields stay NULL unless given.
    if (e.deleted) {
        q.BindNull(6).BindNull(7);
    } else {
        q.Bind(6, start).Bind(7, end);
    }
    number(8, e.allDay);
    number(9, e.busyStatus);
    number(10, e.reminderSet);
    number(11, e.reminderMinutes);
    text(12, e.bodyText);
    s = q.Run();
    if (!s) return s;
    // The exception is in a table of its own, so the series row has to be stamped separately. The
    // change is also recorded for the series, under its oid.
    Query touch(session.Connection(), "UPDATE appointments SET modified = ?2 WHERE oid = ?1");
    s = touch.Bind(1, series).Bind(2, UtcNowTicks()).Run();
    if (!s) return s;
    s = TouchDatabase(session, Table(TableId::Appointments).databaseOid);
    if (!s) return s;
    transaction.Record(StoreChange{ChangeType::Changed, TableId::Appointments, series});
    return transaction.Commit();
}

}  // namespace pal::pim
