// How the web page does on a phone-sized headless Chromium: the time to its
// first drawn frame (and until the program's second part is in too), the
// time from a tap to the first frame that changes,
// and the CPU an idle board in play takes over 10 s. One warm-up run, then
// at least 7 measured ones, each in a fresh browser profile (no cache, no
// offline copy: a first visit); prints each run and the median, least and
// most of each figure.
//
//   node scripts/web_bench.mjs [SITE_DIR] [RUNS]     (default build/web, 7)
//
// It serves the folder itself (gzip on, as `make web` does) on a free port
// of 127.0.0.1. Without Chromium (/usr/bin/chromium, or ZORVANE_CHROMIUM),
// playwright-core (`make deps`) or a web build it says why and skips, with
// exit status 0, so `make bench` goes on without it.
//
// The board is the first one, past its tutorial (as the desktop's idle
// benchmark plays it): its start button pressed, then left to rest. The tap
// presses its menu button, which fans the menu out; the first changed frame is the first that the game
// counts as drawn (its state's render.framesDrawn grows; an unchanged picture
// is not drawn again), taken after every animation-frame callback of its
// frame has run. The CPU is the time every Chromium process (page, GPU,
// browser) was on a core, and the page's main-thread task time apart.
import { createServer } from 'node:http';
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] || path.join(here, '..', 'build', 'web'));
const runs = Math.max(7, Number.parseInt(process.argv[3] || '7', 10) || 7);
const chromiumPath = process.env.ZORVANE_CHROMIUM || '/usr/bin/chromium';
const PHONE = { width: 390, height: 844, scale: 3 };
const IDLE_SECONDS = 10;
const MENU_BUTTON = 'ReferenceButton';

function skip(why) {
  console.log('web_bench: skipped: ' + why);
  process.exit(0);
}

if (!existsSync(chromiumPath)) skip('no Chromium at ' + chromiumPath + ' (make deps installs Debian\'s chromium)');
if (!existsSync(path.join(site, 'index.html'))) skip('no web build in ' + site + ' (make web builds it)');
let chromium;
try {
  ({ chromium } = await import('playwright-core'));
} catch {
  skip('playwright-core is not installed (make deps installs it)');
}

// ---- the server --------------------------------------------------------------------

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.mjs': 'text/javascript',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.css': 'text/css',
};
const packed = new Map();

function serve(root) {
  const server = createServer((req, res) => {
    let name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep) || !existsSync(file) || !statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    const headers = {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
    };
    let body = readFileSync(file);
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      const key = file + ':' + statSync(file).mtimeMs;
      if (!packed.has(key)) packed.set(key, gzipSync(body, { level: 9 }));
      body = packed.get(key);
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers).end(body);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({ url: `http://127.0.0.1:${server.address().port}/`, server }));
  });
}

// ---- in the page -------------------------------------------------------------------

// Before any of the page's scripts: the moment the game's first frame is
// drawn, and, when asked, the moment a touch starts and the first frame the
// game draws after it.
function pageProbe() {
  const drawn = () => {
    try {
      const s = window.zorvane && window.zorvane.state();
      return s && s.render ? s.render.framesDrawn : 0;
    } catch {
      return 0;
    }
  };
  const bench = (window.__bench = { firstFrame: null, whole: null, touch: null, changed: null, watching: false });
  // After every animation-frame callback of a frame: the game's, whatever their order.
  const afterFrame = (check) => requestAnimationFrame(() => setTimeout(check, 0));
  // The first frame is the one that hides the page's loading indicator; the
  // hook answers once the program's second part is in as well.
  const firstShown = () => {
    const status = document.getElementById('status');
    return status && status.classList.contains('gone');
  };
  const waitFirst = () => {
    if (bench.firstFrame === null && firstShown()) bench.firstFrame = performance.now();
    if (drawn() > 0) bench.whole = performance.now();
    else afterFrame(waitFirst);
  };
  afterFrame(waitFirst);
  window.addEventListener(
    'touchstart',
    (e) => {
      if (!bench.watching || bench.touch !== null) return;
      bench.touch = e.timeStamp;
      const before = drawn();
      const watch = () => {
        if (drawn() > before) bench.changed = performance.now();
        else afterFrame(watch);
      };
      watch();
    },
    { capture: true, passive: true },
  );
}

const state = (page) => page.evaluate(() => window.zorvane && window.zorvane.state());

async function waitFor(page, predicate, what, seconds = 120) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const s = await state(page);
    if (s && predicate(s)) return s;
    if (Date.now() > deadline) throw new Error('gave up waiting for ' + what);
    await page.waitForTimeout(50);
  }
}

function centreOf(s, name) {
  const e = (s.ui || []).find((u) => u.name === name);
  if (!e) throw new Error('no ui element ' + name);
  return { x: e.rect[0] + e.rect[2] / 2, y: e.rect[1] + e.rect[3] / 2 };
}
const reachable = (s, name) => (s.ui || []).some((u) => u.name === name && u.reachable);

// Until the game has drawn no new frame for `quiet` ms in a row.
async function settle(page, quiet = 1000, seconds = 30) {
  const deadline = Date.now() + seconds * 1000;
  let last = -1;
  let since = Date.now();
  for (;;) {
    const n = (await state(page)).render.framesDrawn;
    if (n !== last) {
      last = n;
      since = Date.now();
    } else if (Date.now() - since >= quiet) {
      return;
    }
    if (Date.now() > deadline) return; // a board that never rests: measured as it is
    await page.waitForTimeout(50);
  }
}

async function cpuSeconds(browserSession) {
  const { processInfo } = await browserSession.send('SystemInfo.getProcessInfo');
  return processInfo.reduce((sum, p) => sum + p.cpuTime, 0);
}
async function taskSeconds(pageSession) {
  const { metrics } = await pageSession.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value;
}

// ---- one run -----------------------------------------------------------------------

async function run(browser, url) {
  const context = await browser.newContext({
    viewport: { width: PHONE.width, height: PHONE.height },
    deviceScaleFactor: PHONE.scale,
    isMobile: true,
    hasTouch: true,
  });
  const errors = [];
  try {
    const page = await context.newPage();
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
    await page.addInitScript(pageProbe);
    await page.addInitScript(() => window.localStorage.setItem('zorvane/v1.0-tutorial', '1'));
    await page.goto(url);
    await page.waitForFunction(() => window.__bench.whole !== null, null, { timeout: 120000 });
    const { firstFrame, whole } = await page.evaluate(() => window.__bench);

    // The game opens on its intro, which hands over to the difficulty menu:
    // the easy board is chosen once the menu has settled.
    const opened = await waitFor(page, (s) => s.board || s.scene === 'DifficultyScene', 'the difficulty menu');
    if (!opened.board) {
      await waitFor(page, (s) => reachable(s, 'HardButton'), 'the menu to settle');
      await page.waitForTimeout(1000);
      const ready = (u) => u.name === 'EasyButton' && u.reachable && u.interactable && u.alpha > 0.99;
      const menu = await waitFor(page, (s) => (s.ui || []).some(ready), 'the easy choice');
      await page.touchscreen.tap(centreOf(menu, 'EasyButton').x, centreOf(menu, 'EasyButton').y);
    }
    // The board in play: started, its start's effects over.
    const start = await waitFor(page, (s) => reachable(s, 'StartButton'), 'the start button');
    await page.touchscreen.tap(centreOf(start, 'StartButton').x, centreOf(start, 'StartButton').y);
    await waitFor(page, (s) => !reachable(s, 'StartButton'), 'the start overlay to go');
    await waitFor(page, (s) => reachable(s, MENU_BUTTON), 'the menu button');
    await settle(page);

    const pageSession = await context.newCDPSession(page);
    await pageSession.send('Performance.enable');
    const browserSession = await browser.newBrowserCDPSession();
    const framesBefore = (await state(page)).render.framesDrawn;
    const [cpu0, task0] = [await cpuSeconds(browserSession), await taskSeconds(pageSession)];
    await page.waitForTimeout(IDLE_SECONDS * 1000);
    const [cpu1, task1] = [await cpuSeconds(browserSession), await taskSeconds(pageSession)];
    const idleFrames = (await state(page)).render.framesDrawn - framesBefore;
    await browserSession.detach();
    await pageSession.detach();

    const s = await state(page);
    await page.evaluate(() => {
      window.__bench.watching = true;
    });
    const at = centreOf(s, MENU_BUTTON);
    await page.touchscreen.tap(at.x, at.y);
    await page.waitForFunction(() => window.__bench.changed !== null, null, { timeout: 10000 });
    const { touch, changed } = await page.evaluate(() => window.__bench);
    if (errors.length) throw new Error('the page logged errors: ' + errors.join('; '));
    return {
      firstFrameMs: firstFrame,
      wholeMs: whole,
      tapToFrameMs: changed - touch,
      idleCpuPercent: ((cpu1 - cpu0) / IDLE_SECONDS) * 100,
      idleMainThreadPercent: ((task1 - task0) / IDLE_SECONDS) * 100,
      idleFrames,
    };
  } finally {
    await context.close();
  }
}

// What Chromium itself takes over the same span, with an empty page in the
// same phone: the part of the idle figure that is not the game's.
async function emptyPageCpu(browser) {
  const context = await browser.newContext({
    viewport: { width: PHONE.width, height: PHONE.height },
    deviceScaleFactor: PHONE.scale,
    isMobile: true,
    hasTouch: true,
  });
  try {
    const page = await context.newPage();
    await page.setContent('<!doctype html><meta name="viewport" content="width=device-width"><body></body>');
    await page.waitForTimeout(3000); // past the new page's own start-up, as the board is past its start
    const browserSession = await browser.newBrowserCDPSession();
    const cpu0 = await cpuSeconds(browserSession);
    await page.waitForTimeout(IDLE_SECONDS * 1000);
    const cpu1 = await cpuSeconds(browserSession);
    await browserSession.detach();
    return ((cpu1 - cpu0) / IDLE_SECONDS) * 100;
  } finally {
    await context.close();
  }
}

// ---- the whole ---------------------------------------------------------------------

const FIGURES = [
  ['firstFrameMs', 'first drawn frame', 'ms'],
  ['wholeMs', 'whole program in', 'ms'],
  ['tapToFrameMs', 'tap to changed frame', 'ms'],
  ['idleCpuPercent', `idle CPU, all processes, ${IDLE_SECONDS} s`, '% of a core'],
  ['idleMainThreadPercent', 'idle main-thread tasks', '% of a core'],
  ['idleFrames', `frames drawn while idle, ${IDLE_SECONDS} s`, ''],
];

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const fmt = (x) => (Math.abs(x) >= 100 ? x.toFixed(0) : x.toFixed(1));

const { url, server } = await serve(site);
const profile = mkdtempSync(path.join(tmpdir(), `zorvane-web-bench-${process.pid}-`));
let browser;
let status = 0;
try {
  browser = await chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    // No GPU on a headless machine: WebGL 2 through the software rasteriser.
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run', '--no-default-browser-check'],
    env: { ...process.env, HOME: profile },
  });
  console.log(`web_bench: ${site} in headless Chromium ${browser.version()}, ${PHONE.width}x${PHONE.height} at ${PHONE.scale}x, touch`);
  await run(browser, url); // the warm-up: the disk cache and the server's gzip
  const results = [];
  for (let i = 1; i <= runs; i++) {
    const r = await run(browser, url);
    results.push(r);
    console.log(`run ${i}: ` + FIGURES.map(([k, name, unit]) => `${name} ${fmt(r[k])}${unit ? ' ' + unit : ''}`).join(', '));
  }
  console.log('\n' + `over ${runs} runs`.padEnd(44) + 'median'.padStart(9) + 'least'.padStart(9) + 'most'.padStart(9));
  for (const [k, name, unit] of FIGURES) {
    const xs = results.map((r) => r[k]);
    console.log(
      `${name}${unit ? ' (' + unit + ')' : ''}`.padEnd(44) +
        fmt(median(xs)).padStart(9) +
        fmt(Math.min(...xs)).padStart(9) +
        fmt(Math.max(...xs)).padStart(9),
    );
  }
  console.log(`\nan empty page, all processes, ${IDLE_SECONDS} s: ${fmt(await emptyPageCpu(browser))} % of a core`);
} catch (e) {
  console.error('web_bench: ' + (e.stack || e));
  status = 1;
} finally {
  if (browser) await browser.close().catch(() => {});
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
process.exit(status);
