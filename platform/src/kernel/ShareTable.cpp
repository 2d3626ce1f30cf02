/*
 * Keeps one process-wide list of open files and tests new opens and deletions against it by a
 * linear scan. Register adds an entry under an owner pointer, and Unregister with the same pointer
 * takes it out. The public calls take the lock themselves, so they must not be nested.
 */
#include "kernel/ShareTable.h"

#include <algorithm>

#include "platform/kernel.h"

namespace pal {

namespace {

bool Conflicts(DWORD accessA, DWORD shareB) {
    if ((accessA & GENERIC_READ) && !(shareB & FILE_SHARE_READ)) return true;
    if ((accessA & GENERIC_WRITE) && !(shareB & FILE_SHARE_WRITE)) return true;
    return false;
}

}  // namespace

std::mutex& ShareTable::Lock() {
    static auto* lock = new std::mutex;  // lives until the process ends
    return *lock;
}

std::vector<ShareTable::Entry>& ShareTable::Entries() {
    static auto* entries = new std::vector<Entry>;
    return *entries;
}

Status ShareTable::CheckLocked(const FileId& file, DWORD access, DWORD share) {
    for (const Entry& e : Entries()) {
        if (!(e.file == file)) continue;
        // Tested both ways: a new open for writing fails if an earlier handle shares only reading,
        // and a new open sharing only reading fails if an earlier handle writes.
        if (Conflicts(access, e.share) || Conflicts(e.access, share)) return Status::Error(ERROR_SHARING_VIOLATION);
    }
    return Status::Ok();
}

Status ShareTable::Check(const FileId& file, DWORD access, DWORD share) {
    std::lock_guard<std::mutex> guard(Lock());
    return CheckLocked(file, access, share);
}

Status ShareTable::Register(const FileId& file, DWORD access, DWORD share, const void* owner) {
    std::lock_guard<std::mutex> guard(Lock());
    // Uses CheckLocked because the mutex is not recursive; checking and adding under one lock
    // stops two conflicting opens from both passing.
    if (Status checked = CheckLocked(file, access, share); !checked) return checked;
    Entries().push_back({file, access, share, owner});
    return Status::Ok();
}

void ShareTable::Unregister(const void* owner) {
    std::lock_guard<std::mutex> guard(Lock());
    auto& entries = Entries();
    entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.owner == owner; }),
                  entries.end());
}

Status ShareTable::CheckDelete(const FileId& file) {
    std::lock_guard<std::mutex> guard(Lock());
    for (const Entry& e : Entries())
        if (e.file == file && !(e.share & FILE_SHARE_DELETE)) return Status::Error(ERROR_SHARING_VIOLATION);
    return Status::Ok();
}

}  // namespace pal
