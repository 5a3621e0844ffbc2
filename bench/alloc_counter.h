#pragma once
// Counts heap allocations made through operator new, so benchmarks can report
// allocations per tick. Defined once in engine_bench.cpp.
#include <atomic>
#include <cstddef>

namespace bench {
extern std::atomic<size_t> g_allocations;
}
