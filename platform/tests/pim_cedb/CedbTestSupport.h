// Helpers for tests of the record databases: a mounted PIM volume, opening
// its databases, and writing and reading records value by value.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "PropertyValues.h"
#include "SystemTimes.h"
#include "TempDevice.h"
#include "platform/cedb.h"
#include "platform/kernel.h"

namespace pal::testing {

// A PIM volume mounted for the test's life.
class MountedVolume {
public:
    MountedVolume() {
        WCHAR name[] = u"pim.vol";
        // A failed mount doesn't throw; it leaves mounted_ false, so the destructor skips the
        // unmount and the fixture can report the error.
        mounted_ = CeMountDBVolEx(&guid_, name, nullptr, OPEN_EXISTING | CREATE_SYSTEMGUID) != FALSE;
    }
    ~MountedVolume() {
        if (mounted_) CeUnmountDBVol(&guid_);
    }
    bool Mounted() const { return mounted_; }
    CEGUID* Guid() { return &guid_; }

    // The caller owns the returned handle and must close it, as Database does. oidOut is written
    // even when the open fails.
    HANDLE Open(const WCHAR* name, DWORD flags = 0, SORTORDERSPECEX* sort = nullptr, CENOTIFYREQUEST* request = nullptr,
                CEOID* oidOut = nullptr) {
        CEOID oid = 0;
        // The call gets a writable buffer, so the const name is copied first; name must not be
        // null.
        std::u16string copy(name);
        HANDLE h = CeOpenDatabaseInSession(nullptr, &guid_, &oid, copy.data(), sort, flags, request);
        if (oidOut) *oidOut = oid;
        return h;
    }

private:
    CEGUID guid_{};
    bool mounted_ = false;
};

// An open database, closed when the object goes.
class Database {
public:
    Database(MountedVolume& volume, const WCHAR* name, DWORD flags = 0, SORTORDERSPECEX* sort = nullptr)
        : handle_(volume.Open(name, flags, sort)) {}
    ~Database() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    HANDLE Get() const { return handle_; }
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

    // A record of 0 creates a new record; a nonzero one updates that record.
    CEOID Write(std::vector<CEPROPVAL> values, CEOID record = 0) {
        return CeWriteRecordProps(handle_, record, static_cast<WORD>(values.size()), values.data());
    }
    CEOID SeekFirst() { return CeSeekDatabaseEx(handle_, CEDB_SEEK_BEGINNING, 0, 0, nullptr); }
    CEOID SeekNext() { return CeSeekDatabaseEx(handle_, CEDB_SEEK_CURRENT, 1, 0, nullptr); }
    CEOID SeekTo(CEOID oid) { return CeSeekDatabaseEx(handle_, CEDB_SEEK_CEOID, oid, 0, nullptr); }

    // Reads the listed properties of the current record into a reallocated
    // buffer; the values (null when the read failed).
    struct Read {
        CEOID oid = 0;
        // Strings in these values point into buffer, so they must not be used after this Read is
        // destroyed.
        std::vector<CEPROPVAL> values;
        LPBYTE buffer = nullptr;
        ~Read() {
            if (buffer) LocalFree(buffer);
        }
        const CEPROPVAL* Find(CEPROPID id) const {
            for (const auto& v : values)
                if (v.propid == id) return &v;
            return nullptr;
        }
        std::u16string Text(CEPROPID id) const {
            const CEPROPVAL* v = Find(id);
            return v && !(v->wFlags & CEDB_PROPNOTFOUND) && v->val.lpwstr ? std::u16string(v->val.lpwstr) : u"<none>";
        }
    };
    // An empty list passes a null id array, which asks for all properties of the record. The
    // result is held by pointer, so buffer keeps one owner and is freed once.
    std::unique_ptr<Read> ReadProps(std::vector<CEPROPID> ids) {
        auto r = std::make_unique<Read>();
        WORD count = static_cast<WORD>(ids.size());
        DWORD size = 0;
        r->oid = CeReadRecordProps(handle_, CEDB_ALLOWREALLOC, &count, ids.empty() ? nullptr : ids.data(), &r->buffer,
                                   &size);
        if (r->oid) {
            // The buffer starts with count CEPROPVAL entries, count having been updated by the
            // read. If it returns 3, p to p + 3 is copied; the data they point to stays in buffer.
            auto* p = reinterpret_cast<CEPROPVAL*>(r->buffer);
            r->values.assign(p, p + count);
        }
        return r;
    }

private:
    HANDLE handle_;
};

class VolumeTest : public DeviceTest {
protected:
    void SetUp() override { ASSERT_TRUE(volume_.Mounted()) << GetLastError(); }
    // Mounted after the DeviceTest base is constructed and unmounted before it is destroyed.
    MountedVolume volume_;
};

}  // namespace pal::testing
