// A mutex with a name, shared by every process of the device.
//
// Each process has one NamedMutex per name (found through ObjectNamespace)
// and meets the other processes through three lock files in the device bus
// folder, "mutex-<key>.guard", ".handles" and ".owner" (flock locks, which
// belong to the open file and which the host drops when a process dies, even
// by SIGKILL):
//   guard    held exclusively around "does another handle exist?" and taking
//            a handle, so the two are one step for every process.
//   handles  every process with an open handle holds a shared lock on it:
//            "another handle is open somewhere" is "an exclusive lock cannot
//            be had". The process's last CloseHandle drops it.
//   owner    held exclusively by the process whose thread owns the mutex. Its
//            first byte is '1' from taking ownership until a regular release,
//            so whoever takes it next and reads '1' knows the previous owner
//            ended, or its process died, while owning it: WAIT_ABANDONED.
// Inside the process the Mutex base keeps the owning thread and recursion;
// the owner lock is held exactly while a thread of this process owns it.
// Another process's release raises no wake-up here, so waits poll
// (IsPolled). When the last handle on the device closes, the mutex ceases to
// exist: the next CreateMutexW makes a fresh, unowned, unabandoned one.
#pragma once

#include <string>

#include "device/UniqueFd.h"
#include "kernel/Mutex.h"
#include "runtime/Result.h"

namespace pal {

class NamedMutex : public Mutex {
public:
    struct Opened {
        std::shared_ptr<NamedMutex> mutex;
        bool existed = false;  // another handle to it was open somewhere on the device
    };
    // Opens the device-wide mutex `name`, creating it when no handle to it is
    // open anywhere on the device. ERROR_ACCESS_DENIED when the bus folder is
    // refused or its files cannot be used, ERROR_TIMEOUT when its guard cannot
    // be had. Call with ObjectNamespace::Lock() held.
    static Result<Opened> Open(const std::u16string& name);

    NamedMutex(std::u16string name, UniqueFd handles, UniqueFd owner);

    bool IsPolled() const override { return true; }
    void OnLastHandleClosed() override;

    // The file-name key of a mutex name: hex of its UTF-8 when short, a hash
    // otherwise.
    static std::string FileKey(const std::u16string& name);

protected:
    bool ReserveHost() override;
    void UnreserveHost() override;
    bool TakeHost() override;
    void ReleaseHost(bool abandoned) override;

private:
    const std::u16string name_;
    UniqueFd handles_;  // shared lock while the process has a handle
    UniqueFd owner_;    // exclusive lock while reserved or owned here
};

}  // namespace pal
