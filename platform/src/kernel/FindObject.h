// A search started by FindFirstFileW or FindFirstFlashCard: the entries found,
// taken when the search starts and handed out one by one. A snapshot keeps
// each search simple and stable while the folder changes under it.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "kernel/FileInfo.h"
#include "kernel/HandleTable.h"
#include "platform/kernel.h"

namespace pal {

class FindObject : public KernelObject {
public:
    explicit FindObject(std::vector<WIN32_FIND_DATAW> entries) : entries_(std::move(entries)) {}

    // The next entry, or false at the end.
    bool Next(WIN32_FIND_DATAW& out);

private:
    std::mutex lock_;
    std::vector<WIN32_FIND_DATAW> entries_;
    size_t next_ = 0;  // index of the entry the next call hands out
};

// One entry as a search reports it; `name` has fewer than MAX_PATH characters.
WIN32_FIND_DATAW MakeFindData(const HostFileInfo& info, const std::u16string& name, DWORD attributes);

}  // namespace pal
