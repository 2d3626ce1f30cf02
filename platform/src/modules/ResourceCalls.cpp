// The resource calls of platform/kernel.h: finding and loading resources and
// numbered texts of a module.
#include <cstring>
#include <optional>

#include "modules/ModuleTable.h"
#include "platform/crt.h"
#include "platform/kernel.h"
#include "runtime/Result.h"

using pal::ModuleTable;

namespace {

// A resource's number: MAKEINTRESOURCE(n) or the text "#n".
std::optional<WORD> ResourceNumber(LPCWSTR name) {
    if (!name) return std::nullopt;
    if (IS_INTRESOURCE(name)) return LOWORD(reinterpret_cast<ULONG_PTR>(name));
    // The digit test rejects forms that wcstoul would take, such as "#-5" or "# 5". name[1] is
    // read just after a "#", so empty text is not read past its end.
    if (name[0] != u'#' || !iswdigit(name[1])) return std::nullopt;
    WCHAR* end = nullptr;
    ULONG n = wcstoul(name + 1, &end, 10);
    // Left-over text or a number too large for a WORD is refused: "#101" gives 101, while "#12x"
    // and "#70000" give nothing.
    if (*end != 0 || n > 0xFFFF) return std::nullopt;
    return static_cast<WORD>(n);
}

// The resource a handle of `module` names; ERROR_RESOURCE_DATA_NOT_FOUND when
// the module is not loaded or the handle is none of its resources.
pal::Result<pal::ModuleResource> ResourceOf(HMODULE module, HRSRC resource) {
    HMODULE handle = module ? module : ModuleTable::Program();
    auto m = ModuleTable::Get(handle);
    // Ties the handle to this module: one got from another module lies outside its range and
    // yields nothing.
    auto slot = m ? ModuleTable::ResourceSlot(handle, resource) : std::nullopt;
    auto r = slot ? m->ResourceAt(*slot) : std::nullopt;
    if (!r) return pal::Status::Error(ERROR_RESOURCE_DATA_NOT_FOUND);
    return *r;
}

}  // namespace

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
    HMODULE handle = module ? module : ModuleTable::Program();
    auto m = ModuleTable::Get(handle);
    if (!m) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    auto typeId = ResourceNumber(type);
    auto id = ResourceNumber(name);
    if (typeId && id) {
        if (auto slot = m->FindResourceSlot(*typeId, *id)) return ModuleTable::ResourceHandle(handle, *slot);
    }
    // The scan serves to pick the error: it tells a missing number of a known type from a type the
    // module doesn't have. A type that isn't a number skips the scan and is reported as unknown.
    bool typeKnown = false;
    for (size_t i = 0, n = m->ResourceSlots(); typeId && i < n && !typeKnown; ++i) {
        auto r = m->ResourceAt(i);
        typeKnown = r && r->type == *typeId;
    }
    SetLastError(typeKnown ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
    auto r = ResourceOf(module, resource);
    if (!r) return pal::FailWith(r.status(), nullptr);
    if (!r->data) return pal::FailWith(pal::Status::Error(ERROR_RESOURCE_DATA_NOT_FOUND), nullptr);
    // The data is part of the module and never moves: the handle is its
    // address, as LockResource expects.
    return const_cast<BYTE*>(r->data);
}

// LoadResource already returned the data's address, so there is nothing left to look up.
LPVOID LockResource(HGLOBAL resource) { return resource; }

DWORD SizeofResource(HMODULE module, HRSRC resource) {
    auto r = ResourceOf(module, resource);
    if (!r) return pal::FailWith(r.status(), DWORD{0});
    return r->size;
}

int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int bufferMax) {
    auto m = ModuleTable::Get(module ? module : ModuleTable::Program());
    if (!m) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (bufferMax < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto text = m->FindString(id);
    if (!text) {
        // With a bufferMax of 0, buffer is really the address of a pointer, so that pointer is set
        // to null; otherwise the buffer is left untouched.
        if (buffer && bufferMax == 0) *reinterpret_cast<const WCHAR**>(buffer) = nullptr;
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    const int length = static_cast<int>(text->size());
    if (!buffer) return length;
    // The caller gets a pointer to the module's own text, good as long as the module is, and
    // nothing is copied.
    if (bufferMax == 0) {
        *reinterpret_cast<const WCHAR**>(buffer) = text->data();
        return length;
    }
    // One unit is kept for the terminator: a text of 5 units with bufferMax 4 copies 3 and returns
    // 3, and bufferMax 1 leaves just the terminator.
    const int copied = length < bufferMax - 1 ? length : bufferMax - 1;
    std::memcpy(buffer, text->data(), static_cast<size_t>(copied) * sizeof(WCHAR));
    buffer[copied] = 0;
    return copied;
}
