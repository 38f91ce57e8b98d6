// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The web page's speed, in the headless chromium the browser tests drive
// (tests/web/web_page.mjs), served from build-web/ on the loopback:
//   web_first_prompt     navigation to the first prompt in the terminal's
//                        buffer, each in a new context (a cold cache),
//                        against 1 s
//   web_classify_1000    the Enter after the count 1000 to the menu in the
//                        buffer, against the same step of the terminal build
//                        on a pseudo-terminal (native_screens) writing the
//                        CSV, JSON and SVG files as the page does, goal 2
//   web_key_echo         a typed key to its echo in the buffer (the first
//                        write the terminal parses after the key), the 95th
//                        percentile, against one frame (16 ms)
//   web_transfer         the bytes the page loads, against 1.5 MB, and what
//                        each kind of file weighs
// Each figure as a line "ratio NAME VALUE goal GOAL", as bench/run reads.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  haveTheParts, serve, launch, nativeScreens, open, press,
} from '../../tests/web/web_page.mjs';

const missing = haveTheParts();
if (missing.length) {
  console.error(`bench_web: missing ${missing.join(', ')}`);
  process.exit(1);
}

const median = xs => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const quantile = (xs, q) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(q * xs.length))];
const fmt = x => x.toFixed(3);
const dialogue = ['0', '0', '0.25', '1'].map(a => [a, 'Enter']);
const seed = 944639010;

const server = await serve();
const browser = await launch();

async function inContext(run) {
  const context = await browser.newContext();
  try {
    return await run(await context.newPage());
  } finally {
    await context.close();
  }
}

// Milliseconds from navigation to the first prompt's row in the buffer, and
// the bytes of every response on the way, by kind of file.
async function firstPrompt() {
  return inContext(async page => {
    const sizes = {};
    const bodies = [];
    page.on('response', r => bodies.push(r.body().then(b => {
      const ext = (new URL(r.url()).pathname.match(/\.([a-z0-9]+)$/i)?.[1] ?? 'html').toLowerCase();
      sizes[ext] = (sizes[ext] ?? 0) + b.length;
    }).catch(() => {})));
    await page.goto(`${server.url}/?seed=${seed}`);
    const ms = await page.waitForFunction(() => {
      const b = window.tochki?.term?.buffer.active;
      const row = b?.getLine(b.baseY + 1)?.translateToString(true) ?? '';
      return row.startsWith('X центра окружности :') && performance.now();
    }, null, { polling: 'raf', timeout: 30000 }).then(h => h.jsonValue());
    await page.waitForTimeout(300);
    await Promise.all(bodies);
    return { ms, sizes };
  });
}

// In the page: the time from the next keydown to the first moment the
// buffer passes `test` (a function's source, given the buffer), or to the
// first write parsed after it when `test` is null.
function armTimer(page, test) {
  return page.evaluate(src => {
    const term = window.tochki.term;
    const passes = src ? new Function('b', `return (${src})(b)`) : null;
    window.timed = new Promise(resolve => {
      let t0 = null;
      const onKey = () => { t0 ??= performance.now(); };
      document.addEventListener('keydown', onKey, { capture: true, once: true });
      const sub = term.onWriteParsed(() => {
        if (t0 === null || (passes && !passes(term.buffer.active))) return;
        sub.dispose();
        resolve(performance.now() - t0);
      });
    });
  }, test && test.toString());
}
const timed = page => page.evaluate(() => window.timed);

async function classify() {
  return inContext(async page => {
    await open(page, `${server.url}/?seed=${seed}`);
    await page.waitForFunction(() => window.tochki.term.buffer.active.getLine(1)?.translateToString().includes(':'));
    for (const step of dialogue) await press(page, step);
    await press(page, ['1000']);
    await page.waitForTimeout(200);
    await armTimer(page, b => (b.getLine(b.baseY)?.translateToString(true) ?? '').startsWith('Точки обсчитаны.'));
    await page.keyboard.press('Enter');
    return timed(page);
  });
}

async function keyEcho() {
  return inContext(async page => {
    await open(page, `${server.url}/?seed=${seed}`);
    await page.waitForTimeout(300);
    const times = [];
    for (let i = 0; i < 40; ++i) {
      await armTimer(page, null);
      await page.keyboard.press(i % 2 ? 'Backspace' : String(i % 10));
      times.push(await timed(page));
      await page.waitForTimeout(20);
    }
    return times;
  });
}

const loads = [];
for (let i = 0; i < 5; ++i) loads.push(await firstPrompt());
const loadMs = median(loads.map(l => l.ms));
console.log(`first prompt, ms from navigation (cold cache, 5 loads): ${loads.map(l => l.ms.toFixed(0)).join(' ')}`);
console.log(`ratio web_first_prompt ${fmt(loadMs / 1000)} goal 1`);

const webMs = [];
for (let i = 0; i < 5; ++i) webMs.push(await classify());
// The same run: the page writes the CSV, the JSON record and the SVG
// picture after the classification, so the terminal build does too.
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'bench-web-'));
const files = ['csv', 'json', 'svg'].flatMap(k => [`--${k}`, path.join(scratch, `run.${k}`)]);
const nativeMs = [];
for (let i = 0; i < 9; ++i) {
  const n = await nativeScreens(['--seed', String(seed), ...files], [...dialogue, ['1000'], ['Enter'], ['Control+C']]);
  nativeMs.push(n.ms[dialogue.length + 2]);
}
fs.rmSync(scratch, { recursive: true, force: true });
console.log(`classification of 1000 points to the menu (the files written), ms: page ${webMs.map(fmt).join(' ')}; ` +
  `terminal build ${nativeMs.map(fmt).join(' ')}`);
console.log(`ratio web_classify_1000 ${fmt(median(webMs) / median(nativeMs))} goal 2`);

const echo = await keyEcho();
console.log(`key to echo, ms over ${echo.length} keys: median ${fmt(median(echo))}, ` +
  `95th percentile ${fmt(quantile(echo, 0.95))}, most ${fmt(Math.max(...echo))}`);
console.log(`ratio web_key_echo ${fmt(quantile(echo, 0.95) / 16)} goal 1`);

const sizes = loads[0].sizes;
const total = Object.values(sizes).reduce((a, b) => a + b, 0);
console.log(`transfer, bytes uncompressed: ${Object.entries(sizes).sort((a, b) => b[1] - a[1])
  .map(([k, v]) => `${k} ${v}`).join(', ')}; in all ${total}`);
console.log(`ratio web_transfer ${fmt(total / 1.5e6)} goal 1`);

await browser.close();
server.close();
