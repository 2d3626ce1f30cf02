// Owners of the PIM layer's COM objects and BSTRs: one reference or one
// string each, released when the owner goes.
#pragma once

#include <utility>

#include "platform/ole.h"

template <typename T>
class CComRef {
public:
    CComRef() = default;
    // Takes over a reference the caller holds.
    explicit CComRef(T* object) : p(object) {}
    CComRef(const CComRef&) = delete;
    CComRef& operator=(const CComRef&) = delete;
    CComRef(CComRef&& other) noexcept : p(std::exchange(other.p, nullptr)) {}
    CComRef& operator=(CComRef&& other) noexcept {
        if (this != &other) Reset(std::exchange(other.p, nullptr));
        return *this;
    }
    ~CComRef() { Reset(); }

    T* Get() const { return p; }
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
    // For calls that hand out a new reference; drops the old one first.
    T** Out() {
        Reset();
        return &p;
    }
    void** OutVoid() { return reinterpret_cast<void**>(Out()); }
    void Reset(T* object = nullptr) {
        if (p) p->Release();
        p = object;
    }
    T* Detach() { return std::exchange(p, nullptr); }

    // Another interface of the same object; empty when it has none.
    template <typename U>
    CComRef<U> As(REFIID iid) const {
        CComRef<U> other;
        if (p) p->QueryInterface(iid, other.OutVoid());
        return other;
    }

private:
    T* p = nullptr;
};

class CBstr {
public:
    CBstr() = default;
    explicit CBstr(const WCHAR* text) : s(text ? SysAllocString(text) : nullptr) {}
    CBstr(const CBstr&) = delete;
    CBstr& operator=(const CBstr&) = delete;
    ~CBstr() { SysFreeString(s); }

    BSTR Get() const { return s; }
    // The text, "" when there is none.
    const WCHAR* Text() const { return s ? s : u""; }
    BSTR* Out() {
        SysFreeString(s);
        s = nullptr;
        return &s;
    }

private:
    BSTR s = nullptr;
};
