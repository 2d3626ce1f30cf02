// Test support for the PIM data layer: writing records into the device's
// PIM volume, dates, and the language module's texts.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/LanguageModule.h"
#include "pim/PimDatabase.h"
#include "pim/PimText.h"
#include "platform/kernel.h"
#include "runtime/Utf.h"

namespace pimtest {

inline CEPROPVAL Text(CEPROPID id, const WCHAR* text) {
    CEPROPVAL v{};
    v.propid = id;
    v.val.lpwstr = const_cast<LPWSTR>(text);
    return v;
}
inline CEPROPVAL Number(CEPROPID id, LONG n) {
    CEPROPVAL v{};
    v.propid = id;
    v.val.lVal = n;
    return v;
}
inline CEPROPVAL Unsigned(CEPROPID id, ULONG n) {
    CEPROPVAL v{};
    v.propid = id;
    v.val.ulVal = n;
    return v;
}
inline CEPROPVAL Bool(CEPROPID id, bool b) {
    CEPROPVAL v{};
    v.propid = id;
    v.val.boolVal = b ? TRUE : FALSE;
    return v;
}
inline SYSTEMTIME Time(WORD y, WORD m, WORD d, WORD h = 0, WORD mi = 0) {
    SYSTEMTIME t{};
    t.wYear = y;
    t.wMonth = m;
    t.wDay = d;
    t.wHour = h;
    t.wMinute = mi;
    return t;
}
inline CEPROPVAL FileTime(CEPROPID id, const SYSTEMTIME& t) {
    CEPROPVAL v{};
    v.propid = id;
    SystemTimeToFileTime(&t, &v.val.filetime);
    return v;
}

// Writes one record into a database of the PIM volume; its record id.
inline CEOID WriteRecord(int database, std::vector<CEPROPVAL> values, CEOID record = 0) {
    CPimDatabase db(database);
    EXPECT_TRUE(db.IsOpen());
    const CEOID oid = CeWriteRecordProps(db.handle, record, static_cast<WORD>(values.size()), values.data());
    EXPECT_NE(oid, 0u) << "write to database " << database << " failed: " << GetLastError();
    return oid;
}

inline CEOID AddCategoryRecord(const WCHAR* name) {
    return WriteRecord(PIMDB_CATEGORYMAIN, {Text(PIMPR_CATEGORY_NAME, name), Number(PIMPR_CATEGORY_FLAGS, 1)});
}

inline std::string U8(const WCHAR* text) { return pal::ToUtf8(std::u16string(text ? text : u"")); }

// The US English language module, loaded and handed to the PIM layer.
inline void UseLanguageModule(const pal::testing::TempDevice& device) {
    SetPimTextModule(programtest::InstallLanguageModule(device));
}

}  // namespace pimtest
