#include "TestResources.h"

#include <deque>

#include "modules/ProgramResources.h"

namespace pal::testing {

namespace {

// One registered table and the bytes and texts it points into.
struct OwnedTable {
    std::vector<TestResource> resources;
    std::vector<TestString> strings;
    std::vector<ProgramResource> resourceEntries;
    std::vector<ProgramString> stringEntries;
};

}  // namespace

void UseProgramResources(const std::vector<TestResource>& resources, const std::vector<TestString>& strings) {
    // Never freed: the layer may look a resource up until the process ends.
    static auto* tables = new std::deque<OwnedTable>;
    OwnedTable& table = tables->emplace_back();
    table.resources = resources;
    table.strings = strings;
    for (const TestResource& r : table.resources)
        table.resourceEntries.push_back({r.type, r.id, r.data.data(), static_cast<DWORD>(r.data.size())});
    for (const TestString& s : table.strings)
        table.stringEntries.push_back({s.id, s.text.c_str(), static_cast<DWORD>(s.text.size())});
    RegisterProgramResources({table.resourceEntries.data(), table.resourceEntries.size(), table.stringEntries.data(),
                              table.stringEntries.size()});
}

}  // namespace pal::testing
