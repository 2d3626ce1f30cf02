// The platform's synchronisation calls: events, mutexes, semaphores, waits.
#include <string>

#include "kernel/Event.h"
#include "kernel/NamedMutex.h"
#include "kernel/ObjectNamespace.h"
#include "kernel/Semaphore.h"
#include "kernel/Thread.h"
#include "kernel/WaitHub.h"
#include "platform/kernel.h"
#include "runtime/Result.h"

namespace {

bool IsNamed(LPCWSTR name) { return name && *name; }

// Reads up to the terminator, so callers test IsNamed first to rule out null. A name of exactly
// MAX_PATH characters is still accepted.
bool NameTooLong(LPCWSTR name) { return std::char_traits<char16_t>::length(name) > MAX_PATH; }

// Finds a process-local object by name under the namespace lock: a new handle
// to it with ERROR_ALREADY_EXISTS, or null with ERROR_INVALID_HANDLE when the
// name belongs to an object of another kind. `*found` tells whether the name
// was in use.
template <typename T>
HANDLE OpenExisting(LPCWSTR name, bool* found) {
    // The caller must hold the namespace lock until it has acted on the result, or the name could
    // be added or forgotten in between.
    auto existing = pal::ObjectNamespace::Find(name);
    *found = existing != nullptr;
    if (!existing) return nullptr;
    auto object = std::dynamic_pointer_cast<T>(existing);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    HANDLE handle = pal::HandleTable::Duplicate(object);
    // Set after Duplicate so that nothing done there can replace the code the caller is meant to
    // read.
    SetLastError(ERROR_ALREADY_EXISTS);
    return handle;
}

// Makes a process-local object, named or not, the platform's way.
template <typename T, typename Make>
HANDLE CreateLocal(LPCWSTR name, Make make) {
    // Unnamed objects skip the namespace and its lock; null and "" both count as unnamed.
    if (!IsNamed(name)) {
        HANDLE handle = pal::HandleTable::Insert(make(std::u16string()));
        SetLastError(ERROR_SUCCESS);
        return handle;
    }
    if (NameTooLong(name)) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return nullptr;
    }
    // Held until the function returns, so two threads creating the same name can't both miss it
    // and make two objects. Forget takes the same lock, so it can't run between the lookup and the
    // new handle.
    auto held = pal::ObjectNamespace::Lock();
    bool found = false;
    HANDLE existing = OpenExisting<T>(name, &found);
    // Tests `found` rather than the handle: a name used by another kind gives a null handle, and
    // that must end the call instead of replacing the name's entry.
    if (found) return existing;
    auto object = make(std::u16string(name));
    // The namespace holds only a weak reference, so the local `object` keeps the new object alive
    // until Insert.
    pal::ObjectNamespace::Add(name, object);
    HANDLE handle = pal::HandleTable::Insert(object);
    // Success also sets the last error, since a caller tells a new object from an existing one by
    // ERROR_ALREADY_EXISTS.
    SetLastError(ERROR_SUCCESS);
    return handle;
}

}  // namespace

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES security, BOOL manualReset, BOOL initialState, LPCWSTR name) {
    (void)security;
    return CreateLocal<pal::Event>(name, [&](std::u16string eventName) {
        return std::make_shared<pal::Event>(manualReset ? pal::EventReset::Manual : pal::EventReset::Automatic,
                                            initialState != FALSE, std::move(eventName));
    });
}

BOOL SetEvent(HANDLE event) {
    auto object = pal::HandleTable::Get<pal::Event>(event);
    if (!object) return FALSE;
    object->Set();
    return TRUE;
}

BOOL ResetEvent(HANDLE event) {
    auto object = pal::HandleTable::Get<pal::Event>(event);
    if (!object) return FALSE;
    object->Reset();
    return TRUE;
}

BOOL PulseEvent(HANDLE event) {
    auto object = pal::HandleTable::Get<pal::Event>(event);
    if (!object) return FALSE;
    object->Pulse();
    return TRUE;
}

HANDLE CreateSemaphoreW(LPSECURITY_ATTRIBUTES security, LONG initialCount, LONG maximumCount, LPCWSTR name) {
    (void)security;
    // Establishes the range the Semaphore constructor requires. It runs before the name lookup, so
    // bad counts fail even when the named semaphore already exists and would ignore them.
    if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateLocal<pal::Semaphore>(name, [&](std::u16string semaphoreName) {
        return std::make_shared<pal::Semaphore>(initialCount, maximumCount, std::move(semaphoreName));
    });
}

BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LPLONG previousCount) {
    auto object = pal::HandleTable::Get<pal::Semaphore>(semaphore);
    if (!object) return FALSE;
    // Release relies on a positive count: a negative one would pass its maximum test and lower the
    // counter.
    if (releaseCount <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto previous = object->Release(releaseCount);
    if (!previous) return pal::FailWith(previous.status(), FALSE);
    // Written only on success; after a refused release the caller's variable keeps its old value.
    if (previousCount) *previousCount = *previous;
    return TRUE;
}

// Doesn't use CreateLocal, because a named mutex may already exist elsewhere on the device though
// this process has no object for it. Such a mutex is opened, entered in the namespace and reported
// as existing.
HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES security, BOOL initialOwner, LPCWSTR name) {
    (void)security;
    std::shared_ptr<pal::Mutex> mutex;
    HANDLE handle = nullptr;
    bool existed = false;
    if (!IsNamed(name)) {
        mutex = std::make_shared<pal::Mutex>();
        handle = pal::HandleTable::Insert(mutex);
    } else {
        if (NameTooLong(name)) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return nullptr;
        }
        auto held = pal::ObjectNamespace::Lock();
        // The process keeps one object per name; it stands for every handle
        // this process has to the device-wide mutex.
        bool found = false;
        HANDLE existing = OpenExisting<pal::NamedMutex>(name, &found);
        // Returns before the ownership step, so initialOwner has no effect on a mutex this process
        // already knows.
        if (found) return existing;
        auto opened = pal::NamedMutex::Open(name);
        if (!opened) return pal::FailWith(opened.status(), nullptr);
        existed = opened->existed;
        pal::ObjectNamespace::Add(name, opened->mutex);
        handle = pal::HandleTable::Insert(opened->mutex);
        mutex = std::move(opened->mutex);
    }
    // For a mutex that already existed the platform ignores initialOwner.
    if (initialOwner && !existed) {
        // Ownership is taken through an ordinary wait by the calling thread. The namespace lock
        // was released at the end of the else block, so a wait that blocks doesn't hold up other
        // calls that use names.
        pal::Waitable* object = mutex.get();
        pal::WaitHub::Wait({&object, 1}, pal::WaitMode::Any, INFINITE);
    }
    // Comes last because the wait above may change the last error.
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

BOOL ReleaseMutex(HANDLE mutex) {
    auto object = pal::HandleTable::Get<pal::Mutex>(mutex);
    if (!object) return FALSE;
    // The calling thread is passed along so that the release can be judged against the mutex's
    // owner.
    if (pal::Status released = object->Release(pal::Thread::Current()); !released)
        return pal::FailWith(released, FALSE);
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) {
    // A single handle is passed as an array of one, so both wait calls share one path.
    return pal::WaitHub::WaitForHandles(1, &object, pal::WaitMode::Any, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll, DWORD milliseconds) {
    return pal::WaitHub::WaitForHandles(count, objects, waitAll ? pal::WaitMode::All : pal::WaitMode::Any,
                                        milliseconds);
}
