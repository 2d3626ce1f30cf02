/*
 * Reads properties of volume records into one reused buffer, and joins category names to a chain
 * of items. Read tries the fixed buffer first and falls back to memory allocated by the store,
 * which the reader frees on the next Read or in its destructor. AddVolumeCategories does not use
 * the reader: it loads the category and association records once, indexes them, then walks the
 * chain.
 */
#include "pim/ListRecordReader.h"

#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

#include "pim/OutlookMobilePIMItem.h"
#include "pim/PimCategoryRecords.h"
#include "platform/kernel.h"

CListRecordReader::CListRecordReader(DWORD bytes) : buffer(new (std::nothrow) BYTE[bytes]), bufferBytes(bytes) {}

CListRecordReader::~CListRecordReader() {
    if (spill) LocalFree(spill);
}

const CEPROPVAL* CListRecordReader::Read(HANDLE database, const CEPROPID* ids, int idCount, WORD* countOut) {
    if (spill) {
        LocalFree(spill);
        spill = nullptr;
    }
    // The constructor's allocation does not throw; when it failed, every Read ends here.
    if (!buffer) return nullptr;
    std::memset(buffer.get(), 0, bufferBytes);
    WORD count = static_cast<WORD>(idCount);
    LPBYTE data = buffer.get();
    DWORD size = bufferBytes;
    if (CeReadRecordPropsEx(database, 0, &count, const_cast<CEPROPID*>(ids), &data, &size, nullptr)) {
        *countOut = count;
        return reinterpret_cast<const CEPROPVAL*>(data);
    }
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return nullptr;
    // The first call was handed count, data and size to write to, so they are set afresh. A null
    // pointer with CEDB_ALLOWREALLOC lets the store allocate what the record needs.
    count = static_cast<WORD>(idCount);
    data = nullptr;
    size = 0;
    if (!CeReadRecordProps(database, CEDB_ALLOWREALLOC, &count, const_cast<CEPROPID*>(ids), &data, &size))
        return nullptr;
    spill = data;
    *countOut = count;
    return reinterpret_cast<const CEPROPVAL*>(data);
}

void AddVolumeCategories(COutlookMobilePIMItem* head) {
    std::vector<CPimCategoryEntry> categories;
    if (!ReadPimCategories(categories) || categories.empty()) return;
    std::vector<CPimCategoryAssociation> associations;
    ReadPimCategoryAssociations(associations);
    // The map points into `categories`, which must not change while the map is in use.
    std::unordered_map<LONG, const CPimCategoryEntry*> byId;
    for (const CPimCategoryEntry& c : categories) byId.emplace(c.id, &c);
    // In the order of the association records, which is the order of the
    // item's categories text.
    std::unordered_map<CEOID, std::vector<LONG>> byItem;
    for (const CPimCategoryAssociation& a : associations) byItem[a.item].push_back(a.categoryId);
    for (auto* item = head; item; item = item->next.load(std::memory_order_relaxed)) {
        const auto entry = byItem.find(item->oid);
        if (entry == byItem.end()) continue;
        for (LONG id : entry->second) {
            const auto found = byId.find(id);
            // An association whose category no longer exists is passed over.
            if (found != byId.end()) item->categories.Add(found->second->name);
        }
        item->MarkCategoriesSaved();
    }
}
