// The result of a store operation: success, or the platform error code that
// the record-database calls report (GetLastError) and that the object model
// reports as HRESULT_FROM_WIN32.
#pragma once

#include <optional>
#include <utility>

#include "platform/types.h"

namespace pal::pim {

class [[nodiscard]] Status {
public:
    Status() = default;
    static Status Ok() { return Status(); }
    static Status Error(DWORD error) { return Status(error); }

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
    Status status() const { return ok() ? Status::Ok() : (status_.ok() ? Status::Error(ERROR_GEN_FAILURE) : status_); }
    DWORD error() const { return status().error(); }

private:
    std::optional<T> value_;
    Status status_;
};

}  // namespace pal::pim
