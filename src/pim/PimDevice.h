// The device facts the PIM data layer adapts to, handed over by the
// application at start-up (from its CDeviceInfo): a Smartphone has no
// Cancel key, so its questions have Yes and No only; with the Japanese user
// interface contacts are named and ordered by their phonetic (Yomi) names.
#pragma once

#include "platform/types.h"

void SetPimDeviceFacts(BOOL smartphone, BOOL japanese);
BOOL IsPimSmartphone();
BOOL IsPimJapanese();
