// An item collection of a folder: its items, restricted, sorted, with the
// occurrences of recurring appointments or without.
//
// States: fresh (the list not taken) -> taken (entries_ holds the list that
// Item serves). Restrict gives a new, fresh collection; Sort and
// put_IncludeRecurrences make this one fresh; get_Count takes the list anew.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "pim/poom/Application.h"
#include "pim/poom/ComBase.h"
#include "pim/poom/ItemState.h"
#include "pim/store/Restriction.h"

namespace pal::pim {

class ItemCollection : public ComBase<IPOutlookItemCollection> {
public:
    static HRESULT Create(const ComRef<Application>& app, ItemKind kind, IPOutlookItemCollection** out);

    HRESULT STDMETHODCALLTYPE get_Count(int* count) override;
    HRESULT STDMETHODCALLTYPE Item(int index, IDispatch** item) override;
    HRESULT STDMETHODCALLTYPE Restrict(BSTR restriction, IPOutlookItemCollection** result) override;
    HRESULT STDMETHODCALLTYPE Sort(BSTR property, VARIANT_BOOL descending) override;
    HRESULT STDMETHODCALLTYPE get_IncludeRecurrences(VARIANT_BOOL* include) override;
    HRESULT STDMETHODCALLTYPE put_IncludeRecurrences(VARIANT_BOOL include) override;
    HRESULT STDMETHODCALLTYPE get_Application(IPOutlookApp** application) override;

protected:
    IUnknown* FindInterface(REFIID iid) override;

private:
    struct Entry {
        CEOID oid;
        bool occurrence;
        LocalTicks originalStart;  // occurrences: the start the pattern gives them
        LocalTicks start;          // occurrences: their own times
        LocalTicks end;
    };
    ItemCollection(ComRef<Application> app, ItemKind kind) : app_(std::move(app)), kind_(kind) {}
    // Takes the list (lock_ held).
    Status Take();

    ComRef<Application> app_;
    const ItemKind kind_;
    std::mutex lock_;
    std::vector<Restriction> restrictions_;  // every one must match
    const PropertyDef* sortBy_ = nullptr;
    bool descending_ = false;
    bool includeRecurrences_ = false;
    bool taken_ = false;
    std::vector<Entry> entries_;
    // The series whose occurrences this collection handed out: one state per
    // series, so that its occurrences see each other's saves.
    std::map<CEOID, ItemStateRef> series_;
};

}  // namespace pal::pim
