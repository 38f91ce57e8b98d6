// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
//
// The page: the program (tochki.wasm, started by wasi.js) on an xterm.js
// terminal of 80 x 25 cells, its DOM renderer keeping the text in the page.
// The terminal gets the bytes the program writes, as a terminal would; the
// keys typed go to the program as a terminal's bytes (onData). Around it:
// the seed the run used, the run's files to download once the points are
// classified (the SVG also shown), the program's standard output under the
// terminal, how the run ended, and a new run.
//
// For tests and tools, window.tochki holds:
//   term      the xterm.js Terminal
//   state     'loading' | 'running' | 'ended' (also document.body.dataset.state);
//             'running' from the moment the program has its seed
//   exitCode  the run's exit code once ended, else null
//   seed      the seed the run uses, from its start (null before, and for
//             a seed in the address that the program refuses)
//   report    what the program wrote to standard output, as text
//   files     { csv, json, svg }: each a Uint8Array once written, else null
//   waiting   true while the program waits for a key with everything it
//             wrote shown in the terminal's buffer

import { Terminal } from "./xterm/xterm.mjs";
import { Program } from "./wasi.js";

const kCols = 80;
const kRows = 25;
const kFileKinds = [
  { key: "csv", type: "text/csv" },
  { key: "json", type: "application/json" },
  { key: "svg", type: "image/svg+xml" },
];

const $ = (id) => document.getElementById(id);
const params = new URLSearchParams(location.search);
const encoder = new TextEncoder();
const decoder = new TextDecoder();

const tochki = {
  term: null,
  state: "loading",
  exitCode: null,
  seed: null,
  report: "",
  files: { csv: null, json: null, svg: null },
  waiting: false,
};
window.tochki = tochki;

function setState(state) {
  tochki.state = state;
  document.body.dataset.state = state;
}

function setStatus(text) {
  $("status").textContent = text;
}

// The address's ?seed=, checked as the program's --seed takes it: decimal
// 0..4294967295, or 0x and hexadecimal digits of such a value. null when
// there is none; the text as typed otherwise (the program refuses a bad one
// with exit code 2, which the page then explains).
function addressSeed() {
  return params.has("seed") ? params.get("seed") : null;
}

function seedValid(text) {
  const m = /^(?:0[xX]([0-9a-fA-F]+)|([0-9]+))$/.exec(text);
  if (!m) return false;
  const value = m[1] !== undefined ? BigInt("0x" + m[1]) : BigInt(m[2]);
  return value <= 0xffffffffn;
}

// The keys typed, as bytes, until the program takes them.
const keys = {
  queue: [],
  wake: null, // the waiting program's resume, while it waits

  push(bytes) {
    for (const b of bytes) this.queue.push(b);
    if (this.wake) this.wake();
  },

  take(into) {
    const n = Math.min(into.length, this.queue.length);
    into.set(this.queue.splice(0, n));
    return n;
  },

  clear() {
    this.queue = [];
    this.wake = null;
  },
};

// Resolves once the terminal has parsed everything written to it so far.
function termSettled(term) {
  return new Promise((resolve) => term.write("", resolve));
}

function waitKeys(term, into, timeoutMs) {
  if (keys.queue.length > 0) {
    if (pendingFiles.length > 0) termSettled(term).then(offerPendingFiles);
    return keys.take(into());
  }
  return new Promise((resolve) => {
    let timer = null;
    const waitingNow = {};
    tochki.waitingFor = waitingNow;
    termSettled(term).then(() => {
      offerPendingFiles();
      if (tochki.waitingFor === waitingNow) tochki.waiting = true;
    });
    keys.wake = () => {
      keys.wake = null;
      if (timer !== null) clearTimeout(timer);
      tochki.waiting = false;
      tochki.waitingFor = null;
      resolve(keys.take(into()));
    };
    if (timeoutMs >= 0) {
      timer = setTimeout(() => {
        keys.wake = null;
        tochki.waiting = false;
        tochki.waitingFor = null;
        resolve(0);
      }, timeoutMs);
    }
  });
}

const urls = [];
// The files the program handed over since it last waited for a key: kept
// at once, offered (links, the picture) once the terminal has parsed the
// screen written before the wait, so the blobs and the picture's decoding
// do not hold up the menu's frame.
const pendingFiles = [];

function showFile(kind, bytes) {
  tochki.files[kFileKinds[kind].key] = bytes;
  pendingFiles.push([kind, bytes]);
}

function offerFile(kind, bytes) {
  const { key, type } = kFileKinds[kind];
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  urls.push(url);
  const link = $(key);
  link.href = url;
  link.download = `tochki-${tochki.seed}.${key}`;
  $("downloads").hidden = false;
  if (key === "svg") {
    $("picture-image").src = url;
    $("picture").hidden = false;
  }
}

function offerPendingFiles() {
  for (const [kind, bytes] of pendingFiles.splice(0)) offerFile(kind, bytes);
}

// The program tells its seed as the run starts: the run is under way.
function showSeed(seed, fromAddress) {
  tochki.seed = seed;
  $("seed").textContent = fromAddress
    ? `${seed} (from the address)`
    : `${seed} (from the time of day; add ?seed=${seed} to the address to repeat the run)`;
  setState("running");
  setStatus("Running: type into the terminal.");
}

function endedText(code) {
  switch (code) {
    case 0:
      return "The run ended normally (exit code 0).";
    case 255:
      return "Ctrl-C ended the run (exit code 255).";
    case 2:
      return (
        "The seed in the address is not one the program takes: a number from 0 to " +
        "4294967295, or 0x and hexadecimal digits (exit code 2)."
      );
    default:
      return `A run-time error ended the run (exit code ${code}); its report is under the terminal.`;
  }
}

function resetRun() {
  pendingFiles.length = 0;
  for (const url of urls.splice(0)) URL.revokeObjectURL(url);
  keys.clear();
  tochki.exitCode = null;
  tochki.seed = null;
  tochki.report = "";
  tochki.waiting = false;
  tochki.files = { csv: null, json: null, svg: null };
  $("report").textContent = "";
  $("downloads").hidden = true;
  $("picture").hidden = true;
  $("picture-image").removeAttribute("src");
  for (const { key } of kFileKinds) $(key).removeAttribute("href");
}

async function runOnce(term, module) {
  resetRun();
  const seedText = addressSeed();
  const args = ["tochki"];
  if (seedText !== null) args.push("--seed", seedText);
  if ($("plot").checked) args.push("--plot");
  $("seed").textContent = seedText === null ? "—" : seedText;
  term.reset();
  term.focus();
  $("new-run").disabled = true;
  setState("loading");
  setStatus("Starting…");
  const program = new Program(module, {
    args,
    onOutput: (fd, bytes) => {
      if (fd !== 1) return;
      tochki.report += decoder.decode(bytes, { stream: true });
      $("report").textContent = tochki.report;
    },
    page: {
      write: (bytes) => term.write(bytes),
      takeKeys: (into) => keys.take(into),
      waitKeys: (into, timeoutMs) => waitKeys(term, into, timeoutMs),
      seed: (seed) => showSeed(seed, seedText !== null),
      file: (kind, bytes) => showFile(kind, bytes),
    },
  });
  let code;
  try {
    code = await program.run();
  } catch (e) {
    code = null;
    setStatus(`The program failed in the page: ${e}`);
  }
  await termSettled(term);
  offerPendingFiles();
  keys.clear();
  tochki.exitCode = code;
  if (code !== null) setStatus(endedText(code));
  if (code === 2 && seedText !== null && !seedValid(seedText)) $("seed").textContent = seedText;
  setState("ended");
  // The focus stays where it was: a key typed at the end (an Enter too
  // many) must not start a new run over the screen the run ended on. Tab
  // reaches the button; the status line says how the run ended.
  $("new-run").disabled = false;
}

// The browser compiles each of the program's functions on its first call,
// and the classification of a run and the writing of its files take most
// of their time compiling then. A run of its own in a second instance of
// the module, unseen (its screen, files and output dropped), through a
// dialogue of 1000 points to the menu, has them compiled (the compiled code
// is the module's, shared by its instances) before the user's run starts.
// Whatever stops it (the keys running out ends it by an exception) leaves
// the page as it was.
const kWarmUpKeys = encoder.encode("0\r0\r0.25\r1\r1000\r");

async function warmUp(module) {
  let next = 0;
  const stop = new Error("warm-up done");
  const give = (into) => {
    if (next >= kWarmUpKeys.length) throw stop;
    into()[0] = kWarmUpKeys[next++];
    return 1;
  };
  const program = new Program(module, {
    args: ["tochki", "--seed", "1"],
    onOutput: () => {},
    page: {
      write: () => {},
      takeKeys: () => 0,
      waitKeys: (into) => give(into),
      seed: () => {},
      file: () => {},
    },
  });
  try {
    await program.run();
  } catch {
    // The warm-up's end, or a fault the user's own run will report.
  }
}

async function main() {
  $("plot").checked = params.get("plot") === "1";
  const term = new Terminal({
    cols: kCols,
    rows: kRows,
    fontFamily: '"DejaVu Sans Mono", "DejaVu Sans Braille", monospace',
    fontSize: 16,
    scrollback: 0,
    cursorBlink: false,
  });
  tochki.term = term;
  // The font first, so the terminal measures its cells with it.
  await document.fonts.load('16px "DejaVu Sans Mono"');
  term.open($("terminal"));
  // Tab and Shift-Tab leave the terminal for the page's controls (the
  // program takes neither), so the page is usable with the keyboard alone.
  term.attachCustomKeyEventHandler((e) => e.key !== "Tab");
  term.onData((data) => keys.push(encoder.encode(data)));
  term.onBinary((data) => keys.push(Uint8Array.from(data, (c) => c.charCodeAt(0))));
  $("screen-reader").addEventListener("change", (e) => {
    term.options.screenReaderMode = e.target.checked;
  });
  let module;
  try {
    const response = await fetch("tochki.wasm");
    if (!response.ok) throw new Error(`tochki.wasm: ${response.status} ${response.statusText}`);
    module = await WebAssembly.compile(await response.arrayBuffer());
  } catch (e) {
    setStatus(`The program could not be loaded: ${e.message}`);
    return;
  }
  await warmUp(module);
  $("new-run").addEventListener("click", () => runOnce(term, module));
  runOnce(term, module);
}

main();
