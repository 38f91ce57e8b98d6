# SPDX-FileCopyrightText: 2026 The tochki developers
# SPDX-License-Identifier: MIT
# The web build's cross toolchain (make web): Debian's clang 19 for
# wasm32-wasi, with wasi-libc and the libc++ built for it
# (libc++-19-dev-wasm32) under the sysroot /usr, linked by lld's wasm-ld.
# The program it links is WebAssembly that the page's own JavaScript starts
# (web/); nothing of the host's libraries is looked for.
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_VERSION 1)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_C_COMPILER clang-19)
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_SYSROOT /usr)
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
# Archives through LLVM's own tools, which know wasm objects' symbol tables.
set(CMAKE_AR llvm-ar-19)
set(CMAKE_RANLIB llvm-ranlib-19)
# A test program compiled while configuring is only compiled, not run.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
