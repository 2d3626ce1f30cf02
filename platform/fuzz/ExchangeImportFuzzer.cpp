// Feeds the PIM store's import what `palvero-device import` reads from a
// file: the input is the JSON exchange document. It is checked and written
// to the device's store in one transaction; what an import made is deleted
// again, so that the store stays small and each input meets the same one.
// The base64 reader of pictures and binary notes is fed the input on its
// own as well.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "TempDevice.h"
#include "pim/exchange/Base64.h"
#include "pim/exchange/PimExchange.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static pal::testing::TempDevice device("pocketpc");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto bytes = pal::pim::DecodeBase64(text)) {
        if (pal::pim::DecodeBase64(pal::pim::EncodeBase64(*bytes)) != bytes) __builtin_trap();
    }
    const pal::pim::ImportResult result = pal::pim::PimExchange::Import(text);
    if (result.ok && !result.items.empty()) {
        std::vector<CEOID> oids;
        for (const pal::pim::ImportedItem& item : result.items) oids.push_back(item.oid);
        if (!pal::pim::PimExchange::Delete(oids).ok) __builtin_trap();
    }
    return 0;
}
