// The COM plumbing of the object model's objects: reference counting that
// any thread may use, QueryInterface over the interfaces an object lists,
// and the IDispatch methods (the device gives no type information, so
// callers use the interfaces' methods directly).
#pragma once

#include <atomic>
#include <utility>

#include "platform/ole.h"

namespace pal::pim {

// A counted reference to a COM object; null or one reference.
template <typename T>
class ComRef {
public:
    ComRef() = default;
    // Takes a reference the caller already holds.
    static ComRef Adopt(T* p) {
        ComRef r;
        r.p_ = p;
        return r;
    }
    // Adds a reference of its own.
    static ComRef Share(T* p) {
        if (p) p->AddRef();
        return Adopt(p);
    }
    ComRef(const ComRef& other) : p_(other.p_) {
        if (p_) p_->AddRef();
    }
    ComRef(ComRef&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    ComRef& operator=(ComRef other) {
        std::swap(p_, other.p_);
        return *this;
    }
    ~ComRef() {
        if (p_) p_->Release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // Hands the reference to the caller.
    T* Detach() { return std::exchange(p_, nullptr); }

private:
    T* p_ = nullptr;
};

// Implements IUnknown (and IDispatch's methods, for interfaces that derive
// from it) for an object of the interfaces `Interfaces`. The first interface
// stands for the object as IUnknown and IDispatch.
template <typename First, typename... Rest>
class ComBase : public First, public Rest... {
public:
    ComBase() = default;
    ComBase(const ComBase&) = delete;
    ComBase& operator=(const ComBase&) = delete;
    virtual ~ComBase() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        IUnknown* found = nullptr;
        if (iid == IID_IUnknown) {
            found = static_cast<First*>(this);
        } else {
            found = FindInterface(iid);
        }
        if (!found) return E_NOINTERFACE;
        found->AddRef();
        *object = found;
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0) delete this;
        return left;
    }

    // IDispatch, for the interfaces that derive from it.
    virtual HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) {
        if (count) *count = 0;
        return S_OK;
    }
    virtual HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) {
        if (info) *info = nullptr;
        return E_NOTIMPL;
    }
    virtual HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }
    virtual HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
        return E_NOTIMPL;
    }

protected:
    // The interface for `iid` (not IUnknown), or null.
    virtual IUnknown* FindInterface(REFIID iid) = 0;

private:
    std::atomic<ULONG> refs_{1};  // the creator's reference
};

// Hands a new object to a caller as `I`, dropping the creator's reference.
template <typename I, typename T>
HRESULT HandOut(T* object, I** out) {
    if (!out) {
        object->Release();
        return E_POINTER;
    }
    *out = static_cast<I*>(object);
    return S_OK;
}

}  // namespace pal::pim
