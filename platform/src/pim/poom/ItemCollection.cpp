/*
 * Presents the items of one kind as a sorted, filtered list addressed by position. Take builds the
 * list from the store: it collects entries, reads the columns the restrictions and the sort need,
 * filters, sorts and keeps the result in entries_. get_Count rebuilds the list on each call, while
 * Item builds it only if there is no current one; Sort and put_IncludeRecurrences mark it as out
 * of date. Restrict leaves this collection alone and returns a new one with one more condition.
 * lock_ guards the list and its settings.
 */
#include "pim/poom/ItemCollection.h"

#include <algorithm>
#include <unordered_map>

#include "pim/poom/Appointment.h"
#include "pim/poom/PimItem.h"
#include "pim/store/Occurrences.h"
#include "pim/store/RecordReader.h"
#include "pim/store/SortOrder.h"

namespace pal::pim {

HRESULT ItemCollection::Create(const ComRef<Application>& app, ItemKind kind, IPOutlookItemCollection** out) {
    return HandOut<IPOutlookItemCollection>(new ItemCollection(app, kind), out);
}

IUnknown* ItemCollection::FindInterface(REFIID iid) {
    if (iid == IID_IDispatch || iid == IID_IPOutlookItemCollection) {
        return static_cast<IPOutlookItemCollection*>(this);
    }
    return nullptr;
}

// The caller must hold lock_. The work is done in local variables, so a failure on the way leaves
// the previous entries_ and taken_ as they were.
Status ItemCollection::Take() {
    Status s;
    StoreSession* session = StoreSession::ForThread(&s);
    if (!session) return s;
    const TableDef& table = Table(TableOf(kind_));
    std::vector<Entry> entries;
    // A calendar restricted to a window with its recurrences: the window's
    // appointments and occurrences. Anything else: every item of the kind.
    std::optional<std::pair<LocalTicks, LocalTicks>> window;
    if (kind_ == ItemKind::Appointment && includeRecurrences_) {
        for (const Restriction& r : restrictions_) {
            auto w = r.TimeWindow();
            if (!w) continue;
            // Several windows are narrowed to their overlap: 10 to 20 and 15 to 30 give 15 to 20.
            // Restrictions without a window are skipped here but still apply in the filter below.
            if (!window) window = w;
            window->first = std::max(window->first, w->first);
            window->second = std::min(window->second, w->second);
        }
    }
    if (window) {
        auto found = AppointmentsOverlapping(*session, window->first, window->second, /*expand=*/true);
        if (!found) return found.status();
        for (const CalendarEntry& e : *found)
            entries.push_back(Entry{e.oid, e.isOccurrence, e.originalStart, e.start, e.end});
    } else {
        // Without a window there are no bounds to expand a series in, so each record gives one
        // entry and its times stay 0.
        Query q(session->Connection(), std::string("SELECT oid FROM ") + table.table + " ORDER BY oid");
        while (q.Step()) entries.push_back(Entry{static_cast<CEOID>(q.Int(0)), false, 0, 0, 0});
        if (!q.status()) return q.status();
    }

    // The values the restrictions and the sort need, read in batches.
    std::vector<const PropertyDef*> props;
    for (const Restriction& r : restrictions_) {
        for (const PropertyDef* p : r.Properties()) {
            if (std::find(props.begin(), props.end(), p) == props.end()) props.push_back(p);
        }
    }
    if (sortBy_ && std::find(props.begin(), props.end(), sortBy_) == props.end()) props.push_back(sortBy_);
    std::unordered_map<CEOID, std::vector<PropValue>> rows;
    if (!props.empty()) {
        RecordReader reader(table, props);
        std::vector<CEOID> ids;
        for (const Entry& e : entries) {
            // Occurrences of one series share an oid. This drops repeats that stand next to each
            // other; the sort and unique below remove the rest, so a record is read once.
            if (ids.empty() || ids.back() != e.oid) ids.push_back(e.oid);
        }
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        // The last batch may be shorter: 250 ids with a batch size of 100 would be read as 100,
        // 100 and 50.
        for (std::size_t i = 0; i < ids.size(); i += RecordReader::kBatch) {
            const std::size_t n = std::min(RecordReader::kBatch, ids.size() - i);
            s = reader.Read(*session, std::span<const CEOID>(ids.data() + i, n), &rows);
            if (!s) return s;
        }
    }
    // Occurrences share the row of their series, so their own start, end and duration must come
    // from the entry: 9:00 to 10:30 gives a duration of 90. Other properties are taken from the
    // series.
    auto valueOf = [&](const Entry& e, const PropertyDef& def) -> PropValue {
        if (e.occurrence) {
            switch (def.id) {
                case PIMPR_START: return PropValue::Number(e.start);
                case PIMPR_END: return PropValue::Number(e.end);
                case PIMPR_DURATION: return PropValue::Number((e.end - e.start) / kTicksPerMinute);
                default: break;
            }
        }
        auto row = rows.find(e.oid);
        if (row == rows.end()) return PropValue::Missing();
        // A definition is found by its address, and its position in props is its column in the
        // row. This relies on props having been filled from the same restrictions and sort
        // property that ask here.
        const auto at = std::find(props.begin(), props.end(), &def) - props.begin();
        return row->second[static_cast<std::size_t>(at)];
    };
    std::vector<Entry> kept;
    for (const Entry& e : entries) {
        // An item deleted since the list was read is left out.
        if (!props.empty() && rows.find(e.oid) == rows.end()) continue;
        bool matches = true;
        for (const Restriction& r : restrictions_) {
            if (!r.Matches([&](const PropertyDef& def) { return valueOf(e, def); })) {
                matches = false;
                break;
            }
        }
        if (matches) kept.push_back(e);
    }
    if (sortBy_) {
        const PropertyDef& key = *sortBy_;
        std::stable_sort(kept.begin(), kept.end(), [&](const Entry& a, const Entry& b) {
            const PropValue x = valueOf(a, key), y = valueOf(b, key);
            // Decided before the direction is looked at, so items without the value come last in
            // descending order too.
            if (x.present != y.present) return x.present;  // items without the value last
            int c = 0;
            if (key.kind == ValueKind::Text) {
                c = CollateTexts(x.text, y.text, CEDB_SORT_CASEINSENSITIVE);
            } else {
                c = x.number < y.number ? -1 : (y.number < x.number ? 1 : 0);
            }
            // Equal keys must give false in both directions, as the sort requires; negating the
            // ascending test would break that. The stable sort then leaves ties in the order they
            // were collected.
            return descending_ ? c > 0 : c < 0;
        });
    }
    entries_ = std::move(kept);
    taken_ = true;
    return Status::Ok();
}

// Always takes a fresh list, so a loop that asks for the count and then for items 1 to count works
// on the list just counted.
HRESULT ItemCollection::get_Count(int* count) {
    if (!count) return E_POINTER;
    std::lock_guard<std::mutex> guard(lock_);
    Status s = Take();
    if (!s) return s.hresult();
    *count = static_cast<int>(entries_.size());
    return S_OK;
}

HRESULT ItemCollection::Item(int index, IDispatch** item) {
    if (!item) return E_POINTER;
    *item = nullptr;
    std::lock_guard<std::mutex> guard(lock_);
    // An existing list is kept, so positions don't shift between calls when the store changes.
    if (!taken_) {
        Status s = Take();
        if (!s) return s.hresult();
    }
    if (index < 1 || static_cast<std::size_t>(index) > entries_.size()) return E_INVALIDARG;
    const Entry& e = entries_[static_cast<std::size_t>(index - 1)];
    HRESULT hr;
    StoreSession* session = SessionOrFail(&hr);
    if (!session) return hr;
    if (e.occurrence) {
        // One state per series is kept and shared by the occurrences handed out from this
        // collection. If the load fails, the slot stays empty and the next call tries again.
        ItemStateRef& series = series_[e.oid];
        if (!series) {
            auto draft = ItemDraft::Load(*session, e.oid);
            if (!draft) return draft.status().hresult();
            series = std::make_shared<ItemState>(std::move(*draft));
        }
        IAppointment* occurrence = nullptr;
        hr = Appointment::CreateOccurrence(app_, series, e.originalStart, &occurrence);
        if (FAILED(hr)) return hr;
        *item = occurrence;
        return S_OK;
    }
    // Plain items are loaded anew on each call, so two requests for the same position get separate
    // states.
    auto draft = ItemDraft::Load(*session, e.oid);
    if (!draft) return draft.status().hresult();
    return MakeItemObject(app_, std::make_shared<ItemState>(std::move(*draft)), IID_IDispatch,
                          reinterpret_cast<void**>(item));
}

HRESULT ItemCollection::Restrict(BSTR restriction, IPOutlookItemCollection** result) {
    if (!result) return E_POINTER;
    *result = nullptr;
    // A null string is treated as empty text, and the parser decides whether that is acceptable.
    const std::u16string_view text =
        restriction ? std::u16string_view(restriction, SysStringLen(restriction)) : std::u16string_view();
    auto parsed = Restriction::Parse(text, Table(TableOf(kind_)));
    if (!parsed) return E_INVALIDARG;
    // The new collection can't be reached by other threads yet, so only this object's lock is
    // needed while the settings are copied.
    auto* c = new ItemCollection(app_, kind_);
    {
        std::lock_guard<std::mutex> guard(lock_);
        c->restrictions_ = restrictions_;
        c->sortBy_ = sortBy_;
        c->descending_ = descending_;
        c->includeRecurrences_ = includeRecurrences_;
    }
    // Added to the inherited conditions, all of which an item must meet.
    c->restrictions_.push_back(std::move(*parsed));
    return HandOut<IPOutlookItemCollection>(c, result);
}

HRESULT ItemCollection::Sort(BSTR property, VARIANT_BOOL descending) {
    const std::u16string_view text =
        property ? std::u16string_view(property, SysStringLen(property)) : std::u16string_view();
    // Parsed before anything changes, so a refused property leaves the current order and list in
    // place.
    auto def = ParseSortProperty(text, Table(TableOf(kind_)));
    if (!def) return E_INVALIDARG;
    std::lock_guard<std::mutex> guard(lock_);
    sortBy_ = *def;
    descending_ = descending != VARIANT_FALSE;
    // The list is not sorted here; the next Item or get_Count builds it in the new order.
    taken_ = false;
    return S_OK;
}

HRESULT ItemCollection::get_IncludeRecurrences(VARIANT_BOOL* include) {
    if (!include) return E_POINTER;
    std::lock_guard<std::mutex> guard(lock_);
    *include = includeRecurrences_ ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT ItemCollection::put_IncludeRecurrences(VARIANT_BOOL include) {
    std::lock_guard<std::mutex> guard(lock_);
    includeRecurrences_ = include != VARIANT_FALSE;
    // The setting changes which entries exist, not just their order, so the list has to be
    // collected again.
    taken_ = false;
    return S_OK;
}

HRESULT ItemCollection::get_Application(IPOutlookApp** application) {
    if (!application) return E_POINTER;
    *application = ComRef<Application>(app_).Detach();
    return S_OK;
}

}  // namespace pal::pim
