#pragma once
// The engine's assert: on in every build (Debug, RelWithDebInfo, Release), since a broken invariant
// caught here is a clear message where it would otherwise be memory corruption found much later.
// It prints the message with the failed condition and where it is, and aborts.
//
//   RS_ASSERT(p, "dereferenced a handle to an object that is gone");

[[noreturn]] void AssertionFailed(const char* condition, const char* message, const char* file, int line);

#define RS_ASSERT(condition, message) \
  ((condition) ? static_cast<void>(0) : ::AssertionFailed(#condition, message, __FILE__, __LINE__))
