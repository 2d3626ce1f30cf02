// The device's call log, kept in the PIM volume: the calls the phone made,
// received and missed. The phone calls (PhoneOpenCallLog and its kin) read it
// and PhoneMakeCall appends to it through this interface; imports and the
// demo data fill it too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pim/store/StoreStatus.h"
#include "platform/types.h"

namespace pal::pim {

enum class CallDirection : int { Missed = 0, Incoming = 1, Outgoing = 2 };  // the platform's IOM_* values

struct CallLogRecord {
    CEOID oid = 0;               // given by Append
    std::uint64_t startUtc = 0;  // FILETIME ticks, UTC
    std::uint64_t endUtc = 0;    // at or after the start
    CallDirection direction = CallDirection::Outgoing;
    bool connected = false;
    bool ended = true;
    bool roaming = false;
    int callerIdType = 2;     // 0 unavailable, 1 blocked, 2 available
    std::u16string number;    // as dialled or received; at most 1023 characters
    std::u16string name;      // the caller's name as the phone knew it
    std::u16string nameType;  // "w", "h", "m" ... (the label of the number)
    std::u16string note;

    bool operator==(const CallLogRecord&) const = default;
};

class CallLogStore {
public:
    // ERROR_INVALID_PARAMETER for a record whose fields are out of range.
    static Result<CEOID> Append(const CallLogRecord& record);
    // Newest first (by start; equal starts newest record first).
    static Result<std::vector<CallLogRecord>> ReadAll();
    static Status Clear();
    static bool IsValid(const CallLogRecord& record);
};

}  // namespace pal::pim
