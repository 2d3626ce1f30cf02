// An appointment, task or contact being read or edited: the item as it was
// loaded, with the edits made since, saved in one transaction.
//
// Both faces edit items through a draft (the object model's items, record
// writes to the item databases, imports), so the store's rules hold whoever
// writes:
//   - appointments always have a start and an end; a new start keeps the
//     duration, a new end before the start becomes the start, a duration
//     moves the end;
//   - a task's start date needs a due date: a start after the due date (or
//     without one) moves the due date to it, and a due date before the start
//     (or none) moves the start with it;
//   - Complete and DateCompleted agree: completing sets the completion date
//     to today unless one is given, and a completion date completes;
//   - the categories text, the body text and stream are one fact each
//     (CategoryStore.h, cedb.h);
//   - changing or clearing a recurrence pattern drops the exceptions;
//   - a contact saved without a file-as name gets one from its names.
// States: new (no object id) -> saved (Save gives the id) -> stored; a
// loaded draft is stored; Save writes only what changed, so that edits of
// other writers to other properties are kept.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pim/store/AppointmentParts.h"
#include "pim/store/PimVolume.h"
#include "pim/store/PropValue.h"
#include "pim/store/PropertyCatalog.h"
#include "pim/store/RecurrenceRule.h"

namespace pal::pim {

class ItemDraft {
public:
    // A new, unsaved item with the store's defaults (an appointment starts at
    // the next whole hour and lasts an hour).
    static ItemDraft New(ItemKind kind);
    // The item as stored now; ERROR_NOT_FOUND when there is none.
    static Result<ItemDraft> Load(StoreSession& session, CEOID oid);

    ItemKind Kind() const { return kind_; }
    const TableDef& Table() const;
    CEOID Oid() const { return oid_; }
    bool IsNew() const { return oid_ == 0; }
    bool IsDirty() const;

    // The value the item has now (edits included): Missing for a text or
    // blob it lacks; a date it lacks is 1 January 4501. Unknown ids give
    // Missing with *known false.
    PropValue Get(CEPROPID id, bool* known = nullptr);
    // ERROR_INVALID_PARAMETER for an id the kind lacks, a value of the wrong
    // kind or out of range; ERROR_ACCESS_DENIED for a computed property.
    Status Set(CEPROPID id, const PropValue& value);
    // Back to "not set" (a text or date) or the default (a number).
    Status Remove(CEPROPID id);

    // Convenience forms.
    std::u16string GetText(CEPROPID id);
    std::int64_t GetNumber(CEPROPID id);

    const std::vector<std::u16string>& Categories() const { return categories_; }
    Status SetCategoriesText(std::u16string_view text);

    // The recurrence pattern, when the item recurs.
    const std::optional<RecurrenceRule>& Recurrence() const { return recurrence_; }
    // Sets the pattern (its end normalised); the exceptions go when it differs.
    Status SetRecurrence(const RecurrenceRule& rule);
    void ClearRecurrence();
    // A new pattern for an item that has none: weekly on the weekday of the
    // item's start (or due date), from that day, without end.
    RecurrenceRule DefaultRecurrence();
    const std::vector<AppointmentException>& Exceptions() const { return exceptions_; }
    // Takes in an exception that SaveOccurrence has just written, so that the
    // draft shows it without a reload (and a later Save keeps it).
    void NoteException(const AppointmentException& exception);

    const std::vector<Recipient>& Recipients() const { return recipients_; }
    void SetRecipients(std::vector<Recipient> recipients);

    // Writes the edits in one transaction (inside the caller's when one is
    // open on this thread); a new item gets its object id. The draft then
    // holds the item as stored.
    Status Save(StoreSession& session);

    // The same item as a new, unsaved draft (the object model's Copy).
    ItemDraft CopyAsNew() const;

    // Task recurrence: moves the task (start, due date and reminder alike) to
    // the pattern's next day after its current one (its start date, or due
    // date without one); false when there is none.
    bool AdvanceTaskOccurrence();

    // The occurrence times a series' pattern gives (start of the series'
    // time of day on `day`, and its end).
    LocalTicks OccurrenceStartOn(std::int64_t day);
    LocalTicks SeriesDuration();

private:
    explicit ItemDraft(ItemKind kind) : kind_(kind) {}

    int IndexOf(const PropertyDef* def) const;
    Status SetColumn(const PropertyDef& def, PropValue value);
    PropValue ColumnValue(const PropertyDef& def) const;
    Status LoadPicture();
    void ApplyContactDefaults();
    Status WriteRow(StoreSession& session, WriteTransaction& transaction);
    Status SaveCompletedRecurringTask(StoreSession& session);

    ItemKind kind_;
    CEOID oid_ = 0;  // 0 while new
    // Column properties, by their index in the table's property list.
    std::vector<PropValue> values_;
    std::vector<bool> dirty_;
    std::vector<std::u16string> categories_;
    bool categoriesDirty_ = false;
    // The body: at most one of the two is set.
    std::optional<std::u16string> bodyText_;
    std::optional<std::vector<std::uint8_t>> bodyBlob_;
    bool bodyDirty_ = false;
    std::optional<RecurrenceRule> recurrence_;
    bool recurrenceDirty_ = false;
    std::vector<AppointmentException> exceptions_;
    std::vector<Recipient> recipients_;
    bool recipientsDirty_ = false;
    bool pictureLoaded_ = true;  // false until a stored contact's picture is read
    bool completingRecurrence_ = false;
};

// Deletes an item with its associations, exceptions and recipients;
// ERROR_NOT_FOUND when it is gone.
Status DeleteItem(StoreSession& session, CEOID oid);
// Whether an item exists.
Result<bool> ItemExists(StoreSession& session, CEOID oid);

// Occurrences of appointment series: the exception for the occurrence that
// starts at `originalStart` in the pattern is made or replaced (changed
// fields), or the occurrence deleted. ERROR_NOT_FOUND when the series is gone
// or the pattern has no such occurrence.
Status SaveOccurrence(StoreSession& session, CEOID series, const AppointmentException& exception);

}  // namespace pal::pim
