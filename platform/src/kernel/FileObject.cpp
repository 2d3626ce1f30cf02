#include "kernel/FileObject.h"

#include "kernel/ShareTable.h"
#include "platform/kernel.h"

namespace pal {

FileObject::FileObject(UniqueFd fd, const FileId& id, DWORD access, DWORD share)
    : fd_(std::move(fd)), id_(id), access_(access & (GENERIC_READ | GENERIC_WRITE)), share_(share) {}

// The descriptor is closed only here, once no call that looked the handle up
// still uses it; the share mode goes already with the last handle, so that a
// new open right after CloseHandle succeeds.
FileObject::~FileObject() { ShareTable::Unregister(this); }

Status FileObject::RegisterShare() { return ShareTable::Register(id_, access_, share_, this); }

void FileObject::OnLastHandleClosed() { ShareTable::Unregister(this); }

}  // namespace pal
