// CListRecordReader: how the list loaders read a record of the PIM volume
// into their reused buffer, and how they give the items their categories
// from the volume's category databases.
#pragma once

#include <memory>

#include "platform/cedb.h"

class COutlookMobilePIMItem;

class CListRecordReader {
public:
    explicit CListRecordReader(DWORD bufferBytes);
    ~CListRecordReader();
    CListRecordReader(const CListRecordReader&) = delete;
    CListRecordReader& operator=(const CListRecordReader&) = delete;

    BOOL HasBuffer() const { return buffer != nullptr; }
    // The listed properties of the record at the seek position (in the
    // order asked), or null when it cannot be read. A record too large for
    // the buffer is read into one of its own size instead of being left out.
    // Valid until the next Read.
    const CEPROPVAL* Read(HANDLE database, const CEPROPID* ids, int idCount, WORD* countOut);

private:
    std::unique_ptr<BYTE[]> buffer;
    DWORD bufferBytes;
    LPBYTE spill = nullptr;  // LocalAlloc'd by the store for a large record
};

// Adds to each item of the chain the names of the categories that the
// volume's association database gives its object id, and takes the result
// as the categories the store holds.
void AddVolumeCategories(COutlookMobilePIMItem* head);
