#pragma once

// Invariant check that stays on in every build type. A failure prints the
// expression with its place and ends the program.
[[noreturn]] void jassAssertFailed(const char* expr, const char* file, int line);

#define JASS_ASSERT(expr)                                                                          \
    ((expr) ? static_cast<void>(0) : jassAssertFailed(#expr, __FILE__, __LINE__))
