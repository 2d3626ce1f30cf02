/*
 * Keeps the program's registered resources and texts in one process-wide table, from which
 * ProgramModule answers. RegisterProgramResources sorts copies of the given arrays, drops
 * duplicates and puts them in place under the lock; the lookups take the same lock and rely on
 * that order for binary search. A ProgramModule has no state of its own, so a new registration
 * shows at once in an existing one.
 */
#include "modules/ProgramModule.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "modules/ProgramResources.h"

namespace pal {

namespace {

// The registered table, sorted for binary search. Resource slots are the
// positions in `resources`.
struct Registered {
    std::mutex lock;
    std::vector<ProgramResource> resources;  // by (type, id)
    std::vector<ProgramString> strings;      // by id
};

Registered& TheTable() {
    static Registered* table = new Registered;  // lives until the process ends
    return *table;
}

// Sorting and lower_bound must share this order. Type goes first, so (2, 9) comes before (3, 1).
bool ResourceLess(const ProgramResource& a, const ProgramResource& b) {
    return a.type != b.type ? a.type < b.type : a.id < b.id;
}

}  // namespace

void RegisterProgramResources(const ProgramResourceTable& table) {
    std::vector<ProgramResource> resources(table.resources, table.resources + table.resourceCount);
    std::vector<ProgramString> strings(table.strings, table.strings + table.stringCount);
    // The stable sort keeps duplicates in their given order and std::unique keeps the first of a
    // run: numbers 5a, 3, 5b end as 3, 5a.
    std::stable_sort(resources.begin(), resources.end(), ResourceLess);
    resources.erase(std::unique(resources.begin(), resources.end(),
                                [](const ProgramResource& a, const ProgramResource& b) {
                                    return a.type == b.type && a.id == b.id;
                                }),
                    resources.end());
    std::stable_sort(strings.begin(), strings.end(),
                     [](const ProgramString& a, const ProgramString& b) { return a.id < b.id; });
    strings.erase(std::unique(strings.begin(), strings.end(),
                              [](const ProgramString& a, const ProgramString& b) { return a.id == b.id; }),
                  strings.end());
    Registered& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    // Slots are positions in this vector, so a slot found before the replacement may name another
    // resource after it.
    t.resources = std::move(resources);
    t.strings = std::move(strings);
}

std::optional<std::u16string_view> ProgramModule::FindString(UINT id) const {
    Registered& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = std::lower_bound(t.strings.begin(), t.strings.end(), id,
                               [](const ProgramString& s, UINT wanted) { return s.id < wanted; });
    if (it == t.strings.end() || it->id != id || !it->text) return std::nullopt;
    // The view points at the registered text itself, not into the vector, so it outlives both the
    // lock and a later registration.
    return std::u16string_view(it->text, it->length);
}

size_t ProgramModule::ResourceSlots() const {
    Registered& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    return t.resources.size();
}

std::optional<size_t> ProgramModule::FindResourceSlot(WORD type, WORD id) const {
    Registered& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    ProgramResource wanted{type, id, nullptr, 0};
    auto it = std::lower_bound(t.resources.begin(), t.resources.end(), wanted, ResourceLess);
    if (it == t.resources.end() || it->type != type || it->id != id) return std::nullopt;
    return static_cast<size_t>(it - t.resources.begin());
}

std::optional<ModuleResource> ProgramModule::ResourceAt(size_t slot) const {
    Registered& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    if (slot >= t.resources.size()) return std::nullopt;
    const ProgramResource& r = t.resources[slot];
    return ModuleResource{r.type, r.id, r.data, r.size};
}

}  // namespace pal
