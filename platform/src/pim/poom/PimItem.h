// The part every item object shares (appointments, tasks, contacts): IItem
// over the item's draft, and the typed properties' getters and setters in
// terms of property ids. An appointment standing for an occurrence reads and
// writes through its own Read and Write.
#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "pim/poom/Application.h"
#include "pim/poom/ComBase.h"
#include "pim/poom/ItemState.h"
#include "pim/poom/PropsBuffer.h"

namespace pal::pim {

// The thread's store session, or the failure as an HRESULT.
StoreSession* SessionOrFail(HRESULT* hr);

// An item object for a draft: an Appointment, Task or Contact, as `iid`.
HRESULT MakeItemObject(const ComRef<Application>& app, ItemStateRef state, REFIID iid, void** object);

// A stream over a property of an item (OpenProperty).
HRESULT OpenPropertyStream(ItemStateRef state, CEPROPID id, DWORD mode, IStream** stream);

template <typename Typed>
class PimItem : public ComBase<Typed, IItem> {
public:
    PimItem(ComRef<Application> app, ItemStateRef state) : app_(std::move(app)), state_(std::move(state)) {}
    // The typed interface's Display() and Copy stand beside IItem's below.
    using Typed::Copy;
    using Typed::Display;

    // IItem
    HRESULT STDMETHODCALLTYPE GetProps(const CEPROPID* ids, ULONG flags, WORD count, CEPROPVAL** values, ULONG* size,
                                       HANDLE heap) override {
        std::lock_guard<std::recursive_mutex> guard(state_->lock);
        const TableDef& table = state_->draft.Table();
        return FillPropsBuffer(&table, ids, flags, count, values, size, heap,
                               [&](const PropertyDef& def) { return Read(def.id); });
    }
    HRESULT STDMETHODCALLTYPE SetProps(ULONG flags, WORD count, CEPROPVAL* values) override;
    HRESULT STDMETHODCALLTYPE Save() override { return SaveItem(); }
    HRESULT STDMETHODCALLTYPE Delete() override { return DeleteItem(); }
    // The contact card and the item form belong to the platform's own user
    // interface, which comes with the device's dialogs; until then the
    // device cannot show them.
    HRESULT STDMETHODCALLTYPE Display(HWND) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Edit(HWND) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Oid(CEOID* oid) override {
        if (!oid) return E_POINTER;
        *oid = ItemOid();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_DefaultItemType(int* itemType) override {
        if (!itemType) return E_POINTER;
        std::lock_guard<std::recursive_mutex> guard(state_->lock);
        *itemType = static_cast<int>(state_->draft.Kind());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Application(IPOutlookApp** application) override {
        if (!application) return E_POINTER;
        *application = ComRef<Application>(app_).Detach();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Copy(IItem** copy) override { return CopyAs(IID_IItem, reinterpret_cast<void**>(copy)); }
    HRESULT STDMETHODCALLTYPE OpenProperty(CEPROPID id, DWORD mode, IStream** stream) override {
        return OpenPropertyStream(state_, id, mode, stream);
    }

protected:
    IUnknown* FindInterface(REFIID iid) override {
        if (iid == IID_IItem) return static_cast<IItem*>(this);
        if (iid == IID_IDispatch || iid == TypedIid()) return static_cast<Typed*>(this);
        return nullptr;
    }
    virtual const IID& TypedIid() const = 0;

    // The item's value of a property (an occurrence has its own).
    virtual PropValue Read(CEPROPID id) {
        std::lock_guard<std::recursive_mutex> guard(state_->lock);
        return state_->draft.Get(id);
    }
    virtual Status Write(CEPROPID id, const PropValue& value) {
        std::lock_guard<std::recursive_mutex> guard(state_->lock);
        return state_->draft.Set(id, value);
    }
    // A way back to the item's state now, for a call that must change all or
    // nothing.
    virtual std::function<void()> Checkpoint() {
        auto saved = std::make_shared<ItemDraft>(state_->draft);
        return [state = state_, saved] { state->draft = *saved; };
    }
    virtual HRESULT SaveItem();
    virtual HRESULT DeleteItem();
    virtual CEOID ItemOid() {
        std::lock_guard<std::recursive_mutex> guard(state_->lock);
        return state_->draft.Oid();
    }
    HRESULT CopyAs(REFIID iid, void** copy) {
        if (!copy) return E_POINTER;
        ItemStateRef state;
        {
            std::lock_guard<std::recursive_mutex> guard(state_->lock);
            state = std::make_shared<ItemState>(state_->draft.CopyAsNew());
        }
        return MakeItemObject(app_, std::move(state), iid, copy);
    }

    // Typed properties.
    HRESULT GetText(CEPROPID id, BSTR* out) { return TextOut(Read(id), out); }
    HRESULT PutText(CEPROPID id, BSTR value) { return Write(id, TextIn(value)).hresult(); }
    HRESULT GetDate(CEPROPID id, DATE* out) { return DateOut(Read(id), out); }
    HRESULT PutDate(CEPROPID id, DATE value) {
        PropValue v;
        HRESULT hr = DateIn(value, &v);
        return FAILED(hr) ? hr : Write(id, v).hresult();
    }
    HRESULT GetLong(CEPROPID id, long* out) {
        if (!out) return E_POINTER;
        *out = static_cast<long>(Read(id).number);
        return S_OK;
    }
    HRESULT PutLong(CEPROPID id, long value) { return Write(id, PropValue::Number(value)).hresult(); }
    HRESULT GetBool(CEPROPID id, VARIANT_BOOL* out) {
        if (!out) return E_POINTER;
        *out = Read(id).number ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT PutBool(CEPROPID id, VARIANT_BOOL value) { return Write(id, PropValue::Number(value ? 1 : 0)).hresult(); }
    HRESULT GetOid(CEOID* oid) { return get_Oid(oid); }

    ComRef<Application> app_;
    ItemStateRef state_;
};

}  // namespace pal::pim

#include "pim/poom/PimItemImpl.h"
