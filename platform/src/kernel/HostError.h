// Host errno values as the platform's error codes.
#pragma once

#include "platform/types.h"

namespace pal {

// The platform's code for a failed host file call. ENOENT is reported as
// ERROR_FILE_NOT_FOUND; callers that know a folder is missing say
// ERROR_PATH_NOT_FOUND themselves.
DWORD ErrorFromErrno(int error);

// Sets the last error from errno and returns FALSE, for the common failure
// path of a file call.
BOOL FailWithErrno();
BOOL Fail(DWORD error);

}  // namespace pal
