// The device's state values that the layer keeps in the registry (the
// broker's values, registry.h): "Time" under HKEY_LOCAL_MACHINE
// "System\State\DateTime", the device's local time to the minute as a
// FILETIME, and "Synchronizing" under "System\State\ActiveSync".
//
// Each process that watches a value (RegistryNotifyWindow starts it) runs a
// keeper thread that looks at the device clock at least once a second; when
// the clock's minute is not the one the keeper last wrote and the registry
// holds an earlier one, it writes "Time". So the value is kept while any
// watching process runs; two processes writing the same minute change
// nothing a watch sees (a watch posts only when the value differs).
// A process that sets the clock writes "Time" at once (ClockWasSet),
// keeper or not. A keeper that sees "Time" change looks at the clock offset
// the profile records: when another process set the clock since, this
// process's clock follows it.
//
// States: not started; running (after Start: "Time" holds the current
// minute and "Synchronizing" exists, the thread ticks); stopped (at process
// exit, the thread joined).
#pragma once

#include <cstdint>

namespace pal {

class DeviceStateKeeper {
public:
    // Starts the keeper of this process once; later calls do nothing.
    static void Start();
    // This process has just set the device clock.
    static void ClockWasSet();

    // The local time of the device clock, to the minute (FILETIME units).
    static std::uint64_t LocalMinute();
};

}  // namespace pal
