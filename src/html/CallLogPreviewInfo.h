// What the call-log page shows of one contact's calls: the summary at its
// head and one entry per call, in call-log order. The call-log dialog fills
// both (the summary cleared first).
#pragma once

#include "platform/types.h"

struct CCallLogSummary {
    LONG calls;  // how many calls the dialog counted
    WCHAR contactName[1024];
    // The contact's item id, which the header's link opens; 0: no contact
    // is known and the name is shown without a link.
    DWORD contactOid;
    WCHAR incomingTotal[32];  // "hh:mm:ss"
    WCHAR outgoingTotal[32];  // "hh:mm:ss"
};

struct CCallLogEntry {
    WCHAR number[128];  // the number, two blanks and the number's name type; at most 31 characters
    WCHAR dateTime[32];
    WCHAR sortableDateTime[32];
    WCHAR duration[16];  // "hh:mm:ss"
    WCHAR status[32];    // shown instead of the duration when the call did not connect
    WCHAR direction[16];
    LONG callIcon;    // bitmap resource id
    LONG statusIcon;  // bitmap resource id
    BYTE connected;   // the call connected and has a duration
};
