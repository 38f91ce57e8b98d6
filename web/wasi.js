// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
//
// The program as a WASI command in the page: the few WASI calls it makes
// (its arguments, an empty environment, the clocks, random bytes, standard
// output and error, its exit) and the page's own imports (module "tochki",
// src/web/page_imports.h), with Asyncify's unwinding and rewinding around
// the one import that waits (wait_keys), so the program's blocking wait for
// a key returns to the page's event loop and resumes when a key comes.
//
// Asyncify (binaryen's wasm-opt --asyncify) keeps the call stack, while the
// program waits, in a room of the program's memory (which the program names
// with the import async_room before it first waits; no export of the
// program's own is called, as wasm-ld wraps each in the run of the static
// constructors and destructors):
// the import starts an unwind, every frame saves itself and returns, and
// _start returns to here; once the wait is over, _start is called again
// with a rewind under way, every frame restores itself, and the import is
// called again, now returning the wait's answer.

const kUnwinding = 1;
const kRewinding = 2;

// WASI's error numbers that these calls give.
const kSuccess = 0;
const kBadf = 8;
const kInval = 28;
const kNosys = 52;

// The program called proc_exit: thrown through the program's frames to
// Program.run.
class Exit {
  constructor(code) {
    this.code = code;
  }
}

export class Program {
  // module: the compiled WebAssembly.Module. args: its command line, the
  // program's name first. page: the functions of the page's imports, each
  // taking JavaScript values (see pageImports below); wait_keys may return
  // a Promise. onOutput(fd, bytes): what the program wrote to standard
  // output (1) or error (2).
  constructor(module, { args, page, onOutput }) {
    this.module = module;
    this.args = args.map((a) => new TextEncoder().encode(a + "\0"));
    this.page = page;
    this.onOutput = onOutput;
    this.exports = null;
    this.pending = null; // the Promise the stack is unwound for
    this.answer = 0; // what the import returns once rewound
    this.room = 0; // Asyncify's room: its address and size
    this.roomSize = 0;
  }

  view() {
    return new DataView(this.exports.memory.buffer);
  }

  bytes(ptr, length) {
    return new Uint8Array(this.exports.memory.buffer, ptr, length);
  }

  // Runs the program to its end; resolves to its exit code.
  async run() {
    const instance = await WebAssembly.instantiate(this.module, {
      wasi_snapshot_preview1: this.wasiImports(),
      tochki: this.pageImports(),
    });
    this.exports = instance.exports;
    const ex = this.exports;
    try {
      for (;;) {
        ex._start();
        if (ex.asyncify_get_state() !== kUnwinding) return 0;
        ex.asyncify_stop_unwind();
        this.answer = await this.pending;
        this.pending = null;
        // The room as the unwind left it: the rewind takes the frames back
        // off it, the outermost first, and leaves it empty.
        ex.asyncify_start_rewind(this.room);
      }
    } catch (e) {
      if (e instanceof Exit) return e.code;
      throw e;
    }
  }

  // An import that may wait: fn returns a number, or a Promise of one.
  waiting(fn) {
    return (...args) => {
      const ex = this.exports;
      if (ex.asyncify_get_state() === kRewinding) {
        ex.asyncify_stop_rewind();
        return this.answer;
      }
      const result = fn(...args);
      if (!(result instanceof Promise)) return result;
      // An empty room: its bookkeeping (where the frames go next, where the
      // room ends) ahead of the frames.
      const v = this.view();
      v.setUint32(this.room, this.room + 8, true);
      v.setUint32(this.room + 4, this.room + this.roomSize, true);
      this.pending = result;
      ex.asyncify_start_unwind(this.room);
      return 0;
    };
  }

  pageImports() {
    const page = this.page;
    const text = (ptr, length) => this.bytes(ptr, length).slice();
    return {
      async_room: (ptr, size) => {
        this.room = ptr;
        this.roomSize = size;
      },
      write: (ptr, length) => page.write(text(ptr, length)),
      take_keys: (ptr, room) => page.takeKeys(this.bytes(ptr, room)),
      wait_keys: this.waiting((ptr, room, timeoutMs) => 
        page.waitKeys(() => this.bytes(ptr, room), timeoutMs),
      ),
      now_us: () => performance.now() * 1000,
      time_of_day: (ptr) => {
        const d = new Date();
        const parts = [
          d.getHours(),
          d.getMinutes(),
          d.getSeconds(),
          Math.floor(d.getMilliseconds() / 10),
        ];
        const v = this.view();
        parts.forEach((p, k) => v.setInt32(ptr + 4 * k, p, true));
      },
      seed: (seed) => page.seed(seed >>> 0),
      file: (kind, ptr, length) => page.file(kind, text(ptr, length)),
    };
  }

  wasiImports() {
    const strings = (list, ptrs, buf) => {
      const v = this.view();
      let at = buf;
      list.forEach((s, k) => {
        v.setUint32(ptrs + 4 * k, at, true);
        this.bytes(at, s.length).set(s);
        at += s.length;
      });
      return kSuccess;
    };
    const sizes = (list, countPtr, sizePtr) => {
      const v = this.view();
      v.setUint32(countPtr, list.length, true);
      v.setUint32(sizePtr, list.reduce((n, s) => n + s.length, 0), true);
      return kSuccess;
    };
    return {
      args_get: (ptrs, buf) => strings(this.args, ptrs, buf),
      args_sizes_get: (countPtr, sizePtr) => sizes(this.args, countPtr, sizePtr),
      environ_get: (ptrs, buf) => strings([], ptrs, buf),
      environ_sizes_get: (countPtr, sizePtr) => sizes([], countPtr, sizePtr),
      clock_res_get: (id, resPtr) => {
        this.view().setBigUint64(resPtr, 1000n, true);
        return kSuccess;
      },
      clock_time_get: (id, precision, timePtr) => {
        const ms = id === 0 ? Date.now() : performance.now();
        this.view().setBigUint64(timePtr, BigInt(Math.round(ms * 1e6)), true);
        return kSuccess;
      },
      random_get: (ptr, length) => {
        crypto.getRandomValues(this.bytes(ptr, length));
        return kSuccess;
      },
      fd_write: (fd, iovs, count, writtenPtr) => {
        if (fd !== 1 && fd !== 2) return kBadf;
        const v = this.view();
        let written = 0;
        for (let k = 0; k < count; ++k) {
          const ptr = v.getUint32(iovs + 8 * k, true);
          const length = v.getUint32(iovs + 8 * k + 4, true);
          this.onOutput(fd, this.bytes(ptr, length).slice());
          written += length;
        }
        v.setUint32(writtenPtr, written, true);
        return kSuccess;
      },
      fd_fdstat_get: (fd, statPtr) => {
        if (fd > 2) return kBadf;
        // A character device, no flags, every right.
        const v = this.view();
        v.setUint8(statPtr, 2);
        v.setUint16(statPtr + 2, 0, true);
        v.setBigUint64(statPtr + 8, 0xffffffffn, true);
        v.setBigUint64(statPtr + 16, 0xffffffffn, true);
        return kSuccess;
      },
      fd_close: (fd) => (fd > 2 ? kBadf : kSuccess),
      fd_seek: () => kNosys,
      fd_read: () => kNosys,
      fd_prestat_get: () => kBadf,
      fd_prestat_dir_name: () => kInval,
      proc_exit: (code) => {
        throw new Exit(code);
      },
    };
  }
}
