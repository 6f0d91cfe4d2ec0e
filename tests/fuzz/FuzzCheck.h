#pragma once

#include <cstdio>

// Stops the run when an invariant of a fuzz target does not hold, so that libFuzzer keeps the
// input as a crash; a target checks what it promises, not only that nothing crashed.
#define FUZZ_CHECK(condition)                                                                        \
    do {                                                                                             \
        if (!(condition)) {                                                                          \
            std::fprintf(stderr, "%s:%d: invariant violated: %s\n", __FILE__, __LINE__, #condition); \
            __builtin_trap();                                                                        \
        }                                                                                            \
    } while (false)
