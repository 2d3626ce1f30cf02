// The longer members of PimItem (included by PimItem.h).
#pragma once

#include "pim/cedb/RecordPacker.h"

namespace pal::pim {

// Works in two passes, first turning the values into edits and then writing them through the
// virtual Write, so a subclass can redirect them. Zero values succeed even with a null array; a
// property listed twice ends with its later value.
template <typename Typed>
HRESULT STDMETHODCALLTYPE PimItem<Typed>::SetProps(ULONG flags, WORD count, CEPROPVAL* values) {
    if (count && !values) return E_POINTER;
    std::lock_guard<std::recursive_mutex> guard(state_->lock);
    const TableDef& table = state_->draft.Table();
    // Every value is checked before any is kept, so a refused call changes
    // nothing.
    std::vector<std::pair<CEPROPID, PropValue>> edits;
    for (WORD i = 0; i < count; ++i) {
        const PropertyDef* def = FindProperty(table, values[i].propid);
        if (!def) return E_INVALIDARG;
        PropValue v;
        // Deleting a number or a flag stores its default from the table; the other kinds become
        // missing.
        if (values[i].wFlags & CEDB_PROPDELETE) {
            v = def->kind == ValueKind::Int || def->kind == ValueKind::Bool ? PropValue::Number(def->defaultValue)
                                                                            : PropValue::Missing();
        } else if (!UnpackValue(values[i], *def, &v)) {
            return E_INVALIDARG;
        }
        edits.emplace_back(values[i].propid, std::move(v));
    }
    // Taken with the lock held, because the base Checkpoint copies the draft without locking. If
    // the third of four writes fails, undo takes back the first two as well.
    auto undo = Checkpoint();
    for (const auto& [id, v] : edits) {
        Status s = Write(id, v);
        if (!s) {
            undo();
            return s.hresult();
        }
    }
    return S_OK;
}

template <typename Typed>
HRESULT PimItem<Typed>::SaveItem() {
    HRESULT hr;
    StoreSession* session = SessionOrFail(&hr);
    if (!session) return hr;
    std::lock_guard<std::recursive_mutex> guard(state_->lock);
    return state_->draft.Save(*session).hresult();
}

template <typename Typed>
HRESULT PimItem<Typed>::DeleteItem() {
    HRESULT hr;
    StoreSession* session = SessionOrFail(&hr);
    if (!session) return hr;
    std::lock_guard<std::recursive_mutex> guard(state_->lock);
    if (state_->draft.IsNew()) return E_FAIL;  // never saved: nothing to delete
    // Qualified with pim:: because the member of the same name hides the store's function.
    return pim::DeleteItem(*session, state_->draft.Oid()).hresult();
}

}  // namespace pal::pim
