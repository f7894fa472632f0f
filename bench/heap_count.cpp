// The program's operator new: malloc's, counted per thread.
#include "bench/heap_count.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

// Replaces the global operator new and delete so that each allocation made through them adds one
// to a counter of the calling thread. The plain, array and nothrow forms go through Allocate, the
// aligned ones through AllocateAligned. Being thread-local, the counter needs no lock, and it only
// grows, so callers compare two readings.
thread_local long tAllocations = 0;

void* Allocate(std::size_t size) {
  ++tAllocations;
  // malloc(0) may return null, which would look like a failure here, so an empty request asks for
  // one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  ++tAllocations;
  void* p = nullptr;
  // posix_memalign refuses alignments below a pointer's size, so with 8-byte pointers a request
  // for 4 is raised to 8.
  if (posix_memalign(&p, std::max(static_cast<std::size_t>(align), sizeof(void*)), size ? size : 1) == 0) return p;
  throw std::bad_alloc();
}

// The nothrow forms must report failure as null, so the exception is caught here.
void* AllocateOrNull(std::size_t size) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

long zorvane::ThreadHeapAllocations() { return tAllocations; }

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
// Memory from malloc and from posix_memalign is both released by free, so every form of delete can
// be the same call.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
