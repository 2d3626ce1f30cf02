// The process and thread objects that CreateProcessW hands back for the
// device's stand-in programs. The stand-ins do their work inside
// CreateProcessW, so both objects are already ended when the caller gets
// them: their exit codes are final and a wait on them is satisfied at once.
#pragma once

#include "kernel/HandleTable.h"

namespace pal {

class ProcessObject : public KernelObject {
public:
    ProcessObject(DWORD id, DWORD exitCode) : id_(id), exitCode_(exitCode) {}
    DWORD Id() const { return id_; }
    DWORD ExitCode() const { return exitCode_; }
    bool Ended() const { return true; }

private:
    const DWORD id_;
    const DWORD exitCode_;
};

// The process's first thread.
class ProcessThreadObject : public KernelObject {
public:
    ProcessThreadObject(DWORD id, DWORD exitCode) : id_(id), exitCode_(exitCode) {}
    DWORD Id() const { return id_; }
    DWORD ExitCode() const { return exitCode_; }
    bool Ended() const { return true; }

private:
    const DWORD id_;
    const DWORD exitCode_;
};

}  // namespace pal
