// PV_CHECK: the check of an invariant a comment documents (a state machine's
// states, the thread an operation belongs to). It stays in every build, the
// optimised one included: a broken invariant is a bug that would otherwise
// go on to corrupt state or deadlock somewhere far from its cause, so the
// program stops at once and says where. A refused request that callers are
// told about (a documented FALSE or null) is not an invariant and is never
// checked this way.
//
// The condition is evaluated exactly once; keep it cheap (a comparison, a
// flag, the current thread's id), since it runs on every call of the entry
// point it guards.
#pragma once

// Writes the file, line, condition and message to stderr and aborts.
[[noreturn]] void CheckFailed(const char* file, int line, const char* condition, const char* message);

// `message` says what must hold, as the comment of the state machine puts it.
#define PV_CHECK(condition, message) \
    ((condition) ? static_cast<void>(0) : ::CheckFailed(__FILE__, __LINE__, #condition, message))
