// System facts from the device profile, and two small helpers the platform
// keeps beside them (MulDiv, OutputDebugStringW).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "device/Device.h"
#include "kernel/HostError.h"
#include "platform/kernel.h"
#include "runtime/Utf.h"

namespace {

DWORD Clamp32(std::uint64_t value) { return static_cast<DWORD>(std::min<std::uint64_t>(value, 0xFFFFFFFFu)); }

// The address space a process had on the handheld: one 32 MB slot.
constexpr DWORD kProcessSlotBytes = 32u << 20;

}  // namespace

BOOL GetVersionExW(LPOSVERSIONINFOW info) {
    if (!info) return pal::Fail(ERROR_INVALID_PARAMETER);
    if (info->dwOSVersionInfoSize < sizeof(OSVERSIONINFOW)) return pal::Fail(ERROR_INSUFFICIENT_BUFFER);
    const pal::Profile& profile = pal::Device::Current().GetProfile();
    info->dwMajorVersion = profile.osMajor;
    info->dwMinorVersion = profile.osMinor;
    info->dwBuildNumber = profile.osBuild;
    info->dwPlatformId = VER_PLATFORM_WIN32_CE;
    std::u16string csd = pal::FromUtf8(profile.csdVersion);
    size_t n = std::min<size_t>(csd.size(), std::size(info->szCSDVersion) - 1);
    std::copy_n(csd.data(), n, info->szCSDVersion);
    info->szCSDVersion[n] = 0;
    return TRUE;
}

// The profile's physical memory; the device has no page file. Figures above
// 4 GB do not fit the structure's fields and read as 0xFFFFFFFF, while the
// load is worked out from the full figures.
void GlobalMemoryStatus(LPMEMORYSTATUS status) {
    if (!status) return;
    const pal::Profile& profile = pal::Device::Current().GetProfile();
    std::uint64_t total = profile.totalPhys;
    std::uint64_t avail = std::min(profile.availPhys, total);
    status->dwLength = sizeof(MEMORYSTATUS);
    status->dwMemoryLoad = total ? static_cast<DWORD>((total - avail) * 100 / total) : 0;
    status->dwTotalPhys = Clamp32(total);
    status->dwAvailPhys = Clamp32(avail);
    status->dwTotalPageFile = 0;
    status->dwAvailPageFile = 0;
    status->dwTotalVirtual = kProcessSlotBytes;
    status->dwAvailVirtual = kProcessSlotBytes;
}

// number * numerator / denominator with a 64-bit product, rounded to the
// nearest whole number, halves away from zero; -1 when the denominator is 0
// or the result does not fit an int.
int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    bool negative = (product < 0) != (denominator < 0);
    std::uint64_t p = product < 0 ? 0 - static_cast<std::uint64_t>(product) : static_cast<std::uint64_t>(product);
    std::uint64_t d = denominator < 0 ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(denominator))
                                      : static_cast<std::uint64_t>(denominator);
    std::uint64_t q = (2 * p + d) / (2 * d);
    if (product == 0) return 0;
    if (negative) {
        if (q > static_cast<std::uint64_t>(INT32_MAX) + 1) return -1;
        return static_cast<int>(-static_cast<std::int64_t>(q));
    }
    if (q > static_cast<std::uint64_t>(INT32_MAX)) return -1;
    return static_cast<int>(q);
}

// Debug output reaches the host's standard error only when $PALVERO_DEBUG is
// set, so that a normal run stays quiet.
void OutputDebugStringW(LPCWSTR text) {
    if (!text) return;
    const char* debug = std::getenv("PALVERO_DEBUG");
    if (!debug || !*debug) return;
    std::string line = pal::ToUtf8(text);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}
