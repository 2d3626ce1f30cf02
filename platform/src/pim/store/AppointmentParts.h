// The parts of an appointment beyond its properties: its recipients, and the
// exceptions of a recurring series (occurrences changed or deleted), each
// named by the start its occurrence has in the pattern.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pim/store/PimTime.h"

namespace pal::pim {

struct Recipient {
    std::u16string name;
    std::u16string address;
    int type = 1;  // 1 required, 2 optional

    bool operator==(const Recipient&) const = default;
};

// Every field that is not set is the series' own.
struct AppointmentException {
    LocalTicks originalStart = 0;  // the occurrence's start in the pattern
    bool deleted = false;
    std::optional<std::u16string> subject;
    std::optional<std::u16string> location;
    std::optional<LocalTicks> start;
    std::optional<LocalTicks> end;
    std::optional<bool> allDay;
    std::optional<int> busyStatus;
    std::optional<bool> reminderSet;
    std::optional<int> reminderMinutes;
    std::optional<std::u16string> bodyText;  // set (possibly empty) when the occurrence has its own notes

    bool operator==(const AppointmentException&) const = default;
};

// Meeting status: 0 not a meeting, 1 a meeting this device organises, 3 a
// meeting received, 5 a cancelled meeting.
constexpr int kMeetingNone = 0;
constexpr int kMeeting = 1;
constexpr int kMeetingReceived = 3;
constexpr int kMeetingCanceled = 5;

}  // namespace pal::pim
