#pragma once

// The coroutine library the routines build on: the standard <coroutine>
// where the standard library has it, else the experimental one that older
// libc++ (the web toolchain's) ships. Code names these through kolva::coro,
// never std, so it reads the same on both.
#if __has_include(<coroutine>)
#include <coroutine>
namespace kolva::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace kolva::coro
#else
#include <experimental/coroutine>
namespace kolva::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace kolva::coro
#endif
