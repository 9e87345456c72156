/*
 * Counts allocations by defining malloc, calloc and realloc itself: each adds one to a shared
 * counter, then forwards to glibc's own function, which keeps the wrapper from calling itself.
 */
#include "allocation_count.h"

#include <atomic>
#include <cstddef>

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* pointer, std::size_t size);
extern "C" void* malloc(std::size_t size) {
  // Relaxed order is enough: only the total matters, and no other data depends on it.
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, size);
}
extern "C" void* realloc(void* pointer, std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(pointer, size);
}

long allocation_count::SoFar() {
  return g_allocations.load(std::memory_order_relaxed);
}
