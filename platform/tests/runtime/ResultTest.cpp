/*
 * Checks how success and failure travel through Status, Result and FailWith. A Status is made from
 * a Win32 code or an HRESULT and can be read back as either. A Result holds a value or the Status
 * that explains why there is none, and that Status can be passed on to a Result of another type.
 * FailWith ends the path at a Win32-style call: it stores the code for GetLastError and returns
 * the given failure value.
 */
#include "runtime/Result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ole.h"

namespace {

using pal::Result;
using pal::Status;

TEST(Status, OkAndError) {
    const Status ok = Status::Ok();
    EXPECT_TRUE(ok.ok());
    EXPECT_TRUE(static_cast<bool>(ok));
    EXPECT_EQ(ok.error(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(ok.hresult(), S_OK);
    EXPECT_TRUE(Status().ok());

    const Status denied = Status::Error(ERROR_ACCESS_DENIED);
    EXPECT_FALSE(denied.ok());
    EXPECT_FALSE(static_cast<bool>(denied));
    EXPECT_EQ(denied.error(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(denied.hresult(), HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED));
}

TEST(Status, HresultsMapBothWays) {
    struct Row {
        const char* name;
        HRESULT hr;
        bool ok;
        DWORD error;   // what the Status reports as its error code
        HRESULT back;  // what hresult() gives back
    };
    // A failure of the form 0x8007xxxx is reduced to its low 16 bits: 0x80070002 becomes 2 and is
    // rebuilt on the way back. 0x80070000 stays whole because its low bits would read as
    // ERROR_SUCCESS. 0xA0070005 stays whole because reducing it to 5 would give back 0x80070005.
    // S_FALSE does not survive the trip and returns as S_OK.
    const Row rows[] = {
        {"S_OK", S_OK, true, ERROR_SUCCESS, S_OK},
        {"S_FALSE is a success", S_FALSE, true, ERROR_SUCCESS, S_OK},
        {"a Win32 failure keeps its code", HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), false, ERROR_FILE_NOT_FOUND,
         HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
        {"E_OUTOFMEMORY is a Win32 failure", E_OUTOFMEMORY, false, ERROR_OUTOFMEMORY, E_OUTOFMEMORY},
        {"E_INVALIDARG is a Win32 failure", E_INVALIDARG, false, ERROR_INVALID_PARAMETER, E_INVALIDARG},
        {"E_FAIL is kept whole", E_FAIL, false, static_cast<DWORD>(E_FAIL), E_FAIL},
        {"a dispatch failure is kept whole", DISP_E_OVERFLOW, false, static_cast<DWORD>(DISP_E_OVERFLOW),
         DISP_E_OVERFLOW},
        {"a Win32 failure without a code is still a failure", static_cast<HRESULT>(0x80070000u), false, 0x80070000u,
         static_cast<HRESULT>(0x80070000u)},
        {"a failure with more than the Win32 facility is kept whole", static_cast<HRESULT>(0xA0070005u), false,
         0xA0070005u, static_cast<HRESULT>(0xA0070005u)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Status status = Status::FromHresult(row.hr);
        EXPECT_EQ(status.ok(), row.ok);
        EXPECT_EQ(status.error(), row.error);
        EXPECT_EQ(status.hresult(), row.back);
    }
}

TEST(Result, HoldsAValue) {
    Result<std::string> r(std::string("text"));
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(static_cast<bool>(r));
    EXPECT_EQ(r.value(), "text");
    EXPECT_EQ(*r, "text");
    EXPECT_EQ(r->size(), 4u);
    EXPECT_TRUE(r.status().ok());
    EXPECT_EQ(r.error(), static_cast<DWORD>(ERROR_SUCCESS));
    // The arrow operator reaches the stored string itself, so the change shows when the value is
    // moved out below.
    r->append("!");
    EXPECT_EQ(std::move(r).value(), "text!");
}

TEST(Result, HoldsAValueThatOnlyMoves) {
    Result<std::unique_ptr<int>> r(std::make_unique<int>(7));
    ASSERT_TRUE(r);
    // Calling value() on an rvalue moves the content out, which is the way to take a value that
    // cannot be copied.
    std::unique_ptr<int> taken = std::move(r).value();
    EXPECT_EQ(*taken, 7);
}

TEST(Result, HoldsTheErrorThatKeptTheValue) {
    const Result<int> r(Status::Error(ERROR_KEY_DELETED));
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(static_cast<bool>(r));
    EXPECT_EQ(r.error(), static_cast<DWORD>(ERROR_KEY_DELETED));
    EXPECT_EQ(r.status().hresult(), HRESULT_FROM_WIN32(ERROR_KEY_DELETED));
}

TEST(Result, WithoutValueOrReasonIsAGeneralFailure) {
    // An ok Status brings no value, so keeping it would make an empty Result look successful. It
    // is replaced by ERROR_GEN_FAILURE.
    const Result<int> r(Status::Ok());
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.status().ok());
    EXPECT_EQ(r.error(), static_cast<DWORD>(ERROR_GEN_FAILURE));
}

TEST(Result, FailurePassesOnToAnotherType) {
    auto inner = []() -> Result<int> { return Status::Error(ERROR_NO_MORE_ITEMS); };
    auto outer = [&]() -> Result<std::string> {
        Result<int> n = inner();
        // A Result<int> does not become a Result<std::string>, but its Status converts to either,
        // so the inner code arrives unchanged.
        if (!n) return n.status();
        return std::to_string(*n);
    };
    EXPECT_EQ(outer().error(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
}

TEST(FailWith, SetsTheLastErrorAndReturnsTheFailureValue) {
    // Clearing the last error first shows that the code read below was set by FailWith.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(pal::FailWith(Status::Error(ERROR_INVALID_HANDLE), FALSE), FALSE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // The second argument is returned as it is, so the same helper serves calls that fail with
    // FALSE and calls that fail with INVALID_HANDLE_VALUE.
    EXPECT_EQ(pal::FailWith(Status::Error(ERROR_FILE_NOT_FOUND), INVALID_HANDLE_VALUE), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

}  // namespace
