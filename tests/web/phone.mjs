// What every browser test stands on: a server of its own on a free port, a
// headless Chromium in phone emulation with a profile in the test's own
// fresh folder, the hook's answers, and the canvas read back as pixels.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const SOURCE_DIR = path.resolve(here, '../..');
export const CHROMIUM = process.env.ZORVANE_CHROMIUM || '/usr/bin/chromium';
export const SKIP = 77;

// The phone the page is made for: 390 x 844 CSS pixels at 3 device pixels each, by touch.
export const PHONE = { width: 390, height: 844, scale: 3, touch: true };
// A desktop browser's window: a mouse and a keyboard, one device pixel a CSS pixel.
export const DESKTOP = { width: 1280, height: 900, scale: 1, touch: false };

export function fail(message) {
  console.error('FAIL: ' + message);
  process.exit(1);
}

export function check(condition, message) {
  if (!condition) throw new Error(message);
}

// Starts the project's server on the site folder; resolves once it listens.
export function serve(site) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(SOURCE_DIR, 'scripts/web_serve.py'), site, '0'], {
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    let out = '';
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const m = out.match(/serving (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (m) resolve({ url: m[1], stop: () => server.kill() });
    });
    server.on('exit', (code) => reject(new Error('the server stopped (exit ' + code + ') before listening')));
  });
}

// One test's world: its folder, server and phone (or `device`), with any
// further browser context options; torn down whatever happens.
export async function withPhone(name, body, { browserArgs = [], device = PHONE, contextOptions = {} } = {}) {
  let chromium;
  try {
    ({ chromium } = await import('playwright-core'));
  } catch (e) {
    fail('playwright-core is not installed in ' + SOURCE_DIR + ' (run `make deps`, which runs `npm ci`)');
  }
  const site = process.env.ZORVANE_WEB_SITE || path.join(SOURCE_DIR, 'build/web');
  if (!existsSync(path.join(site, 'zorvane.wasm'))) fail('no web build in ' + site + ' (`make test` builds it)');
  const folder = mkdtempSync(path.join(tmpdir(), `zorvane-web-${name}-${process.pid}-`));
  // Playwright's scratch files and the browser's own go there too.
  process.env.TMPDIR = folder;
  const server = await serve(site);
  let context;
  let failed = false;
  const errors = [];
  try {
    context = await chromium.launchPersistentContext(path.join(folder, 'profile'), {
      executablePath: CHROMIUM,
      headless: true,
      viewport: { width: device.width, height: device.height },
      deviceScaleFactor: device.scale,
      isMobile: device.touch,
      hasTouch: device.touch,
      // Headless machines have no GPU: WebGL 2 through the software rasteriser.
      args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run', '--no-default-browser-check',
        ...browserArgs],
      ...contextOptions,
    });
    const page = context.pages()[0] || (await context.newPage());
    page.on('console', (m) => {
      if (m.type() === 'error') errors.push(m.text());
      if (process.env.ZORVANE_WEB_VERBOSE) console.log('console.' + m.type() + ': ' + m.text());
    });
    page.on('pageerror', (e) => errors.push(String(e)));
    await body({ page, context, url: server.url, folder, errors });
    check(errors.length === 0, 'the page logged errors:\n  ' + errors.join('\n  '));
  } catch (e) {
    // The test's folder is kept, with the page as it was, for a look.
    failed = true;
    if (context) {
      try {
        await context.pages()[0]?.screenshot({ path: path.join(folder, 'failed.png') });
      } catch {}
    }
    console.error(`FAIL (${name}): ${e.stack || e}\n(the page as it was: ${path.join(folder, 'failed.png')})`);
    process.exitCode = 1;
  } finally {
    if (context) await context.close().catch(() => {});
    server.stop();
    if (!failed) rmSync(folder, { recursive: true, force: true });
  }
}

// Waits until the page shows the game and the hook answers; the game opens
// on its intro, which hands over to the difficulty menu, where the easy
// board is chosen; then waits until that board is drawn.
export async function waitForGame(page) {
  await page.waitForFunction(() => {
    const s = window.zorvane && window.zorvane.state();
    return s && s.render.framesDrawn > 0 && document.getElementById('status').classList.contains('gone');
  }, null, { timeout: 60000 });
  const s = await waitForState(page, (x) => x.board || x.scene === 'DifficultyScene', 'the difficulty menu', 60000);
  if (!s.board) {
    // The hard choice turns upright last; the menu then comes to rest.
    await waitForState(page, (x) => x.ui.some((u) => u.name === 'HardButton' && u.reachable), 'the menu to settle');
    await waitForStill(page, 'the menu to come to rest');
    await pressWhenReachable(page, 'EasyButton');
  }
  // The board comes up from under a cover that clears in under half a
  // second of the game's time.
  await waitForState(page, (x) => x.board && x.render.framesDrawn > 0 && x.sceneLoads.length > 0 &&
    x.time - x.sceneLoads[x.sceneLoads.length - 1].time > 0.5, 'the board uncovered', 60000);
}

// Opens the page as a player who has been through the tutorial comes back
// to it (a board in its tutorial starts solved, whatever was stored).
export async function openAfterTutorial(page, url) {
  await page.goto(url);
  await page.evaluate(() => window.localStorage.setItem('zorvane/v1.0-tutorial', '1'));
  await page.reload();
  await waitForGame(page);
}

export const state = (page) => page.evaluate(() => window.zorvane.state());
export const layout = (page) => page.evaluate(() => window.zorvane.layout());

// Waits, frame by frame, until `predicate` holds for the game's state.
export async function waitForState(page, predicate, what, timeout = 30000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const s = await state(page);
    if (s && predicate(s)) return s;
    if (Date.now() > deadline) throw new Error('gave up waiting for ' + what + '; the state was ' + JSON.stringify(s));
    await page.waitForTimeout(100);
  }
}

// How many frames the game runs without drawing before the picture counts
// as at rest: anything that moves or fades draws every frame.
const STILL_FRAMES = 15;

// Waits until the game has run STILL_FRAMES frames without a change to its
// picture (nothing moving, fading or easing), and returns its state then.
export async function waitForStill(page, what, timeout = 30000) {
  let drawn = -1, since = 0;
  return waitForState(page, (s) => {
    if (s.render.framesDrawn !== drawn) {
      drawn = s.render.framesDrawn;
      since = s.frames;
    }
    return s.frames - since >= STILL_FRAMES;
  }, what, timeout);
}

// The colours the page shows at `points` (CSS pixels), read off a
// screenshot decoded in the page, so only the samples cross over.
export async function shownColours(page, points) {
  const png = await page.screenshot({ type: 'png' });
  return page.evaluate(async ({ base64, points, scale }) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + base64;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.width;
    c.height = image.height;
    const g = c.getContext('2d', { willReadFrequently: true });
    g.drawImage(image, 0, 0);
    return points.map((p) => Array.from(g.getImageData(Math.round(p.x * scale), Math.round(p.y * scale), 1, 1).data.slice(0, 3)));
  }, { base64: png.toString('base64'), points, scale: PHONE.scale });
}

// The element of the hook's "ui" list by name, and its centre in CSS pixels.
export function element(s, name) {
  const e = s.ui.find((u) => u.name === name);
  check(e, 'no ui element named ' + name + ' (there are: ' + s.ui.map((u) => u.name).join(', ') + ')');
  return e;
}
export function centre(e) {
  return { x: e.rect[0] + e.rect[2] / 2, y: e.rect[1] + e.rect[3] / 2 };
}

export async function tap(page, point) {
  await page.touchscreen.tap(point.x, point.y);
}

// A finger put down, moved in steps, and lifted, through the browser's touch events.
export async function drag(page, from, to, steps = 12) {
  const cdp = await page.context().newCDPSession(page);
  const at = (p) => [{ x: p.x, y: p.y, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(from) });
  for (let i = 1; i <= steps; i++) {
    const p = { x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(p) });
    await page.waitForTimeout(16);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// Presses the start button once it takes taps, and waits for its overlay to go.
export async function pressStart(page) {
  const s = await waitForState(page, (x) => x.ui.some((u) => u.name === 'StartButton' && u.reachable), 'the start button');
  await tap(page, centre(element(s, 'StartButton')));
  await waitForState(page, (x) => !element(x, 'StartButton').reachable, 'the start overlay to go');
}

// Taps an element once it is in full view and takes taps.
export async function pressWhenReachable(page, name) {
  const ready = (u) => u.name === name && u.reachable && u.interactable && u.alpha > 0.99;
  const s = await waitForState(page, (x) => x.ui.some(ready), name + ' to take taps');
  await tap(page, centre(element(s, name)));
}

// The longest horizontal row, and a drag from its middle slot 1.6 slot
// spacings along it: one step of that row.
export async function dragAlongRow(page) {
  const l = await layout(page);
  const rows = l.chains.filter((c) => c.type === 'LeftRight').sort((a, b) => b.ring.length - a.ring.length);
  check(rows.length && rows[0].ring.length >= 3, 'no horizontal row of three slots in the layout');
  const ring = rows[0].ring;
  const at = (id) => {
    const p = l.slots.find((s) => s.id === id).screen;
    return { x: p[0], y: p[1] };
  };
  const first = at(ring[0]), last = at(ring[ring.length - 1]);
  const span = Math.hypot(last.x - first.x, last.y - first.y);
  const spacing = span / (ring.length - 1);
  const from = at(ring[Math.floor(ring.length / 2)]);
  const to = { x: from.x + ((last.x - first.x) / span) * 1.6 * spacing, y: from.y + ((last.y - first.y) / span) * 1.6 * spacing };
  await drag(page, from, to);
}

// Waits until the page's storage holds `key` with another text than `before`.
export async function waitForStoredChange(page, key, before, what) {
  const deadline = Date.now() + 30000;
  for (;;) {
    const now = (await storedItems(page))[key];
    if (now !== undefined && now !== before) return now;
    if (Date.now() > deadline) throw new Error(`gave up waiting for ${what}: ${key} still holds ${before}`);
    await page.waitForTimeout(100);
  }
}

export const storedItems = (page) => page.evaluate(() => Object.assign({}, window.localStorage));

// The colour under each slot's centre, in the layout's order.
export async function slotColours(page) {
  const l = await layout(page);
  return shownColours(page, l.slots.map((slot) => ({ x: slot.screen[0], y: slot.screen[1] })));
}

// A finger put down on `point` and held until `until` holds for the game's
// state, then lifted.
export async function holdUntil(page, point, until, what) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: point.x, y: point.y, id: 1 }] });
  try {
    return await waitForState(page, until, what);
  } finally {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await cdp.detach();
  }
}
