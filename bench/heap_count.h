// Counting the heap allocations of the calling thread, for benchmarks and
// tests that tell how many a piece of work makes (the program's operator new
// is replaced in heap_count.cpp; other threads and plain mallocs go uncounted).
#pragma once

namespace zorvane {

// How many allocations this thread has made since the program started.
long ThreadHeapAllocations();

// How many allocations `work` made on this thread.
template <typename F>
long HeapAllocationsOf(F&& work) {
  const long before = ThreadHeapAllocations();
  work();
  return ThreadHeapAllocations() - before;
}

}  // namespace zorvane
