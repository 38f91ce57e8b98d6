// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// What the page's JavaScript gives the program (web/tochki.js, module
// "tochki"): the terminal's bytes both ways, the clocks, and the files of
// the run. Only this header declares them; everything else of src/web/
// reaches the page through it, and nothing else of src/ reaches the page at
// all (tests/layering/check_includes).
//
// The one import that waits, PageWaitKeys, returns to the page's event loop
// while it waits: the build runs binaryen's Asyncify over the program so
// that the call stack under it is put aside and brought back (web/CMakeLists.txt).
#pragma once

#include <cstddef>
#include <cstdint>

#define TOCHKI_PAGE_IMPORT(name) __attribute__((import_module("tochki"), import_name(name)))

extern "C" {

// Where Asyncify keeps the call stack while the program waits (`size`
// bytes at `room`), told once before the first wait.
TOCHKI_PAGE_IMPORT("async_room") void PageAsyncRoom(void* room, size_t size);

// Bytes for the terminal, as a terminal takes them (UTF-8, escape
// sequences).
TOCHKI_PAGE_IMPORT("write") void PageWrite(const char* bytes, size_t length);

// The keys' bytes typed since the last call, at most `room` of them into
// `into`, without waiting; their count.
TOCHKI_PAGE_IMPORT("take_keys") size_t PageTakeKeys(uint8_t* into, size_t room);

// As PageTakeKeys, but waits for at least one byte first, at most
// `timeout_ms` milliseconds (-1: as long as it takes); 0 when the time ran
// out with none. The page shows what was written before it waits.
TOCHKI_PAGE_IMPORT("wait_keys") size_t PageWaitKeys(uint8_t* into, size_t room, int32_t timeout_ms);

// The page's monotonic clock (performance.now()), in microseconds.
TOCHKI_PAGE_IMPORT("now_us") double PageNowUs();

// The local time of day: hours, minutes, seconds, hundredths into `parts`.
TOCHKI_PAGE_IMPORT("time_of_day") void PageTimeOfDay(int32_t* parts);

// The seed the run's points will be drawn with, told as the run starts.
TOCHKI_PAGE_IMPORT("seed") void PageSeed(uint32_t seed);

// One of the run's files, whole: kind 0 the CSV, 1 the JSON record, 2 the
// SVG picture.
TOCHKI_PAGE_IMPORT("file") void PageFile(int32_t kind, const char* bytes, size_t length);
}

#undef TOCHKI_PAGE_IMPORT
