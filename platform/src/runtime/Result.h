// How operations inside the layer report failure.
//
// The rule: inside the layer, an operation that can fail returns a Status
// (success, or the platform error code that says why not) or a Result<T> (a
// value, or the Status that kept it from being had). Status and Result are
// [[nodiscard]]: a failure that is meant to go nowhere says so with a cast
// to void and a comment why. The platform's own
// conventions (GetLastError/SetLastError, HRESULT, FALSE or NULL returns,
// error codes as return values) appear only at the API edge: each exported
// platform call turns the Status it got into what the platform documents for
// that call, with FailWith, status.error() or status.hresult().
//
// A caller passes a failure on by returning it: `if (!r) return r.status();`
// works for a function returning Status or a Result of any other type.
#pragma once

#include <optional>
#include <utility>

#include "platform/kernel.h"
#include "platform/types.h"

namespace pal {

class [[nodiscard]] Status {
public:
    Status() = default;
    static Status Ok() { return Status(); }
    static Status Error(DWORD error) { return Status(error); }
    // An HRESULT: one a COM call or stream returned, or an error that has no
    // Win32 code (OLE automation's DISP_E_OVERFLOW). A failure made by
    // HRESULT_FROM_WIN32 keeps its Win32 code; any other failure (E_FAIL,
    // DISP_E_OVERFLOW) is kept whole. Either way hresult() gives it back
    // unchanged. Every success, S_FALSE included, is Ok.
    static Status FromHresult(HRESULT hr) {
        if (SUCCEEDED(hr)) return Ok();
        const auto code = static_cast<DWORD>(HRESULT_CODE(hr));
        if (code != ERROR_SUCCESS && HRESULT_FROM_WIN32(code) == hr) return Error(code);
        return Error(static_cast<DWORD>(hr));
    }

    bool ok() const { return error_ == ERROR_SUCCESS; }
    explicit operator bool() const { return ok(); }
    DWORD error() const { return error_; }
    HRESULT hresult() const { return ok() ? S_OK : HRESULT_FROM_WIN32(error_); }

private:
    explicit Status(DWORD error) : error_(error) {}
    DWORD error_ = ERROR_SUCCESS;
};

// A value, or the error that kept it from being had.
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Status status) : status_(status) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const& { return *value_; }
    T& value() & { return *value_; }
    T&& value() && { return std::move(*value_); }
    const T& operator*() const { return *value_; }
    T& operator*() { return *value_; }
    const T* operator->() const { return &*value_; }
    T* operator->() { return &*value_; }
    // Without a value, the error it was made with; ERROR_GEN_FAILURE when it
    // was made from a successful Status, which carries no reason.
    Status status() const { return ok() ? Status::Ok() : (status_.ok() ? Status::Error(ERROR_GEN_FAILURE) : status_); }
    DWORD error() const { return status().error(); }

private:
    std::optional<T> value_;
    Status status_;
};

// The API edge of a call that reports failure through the last error: records
// the failed status there and returns `failure`, the value the platform
// documents for the call's failure (FALSE, NULL, INVALID_HANDLE_VALUE, 0).
template <typename T>
T FailWith(Status status, T failure) {
    SetLastError(status.error());
    return failure;
}

}  // namespace pal
