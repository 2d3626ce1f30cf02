// Test support for the PIM data layer: writing records into the device's
// PIM volume, dates, and the language module's texts.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/LanguageModule.h"
#include "PropertyValues.h"
#include "SystemTimes.h"
#include "Utf8.h"
#include "pim/PimDatabase.h"
#include "pim/PimText.h"
#include "platform/kernel.h"

namespace pimtest {

using pal::testing::BoolValue;
using pal::testing::FileTimeValue;
using pal::testing::NumberValue;
using pal::testing::SystemTimeOf;
using pal::testing::TextValue;
using pal::testing::UnsignedValue;

// Writes one record into a database of the PIM volume; its record id.
inline CEOID WriteRecord(int database, std::vector<CEPROPVAL> values, CEOID record = 0) {
    CPimDatabase db(database);
    EXPECT_TRUE(db.IsOpen());
    const CEOID oid = CeWriteRecordProps(db.handle.Get(), record, static_cast<WORD>(values.size()), values.data());
    EXPECT_NE(oid, 0u) << "write to database " << database << " failed: " << GetLastError();
    return oid;
}

inline CEOID AddCategoryRecord(const WCHAR* name) {
    return WriteRecord(PIMDB_CATEGORYMAIN,
                       {TextValue(PIMPR_CATEGORY_NAME, name), NumberValue(PIMPR_CATEGORY_FLAGS, 1)});
}

inline std::string U8(const WCHAR* text) { return pal::testing::ToUtf8(std::u16string(text ? text : u"")); }

// The US English language module, loaded and handed to the PIM layer.
inline void UseLanguageModule(const pal::testing::TempDevice& device) {
    SetPimTextModule(programtest::InstallLanguageModule(device));
}

}  // namespace pimtest
