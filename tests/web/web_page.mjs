// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// What the browser tests and the web benchmark share: the page served from
// build-web/ on a port of the loopback, Debian's chromium driven by
// playwright-core, the page's terminal read back cell by cell, and the
// terminal build's screens for the same keys (native_screens).
import { createRequire } from 'node:module';
import { execFile } from 'node:child_process';
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const env = process.env;
export const webDir = env.TOCHKI_WEB_DIR ?? 'build-web';
export const nodeModules = env.TOCHKI_WEB_NODE_MODULES ?? 'node_modules';

// The page and the node modules are there (make web, make web-test).
export function haveTheParts() {
  const missing = [];
  if (!env.TOCHKI_WEB_URL && !fs.existsSync(path.join(webDir, 'index.html')))
    missing.push(`${webDir}/index.html (make web)`);
  if (!fs.existsSync(path.join(nodeModules, 'playwright-core')))
    missing.push(`${nodeModules}/playwright-core (make web-test installs it)`);
  return missing;
}

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.css': 'text/css', '.wasm': 'application/wasm', '.ttf': 'font/ttf', '.woff2': 'font/woff2',
  '.svg': 'image/svg+xml', '.json': 'application/json', '.txt': 'text/plain; charset=utf-8',
};

// A plain static server over `dir` on 127.0.0.1 (any free port), as any web
// server would serve the page: files and their types, nothing else. Its
// address, or TOCHKI_WEB_URL's where that names a server already running.
export async function serve(dir = webDir) {
  if (env.TOCHKI_WEB_URL) return { url: env.TOCHKI_WEB_URL.replace(/\/$/, ''), close() {} };
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    let file = path.join(root, name);
    if (!file.startsWith(root)) { res.writeHead(403); res.end(); return; }
    if (name.endsWith('/')) file = path.join(file, 'index.html');
    fs.readFile(file, (err, data) => {
      if (err) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, { 'content-type': types[path.extname(file)] ?? 'application/octet-stream' });
      res.end(data);
    });
  });
  await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}`, close: () => server.close() };
}

// Debian's chromium (TOCHKI_CHROMIUM, else the one on PATH), headless, with
// nothing of its own on the network.
export async function launch() {
  const require = createRequire(path.resolve(nodeModules, 'x.js'));
  const { chromium } = require('playwright-core');
  const executablePath = env.TOCHKI_CHROMIUM || findOnPath('chromium') || '/usr/bin/chromium';
  return chromium.launch({
    executablePath,
    headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
}

function findOnPath(name) {
  for (const dir of (env.PATH ?? '').split(':')) {
    const file = path.join(dir, name);
    if (dir && fs.existsSync(file)) return file;
  }
  return null;
}

// The keys of a step, each as Playwright names it ('Enter', 'Control+A') or
// a run of text, and the bytes a terminal sends for them.
const keyBytes = {
  Enter: '\r', Backspace: '\x7f', Escape: '\x1b', Tab: '\t', ArrowUp: '\x1b[A', F1: '\x1bOP',
};
export function bytesOf(keys) {
  return keys.map(k => {
    if (k in keyBytes) return keyBytes[k];
    const ctrl = /^Control\+([A-Z])$/.exec(k);
    if (ctrl) return String.fromCharCode(ctrl[1].charCodeAt(0) - 64);
    return k;  // text typed as it is
  }).join('');
}

export async function press(page, keys) {
  for (const k of keys) {
    if (k in keyBytes || k.startsWith('Control+')) await page.keyboard.press(k);
    else await page.keyboard.type(k);
  }
}

// The terminal build run for `steps` (arrays of keys) with `args`: its
// screen before any key and after each step, its exit code and standard
// output (native_screens.cpp).
export function nativeScreens(args, steps) {
  return new Promise((resolve, reject) => {
    execFile(env.TOCHKI_NATIVE_SCREENS, [...args, '--keys', ...steps.map(bytesOf)],
      { maxBuffer: 64 << 20, timeout: 120000 }, (err, stdout, stderr) => {
        if (err) reject(new Error(`native_screens: ${err.message}\n${stderr}`));
        else resolve(JSON.parse(stdout));
      });
  });
}

// The page's terminal as native_screens prints a screen: each row's cells,
// each cell's style, the cursor (1-based).
export function pageScreen(page) {
  return page.evaluate(() => {
    const term = window.tochki.term;
    const buffer = term.buffer.active;
    const rows = [];
    const styles = [];
    let cell;
    for (let y = 0; y < term.rows; ++y) {
      const line = buffer.getLine(buffer.baseY + y);
      let text = '';
      const rowStyles = [];
      let any = false;
      for (let x = 0; x < term.cols; ++x) {
        cell = line?.getCell(x, cell);
        if (!cell) { text += ' '; rowStyles.push(''); continue; }
        if (cell.getWidth() === 0) continue;
        text += cell.getChars() || ' ';
        let s = '';
        if (cell.isFgPalette()) s += 'f' + cell.getFgColor();
        if (!(cell.isFgDefault() && cell.isBgDefault()) && !cell.isFgPalette()) s += 'c';
        if (cell.isBold() || cell.isUnderline() || cell.isInverse() || cell.isBlink() ||
            cell.isItalic()) s += 'a';
        if (s) any = true;
        rowStyles.push(s);
      }
      rows.push(text);
      styles.push(any ? rowStyles : null);
    }
    return { rows, styles, cursor: [buffer.cursorX + 1, buffer.cursorY + 1] };
  });
}

// Where two screens differ, one line each ('' when they are the same).
export function screenDiff(got, want) {
  const out = [];
  for (let r = 0; r < want.rows.length; ++r) {
    if (got.rows[r] !== want.rows[r])
      out.push(`row ${r + 1}: page "${got.rows[r]?.trimEnd()}" terminal "${want.rows[r].trimEnd()}"`);
    const gs = got.styles[r] ?? [], ws = want.styles[r] ?? [];
    for (let c = 0; c < Math.max(gs.length, ws.length); ++c) {
      if ((gs[c] ?? '') !== (ws[c] ?? '')) {
        out.push(`cell ${c + 1},${r + 1}: page style "${gs[c] ?? ''}" terminal "${ws[c] ?? ''}"`);
        break;
      }
    }
  }
  if (got.cursor.join() !== want.cursor.join())
    out.push(`cursor: page ${got.cursor} terminal ${want.cursor}`);
  return out.join('\n');
}

// Waits until the page's terminal shows `want`; '' then, else what still
// differs after `timeout` ms.
export async function waitForScreen(page, want, timeout = 10000) {
  const until = Date.now() + timeout;
  for (;;) {
    const diff = screenDiff(await pageScreen(page), want);
    if (!diff || Date.now() > until) return diff;
    await page.waitForTimeout(20);
  }
}

// Opens the page and waits for the program to run.
export async function open(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.tochki?.state === 'running', null, { timeout: 15000 });
}
