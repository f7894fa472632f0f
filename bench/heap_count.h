// Counting the heap allocations of the calling thread, for benchmarks that
// report how many a piece of work makes (the program's operator new is
// replaced in heap_count.cpp; other threads and plain mallocs go uncounted).
#pragma once

namespace zorvane {

// How many allocations this thread has made since the program started.
long ThreadHeapAllocations();

}  // namespace zorvane
