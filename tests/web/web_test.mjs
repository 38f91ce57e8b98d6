// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The web page (make web) in headless chromium: for each session of the
// table, the page's terminal read back cell by cell after every step must be
// the terminal build's screen for the same keys and seed (native_screens,
// libvterm on a pseudo-terminal), the exit code and the report under the
// terminal its exit code and standard output, the downloads its --csv,
// --json and --svg files byte for byte. Every page load asks nothing of
// any server but the page's own, and logs no error and throws nothing.
//
// Run as `node web_test.mjs` (CTest: web.page_in_a_browser). Without the
// page or the node modules it exits 77 (skipped), unless TOCHKI_WEB_REQUIRED
// is set, as `make test` sets it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  haveTheParts, serve, launch, nativeScreens, press, bytesOf, waitForScreen, open,
} from './web_page.mjs';

const missing = haveTheParts();
if (missing.length) {
  console.log(`web tests: missing ${missing.join(', ')}`);
  process.exit(process.env.TOCHKI_WEB_REQUIRED ? 1 : 77);
}

const readmeSeed = 944639010;
const screenshots = process.env.TOCHKI_WEB_SCREENSHOTS ?? path.join(os.tmpdir(), 'tochki-web');
const answer = text => [text, 'Enter'];
const dialogue = ['0', '0', '0.25', '1'].map(answer);  // the README's centre, radius, side

// Each session: the keys of each step, the last one ending the run; seed:
// given in the page's address (else the page's own, read back from it once
// the points are drawn: the listing of every point has the same pages for
// every seed); plot: the page's picture switch
// on (?plot=1), the terminal build's --plot; files: the downloads checked.
const sessions = [
  { name: "the README's session", seed: readmeSeed, files: true, screenshot: 'readme',
    steps: [...dialogue, answer('100'), ['1'], ['Enter'], ['Enter']] },
  { name: "the picture after the listing, in its colours (?plot=1)", seed: readmeSeed, plot: true,
    steps: [...dialogue, answer('100'), ['2'], ['Enter'], ['Enter']] },
  { name: 'a listing of several pages',
    steps: [...dialogue, answer('100'), ['3'], ...Array(6).fill(['Enter'])] },
  { name: 'every editing key, and keys the editor passes over',
    steps: [['12'], ['Backspace'], ['3'], ['Control+H'], ['Control+S'], ['456'], ['Control+A'],
      ['78'], ['Escape'], ['9'], ['Enter'],
      ['Control+D'], ['Control+F'], ['Backspace'], ['Control+Z'], ['ArrowUp'], ['F1'],
      ['Enter'], ['Control+F'], ['Enter'], ['2'], ['Control+A'], ['Control+D'], ['Enter'],
      ['5'], ['Enter'], ['4'], ['Enter'], ['Enter'], answer('10'), ['Control+C']] },
  { name: 'a refused count, then one taken', seed: 1,
    steps: [...dialogue, answer('1001'), answer('-1'), answer('30'), ['0'], ['Enter'], ['Enter']] },
  { name: "a bad answer's report", steps: [answer('0'), answer('5,5')] },
  { name: 'a number out of range', steps: [answer('1e99999')] },
  ...['X', 'Y', 'radius', 'side', 'count'].map((wait, i) => ({
    name: `Ctrl-C at the ${wait} prompt`,
    steps: [...[...dialogue, answer('10')].slice(0, i), ['1'], ['Control+C']],
  })),
  { name: 'Ctrl-C at the menu', steps: [...dialogue, answer('10'), ['Control+C']] },
  { name: "Ctrl-C at the picture's pause", seed: readmeSeed, plot: true,
    steps: [...dialogue, answer('100'), ['2'], ['Enter'], ['Control+C']] },
  { name: 'the whole run typed ahead in one go', seed: readmeSeed,
    steps: [[...dialogue.flat(), '10', 'Enter', '3', 'Enter', 'Enter']] },
  { name: 'Ctrl-C at the pause after a page',
    steps: [...dialogue, answer('100'), ['3'], ['Enter'], ['Control+C']] },
];

// A run-time report's location ("at SSSS:OOOO") is a hash of the source
// position of the step that stopped the run, whose column GCC and clang
// count differently; the page is built by clang, the terminal build here
// by GCC (a clang build of it names the page's locations). The rest of the
// report must be the same.
const sameCompiler = report => report.replace(/ at [0-9A-F]{4}:[0-9A-F]{4}\./g, ' at SSSS:OOOO.');

let browser;
let server;
before(async () => {
  server = await serve();
  browser = await launch();
  fs.mkdirSync(screenshots, { recursive: true });
});
after(async () => {
  await browser?.close();
  server?.close();
});

// A new page in a context of its own (nothing cached), watched for requests
// to anywhere but the page's server, console errors and uncaught exceptions.
async function watchedPage() {
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  const page = await context.newPage();
  const faults = [];
  const own = new URL(server.url).origin;
  await context.route('**/*', route => {
    const url = route.request().url();
    if (new URL(url).origin === own) return route.continue();
    faults.push(`request to ${url}`);
    return route.abort();
  });
  page.on('console', m => { if (m.type() === 'error') faults.push(`console error: ${m.text()}`); });
  page.on('pageerror', e => faults.push(`uncaught: ${e.message}`));
  return { page, faults, close: () => context.close() };
}

test('the page loads from its own server alone, with no error; its text in the DOM, and a screen-reader mode', async () => {
  const { page, faults, close } = await watchedPage();
  try {
    await page.goto(`${server.url}/`);
    await page.waitForFunction(() => window.tochki?.state === 'running', null, { timeout: 15000 });
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
    const t = await page.evaluate(() => ({ cols: window.tochki.term.cols, rows: window.tochki.term.rows }));
    assert.deepEqual([t.cols, t.rows], [80, 25]);
    // The terminal's text is in the page as text (the DOM renderer), and the
    // page's switch turns on xterm.js's screen-reader mode, whose live
    // region reads the same rows.
    const prompt = 'X центра окружности :';
    await page.waitForFunction(p => document.querySelector('.xterm-rows')?.textContent.includes(p), prompt);
    assert.equal(await page.evaluate(() => document.querySelector('.xterm-accessibility-tree')), null);
    await page.click('#screen-reader');
    assert.equal(await page.evaluate(() => window.tochki.term.options.screenReaderMode), true);
    await page.waitForFunction(p => document.querySelector('.xterm-accessibility-tree')?.textContent.includes(p),
      prompt, { timeout: 5000 });
    await page.waitForTimeout(500);
    assert.deepEqual(faults, []);
  } finally {
    await close();
  }
});

// The terminal build's runs, each with its files in a scratch folder of
// its own, made as they are asked for. The seed enters a run only when the
// points are drawn: the screens before are the same for every seed, and
// the page names its seed from then on. So the terminal build runs first
// with the session's seed (or any), and again with the page's once that is
// known and differs.
function nativeRunner(session) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tochki-web-'));
  const files = session.files ? ['csv', 'json', 'svg'].flatMap(k => [`--${k}`, path.join(dir, `run.${k}`)]) : [];
  const run = seed => nativeScreens(['--seed', String(seed), ...(session.plot ? ['--plot'] : []), ...files],
    session.steps);
  return { dir, run, first: run(session.seed ?? 1) };
}
// Each run reads its screens for a while after every step; all of them
// start at once, beside the browser, rather than one before each session.
let natives;
before(() => {
  natives = sessions.map(nativeRunner);
  for (const n of natives) n.first.catch(() => {});  // each test reports its own
});
after(() => {
  for (const n of natives ?? []) fs.rmSync(n.dir, { recursive: true, force: true });
});

for (const [index, session] of sessions.entries()) {
  test(session.name, async () => {
    const { page, faults, close } = await watchedPage();
    try {
      const query = new URLSearchParams();
      if (session.seed) query.set('seed', session.seed);
      if (session.plot) query.set('plot', '1');
      await open(page, `${server.url}/?${query}`);
      const { dir, run: nativeRun, first } = natives[index];
      let nativeSeed = session.seed ?? 1;
      let native = await first;
      assert.equal(native.ended_after, session.steps.length, "the session's last step ends the terminal build's run");
      const pageSeed = () => page.evaluate(() => window.tochki.seed);

      // The bytes xterm.js sends for each step, to name a key the page's
      // terminal sends otherwise than a terminal does.
      await page.evaluate(() => {
        window.sent = '';
        window.tochki.term.onData(d => { window.sent += d; });
      });
      const where = i => (i === 0 ? 'before any key' : `after step ${i} (${JSON.stringify(session.steps[i - 1])})`);
      let diff = await waitForScreen(page, native.steps[0]);
      assert.equal(diff, '', `${where(0)}:\n${diff}`);
      for (let i = 1; i <= session.steps.length; ++i) {
        await page.evaluate(() => { window.sent = ''; });
        await press(page, session.steps[i - 1]);
        const sent = await page.evaluate(() => ({ bytes: window.sent,
          focus: `${document.activeElement?.tagName}#${document.activeElement?.id}.${document.activeElement?.className}`,
          state: window.tochki.state }));
        assert.equal(sent.bytes, bytesOf(session.steps[i - 1]),
          `the bytes the page's terminal sent at step ${i} (the focus on ${sent.focus}, the run ${sent.state})`);
        const seed = await pageSeed();
        if (seed !== null && seed !== nativeSeed) {
          assert.equal(session.seed, undefined, 'the page runs with the seed in its address');
          nativeSeed = seed;
          native = await nativeRun(seed);
        }
        diff = await waitForScreen(page, native.steps[i]);
        assert.equal(diff, '', `${where(i)}:\n${diff}`);
        if (session.screenshot && i === session.steps.length - 1)
          await page.screenshot({ path: path.join(screenshots, `${session.screenshot}-page.png`) });
      }

      assert.equal(native.ended_after, session.steps.length, "the session's last step ends the terminal build's run");
      await page.waitForFunction(() => window.tochki.state === 'ended', null, { timeout: 10000 });
      const end = await page.evaluate(() => ({
        exitCode: window.tochki.exitCode, report: window.tochki.report, state: document.body.dataset.state,
      }));
      assert.equal(end.state, 'ended');
      assert.equal(end.exitCode, native.code, 'the exit code');
      assert.equal(sameCompiler(end.report), sameCompiler(native.stdout), 'the report under the terminal');
      if (session.screenshot)
        await page.screenshot({ path: path.join(screenshots, `${session.screenshot}-end.png`), fullPage: true });

      if (session.seed)
        assert.equal(await pageSeed(), session.seed, 'the page names the seed in its address');
      if (session.files) {
        const got = await page.evaluate(() => {
          const f = window.tochki.files;
          return f && Object.fromEntries(Object.entries(f).map(([k, v]) => [k, v && Array.from(v)]));
        });
        assert.ok(got, 'the page offers the downloads');
        for (const kind of ['csv', 'json', 'svg']) {
          const want = fs.readFileSync(path.join(dir, `run.${kind}`));
          assert.ok(Buffer.from(got[kind] ?? []).equals(want), `the ${kind} download is the terminal build's file`);
        }
      }
      assert.deepEqual(faults, []);
    } finally {
      await close();
    }
  });
}
