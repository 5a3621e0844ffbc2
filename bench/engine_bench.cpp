// Engine tick cost in a steady state: 1,000 active objects with 2 components
// each, 200 pending delayed calls and 100 running routines. Also reports heap
// allocations per tick (should be 0).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "alloc_counter.h"
#include "platform/engine/Engine.h"

namespace bench {
std::atomic<size_t> g_allocations{0};
}

// The C allocator is wrapped (glibc keeps the real one under __libc_*), so
// allocations made by C libraries (SQLite, SDL) count too.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* malloc(size_t n) {
  bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
  bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
  bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, n);
}
}

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// Plain new is counted by malloc.
void* operator new(std::size_t n) {
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, std::align_val_t a) {
  bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  const size_t align = static_cast<size_t>(a);
  if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

class Spinner : public tz::Component {
 public:
  float angle = 0;
  void Update() override { angle += engine().time().deltaTime; }
};

class Mover : public tz::Component {
 public:
  Mover() { Bind<&Mover::Ping>("Ping"); }
  void Update() override { gameObject()->SetLocalPosition(gameObject()->localPosition() + tz::Vec3(0.01f, 0)); }
  // Reschedules itself so 200 calls stay pending.
  void Ping() { Invoke("Ping", 10.0f); }
  tz::Routine Loop() {
    for (;;) co_await tz::WaitSeconds(0.5);
  }
};

void BM_EngineTick(benchmark::State& state) {
  tz::Engine engine;
  for (int i = 0; i < 1000; ++i) {
    tz::GameObject* o = engine.CreateObject("obj");
    o->AddComponent<Spinner>();
    auto* m = o->AddComponent<Mover>();
    if (i < 200) m->Invoke("Ping", 10.0f + i * 0.01f);
    if (i < 100) m->StartRoutine(m->Loop());
  }
  for (int i = 0; i < 120; ++i) engine.Tick();  // warm up: starts, vectors at size
  size_t before = bench::g_allocations.load();
  size_t ticks = 0;
  for (auto _ : state) {
    engine.Tick();
    ++ticks;
  }
  state.counters["allocs_per_tick"] =
      benchmark::Counter(static_cast<double>(bench::g_allocations.load() - before) / static_cast<double>(ticks));
  state.counters["pending_invokes"] = static_cast<double>(engine.PendingInvokes());
  state.counters["routines"] = static_cast<double>(engine.RunningRoutines());
}
BENCHMARK(BM_EngineTick)->Unit(benchmark::kMicrosecond);

}  // namespace
