#pragma once
// Counts heap allocations: malloc, calloc and realloc (plain operator new goes
// through malloc) and aligned operator new, so benchmarks can report
// allocations per tick. Defined once in engine_bench.cpp.
#include <atomic>
#include <cstddef>

namespace bench {
extern std::atomic<size_t> g_allocations;
}
