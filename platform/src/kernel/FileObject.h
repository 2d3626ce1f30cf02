// An open file: what CreateFileW hands out as a HANDLE.
//
// Each handle has a host descriptor of its own, so each has its own file
// position, as on the platform. The handle's access (GENERIC_READ and/or
// GENERIC_WRITE) is checked by every call; its share mode stays recorded in
// the ShareTable from creation until the last handle to it is closed.
#pragma once

#include "device/UniqueFd.h"
#include "kernel/FileInfo.h"
#include "kernel/HandleTable.h"
#include "platform/kernel.h"
#include "runtime/Result.h"

namespace pal {

class FileObject : public KernelObject {
public:
    FileObject(UniqueFd fd, const FileId& id, DWORD access, DWORD share);
    ~FileObject() override;

    int Fd() const { return fd_.Get(); }
    const FileId& Id() const { return id_; }
    DWORD Access() const { return access_; }
    DWORD Share() const { return share_; }
    bool CanRead() const { return (access_ & GENERIC_READ) != 0; }
    bool CanWrite() const { return (access_ & GENERIC_WRITE) != 0; }

    // Records the share mode; ERROR_SHARING_VIOLATION when it conflicts.
    Status RegisterShare();
    void OnLastHandleClosed() override;

private:
    UniqueFd fd_;
    FileId id_;
    DWORD access_;
    DWORD share_;
};

}  // namespace pal
