// Placing a phone call through the phone library, loaded when needed: a
// device without a phone has no such library.
#pragma once

#include "platform/phone.h"

// TRUE when PhoneMakeCall returned 0; FALSE when it failed or the library or
// the function is missing.
BOOL MakePhoneCall(PHONEMAKECALLINFO* info);
