// The phone ("phone.dll"): placing a call. The library loads only on a
// device whose profile has a phone; the program reaches PhoneMakeCall through
// LoadLibrary and GetProcAddress, as it would on a device without one.
#pragma once

#include "platform/types.h"

// PHONEMAKECALLINFO::dwFlags
constexpr DWORD PMCF_DEFAULT = 0x00000001;
// Asks the user before dialling; a "No" leaves the phone alone.
constexpr DWORD PMCF_PROMPTBEFORECALLING = 0x00000002;

struct PHONEMAKECALLINFO {
    DWORD cbSize;           // sizeof(PHONEMAKECALLINFO)
    DWORD dwFlags;          // PMCF_*
    PCWSTR pszDestAddress;  // the number to dial; required
    PCWSTR pszAppName;      // not used
    PCWSTR pszCalledParty;  // shown with the number; may be null
    PCWSTR pszComment;      // not used
};
typedef PHONEMAKECALLINFO* PPHONEMAKECALLINFO;

// Places an outgoing call: it is written to the device's call log and to the
// launch log. Returns 0 on success, otherwise an error code:
// ERROR_INVALID_PARAMETER for a missing record, a wrong cbSize or an empty
// number; ERROR_NOT_SUPPORTED on a device without a phone; ERROR_CANCELLED
// when the user declined the prompt.
LONG PhoneMakeCall(PHONEMAKECALLINFO* info);
