// The process and thread objects that CreateProcessW hands back for the
// device's stand-in programs. The stand-ins do their work inside
// CreateProcessW, so both objects are already ended when the caller gets
// them: their exit codes are final and a wait on them is satisfied at once
// (and takes nothing, as a wait on an ended process does).
#pragma once

#include "kernel/Waitable.h"

namespace pal {

class EndedObject : public Waitable {
public:
    EndedObject(DWORD id, DWORD exitCode) : id_(id), exitCode_(exitCode) {}
    DWORD Id() const { return id_; }
    DWORD ExitCode() const { return exitCode_; }

    bool CanAcquire(Thread&) override { return true; }
    DWORD Acquire(Thread&) override { return WAIT_OBJECT_0; }

private:
    const DWORD id_;
    const DWORD exitCode_;
};

class ProcessObject final : public EndedObject {
public:
    using EndedObject::EndedObject;
};

// Ids for the stand-ins' processes and threads: never 0, never reused.
DWORD NextStandInId();

// The process's first thread.
class ProcessThreadObject final : public EndedObject {
public:
    using EndedObject::EndedObject;
};

}  // namespace pal
