// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The C++ run-time for wasm32-wasi (Debian's libc++ and libc++abi for it)
// is built without exceptions, and so has no way to throw one. The
// program's own throws are all in constant evaluation, where a throw is a
// compile-time error and never runs; what is left is libc++'s own, for a
// length beyond any string's and the like, which ends the program here as
// a failed allocation would: the page reports it as the program's failure.
#include <cstddef>
#include <cstdlib>

// NOLINTBEGIN(readability-identifier-naming): the run-time's own names.
extern "C" void* __cxa_allocate_exception(size_t size) noexcept {
  (void)size;
  std::abort();
}

extern "C" [[noreturn]] void __cxa_throw(void* thrown, void* type, void (*destroy)(void*)) {
  (void)thrown;
  (void)type;
  (void)destroy;
  std::abort();
}
// NOLINTEND(readability-identifier-naming)
