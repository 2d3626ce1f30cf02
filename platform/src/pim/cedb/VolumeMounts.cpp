/*
 * Counts the process's mounts in one atomic number, without a lock.
 */
#include "pim/cedb/VolumeMounts.h"

#include <atomic>

#include "pim/store/PimVolume.h"

namespace pal::pim {

namespace {

std::atomic<long> gMounts{0};

}  // namespace

void VolumeMounts::Add() { gMounts.fetch_add(1, std::memory_order_acq_rel); }

bool VolumeMounts::Release() {
    // A plain decrement could go below zero when two threads release the last mount; a failed
    // exchange reloads now and tests it again.
    long now = gMounts.load(std::memory_order_acquire);
    while (now > 0) {
        if (gMounts.compare_exchange_weak(now, now - 1, std::memory_order_acq_rel)) return true;
    }
    return false;
}

bool VolumeMounts::IsMounted(const CEGUID* guid) {
    return guid && PimVolume::IsGuid(*guid) && gMounts.load(std::memory_order_acquire) > 0;
}

}  // namespace pal::pim
