#include "registry/DeviceStateKeeper.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

#include "device/Device.h"
#include "device/DeviceClock.h"
#include "platform/registry.h"
#include "registry/RegistryChanges.h"

namespace pal {

namespace {

constexpr const char16_t* kDateTimeKey = u"System\\State\\DateTime";
constexpr const char16_t* kDateTimePath = u"HKEY_LOCAL_MACHINE\\System\\State\\DateTime";
constexpr const char16_t* kTimeValue = u"Time";
constexpr const char16_t* kActiveSyncKey = u"System\\State\\ActiveSync";
constexpr const char16_t* kSynchronizingValue = u"Synchronizing";
constexpr std::uint64_t kMinute = 60ull * 10000000ull;  // FILETIME units
// The longest a keeper sleeps: a clock moved by the host or by a test is
// noticed within it.
constexpr std::chrono::milliseconds kLongestSleep{1000};

std::optional<std::uint64_t> ReadTime() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kDateTimeKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return std::nullopt;
    std::uint64_t value = 0;
    DWORD type = 0;
    DWORD size = sizeof(value);
    const LONG rc = RegQueryValueExW(key, kTimeValue, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || type != REG_BINARY || size != sizeof(value)) return std::nullopt;
    return value;
}

void WriteTime(std::uint64_t minute) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kDateTimeKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    RegSetValueExW(key, kTimeValue, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&minute), sizeof(minute));
    RegCloseKey(key);
}

void EnsureSynchronizing() {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kActiveSyncKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    if (RegQueryValueExW(key, kSynchronizingValue, nullptr, nullptr, nullptr, nullptr) == ERROR_FILE_NOT_FOUND) {
        const DWORD none = 0;
        RegSetValueExW(key, kSynchronizingValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&none), sizeof(none));
    }
    RegCloseKey(key);
}

std::optional<std::int64_t> ProfileClockOffset() {
    auto profile = Profile::Load(Device::Current().ProfileFile());
    if (!profile) return std::nullopt;
    return profile->clockOffsetSeconds;
}

class Keeper {
public:
    static Keeper& Instance() {
        static Keeper* keeper = new Keeper;  // used until the process ends
        return *keeper;
    }

    void Start() {
        std::call_once(started_, [this] {
            EnsureSynchronizing();
            profileOffset_ = ProfileClockOffset();
            Tick();
            SubscribeRegistryChanges([this](const RegistryChange& change) { OnChange(change); });
            thread_ = std::thread([this] { Run(); });
            std::atexit([] { Instance().Stop(); });
        });
    }

    void Wrote(std::uint64_t minute) {
        std::lock_guard<std::mutex> guard(lock_);
        lastWritten_ = minute;
    }

private:
    Keeper() = default;

    // Writes "Time" when the clock has reached a minute this keeper has not
    // written and the registry holds an earlier one (or none). Only the
    // process that sets the clock writes an earlier minute: clocks of two
    // processes may differ by a fraction of a second (the profile records
    // the offset in seconds), and the one behind must not take the value
    // back. Never with lock_ held: the write's change notice comes back to
    // OnChange on this thread.
    void Tick() {
        const std::uint64_t minute = DeviceStateKeeper::LocalMinute();
        {
            std::lock_guard<std::mutex> guard(lock_);
            if (lastWritten_ == minute) return;
        }
        const std::optional<std::uint64_t> stored = ReadTime();
        if (!stored || *stored < minute) WriteTime(minute);
        Wrote(minute);
    }

    void Run() {
        std::unique_lock<std::mutex> guard(lock_);
        while (!stopping_) {
            const std::uint64_t now = DeviceClock::UtcToLocal(DeviceClock::NowUtc());
            const auto untilNextMinute = std::chrono::milliseconds((kMinute - now % kMinute) / 10000 + 1);
            wake_.wait_for(guard, std::min(untilNextMinute, kLongestSleep));
            if (stopping_) break;
            guard.unlock();
            Tick();
            guard.lock();
        }
    }

    void Stop() {
        {
            std::lock_guard<std::mutex> guard(lock_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    // Any process wrote "Time". When the profile's clock offset moved,
    // another process set the clock: follow it.
    void OnChange(const RegistryChange& change) {
        if (change.kind != RegistryChange::Kind::ValueSet || !RegistryKeyIsWithin(change.keyPath, kDateTimePath) ||
            !RegistryKeyIsWithin(kDateTimePath, change.keyPath))
            return;
        const std::optional<std::int64_t> offset = ProfileClockOffset();
        {
            std::lock_guard<std::mutex> guard(lock_);
            if (!offset || offset == profileOffset_) return;
            profileOffset_ = offset;
        }
        DeviceClock::AdoptOffsetSeconds(*offset);
        wake_.notify_all();
    }

    std::once_flag started_;
    std::mutex lock_;  // guards the fields below
    std::condition_variable wake_;
    bool stopping_ = false;
    std::optional<std::uint64_t> lastWritten_;
    std::optional<std::int64_t> profileOffset_;
    std::thread thread_;
};

}  // namespace

std::uint64_t DeviceStateKeeper::LocalMinute() {
    const std::uint64_t local = DeviceClock::UtcToLocal(DeviceClock::NowUtc());
    return local - local % kMinute;
}

void DeviceStateKeeper::Start() { Keeper::Instance().Start(); }

void DeviceStateKeeper::ClockWasSet() {
    const std::uint64_t minute = LocalMinute();
    WriteTime(minute);
    Keeper::Instance().Wrote(minute);
}

}  // namespace pal
