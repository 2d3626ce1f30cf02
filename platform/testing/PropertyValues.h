// Record database property values for tests that write records.
#pragma once

#include "platform/cedb.h"
#include "platform/kernel.h"

namespace pal::testing {

// The text is not copied: it must outlive the value.
CEPROPVAL TextValue(CEPROPID id, const WCHAR* text);
CEPROPVAL NumberValue(CEPROPID id, LONG n);
CEPROPVAL UnsignedValue(CEPROPID id, ULONG n);
CEPROPVAL BoolValue(CEPROPID id, bool b);
CEPROPVAL FileTimeValue(CEPROPID id, const SYSTEMTIME& t);

}  // namespace pal::testing
