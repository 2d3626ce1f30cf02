// What LoadLibrary does with a name: a built-in library of the platform, or
// a file of the device (a resource module, or an add-in shared object).
//
// A name without a folder is looked for in the program folder, then in
// \Windows; a name without an extension gets ".dll". Built-in libraries are
// known by their bare name or in \Windows. Files are mapped below the device
// root and opened once; the opened file's real path must still lie below the
// root (a link leading out is refused with ERROR_ACCESS_DENIED), and that
// same open file is what gets read or loaded.
#pragma once

#include "platform/types.h"
#include "runtime/Result.h"

namespace pal {

// The loaded module's handle, or ERROR_MOD_NOT_FOUND, ERROR_ACCESS_DENIED,
// ERROR_BAD_EXE_FORMAT (a malformed module, or a file that is neither kind).
Result<HMODULE> LoadModule(const WCHAR* name, DWORD flags);

}  // namespace pal
