/*
 * Replaces the program's operator new and delete and, outside sanitizer builds, malloc, calloc and
 * realloc, so that tests can count allocations. The new forms go through CountedNew and Obtain,
 * the delete forms through Release. Memory for new comes straight from glibc's entry points, so
 * one new is not counted as a malloc too. Two atomics hold the totals of all threads, while a
 * thread-local counter adds up both kinds for its own thread.
 */
#include "testkit/AllocationCounter.hpp"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

// The sanitizers' runtime owns malloc; there the replacements below count
// operator new only and take their memory from the runtime's malloc.
#if defined(KOLVA_SANITIZED) || defined(__SANITIZE_ADDRESS__)
#define KOLVA_COUNT_MALLOCS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Nested, because a preprocessor without __has_feature could not parse the call in the same
// condition as the defined() test.
#define KOLVA_COUNT_MALLOCS 0
#endif
#endif
#ifndef KOLVA_COUNT_MALLOCS
#define KOLVA_COUNT_MALLOCS 1
#endif

#if KOLVA_COUNT_MALLOCS
extern "C" {
// glibc's own entry points, so the replacements below can reach them.
// NOLINTBEGIN(bugprone-reserved-identifier): their names are glibc's
void* __libc_malloc(std::size_t size);
void __libc_free(void* pointer);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
// NOLINTEND(bugprone-reserved-identifier)
}
#endif

namespace {

// Constant-initialised, so allocations made by other files' static constructors are counted
// correctly. Relaxed order is enough, as no other data is published through the counters.
std::atomic<std::uint64_t> g_News{0};
std::atomic<std::uint64_t> g_Mallocs{0};
// In the program itself, so reaching it never allocates (static TLS).
thread_local std::uint64_t t_Allocations = 0;

// The strictest alignment plain malloc guarantees; only requests above it take the aligned path.
constexpr std::size_t PLAIN = alignof(std::max_align_t);

void* Obtain(std::size_t size, std::size_t alignment) {
#if KOLVA_COUNT_MALLOCS
  return alignment <= PLAIN ? __libc_malloc(size) : __libc_memalign(alignment, size);
#else
  // aligned_alloc gets a size rounded up to a multiple of the alignment: 100 bytes at 64 become
  // (100 + 63) / 64 * 64 = 128.
  return alignment <= PLAIN ? std::malloc(size)
                            : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
#endif
}

void* CountedNew(std::size_t size, std::size_t alignment) {
  // Counted before the memory is requested, so a failed attempt counts as well.
  g_News.fetch_add(1, std::memory_order_relaxed);
  ++t_Allocations;
  // operator new must not return null for size 0, which malloc(0) may do; hence at least one byte.
  return Obtain(size == 0 ? 1 : size, alignment);
}

void* CountedNewOrThrow(std::size_t size, std::size_t alignment) {
  void* p = CountedNew(size, alignment);
  if (p == nullptr) {
    throw std::bad_alloc();
  }
  return p;
}

// Out of line, so the compiler does not pair the memory with a delete
// expression it can see through.
[[gnu::noinline]] void Release(void* p) noexcept {
#if KOLVA_COUNT_MALLOCS
  __libc_free(p);
#else
  std::free(p);
#endif
}

}  // namespace

namespace kolva::testing {
std::uint64_t AllocationCounter::News() {
  return g_News.load(std::memory_order_relaxed);
}
std::uint64_t AllocationCounter::Mallocs() {
  return g_Mallocs.load(std::memory_order_relaxed);
}
// Never reset here: compare the values before and after a piece of code to get its allocations,
// free of other threads' noise.
std::uint64_t AllocationCounter::OnThisThread() {
  return t_Allocations;
}
bool AllocationCounter::CountsMallocs() {
  return KOLVA_COUNT_MALLOCS != 0;
}
}  // namespace kolva::testing

#if KOLVA_COUNT_MALLOCS
extern "C" void* malloc(std::size_t size) noexcept {
  g_Mallocs.fetch_add(1, std::memory_order_relaxed);
  ++t_Allocations;
  return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) noexcept {
  g_Mallocs.fetch_add(1, std::memory_order_relaxed);
  ++t_Allocations;
  return __libc_calloc(count, size);
}
// Each call counts as one, even if the block is resized in place.
extern "C" void* realloc(void* pointer, std::size_t size) noexcept {
  g_Mallocs.fetch_add(1, std::memory_order_relaxed);
  ++t_Allocations;
  return __libc_realloc(pointer, size);
}
#endif

void* operator new(std::size_t size) {
  return CountedNewOrThrow(size, PLAIN);
}
void* operator new[](std::size_t size) {
  return CountedNewOrThrow(size, PLAIN);
}
// The nothrow forms skip the throwing wrapper and hand a null result to the caller.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return CountedNew(size, PLAIN);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return CountedNew(size, PLAIN);
}
void* operator new(std::size_t size, std::align_val_t a) {
  return CountedNewOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
  return CountedNewOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return CountedNew(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return CountedNew(size, static_cast<std::size_t>(a));
}
// Every delete form ends in Release: free takes plain and aligned blocks alike, so size and
// alignment can be ignored.
void operator delete(void* p) noexcept {
  Release(p);
}
void operator delete[](void* p) noexcept {
  Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
  Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  Release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  Release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  Release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  Release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  Release(p);
}
// The language calls the nothrow forms when a constructor throws inside a new (std::nothrow)
// expression.
void operator delete(void* p, const std::nothrow_t&) noexcept {
  Release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  Release(p);
}
