// One spelling of the coroutine library for every toolchain we build with:
// g++ ships <coroutine>, while the web toolchain's libc++ has only
// <experimental/coroutine>. Game code uses zorvane::coro and never the std names.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace zorvane::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace zorvane::coro
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace zorvane::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace zorvane::coro
#else
#error "Zorvane needs C++20 coroutines: neither <coroutine> nor <experimental/coroutine> was found"
#endif
