/*
 * Keeps the process-wide table of loaded modules and gives out the handle values for them and
 * their resources. One map leads from handle value to Entry, the other from identity to handle
 * value, and InsertLocked and Release change both together under Table::lock. A loader calls
 * AddRef first and Insert on a miss, with LoadLock held across both, as each call locks the table
 * just for itself. The program's entry is made on first need by ProgramLocked.
 */
#include "modules/ModuleTable.h"

#include <limits>
#include <unordered_map>

#include "modules/ProgramModule.h"
#include "registry/RegistryName.h"

namespace pal {

namespace {

// Resource handles the program's module may hand out; its table is fixed at
// build time and far smaller.
constexpr size_t kProgramResourceSlots = 1u << 20;

struct Entry {
    std::string identity;
    std::shared_ptr<Module> module;
    long long count = 0;
    // The module owns the resource handle values from resourceBase up to, but not including,
    // resourceBase + resourceSlots.
    UINT_PTR resourceBase = 0;
    size_t resourceSlots = 0;
};

struct Table {
    std::mutex lock;
    std::recursive_mutex loadLock;
    std::unordered_map<UINT_PTR, Entry> modules;
    std::unordered_map<std::string, UINT_PTR> byIdentity;
    // Apart from the kernel's and the registry's handle values.
    UINT_PTR next = 0x20000000;
    UINT_PTR nextResource = 0x10000;
    UINT_PTR program = 0;
};

Table& TheTable() {
    static Table* table = new Table;  // lives until the process ends
    return *table;
}

// Caller holds t.lock.
UINT_PTR InsertLocked(Table& t, const std::string& identity, std::shared_ptr<Module> module, size_t slots) {
    UINT_PTR value = t.next;
    t.next += 0x10;
    Entry entry;
    entry.identity = identity;
    entry.module = std::move(module);
    entry.count = 1;
    entry.resourceBase = t.nextResource;
    entry.resourceSlots = slots;
    // A module without resources still uses up one value, so bases stay distinct. If the program
    // comes first, it takes 0x100000 values from 0x10000 on, and the next base is 0x110000.
    t.nextResource += slots ? slots : 1;
    t.modules.emplace(value, std::move(entry));
    t.byIdentity[identity] = value;
    return value;
}

// Caller holds t.lock.
UINT_PTR ProgramLocked(Table& t) {
    // Reserves a fixed number of slots instead of asking ResourceSlots(), as a later registration
    // may replace the program's table with a larger one.
    if (!t.program) t.program = InsertLocked(t, "program", std::make_shared<ProgramModule>(), kProgramResourceSlots);
    return t.program;
}

std::u16string FileNameOf(std::u16string_view path) {
    size_t slash = path.find_last_of(u"\\/");
    return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

HMODULE ModuleTable::Program() {
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    return reinterpret_cast<HMODULE>(ProgramLocked(t));
}

HMODULE ModuleTable::AddRef(const std::string& identity) {
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.byIdentity.find(identity);
    if (it == t.byIdentity.end()) return nullptr;
    ++t.modules.at(it->second).count;
    return reinterpret_cast<HMODULE>(it->second);
}

HMODULE ModuleTable::Insert(const std::string& identity, std::shared_ptr<Module> module) {
    size_t slots = module->ResourceSlots();
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    return reinterpret_cast<HMODULE>(InsertLocked(t, identity, std::move(module), slots));
}

std::shared_ptr<Module> ModuleTable::Get(HMODULE module) {
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    ProgramLocked(t);
    auto it = t.modules.find(reinterpret_cast<UINT_PTR>(module));
    return it == t.modules.end() ? nullptr : it->second.module;
}

bool ModuleTable::Release(HMODULE module) {
    // The order of declarations matters: with the guard first, a module destructor that calls the
    // table would block on its non-recursive lock. A pointer got from Get still keeps the module
    // alive past this call.
    std::shared_ptr<Module> unloading;  // destroyed after the lock is released
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    UINT_PTR value = reinterpret_cast<UINT_PTR>(module);
    if (value == ProgramLocked(t)) return true;
    auto it = t.modules.find(value);
    if (it == t.modules.end()) return false;
    if (--it->second.count > 0) return true;
    unloading = std::move(it->second.module);
    // The identity is read from the entry, so this erase must come before the entry's own.
    t.byIdentity.erase(it->second.identity);
    t.modules.erase(it);
    return true;
}

HMODULE ModuleTable::FindByName(std::u16string_view name) {
    std::u16string wanted = FoldRegistryName(name);
    // With a slash the full device path is compared, else just the file name. The map has no
    // order, so it isn't fixed which of two modules with the same file name is found.
    bool hasPath = name.find_first_of(u"\\/") != std::u16string_view::npos;
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    ProgramLocked(t);
    for (const auto& [value, entry] : t.modules) {
        std::u16string path = entry.module->DevicePath();
        std::u16string candidate = FoldRegistryName(hasPath ? path : FileNameOf(path));
        if (candidate == wanted) return reinterpret_cast<HMODULE>(value);
    }
    return nullptr;
}

HRSRC ModuleTable::ResourceHandle(HMODULE module, size_t slot) {
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.modules.find(reinterpret_cast<UINT_PTR>(module));
    if (it == t.modules.end() || slot >= it->second.resourceSlots) return nullptr;
    return reinterpret_cast<HRSRC>(it->second.resourceBase + slot);
}

std::optional<size_t> ModuleTable::ResourceSlot(HMODULE module, HRSRC resource) {
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.modules.find(reinterpret_cast<UINT_PTR>(module));
    if (it == t.modules.end()) return std::nullopt;
    UINT_PTR value = reinterpret_cast<UINT_PTR>(resource);
    // A base of 0x110000 with 3 slots accepts 0x110000 to 0x110002; with no slots, no value
    // passes.
    if (value < it->second.resourceBase || value - it->second.resourceBase >= it->second.resourceSlots)
        return std::nullopt;
    return static_cast<size_t>(value - it->second.resourceBase);
}

// The caller holds the lock until the returned object goes away. The other methods take
// Table::lock inside it, so don't ask for it with that lock held.
std::unique_lock<std::recursive_mutex> ModuleTable::LoadLock() {
    return std::unique_lock<std::recursive_mutex>(TheTable().loadLock);
}

}  // namespace pal
