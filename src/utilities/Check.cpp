#include "utilities/Check.h"

#include <cstdio>
#include <cstdlib>

void CheckFailed(const char* file, int line, const char* condition, const char* message) {
    // One write of one line, so that lines of threads failing at once do not
    // interleave; stderr is unbuffered, nothing else needs flushing.
    std::fprintf(stderr, "%s:%d: check failed: %s: %s\n", file, line, condition, message);
    std::abort();
}
