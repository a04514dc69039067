/*
 * Flushes the message before abort(), which need not flush open streams itself.
 */
#include "JassAssert.h"

#include <cstdio>
#include <cstdlib>

void jassAssertFailed(const char* expr, const char* file, int line) {
    std::fprintf(stderr, "Assertion failed: %s (%s:%d)\n", expr, file, line);
    std::fflush(stderr);
    std::abort();
}
