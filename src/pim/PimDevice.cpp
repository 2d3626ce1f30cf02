/*
 * Keeps two device facts in atomics, so any thread can read them while another thread sets them.
 */
#include "pim/PimDevice.h"

#include <atomic>

namespace {

std::atomic<BOOL> gSmartphone{FALSE};
std::atomic<BOOL> gJapanese{FALSE};

}  // namespace

void SetPimDeviceFacts(BOOL smartphone, BOOL japanese) {
    gSmartphone.store(smartphone);
    gJapanese.store(japanese);
}

BOOL IsPimSmartphone() { return gSmartphone.load(); }
BOOL IsPimJapanese() { return gJapanese.load(); }
